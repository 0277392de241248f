// The usage file read in one pass over its records against the reading of one record after
// the other (the model), on seeded files with damage anywhere; and the names of the samples,
// held in blocks of their own, as long as a holder of them lives.

#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/profile_file.h"
#include "store/record_reader.h"
#include "store/transfer_records.h"
#include "usage/period_report.h"
#include "usage/period_totals.h"
#include "usage/sample_names.h"
#include "usage/usage_file.h"

#include "support/store/berlin_time_fixture.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>

namespace nettal::test {
namespace {

struct ModelRead {
    bool read = false;
    QString error;
    QList<UsageSample> samples;
};

// Each record read on its own, with the checks of the report in their order.
ModelRead ReadOneByOne(const QString& path)
{
    ModelRead model;
    const std::int32_t n = GetNumRecords(path);
    for (std::int32_t k = 1; k <= n; ++k) {
        const RecordValues record = ReadRecord(path, k);
        if (record.name.isEmpty() || !record.name.contains(QLatin1Char('|'))) {
            model.error =
                path + QStringLiteral(": record %1 is damaged (no record name with \"|\" in DateStamp%1)").arg(k);
            return model;
        }
        if (!ProfileSectionExists(record.section, path)) {
            model.error = path + QStringLiteral(": record %1 is damaged (no section [%2])").arg(k).arg(record.name);
            return model;
        }
        if (record.notANumber) {
            model.error = DamagedRecordText(
                path, k, record.name, QLatin1String(record.notANumber) + QStringLiteral(" is not a number that fits"));
            return model;
        }
        const UsageSample sample{record.name, record.sent, record.rcvd, record.duration};
        if (const QString damage = SampleDamage(sample); !damage.isEmpty()) {
            model.error = DamagedRecordText(path, k, record.name, damage);
            return model;
        }
        model.samples.append(sample);
    }
    model.read = true;
    return model;
}

// A file of n records whose running totals grow, with now and then a record damaged in one of
// the ways the report names, a section name in another code page, or two records of one name.
QByteArray SeededFile(QRandomGenerator& random, int n)
{
    QByteArray sections;
    QByteArray settings = "[Settings]\r\n";
    std::int64_t total = 0;
    QByteArray name;
    for (int k = 1; k <= n; ++k) {
        total += random.bounded(100000);
        const int day = 1 + (k / 7) % 28;
        const int fault = random.bounded(n * 12);
        if (fault != 5 || name.isEmpty()) // else the name of the record before
            name = QByteArray::number(day) + ".3.2024|" + QByteArray::number(k % 24) + ":00:00";
        if (fault == 1)
            name = QByteArray::number(day) + ".3.2024 \xe9t\xe9|1"; // not UTF-8: the bytes find the section
        QByteArray sent = QByteArray::number(total);
        QByteArray rcvd = QByteArray::number(total * 3);
        switch (fault) {
        case 2: sent = "abc"; break;
        case 3: rcvd = "-" + rcvd; break;
        case 4:
            sent = "900000000000000";
            rcvd = sent;
            break;
        default: break;
        }
        if (fault != 6)
            sections += "[" + name + "]\r\nSent=" + sent + "\r\nRcvd=" + rcvd + "\r\nDuration="
                + QByteArray::number(total / 7) + "\r\nIPAddress=10.0.0." + QByteArray::number(k % 3) + "\r\n";
        if (fault == 7)
            continue; // no DateStamp key: the chain ends before it
        settings += "DateStamp" + QByteArray::number(k) + "=" + (fault == 8 ? QByteArray("no bar") : name) + "\r\n";
    }
    return sections + settings + "LastDateStamp=" + QByteArray::number(n) + "\r\n";
}

class UsageFileScan : public BerlinTimeFixture {};

TEST_F(UsageFileScan, OnePassReadsWhatTheRecordsReadOneByOneGive)
{
    QRandomGenerator random(33);
    int damaged = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const QString path = folder() + QStringLiteral("/seeded%1.ini").arg(round);
        writeFile(path, SeededFile(random, 1 + random.bounded(round < 50 ? 60 : 3000)));
        const ModelRead model = ReadOneByOne(path);
        UsageFile usage;
        QString error;
        QString note;
        ASSERT_EQ(ReadUsageFile(path, usage, error, note), model.read) << qPrintable(error);
        EXPECT_EQ(error, model.error);
        damaged += model.read ? 0 : 1;
        if (!model.read)
            continue;
        // Keeping only the newest record's sample, the report reads the others again: the same report.
        UsageFile newest;
        ASSERT_TRUE(ReadUsageFile(path, newest, error, note, UsageKeep::NewestRecord));
        EXPECT_LE(newest.samples.size(), 1);
        for (const PeriodKind kind : {PeriodKind::Day, PeriodKind::Month}) {
            const QDateTime now(QDate(2024, 3, 20), QTime(12, 0));
            EXPECT_EQ(PeriodReportJson(BuildPeriodReport(newest, kind, now, platform().locale)),
                      PeriodReportJson(BuildPeriodReport(usage, kind, now, platform().locale)));
        }
        ASSERT_EQ(usage.samples.size(), model.samples.size());
        for (qsizetype i = 0; i < model.samples.size(); ++i) {
            const UsageSample& got = usage.samples.at(i);
            const UsageSample& want = model.samples.at(i);
            ASSERT_EQ(got.name, want.name) << i;
            ASSERT_TRUE(got.sent == want.sent && got.rcvd == want.rcvd && got.duration == want.duration) << i;
        }
    }
    // Both kinds of file came up often enough to count.
    EXPECT_GT(damaged, 10);
    EXPECT_LT(damaged, 50);
}

// With the journal's totals after the newest record, and a reset the journal knows of: the
// report of the file read again is that of the samples kept.
TEST_F(UsageFileScan, TheNewestAloneAndTheJournalGiveTheSameReport)
{
    writeIni("[10.03.2024|20:00:00]\r\nSent=100\r\nRcvd=900\r\nDuration=1000\r\n"
             "[11.03.2024|08:00:00]\r\nSent=200\r\nRcvd=1000\r\nDuration=1500\r\n[Settings]\r\n"
             "DateStamp1=10.03.2024|20:00:00\r\nDateStamp2=11.03.2024|08:00:00\r\nLastDateStamp=2\r\n"
             "TransferResetEnable=1\r\nTransferReset=2\r\nTransferResetLast=01.03.2024\r\n");
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset);
        JournalEntry e;
        e.file = iniPath();
        e.period = reset ? QDateTime(QDate(2024, 3, 12), QTime(0, 0)) : QDateTime(QDate(2001, 1, 1), QTime(0, 0));
        e.baseRecord = 2;
        e.baseName = QStringLiteral("11.03.2024|08:00:00");
        e.sent = Fixed64::fromInt(300);
        e.rcvd = Fixed64::fromInt(1900);
        e.duration = Fixed64::fromInt(2000);
        e.moment = QDateTime(QDate(2024, 3, 12), QTime(9, 0));
        e.writer = 1;
        writeFile(JournalPathOf(iniPath()), JournalText(e));
        UsageFile all;
        UsageFile newest;
        QString error;
        QString note;
        ASSERT_TRUE(ReadUsageFile(iniPath(), all, error, note)) << qPrintable(error);
        ASSERT_TRUE(ReadUsageFile(iniPath(), newest, error, note, UsageKeep::NewestRecord)) << qPrintable(error);
        ASSERT_TRUE(all.fromJournal && newest.fromJournal);
        ASSERT_EQ(newest.samples.size(), 2); // the newest record's and the journal's
        EXPECT_EQ(newest.resetLast, all.resetLast);
        const QDateTime now(QDate(2024, 3, 12), QTime(10, 0));
        for (const PeriodKind kind : {PeriodKind::Day, PeriodKind::Billing})
            EXPECT_EQ(PeriodReportJson(BuildPeriodReport(newest, kind, now, platform().locale)),
                      PeriodReportJson(BuildPeriodReport(all, kind, now, platform().locale)));
    }
}

TEST_F(UsageFileScan, TheNamesLastAsLongAsACopyOfTheFileRead)
{
    SampleNames blocks;
    QList<QString> names;
    QStringList model;
    // Far more than one block, names long and short, one longer than a block.
    for (int i = 0; i < 40000; ++i) {
        model << QStringLiteral("%1.%2.2024|%3 \u00e4")
                     .arg(i % 28 + 1)
                     .arg(i % 12 + 1)
                     .arg(QString(i % 37, QLatin1Char('x')));
        if (i == 20000)
            model.last() += QString(300000, QLatin1Char('y'));
        names << blocks.add(model.last());
    }
    EXPECT_EQ(names, model);
}

TEST_F(UsageFileScan, ASampleOfACopyOutlivesTheFileReadFirst)
{
    writeIni("[1.3.2024|10:00:00]\r\nSent=5\r\n[2.3.2024|11:00:00]\r\nSent=7\r\n[Settings]\r\n"
             "DateStamp1=1.3.2024|10:00:00\r\nDateStamp2=2.3.2024|11:00:00\r\nLastDateStamp=2\r\n");
    std::optional<UsageFile> copy;
    {
        UsageFile usage;
        QString error;
        QString note;
        ASSERT_TRUE(ReadUsageFile(iniPath(), usage, error, note)) << qPrintable(error);
        copy = usage;
    }
    QStringList reuse; // the freed memory taken again
    for (int i = 0; i < 1000; ++i)
        reuse << QString(64, QLatin1Char('z'));
    ASSERT_EQ(copy->samples.size(), 2);
    EXPECT_EQ(copy->samples.at(1).name, QStringLiteral("2.3.2024|11:00:00"));
    EXPECT_EQ(UsageDate(copy->samples.at(0).name, QLocale(QLocale::German, QLocale::Germany)), QDate(2024, 3, 1));
}

// Only the start of a file is read to judge whether it is text, unless it is UTF-16, which is
// judged whole: files larger than a piece of the streamed read, with the mark of what they are
// at the start, past it, or at their end.
TEST_F(UsageFileScan, WhetherAFileIsTextIsJudgedByItsStartOrAsUtf16Whole)
{
    const QByteArray records = "[1.3.2024|10:00:00]\r\nSent=5\r\n[Settings]\r\nDateStamp1=1.3.2024|10:00:00\r\n"
                               "LastDateStamp=1\r\n";
    QByteArray filler("[Filler]\r\n");
    filler.append(QByteArray(3 << 20, 'x')).append("\r\n");
    auto utf16 = [](const QByteArray& text) {
        const QString decoded = QString::fromLatin1(text);
        return QByteArray("\xFF\xFE").append(reinterpret_cast<const char*>(decoded.utf16()), decoded.size() * 2);
    };
    struct Case {
        const char* what;
        QByteArray text;
        bool reads;
    };
    const Case cases[] = {
        {"text", QByteArray(records).append(filler), true},
        {"a NUL within the first 64 KiB", QByteArray(records).append(60000, 'x').append('\0').append(filler), false},
        {"a NUL far past the start", QByteArray(records).append(filler).append('\0').append("\r\n"), true},
        {"UTF-16 larger than a piece", utf16(QByteArray(records).append(filler)), true},
        {"UTF-16 of an odd length", utf16(QByteArray(records).append(filler)).append('x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(c.text);
        ClearProfileCache();
        UsageFile usage;
        QString error;
        QString note;
        EXPECT_EQ(ReadUsageFile(iniPath(), usage, error, note), c.reads) << qPrintable(error);
        if (c.reads)
            EXPECT_EQ(usage.samples.size(), 1);
        else
            EXPECT_TRUE(error.endsWith(QStringLiteral("is not a Nettal settings file (it holds binary data)")))
                << qPrintable(error);
    }
}

} // namespace
} // namespace nettal::test
