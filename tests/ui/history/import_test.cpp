/*
 * Checks the history import from the question box to the log, the range fields and the address
 * list. Most tests write a settings file, queue the answers, press the import button and compare
 * the window and its data; a few call ReadHistoryRecords directly. Yes reads the running file, No
 * asks for another one. Throughout, the running file must stay as it was and IniFileName must go
 * on naming it, because the next save writes there. The last tests cover files with missing keys,
 * wrong counts and random damage.
 */
#include "history_fixture.h"

#include "core/run_time_error.h"
#include "platform/platform.h"

#include "support/platform/faulty_file_system.h"
#include "support/ui/window_controls.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/transfer_records.h"
#include "ui/history/history_import.h"
#include "store/store_state.h"

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTreeView>

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::HistoryFixture;
using test::Record;
using test::RecordsFile;
using test::Texts;

// Message texts that several tests compare with. Question has one entry per line of the box, and
// its empty third entry is the blank line.
class HistoryImportTest : public HistoryFixture {
protected:
    const QString NoRecords = QStringLiteral("Error: The INI-File does not contain any recorded transfers.");
    const QStringList Question{QStringLiteral("Ok to import recorded transfers from the"),
                               QStringLiteral("INI-file located in the application folder?"), QString(),
                               QStringLiteral("(Press \"No\" to select another file.)")};
};

TEST_F(HistoryImportTest, YesImportsTheRunningFileIntoLogRangeAndAddresses)
{
    // The names cover a missing time, a missing date, a second bar and a time with a suffix. The
    // file is split at the first bar, so 12:00:00|x is a time. Addresses repeat, and one differs
    // from another only in case.
    const QByteArray file = RecordsFile({
        {"18.03.2024|10:00:00", "1024", "2048", "3725123", "10.0.0.1"},
        {"18.03.2024|", "5", "6", "0", ""},
        {"|11:00:00", "7", "8", "1", "10.0.0.1"},
        {"19.03.2024|12:00:00|x", "9", "10", "2", "fe80::a"},
        {"20.03.2024|1:00:00 PM", "11", "12", "3", "FE80::A;10.0.0.1"},
    });
    writeIni(file);
    importRunningFile();

    // Only the question appears: an import that finds its records without gaps adds no message of
    // its own.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, Question);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
    EXPECT_TRUE(fileDialogs.asked.empty());

    const HistoryData& d = history->data;
    EXPECT_TRUE(d.DataImported);
    ASSERT_EQ(d.HistoryEntries.size(), 5);
    // A fresh import selects the whole history, records 1 to 5.
    EXPECT_EQ(d.StartRecord, 1);
    EXPECT_EQ(d.StopRecord, 5);
    const QStringList rows[] = {
        Texts({"1", "18.03.2024", "10:00:00", "01:02:05:123", "1024", "2048", "10.0.0.1"}),
        Texts({"2", "18.03.2024", "(no time)", "00:00:00:000", "5", "6", "[no IP logged]"}),
        Texts({"3", "(no date)", "11:00:00", "00:00:00:001", "7", "8", "10.0.0.1"}),
        Texts({"4", "19.03.2024", "12:00:00|x", "00:00:00:002", "9", "10", "fe80::a"}),
        Texts({"5", "20.03.2024", "1:00:00 PM", "00:00:00:003", "11", "12", "FE80::A;10.0.0.1"}),
    };
    ASSERT_EQ(logRows(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(logCell(r, c), rows[r].value(c)) << r << "," << c;
    // The placeholder (no time) belongs to the display; the entry itself keeps the empty text,
    // which other users such as the export rely on.
    EXPECT_EQ(d.HistoryEntries[1].Time, QString());
    // Texts that differ only in letter case are different texts.
    EXPECT_EQ(d.DistinctIPAddresses, Texts({"10.0.0.1", "fe80::a", "FE80::A;10.0.0.1"}));
    EXPECT_EQ(ControlOf<QLineEdit>(history, "txtCurrentStart")->text(),
              QStringLiteral("1.) 18.03.2024/10:00:00 (01:02:05:123) S:1024; R:2048 (IP: 10.0.0.1)"));
    EXPECT_EQ(ControlOf<QLineEdit>(history, "txtCurrentStop")->text(),
              QStringLiteral("5.) 20.03.2024/1:00:00 PM (00:00:00:003) S:11; R:12 (IP: FE80::A;10.0.0.1)"));
    // One address per line in the order of first appearance, with a line end after the last one
    // too.
    EXPECT_EQ(ControlOf<QPlainTextEdit>(history, "txtStatisticsIP")->toPlainText(),
              QStringLiteral("10.0.0.1\nfe80::a\nFE80::A;10.0.0.1\n"));
    EXPECT_TRUE(ControlOf<QPushButton>(history, "cmdExport")->isEnabled()
                && ControlOf<QTreeView>(history, "lvwCompleteLog")->isEnabled());

    // Each column fits its widest cell.
    const QFontMetrics metrics(ControlOf<QTreeView>(history, "lvwCompleteLog")->font());
    EXPECT_GE(ControlOf<QTreeView>(history, "lvwCompleteLog")->header()->sectionSize(6),
              metrics.horizontalAdvance(rows[4].value(6)));
    EXPECT_GE(ControlOf<QTreeView>(history, "lvwCompleteLog")->header()->sectionSize(2),
              metrics.horizontalAdvance(rows[3].value(2)));

    // The import only read: the file is as it was and stays the program's.
    EXPECT_EQ(readIni(), file);
    EXPECT_EQ(store().IniFileName, iniPath());
}

TEST_F(HistoryImportTest, NoImportsABackupAndTheNextSaveStillWritesTheRunningFile)
{
    const QString backup = folder() + QStringLiteral("/Nettal.2024-3-18.ini");
    const QByteArray backupText = RecordsFile(
        {{"1.3.2024|08:00:00", "1", "2", "3", "9.1.1.1"}, {"2.3.2024|08:00:00", "4", "5", "6", "10.0.0.1"}});
    writeFile(backup, backupText);
    writeIni(RecordsFile({{"17.03.2024|09:00:00", "100", "200", "300"}}));
    importFile(backup);
    ASSERT_EQ(fileDialogs.asked.size(), 1u);
    EXPECT_EQ(fileDialogs.asked[0].title, QStringLiteral("Import history..."));
    EXPECT_EQ(fileDialogs.asked[0].folder, folder());
    EXPECT_TRUE(history->data.DataImported);
    EXPECT_EQ(logRows(), 2);
    // Row 1 is the second record, since rows count from 0 and records from 1.
    EXPECT_EQ(logCell(1, 6), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(store().IniFileName, iniPath());

    // Gives the running session something to record. The running file holds one record, so the
    // save must add number 2 there with these 1000 bytes and leave the backup alone.
    store().MonitorState.BytesSentTotal = Fixed64::fromInt(1000);
    ASSERT_TRUE(SaveState());
    EXPECT_EQ(GetNumRecords(iniPath()), 2);
    EXPECT_EQ(GetBytesSent(iniPath(), 2), Fixed64::fromInt(1000));
    EXPECT_EQ(readFile(backup), backupText);

    // A second import replaces the log and resets the range.
    selectRecord(2);
    history->cmdSetStart_Click();
    // The range is moved first, so that the 1 expected after the second import can only come from
    // a reset.
    EXPECT_EQ(history->data.StartRecord, 2);
    importRunningFile();
    EXPECT_EQ(logRows(), 2);
    // The 100 is from the running file's first record; the backup had 1 in this place.
    EXPECT_EQ(logCell(0, 4), QStringLiteral("100"));
    EXPECT_EQ(history->data.StartRecord, 1);
    EXPECT_EQ(history->data.StopRecord, 2);
    EXPECT_TRUE(
        ControlOf<QLineEdit>(history, "txtCurrentStart")->text().startsWith(QStringLiteral("1.) 17.03.2024/09:00:00")));
}

TEST_F(HistoryImportTest, CancelChangesNothingAndEmptySourcesKeepTheShownContent)
{
    writeIni(RecordsFile({{"a|1", "1", "2", "3", "10.0.0.1"}}));
    boxes.answerNext(MsgAnswer::Cancel);
    history->cmdImport_Click();
    // The single box is the question itself; a cancel gives no message and opens no file dialog.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(fileDialogs.asked.empty());
    EXPECT_EQ(logRows(), 0);

    importRunningFile();
    ASSERT_TRUE(history->data.DataImported);

    // "No" and a cancelled dialog: the message, controls off, the log as it was.
    boxes.clear();
    boxes.answerNext(MsgAnswer::No);
    fileDialogs.nextCancel();
    history->cmdImport_Click();
    EXPECT_EQ(lastBox(), QStringList{NoRecords});
    EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Exclamation);
    // The data counts as not imported and the export is off, yet the old row stays in view. Both
    // halves matter: the shown log alone does not tell whether an export is possible.
    EXPECT_FALSE(history->data.DataImported);
    EXPECT_FALSE(ControlOf<QPushButton>(history, "cmdExport")->isEnabled());
    EXPECT_EQ(logRows(), 1);
    EXPECT_EQ(ControlOf<QLineEdit>(history, "txtCurrentStart")->text().left(3), QStringLiteral("1.)"));

    // "Yes" without a running file.
    QFile::remove(iniPath());
    boxes.clear();
    importRunningFile();
    EXPECT_EQ(lastBox(), QStringList{NoRecords});

    // The running file's place taken by a folder.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Nettal.ini")));
    boxes.clear();
    importRunningFile();
    // The question, the complaint about the directory and then the general message, in this order.
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[1].lines, QStringList{QStringLiteral("Error: INI file exists as directory.")});
    EXPECT_EQ(boxes.shown[2].lines, QStringList{NoRecords});
}

// Files anyone can hand to the import: each gives its message or error report, the window
// stays usable, and the running file is never touched.
TEST_F(HistoryImportTest, BadFilesAnswerClearlyAndTouchNothing)
{
    const QByteArray running = RecordsFile({{"18.03.2024|10:00:00", "1", "2", "3", "10.0.0.1"}});
    writeIni(running);
    QByteArray junk(4096, '\0');
    // The fixed seed gives the same junk bytes in each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char& c : junk)
        c = static_cast<char>(generator.bounded(256));
    // The line of 1 << 20 = 1048576 letters stands before the only DateStamp key, so the record is
    // found only if the reader gets past it.
    const QByteArray longLine = "[Settings]\r\nLastDateStamp=1\r\nNote=" + QByteArray(1 << 20, 'x')
        + "\r\nDateStamp1=a|b\r\n[a|b]\r\nSent=1\r\n";
    const QList<Record> two{{"a|1"}, {"b|2"}};

    struct Case {
        const char* what;
        QByteArray content; // empty: a folder of that name
        bool imported;
        int rows; // log lines afterwards (the good import's when nothing was found)
        QString box; // start of the last box
    };
    const QString report = QStringLiteral("Error 5 (Invalid procedure call or argument)");
    // A failed case expects one row because the good import before it had one record. Values that
    // are no numbers do not stop an import, but a name without a bar does: records 1 and 3 of that
    // file are not taken either, and the log keeps its old row.
    const Case cases[] = {
        {"a folder", {}, false, 1, NoRecords},
        {"binary junk", junk, false, 1, NoRecords},
        {"a megabyte on one line", longLine, true, 1, QString()},
        {"values that are no numbers or too large", RecordsFile({{"a|1", "lots", "999999999999999999999999", "-5x"}}),
         true, 1, QString()},
        {"a name without a bar", RecordsFile({{"a|1"}, {"no bar"}, {"c|3"}}), false, 1, report},
        // A count the keys do not back is taken from the keys present.
        {"a count far beyond the keys", RecordsFile(two, 2000000000), true, 2, QString()},
        {"a negative count", RecordsFile(two, -3), true, 2, QString()},
        // The records on both sides of the gap are shown, the gap told.
        {"a record key missing inside the count",
         "[Settings]\r\nLastDateStamp=3\r\nDateStamp1=a|1\r\nDateStamp3=c|3\r\n[a|1]\r\nSent=1\r\n", true, 2,
         QStringLiteral("Warning: The INI-file lacks the \"DateStamp\" entries of records 2 (of 3).")},
        {"no count and no keys", "[Settings]\r\nLastDateStamp=x\r\n", false, 1, NoRecords},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own path, so a folder or file from an earlier case is not in the way.
        const QString path = folder() + QStringLiteral("/other") + QString::number(++n) + QStringLiteral(".ini");
        if (c.content.isEmpty())
            ASSERT_TRUE(QDir(folder()).mkdir(path));
        else
            writeFile(path, c.content);
        importRunningFile(); // a good import first: the bad one must not leave it enabled
        ASSERT_TRUE(history->data.DataImported);
        boxes.clear();
        importFile(path);
        EXPECT_EQ(history->data.DataImported, c.imported);
        EXPECT_EQ(ControlOf<QPushButton>(history, "cmdExport")->isEnabled(), c.imported);
        EXPECT_EQ(logRows(), c.rows);
        // An empty expectation means that no message may follow the question.
        if (c.box.isEmpty()) {
            EXPECT_EQ(boxes.shown.size(), 1u); // the question only
        } else {
            // Only the start is compared, since a message can go on after it; the error report is
            // also checked for the function it names.
            EXPECT_TRUE(lastBox().value(0).startsWith(c.box)) << lastBox().join(QLatin1Char('|')).toStdString();
            if (c.box == report) {
                EXPECT_EQ(lastBox().value(1), QStringLiteral("occured in function \"ImportHistory\"."));
            }
        }
        EXPECT_EQ(readIni(), running);
        EXPECT_EQ(store().IniFileName, iniPath());
    }
    // Still usable.
    importRunningFile();
    EXPECT_TRUE(history->data.DataImported);
    EXPECT_EQ(logRows(), 1);
}

TEST_F(HistoryImportTest, AnUnreadableFileFindsNoRecords)
{
    test::FaultyFileSystem faulty;
    platform().fileSystem = &faulty;
    const QString other = folder() + QStringLiteral("/other.ini");
    writeFile(other, RecordsFile({{"a|1"}}));
    // Reads fail only from here on, after the file with its one good record has been written, so
    // the missing records are due to the failed read and not to the content.
    faulty.failReads = true;
    importFile(other);
    EXPECT_EQ(lastBox(), QStringList{NoRecords});
    EXPECT_FALSE(history->data.DataImported);
    // The faulty file system ends with this test, so the platform must not keep pointing to it.
    platform().fileSystem = &fileSystem;
}

// A count of two thousand million records over a file of two: the reading ends with the
// keys there, and the entries grow only with the records read.
TEST_F(HistoryImportTest, ACountTheFileCannotHoldCostsNoMemory)
{
    const QString other = folder() + QStringLiteral("/other.ini");
    writeFile(other, RecordsFile({{"a|1", "1"}, {"b|2", "2", "0", "0", "10.0.0.1"}}, 2000000000));
    HistoryData data;
    // A leftover entry shows that reading replaces the address list instead of adding to it.
    data.DistinctIPAddresses = Texts({"stale"});
    // The result lists the gaps. Numbers beyond the last key are not gaps, or this file would
    // report nearly two thousand million missing records.
    EXPECT_TRUE(ReadHistoryRecords(other, data).isEmpty());
    EXPECT_EQ(data.HistoryEntries.size(), 2);
    // Guards against reserving room by the count in the file, which is only a claim until the keys
    // are read.
    EXPECT_LT(data.HistoryEntries.capacity(), 1000);
    EXPECT_EQ(data.DistinctIPAddresses, Texts({"10.0.0.1"}));
}

// One DateStamp line gone from the middle of 300 (and a run of three near the end, and the
// count itself gone): every record there is shown under its own number, the gaps told once.
TEST_F(HistoryImportTest, AGapInTheChainHidesNoRecord)
{
    QList<Record> records;
    // Record keeps bare character pointers, so these byte arrays must live until RecordsFile has
    // formed the text.
    std::vector<QByteArray> names;
    for (int k = 1; k <= 300; ++k)
        names.push_back("d" + QByteArray::number(k) + "|t");
    for (const QByteArray& name : names)
        records.append({name.constData(), "1", "2", "3", ""});
    QByteArray file = RecordsFile(records);
    // Only the key lines go, each with its line end; the sections they named stay in the file.
    // That leaves 300 - 4 = 296 records.
    for (int k : {150, 297, 298, 299})
        file.replace(QByteArray("DateStamp" + QByteArray::number(k) + "=d" + QByteArray::number(k) + "|t\r\n"),
                     QByteArray());
    for (const bool withCount : {true, false}) {
        SCOPED_TRACE(withCount);
        const QString other = folder() + QStringLiteral("/gap.ini");
        // Without the count line the highest key left, 300, must serve as the total, so both
        // rounds expect the same result.
        writeFile(other, withCount ? file : QByteArray(file).replace("LastDateStamp=300\r\n", ""));
        boxes.clear();
        importFile(other);
        EXPECT_TRUE(history->data.DataImported);
        ASSERT_EQ(logRows(), 296);
        // Up to the gap row r shows record r + 1: row 148 is 149. With 150 missing, row 149 shows
        // 151.
        EXPECT_EQ(logCell(148, 0), QStringLiteral("149"));
        EXPECT_EQ(logCell(149, 0), QStringLiteral("151"));
        EXPECT_EQ(logCell(149, 1), QStringLiteral("d151"));
        EXPECT_EQ(logCell(295, 0), QStringLiteral("300"));
        // The range counts positions in the list, not record numbers: position 296 is the record
        // that calls itself 300.
        EXPECT_EQ(history->data.StopRecord, 296);
        EXPECT_TRUE(ControlOf<QLineEdit>(history, "txtCurrentStop")->text().startsWith(QStringLiteral("300.) d300/t")));
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(
            lastBox(),
            (QStringList{QStringLiteral("Warning: The INI-file lacks the \"DateStamp\" entries of records 150, "
                                        "297-299 (of 300)."),
                         QStringLiteral("All records that are there have been imported under their own numbers.")}));
        EXPECT_EQ(boxes.shown.back().icon, MsgIcon::Exclamation);
    }
    // The export writes each record with its own number.
    const QString csv = folder() + QStringLiteral("/gap.csv");
    fileDialogs.nextFileName(csv);
    history->cmdExport_Click();
    const QList<QByteArray> lines = readFile(csv).split('\n');
    ASSERT_GE(lines.size(), 152);
    EXPECT_TRUE(lines[150].startsWith("151;d151;t;")) << lines[150].constData();
}

// Seeded files with gaps anywhere (first, last, runs), names with empty parts or in another
// code page, sections missing, numbers damaged, addresses repeated: the import's one pass
// gives what the readers of single records give, and the gaps as ranges.
TEST_F(HistoryImportTest, OnePassReadsWhatTheSingleRecordReadersRead)
{
    // A fixed seed makes the 40 files the same in each run; the trace names the round that failed.
    QRandomGenerator random(33);
    const QByteArray names[] = {"18.03.2024|10:00:00", "|11:00:00", "18.03.2024|", "19.3.2024 \xe9|1", "d|t|u"};
    const QByteArray values[] = {"12", "1.5", "abc", "", "-3", "1e30"};
    const QByteArray addresses[] = {"", "10.0.0.1", "fe80::a", "FE80::A", "10.0.0.1 "};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int n = 1 + static_cast<int>(random.bounded(120));
        QByteArray sections;
        QByteArray settings = "[Settings]\r\n";
        for (int k = 1; k <= n; ++k) {
            // The suffix k % 9 makes names repeat: 5 * 9 = 45 different ones for up to 120
            // records, so several keys can point to one name and a section can occur twice.
            const QByteArray name = names[random.bounded(5)] + QByteArray::number(k % 9);
            // About one section in eight and, drawn separately below, one key in six is left out,
            // so a key may lack its section and a section its key.
            if (random.bounded(8) != 0)
                sections += "[" + name + "]\r\nSent=" + values[random.bounded(6)]
                    + "\r\nRcvd=" + values[random.bounded(6)] + "\r\nDuration=" + values[random.bounded(6)]
                    + "\r\nIPAddress=" + addresses[random.bounded(5)] + "\r\n";
            if (random.bounded(6) != 0)
                settings += "DateStamp" + QByteArray::number(k) + "=" + name + "\r\n";
        }
        const QString path = folder() + QStringLiteral("/seeded%1.ini").arg(round);
        // The sections come before [Settings], so the reader meets the values before the keys that
        // number them, and there is no LastDateStamp to go by.
        writeFile(path, sections + settings);

        QList<HistoryEntry> model;
        QList<RecordGap> modelGaps;
        QStringList modelAddresses;
        // The slow model: each record is fetched by its own readers. It stops at the highest key,
        // so numbers left out after that form no gap.
        for (std::int32_t k = 1; k <= HighestRecordKey(path); ++k) {
            if (GetDate(path, k).isEmpty()) {
                // A missing number next to the last gap extends it, otherwise it opens a new one:
                // 4 and 5 missing give {4, 4} and then {4, 5}.
                if (!modelGaps.isEmpty() && modelGaps.back().last == k - 1)
                    modelGaps.back().last = k;
                else
                    modelGaps.append({k, k});
                continue;
            }
            HistoryEntry e;
            ASSERT_TRUE(SplitSectionName(GetDate(path, k), e.Date, e.Time));
            e.Sent = GetBytesSent(path, k);
            e.Rcvd = GetBytesRcvd(path, k);
            e.Duration = GetDuration(path, k);
            e.IPAddress = GetIPAddress(path, k);
            e.Record = k;
            // The comparison minds letter case, so fe80::a and FE80::A are both kept, in the order
            // they first appear.
            if (!e.IPAddress.isEmpty() && !modelAddresses.contains(e.IPAddress))
                modelAddresses << e.IPAddress;
            model << e;
        }

        HistoryData data;
        EXPECT_EQ(ReadHistoryRecords(path, data), modelGaps);
        EXPECT_EQ(data.DistinctIPAddresses, modelAddresses);
        // Stops the test when the sizes differ, since the loop below indexes both lists by the
        // model's size.
        ASSERT_EQ(data.HistoryEntries.size(), model.size());
        for (qsizetype i = 0; i < model.size(); ++i) {
            const HistoryEntry& got = data.HistoryEntries.at(i);
            const HistoryEntry& want = model.at(i);
            ASSERT_TRUE(got.Date == want.Date && got.Time == want.Time && got.IPAddress == want.IPAddress
                        && got.Sent == want.Sent && got.Rcvd == want.Rcvd && got.Duration == want.Duration
                        && got.Record == want.Record)
                << i;
        }
    }
}

} // namespace
} // namespace nettal
