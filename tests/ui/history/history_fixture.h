#pragma once

#include "support/store/store_fixture.h"
#include "ui/history/history_window.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <initializer_list>
#include <optional>

#include <memory>

namespace nettal::test {

// One transfer record as the settings file holds it.
struct Record {
    const char* name; // the section name, date|time
    const char* sent = "0";
    const char* rcvd = "0";
    const char* duration = "0";
    const char* ip = "";
};

QStringList Texts(std::initializer_list<const char*> texts);

// A settings file holding the records, numbered from 1; count overrides LastDateStamp.
QByteArray RecordsFile(const QList<Record>& records, std::optional<qint64> count = std::nullopt);

// The history window offscreen, its lists filled as at start-up, on a real settings file in
// the test's program folder (the running file, named by IniFileName as after loading).
class HistoryFixture : public StoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Answers the import question with Yes, or with No and the file name for the dialog.
    void importRunningFile();
    void importFile(const QString& path);
    // Selects the log line of record k (1-based) as a click would.
    void selectRecord(int k);
    QString logCell(int row, int column) const;
    int logRows() const;
    // The lines of the last box shown.
    QStringList lastBox() const { return boxes.shown.empty() ? QStringList() : boxes.shown.back().lines; }

    std::unique_ptr<frmHistory> history;
};

} // namespace nettal::test
