#pragma once

// The CSV file of the history: quoted header, ";" between fields, CR LF after every line, no
// byte-order mark. A data field is quoted only when it holds the separator, a quote or a line
// break (quotes inside doubled), so every line keeps its seven cells.

#include "ui/history/history_entry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nettal {

// The chosen name without surrounding blanks (around its last part too); with the CSV filter (index 1) ".csv" is
// appended unless the name already ends so (in any case) and is at least 5 characters long.
QString ExportFileName(const QString& chosen, int filterIndex);

// A text field that a spreadsheet would run as a formula (leading "=", "+", "-" or "@")
// gets a leading "'"; anything else stays as it is.
QString FormulaSafe(const QString& field);

// A text cell as written: formula-guarded, then quoted when it must be.
QString CsvTextField(const QString& field);

// The whole file for the entries, record 1 first, in the 8-bit encoding of the system.
QByteArray HistoryCsv(const QList<HistoryEntry>& entries);
// The same bytes handed on in pieces of a bounded size as they are formed; false as soon as
// `piece` returns false.
bool FormHistoryCsv(const QList<HistoryEntry>& entries, const std::function<bool(const QByteArray&)>& piece);

// One line of another table in the same conventions: the header's names in double quotes,
// data fields as given (text fields passed through CsvTextField by the caller), ";" between
// them, CR LF after; in the 8-bit encoding of the system.
QByteArray CsvHeaderLine(const QStringList& names);
QByteArray CsvDataLine(const QStringList& fields);

// Writes the file at once, so that a failure leaves no partial file; raises the file error
// with the system's reason when it cannot be written.
void WriteHistoryCsv(const QString& path, const QList<HistoryEntry>& entries);

} // namespace nettal
