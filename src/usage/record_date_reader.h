#pragma once

// The date a record counts on, read from its section name. A name carries the date in the
// regional format of the moment it was saved, so a file saved under one locale is reported
// under another (a cron job has none): the reader tries the report locale's short format and
// the formats of the locales the program writes with, and picks for the whole file the ones
// that date the most records, then keep them in order (day and month may swap).

#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace nettal {

class RecordDateReader {
public:
    // The date parts of one file's names in record order, a run of equal ones (the records of
    // one day) as one: what the formats are ranked by, gathered a name at a time, so that the
    // names of a large file need not be held for it.
    class Names {
    public:
        void add(QStringView sectionName);

    private:
        friend class RecordDateReader;
        struct Run {
            QString text;
            qsizetype records = 0;
        };
        QList<Run> runs_;
    };

    // Ranks the formats by the date parts of the names (in record order) of one file.
    static RecordDateReader forNames(const QStringList& names, const QLocale& reportLocale);
    static RecordDateReader forGathered(const Names& names, const QLocale& reportLocale);

    // The date of a section name ("date|time"), or of a date text alone; none when no
    // format in use reads it.
    std::optional<QDate> operator()(QStringView sectionName);
    // The date at the start of a text, followed by its end or a blank ("8 Mar 2024 13:00:00");
    // the rest after the blank in `rest`.
    std::optional<QDate> leadingDate(const QString& text, QString* rest = nullptr);

    // The formats in use, best first (for tests).
    QStringList chosenFormats() const;

private:
    struct Candidate {
        QString format;
        QLocale names; // whose month names the format reads
        QString shape; // the format with runs folded: "M/d/y"
        bool askLocale = false; // the locale's own parser is the last resort
    };
    explicit RecordDateReader(const QLocale& reportLocale);
    std::optional<QDate> readWith(const Candidate& candidate, const QString& datePart);
    std::optional<QDate> read(const QString& datePart);

    QList<Candidate> candidates_; // in tie-break order
    QList<qsizetype> ranked_; // the candidates in use, best first
    QHash<QString, std::optional<QDate>> localeMemo_;
    QString lastText_;
    std::optional<QDate> lastDate_;
    bool haveLast_ = false;
};

// The date part of a section name: the text before "|", trimmed.
QStringView RecordDatePart(QStringView sectionName);

} // namespace nettal
