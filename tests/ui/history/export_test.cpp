/*
 * Checks the CSV export from the button down to the single field. The window tests import three
 * records, queue an answer for the file dialog, run the export and then compare the file's bytes,
 * the folder's contents and the message boxes shown. The later tests need no window: they call the
 * piecewise writer and the field functions directly. Answers must be queued before the click that
 * uses them, and boxes are cleared after the import so that counts cover only the export.
 */
#include "history_fixture.h"

#include "platform/platform.h"

#include "support/platform/faulty_file_system.h"
#include "support/ui/window_controls.h"
#include "format/value_format.h"
#include "ui/history/csv_export.h"
#include "ui/history/history_texts.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace nettal {
namespace {

using test::ControlOf;
using test::HistoryFixture;

const QString Exported = QStringLiteral("All records have been successfully exported.");

class HistoryExportTest : public HistoryFixture {
protected:
    void SetUp() override
    {
        HistoryFixture::SetUp();
        // Three records with different risks: a plain one, one whose name is only the bar so that
        // date and time are both empty, and one whose date, time and address all start with a
        // formula character.
        writeIni(test::RecordsFile({{"18.03.2024|10:00:00", "1024", "2048", "3725123", "10.0.0.1"},
                                    {"|", "0", "5", "0", ""},
                                    {"=HYPERLINK(\"x\")|+1", "1", "2", "3", "@SUM(A1);-2"}}));
        importRunningFile();
        // A fatal failure here keeps the test body from running, so no export test works on an
        // empty history.
        ASSERT_TRUE(history->data.DataImported);
        boxes.clear();
    }
    QString target(const char* name) const { return folder() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(HistoryExportTest, TheWholeFileByteForByte)
{
    // Only part of the records charted: the export still writes them all.
    test::HistoryFixture::selectRecord(2);
    // Moves the start of the range to record 2; record 1 must still be in the file below.
    history->cmdSetStart_Click();
    boxes.clear();
    fileDialogs.nextFileName(target("report"));
    history->show();
    QTest::mouseClick(ControlOf<QPushButton>(history, "cmdExport"), Qt::LeftButton);

    ASSERT_EQ(fileDialogs.asked.size(), 1u);
    const FileDialogRequest& asked = fileDialogs.asked[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, QStringLiteral("Export history as CSV..."));
    EXPECT_EQ(asked.folder, folder());
    EXPECT_EQ(asked.flags, 0x80000u | 0x8u | 0x4u | 0x2u);
    EXPECT_TRUE(asked.defaultExt.isEmpty());
    ASSERT_EQ(asked.filters.size(), 2);
    EXPECT_EQ(asked.filters[0].description, QStringLiteral("CSV files *.csv"));
    EXPECT_EQ(asked.filters[1].patterns, QStringList{QStringLiteral("*.*")});

    // The duration is in milliseconds: 3725123 is 3600000 + 2 * 60000 + 5 * 1000 + 123, written as
    // 01:02:05:123. In the third line the date holds quotes, so it is guarded with an apostrophe,
    // its quotes are doubled and the whole is quoted; the time +1 needs only the apostrophe. Empty
    // texts stay empty, without the placeholders the log shows.
    EXPECT_EQ(readFile(target("report.csv")),
              QByteArray("\"ID\";\"Date\";\"Time\";\"Duration\";\"Bytes sent\";\"Bytes rcvd\";\"IP address\"\r\n"
                         "1;18.03.2024;10:00:00;01:02:05:123;1024;2048;10.0.0.1\r\n"
                         "2;;;00:00:00:000;0;5;\r\n"
                         "3;\"'=HYPERLINK(\"\"x\"\")\";'+1;00:00:00:003;1;2;\"'@SUM(A1);-2\"\r\n"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{Exported});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
    // The typed name had no extension, so only report.csv may exist, not a second file under the
    // bare name.
    EXPECT_FALSE(QFile::exists(target("report")));
}

TEST_F(HistoryExportTest, TheNameRules)
{
    struct Case {
        const char* typed;
        int filter;
        const char* written;
    };
    // With filter 1 the name must end in .csv in either letter case, or the extension is added:
    // a.cs becomes a.cs.csv. Filter 2 takes data.txt as typed. Blanks around the name are dropped.
    const Case cases[] = {
        {"report", 1, "report.csv"},     {"REPORT.CSV", 1, "REPORT.CSV"}, {"a.cs", 1, "a.cs.csv"},
        {"data.txt", 1, "data.txt.csv"}, {"data.txt", 2, "data.txt"},     {"  spaced.csv  ", 1, "spaced.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExportFileName(QString::fromLatin1(c.typed), c.filter), QString::fromLatin1(c.written)) << c.typed;
        // The same name behind a folder must give the same result, so the blanks in front of
        // spaced.csv have to go even though they stand in the middle of the path.
        EXPECT_EQ(ExportFileName(folder() + QLatin1Char('/') + QString::fromLatin1(c.typed), c.filter),
                  folder() + QLatin1Char('/') + QString::fromLatin1(c.written));
    }
    fileDialogs.nextFileName(target("data.txt"), 2);
    history->cmdExport_Click();
    EXPECT_TRUE(QFile::exists(target("data.txt")));
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.csv")}, QDir::Files), QStringList());
}

TEST_F(HistoryExportTest, ACancelOrAFailedDialogWritesNothing)
{
    fileDialogs.nextCancel();
    history->cmdExport_Click();
    // A cancel is silent, which is why the single box counted below must come from the failed
    // dialog.
    EXPECT_TRUE(boxes.shown.empty());
    fileDialogs.nextFailure(0x3002);
    history->cmdExport_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{QStringLiteral("Assertion failure in function \"cmdExport_Click\".")});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("Nettal.ini")});
}

TEST_F(HistoryExportTest, AFailedWriteIsReportedAndLeavesNoPartialFile)
{
    const QByteArray before = "older export\r\n";
    // The older export is written before the faulty file system is installed, so its content is
    // known to be there when the new write fails.
    writeFile(target("old.csv"), before);
    test::FaultyFileSystem faulty;
    faulty.failWrites = true;
    platform().fileSystem = &faulty;
    fileDialogs.nextFileName(target("old.csv"));
    history->cmdExport_Click();
    // The faulty file system is a local object, so the platform must point back to the fixture's
    // own before the test ends; the second half below needs the real one too.
    platform().fileSystem = &fileSystem;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines.value(0), QStringLiteral("Error 75 (No space left on device)"));
    EXPECT_EQ(boxes.shown[0].lines.value(1), QStringLiteral("occured in function \"cmdExport_Click\"."));
    // A failed export over an existing file must leave the old content whole, neither emptied nor
    // half replaced.
    EXPECT_EQ(readFile(target("old.csv")), before);

    // A folder in the way, on the real file system: reported, and no file left beside it.
    boxes.clear();
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("taken.csv")));
    fileDialogs.nextFileName(target("taken.csv"));
    history->cmdExport_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].lines.value(0).startsWith(QStringLiteral("Error 75 (")));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Nettal.ini"), QStringLiteral("old.csv")}));
}

// A history of many lines, letters beyond ASCII among them: formed in pieces of a bounded size
// whose bytes join to those of the whole text converted at once.
TEST(HistoryCsvPieces, JoinToTheWholeTextsBytes)
{
    QList<HistoryEntry> entries;
    // Each fifth address needs both the guard and the quotes. Record is k * 2, so an ID taken from
    // the line's position instead of the record would show.
    for (int k = 1; k <= 20000; ++k)
        entries.append({QStringLiteral("%1. M\u00e4rz 2024").arg(k % 28 + 1),
                        QStringLiteral("%1:00 \u00fchr").arg(k % 24), Fixed64::fromInt(k), Fixed64::fromInt(k * 3),
                        Fixed64::fromInt(k * 1000),
                        k % 5 ? QStringLiteral("10.0.0.%1").arg(k % 7) : QStringLiteral("=a;\"b\""), k * 2});
    QString whole =
        QStringLiteral("\"ID\";\"Date\";\"Time\";\"Duration\";\"Bytes sent\";\"Bytes rcvd\";\"IP address\"\r\n");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HistoryEntry& e = entries.at(i);
        // The expected text is built line by line from the same field functions, so this test is
        // about the joining and the encoding, not about the rules for a single field.
        whole += QStringList{QString::number(e.Record), CsvTextField(e.Date), CsvTextField(e.Time),
                             FinaliseTime(e.Duration),  PlainNumber(e.Sent),  PlainNumber(e.Rcvd),
                             CsvTextField(e.IPAddress)}
                     .join(QLatin1Char(';'))
            + QStringLiteral("\r\n");
    }
    QByteArray joined;
    qsizetype pieces = 0;
    qsizetype largest = 0;
    EXPECT_TRUE(FormHistoryCsv(entries, [&](const QByteArray& piece) {
        joined += piece;
        ++pieces;
        largest = std::max(largest, piece.size());
        return true;
    }));
    EXPECT_EQ(joined, whole.toLocal8Bit());
    EXPECT_EQ(HistoryCsv(entries), joined);
    // More than five pieces shows the text is really split, and 256 * 1024 = 262144 bytes bounds
    // the largest of them.
    EXPECT_GT(pieces, 5);
    EXPECT_LT(largest, 256 * 1024);
}

TEST(CsvFields, OnlyFormulaStartsAreGuarded)
{
    struct Case {
        const char* field;
        const char* written;
    };
    // Only the first character counts: a=b stays as it is, a date starts with a digit, and a field
    // that already starts with an apostrophe gets no second one.
    const Case cases[] = {
        {"=1+1", "'=1+1"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@A1", "'@A1"},
        {"", ""},
        {"18.03.2024", "18.03.2024"},
        {"1:00:00 PM", "1:00:00 PM"},
        {"a=b", "a=b"},
        {"'x", "'x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormulaSafe(QString::fromLatin1(c.field)), QString::fromLatin1(c.written)) << c.field;
}

// Every line keeps its seven cells, and each cell's own first character is guarded.
TEST(CsvFields, FieldsWithTheSeparatorAQuoteOrALineBreakAreQuoted)
{
    struct Case {
        const char* field;
        const char* written;
    };
    // The guard goes in before the quotes, so the apostrophe lands inside them. In =5+5;@SUM(9)
    // only the first character is guarded, because the quotes keep the part after the semicolon in
    // the same cell. A lone quote becomes four: two for itself, two around it.
    const Case cases[] = {
        {"10.0.0.1;10.0.0.2", "\"10.0.0.1;10.0.0.2\""},
        {"a;=5+5", "\"a;=5+5\""},
        {"=5+5;@SUM(9)", "\"'=5+5;@SUM(9)\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"cr\ronly", "\"cr\ronly\""},
        {"@x\n", "\"'@x\n\""},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvTextField(QString::fromLatin1(c.field)), QString::fromLatin1(c.written)) << c.field;
}

} // namespace
} // namespace nettal
