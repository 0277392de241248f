// "--report" and "--status" as a script meets them: the real program in its own folder on a
// real settings file, no display, its output read back and checked against the schema files.

#include "app/check_command.h"
#include "app/command_line_tool.h"
#include "app/status_snapshot.h"
#include "store/regional_format.h"

#include "json_schema_check.h"
#include "usage/usage_records.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace nettal::test {
namespace {

// Reads a schema from the source tree the test was built from. A file that does not open is
// recorded as a failure, but the function goes on and returns an empty object, since a function
// that returns a value cannot use ASSERT.
QJsonObject Schema(const char* name)
{
    QFile f(QStringLiteral(NETTAL_SOURCE_DIR "/docs/schema/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QJsonDocument::fromJson(f.readAll()).object();
}

TEST(ToolRequestParsing, SwitchesAndTheirMistakes)
{
    struct Case {
        QStringList args;
        // What ParseToolRequest returns. It is true for arguments with a mistake too, so a caller
        // has to look at the error as well.
        bool tool;
        const char* error; // a fragment of the message, empty when none
    };
    // Only the first row, which has no switch with two dashes, is not for the tool; "--json" alone
    // is, and gets an error because its command is missing. A repeated switch is named as it was
    // typed the second time, so "--file A --FILE B" names '--FILE'. Dates need two digits for
    // month and day, which refuses 2024-3-1, and must exist, which refuses month 13.
    const Case cases[] = {
        {{QStringLiteral("/r"), QStringLiteral("/m")}, false, ""},
        {{QStringLiteral("--report")}, true, ""},
        {{QStringLiteral("--report"), QStringLiteral("--period"), QStringLiteral("billing"), QStringLiteral("--csv")},
         true,
         ""},
        {{QStringLiteral("--status"), QStringLiteral("--json"), QStringLiteral("--file=/x.ini")}, true, ""},
        {{QStringLiteral("--report"), QStringLiteral("--bogus")}, true, "unknown switch '--bogus'"},
        {{QStringLiteral("--report"), QStringLiteral("/r")}, true, "unknown switch '/r'"},
        {{QStringLiteral("--report=1")}, true, "unknown switch '--report=1'"},
        {{QStringLiteral("--report"), QStringLiteral("--period=fortnight")}, true, "unknown period 'fortnight'"},
        {{QStringLiteral("--report"), QStringLiteral("--period")}, true, "needs a value"},
        {{QStringLiteral("--report"), QStringLiteral("--file=")}, true, "needs a file name"},
        {{QStringLiteral("--report"), QStringLiteral("--json"), QStringLiteral("--csv")}, true, "cannot be combined"},
        {{QStringLiteral("--report"), QStringLiteral("--status")}, true, "cannot be combined"},
        {{QStringLiteral("--json")}, true, "is needed"},
        {{QStringLiteral("--status"), QStringLiteral("--period=day")}, true, "takes only"},
        // Case-insensitive, as the help says; a switch given twice would silently win.
        {{QStringLiteral("--REPORT")}, true, ""},
        {{QStringLiteral("--Report"), QStringLiteral("--JSON"), QStringLiteral("--Period=day")}, true, ""},
        {{QStringLiteral("--report"), QStringLiteral("--report")}, true, "switch '--report' given more than once"},
        {{QStringLiteral("--report"), QStringLiteral("--period=billing"), QStringLiteral("--period=day")},
         true,
         "switch '--period' given more than once"},
        {{QStringLiteral("--report"), QStringLiteral("--file"), QStringLiteral("A"), QStringLiteral("--FILE"),
          QStringLiteral("B")},
         true,
         "switch '--FILE' given more than once"},
        {{QStringLiteral("--status"), QStringLiteral("--json"), QStringLiteral("--json")}, true, "more than once"},
        // --check, the range, the newest and the largest periods.
        {{QStringLiteral("--check")}, true, ""},
        {{QStringLiteral("--CHECK"), QStringLiteral("--file=/x.ini")}, true, ""},
        {{QStringLiteral("--check"), QStringLiteral("--json")}, true, "'--check' takes only '--file'"},
        {{QStringLiteral("--check"), QStringLiteral("--last=2")}, true, "'--check' takes only '--file'"},
        {{QStringLiteral("--check"), QStringLiteral("--report")}, true, "'--check' and '--report' cannot be combined"},
        {{QStringLiteral("--status"), QStringLiteral("--check")}, true, "'--status' and '--check' cannot be combined"},
        {{QStringLiteral("--status"), QStringLiteral("--top"), QStringLiteral("3")}, true, "takes only"},
        {{QStringLiteral("--report"), QStringLiteral("--from=2024-03-01"), QStringLiteral("--to"),
          QStringLiteral("2024-03-31")},
         true,
         ""},
        {{QStringLiteral("--report"), QStringLiteral("--from=2024-03-01")}, true, ""},
        {{QStringLiteral("--report"), QStringLiteral("--period=day"), QStringLiteral("--top=10")}, true, ""},
        {{QStringLiteral("--report"), QStringLiteral("--last"), QStringLiteral("3")}, true, ""},
        {{QStringLiteral("--report"), QStringLiteral("--from=2024-13-01")},
         true,
         "option '--from' needs a date as 2024-03-31, not '2024-13-01'"},
        {{QStringLiteral("--report"), QStringLiteral("--to=3/8/2024")}, true, "needs a date as 2024-03-31"},
        {{QStringLiteral("--report"), QStringLiteral("--from=2024-3-1")}, true, "needs a date"},
        {{QStringLiteral("--report"), QStringLiteral("--from")}, true, "option '--from' needs a value"},
        {{QStringLiteral("--report"), QStringLiteral("--from=2024-04-01"), QStringLiteral("--to=2024-03-01")},
         true,
         "'--from' 2024-04-01 is after '--to' 2024-03-01"},
        {{QStringLiteral("--report"), QStringLiteral("--top=0")},
         true,
         "option '--top' needs a whole number of 1 or more, not '0'"},
        {{QStringLiteral("--report"), QStringLiteral("--top=-1")}, true, "needs a whole number"},
        {{QStringLiteral("--report"), QStringLiteral("--last=x")}, true, "needs a whole number"},
        {{QStringLiteral("--report"), QStringLiteral("--last=99999999999")}, true, "needs a whole number"},
        {{QStringLiteral("--report"), QStringLiteral("--last=2"), QStringLiteral("--top=2")},
         true,
         "'--last' and '--top' cannot be combined"},
        {{QStringLiteral("--report"), QStringLiteral("--top=2"), QStringLiteral("--TOP=3")}, true, "more than once"},
        {{QStringLiteral("--top=2")}, true, "'--report', '--status' or '--check' is needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(QLatin1Char(' '))));
        // Fresh for each row, so that a value left by one row cannot decide the next.
        ToolRequest request;
        QString error;
        EXPECT_EQ(ParseToolRequest(c.args, request, error), c.tool);
        // An empty fragment begins with its terminating zero, so the condition is false for it and
        // the message must then be empty.
        if (*c.error)
            EXPECT_TRUE(error.contains(QLatin1String(c.error))) << qPrintable(error);
        else
            EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        // The tool prints the message as one line on standard error, so it may not hold a line
        // break.
        EXPECT_FALSE(error.contains(QLatin1Char('\n')));
    }
    ToolRequest request;
    QString error;
    // From here on the parsed values count, not only the errors. The blank in the file name does
    // not split it, because the arguments arrive as separate list entries.
    ParseToolRequest({QStringLiteral("--report"), QStringLiteral("--period=week"), QStringLiteral("--file"),
                      QStringLiteral("/a b.ini"), QStringLiteral("--json")},
                     request, error);
    EXPECT_EQ(request.period, QStringLiteral("week"));
    EXPECT_EQ(request.file, QStringLiteral("/a b.ini"));
    EXPECT_TRUE(request.json);
    // Mixed case, a value in the next argument and a value after "=" have to work together. 2024
    // is a leap year, so 29 February must pass the date check.
    ParseToolRequest({QStringLiteral("--Report"), QStringLiteral("--From"), QStringLiteral("2024-02-29"),
                      QStringLiteral("--to=2024-03-31"), QStringLiteral("--top=7")},
                     request, error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    // Both dates and the 7 of --top arrive in the selection; the field before the 7, which no
    // switch here sets, stays 0.
    EXPECT_EQ(request.selection, (ReportSelection{QDate(2024, 2, 29), QDate(2024, 3, 31), 0, 7}));
    // The request still holds the report command of the calls above, so this also shows that a new
    // parse replaces the command.
    ParseToolRequest({QStringLiteral("--check")}, request, error);
    EXPECT_EQ(request.command, ToolRequest::Command::Check);
}

// Runs the built program from a copy in a temporary folder, with a Nettal.ini beside it that is
// read when no --file is given. A test starts with a new folder and the same 40 records, and may
// replace the settings file through writeIni before it calls run.
class ToolProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        binary = dir.path() + QStringLiteral("/nettal");
        // The copy is started instead of the built program, so that the settings file beside it
        // belongs to this test alone.
        ASSERT_TRUE(QFile::copy(QStringLiteral(NETTAL_BINARY), binary));
        QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // run(args) passes on the test's own environment, and with it the locale these names are
        // written in.
        const QLocale locale = QLocale::system();
        std::int64_t sent = 0;
        // 40 days from 10 February 2024: 20 of them in February (10 to 29) and 20 in March (1 to
        // 20).
        for (int day = 0; day < 40; ++day) {
            GeneratedRecord r;
            r.name = RecordName(QDate(2024, 2, 10).addDays(day), QTime(12, 0), locale);
            r.sent = 100;
            // The totals run on from record to record. Record 1 has 100 bytes sent, 1000 received
            // and 100,000 ms; record 40 has 4000, 40000 and 4,000,000 ms, which is 01:06:40. The
            // sums that the tests expect follow from these.
            r.totalSent = sent += 100;
            r.totalRcvd = r.totalSent * 10;
            r.totalDuration = r.totalSent * 1000;
            records << r;
        }
        // The transfer limit is on here, so that the status has a limit to report.
        writeIni(SettingsFileOf(records, "TransferLimit=1\r\nTransferLimitValue=1000000\r\nIsLocked=0\r\n"));
    }

    QString iniPath() const { return dir.path() + QStringLiteral("/Nettal.ini"); }
    // Replaces the whole file. It is closed, and so written out, when f goes out of scope, before
    // the caller can start the program. A failed ASSERT ends only this helper, not the test that
    // called it.
    void writeIni(const QByteArray& text) const
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    struct Run {
        int code = -1;
        QByteArray out;
        QByteArray err;
    };
    // Without a display and on a session bus where nobody answers.
    Run run(const QStringList& args) const
    {
        // Starting from the test's environment keeps its locale; the lines below take out what
        // would lead the program to a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // With a platform such as offscreen named here, a program that needed a display would
        // start all the same, and the test would not notice.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // The path names a socket in the test's folder that nothing creates, so no running
        // instance can answer and the tool has to read the files.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + dir.path() + QStringLiteral("/no-bus"));
        return run(args, env);
    }
    // Uses the environment exactly as given, so a caller that passes its own decides on locale,
    // display and bus itself.
    Run run(const QStringList& args, const QProcessEnvironment& env) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(binary, args);
        // At most 20 seconds, so that a program that hangs fails the test instead of stopping all
        // of them; the destructor of p kills a process that is still running.
        EXPECT_TRUE(p.waitForFinished(20000));
        // After a crash exitCode() has no valid value, so -1 takes its place.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    // Removes the folder and everything in it when the test is over.
    QTemporaryDir dir;
    QString binary;
    // Kept so that a test can write the same records again with other settings or other names.
    QList<GeneratedRecord> records;
};

TEST_F(ToolProcess, ReportPrintsValidJsonAndCsvAndWritesNothing)
{
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    const QDateTime modified = QFileInfo(iniPath()).lastModified();
    // Hidden files are listed too, so a lock or temporary file whose name starts with a dot would
    // be noticed at the end.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    const Run json = run({QStringLiteral("--report"), QStringLiteral("--json"), QStringLiteral("--period=month")});
    ASSERT_EQ(json.code, 0) << json.err.constData();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.out, &parseError);
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << json.out.constData();
    const QJsonObject schema = Schema("nettal-report-2.schema.json");
    // An empty string means no violation; any other text is printed by the failed comparison and
    // says what is wrong.
    EXPECT_EQ(JsonSchemaViolation(doc.object(), schema, schema), QString());
    const QJsonArray periods = doc.object().value(QLatin1String("periods")).toArray();
    // Today's month first, then March and February 2024.
    ASSERT_EQ(periods.size(), 3);
    // The first period depends on the day the test runs, so only its presence is checked, through
    // the count above.
    EXPECT_EQ(periods[1].toObject().value(QLatin1String("label")).toString(), QStringLiteral("2024-03"));
    // The running total is 2000 after February and 4000 after March, which leaves 2000 for March
    // itself.
    EXPECT_EQ(periods[1].toObject().value(QLatin1String("sentBytes")).toInteger(), 2000); // 1 to 20 March
    EXPECT_EQ(periods[2].toObject().value(QLatin1String("sentBytes")).toInteger(),
              2000); // 10 to 29 February, a leap year
    EXPECT_TRUE(json.err.isEmpty()) << json.err.constData();

    const Run csv = run({QStringLiteral("--report"), QStringLiteral("--csv"), QStringLiteral("--period"),
                         QStringLiteral("year"), QStringLiteral("--file"), iniPath()});
    ASSERT_EQ(csv.code, 0) << csv.err.constData();
    EXPECT_TRUE(csv.out.startsWith("\"Period\";\"Start\";\"End\";")) << csv.out.constData();
    // All 40 records lie in 2024, so the one row holds the full totals: 40000 received, 4000 sent,
    // 44000 together. The line break in front ties the text to the start of a row.
    EXPECT_TRUE(csv.out.contains("\r\n2024;2024-01-01;2024-12-31;40000;4000;44000;"));
    EXPECT_TRUE(csv.out.endsWith("\r\n"));

    // Nothing written: the same bytes, the same time, no lock flag, no new file.
    EXPECT_EQ(QFileInfo(iniPath()).lastModified(), modified);
    // Closed and opened again, so that reading starts at the beginning and sees the file as it is
    // now.
    ini.close();
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

// A file a Windows editor saved as UTF-16 (either byte order, behind its mark) reports as the
// same file in 8-bit text does.
TEST_F(ToolProcess, AUtf16FileWithAByteOrderMarkReportsAsItsText)
{
    const QStringList report{QStringLiteral("--report"), QStringLiteral("--csv"), QStringLiteral("--period=month")};
    // The output for the 8-bit file is the expected one for both UTF-16 files, so no sums need to
    // be repeated here.
    const Run plain = run(report + QStringList{QStringLiteral("--file"), iniPath()});
    ASSERT_EQ(plain.code, 0) << plain.err.constData();
    QFile own(iniPath());
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(own.readAll());
    for (const QStringConverter::Encoding order : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        QFile f(dir.path() + QStringLiteral("/utf16.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The mark is what tells UTF-16 from binary data: in this encoding plain letters come with
        // NUL bytes, which would otherwise have the file refused.
        QStringEncoder encoder(order, QStringConverter::Flag::WriteBom);
        f.write(encoder.encode(text));
        // Closed before the run, so that no text is still waiting in the buffer when the program
        // reads the file.
        f.close();
        const Run r = run(report + QStringList{QStringLiteral("--file"), f.fileName()});
        EXPECT_EQ(r.code, 0) << r.err.constData();
        EXPECT_EQ(r.out.toStdString(), plain.out.toStdString());
    }
}

// Version 2 of the report keeps every member of version 1 with its type: a script written for
// version 1 reads version 2 once it accepts the version number.
TEST(ReportSchema, VersionTwoKeepsEveryMemberOfVersionOne)
{
    const QJsonObject one = Schema("nettal-report-1.schema.json"), two = Schema("nettal-report-2.schema.json");
    // Gives two tables: the members of the report itself, and those of one entry in its list of
    // periods. Both levels are compared below.
    auto members = [](const QJsonObject& schema) {
        const QJsonObject top = schema.value(QLatin1String("properties")).toObject();
        return std::pair{top,
                         top.value(QLatin1String("periods"))
                             .toObject()
                             .value(QLatin1String("items"))
                             .toObject()
                             .value(QLatin1String("properties"))
                             .toObject()};
    };
    const auto [oneTop, onePeriod] = members(one);
    const auto [twoTop, twoPeriod] = members(two);
    // Goes through the members of version 1 only, so version 2 may add members but can neither
    // drop one nor change its type.
    for (const auto& [old, now] : {std::pair{oneTop, twoTop}, std::pair{onePeriod, twoPeriod}})
        for (auto it = old.begin(); it != old.end(); ++it) {
            SCOPED_TRACE(qPrintable(it.key()));
            ASSERT_TRUE(now.contains(it.key()));
            // The version member must still exist, but its definition is checked separately below.
            if (it.key() != QLatin1String("version")) {
                EXPECT_EQ(now.value(it.key()).toObject().value(QLatin1String("type")),
                          it.value().toObject().value(QLatin1String("type")));
            }
        }
    EXPECT_EQ(two.value(QLatin1String("properties"))
                  .toObject()
                  .value(QLatin1String("version"))
                  .toObject()
                  .value(QLatin1String("const")),
              QJsonValue(2));
}

// Files saved under en_US, de_DE and C reported as cron runs it (an empty environment), and
// under C and de_DE: the same months and sums.
TEST_F(ToolProcess, ReportDatesEveryRecordWhateverTheLocaleOfSavingAndOfTheRun)
{
    // The United States write the month first and Germany the day, so one day gets different
    // names, and a name with 2 and 10 can be read as 10 February or as 2 October.
    const QLocale writers[] = {QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::German, QLocale::Germany), QLocale::c()};
    // Built up from nothing instead of from the system environment, so that no locale variable of
    // the test's own session reaches the program.
    QProcessEnvironment cron; // env -i, then what cron sets
    cron.insert(QStringLiteral("HOME"), QDir::homePath());
    cron.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    QProcessEnvironment c = cron;
    c.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    QProcessEnvironment german = cron;
    german.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    QProcessEnvironment english = cron;
    // LANG is only the fallback for locale variables that are not set, while LC_ALL overrides them
    // all; the runs cover both ways of choosing a locale.
    english.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    const std::pair<const char*, QProcessEnvironment> runs[] = {
        {"env -i", cron}, {"LC_ALL=C", c}, {"LC_ALL=de_DE.UTF-8", german}, {"LANG=en_US.UTF-8", english}};
    for (const QLocale& writer : writers) {
        // Only the names are written anew. The totals stay as SetUp made them, so the months keep
        // their 2000 bytes whatever the writer's locale.
        QList<GeneratedRecord> saved = records;
        for (qsizetype i = 0; i < saved.size(); ++i)
            saved[i].name = RecordName(QDate(2024, 2, 10).addDays(i), QTime(12, 0), writer);
        writeIni(SettingsFileOf(saved));
        for (const auto& [how, env] : runs) {
            SCOPED_TRACE(testing::Message() << "saved under " << qPrintable(writer.name()) << ", run with " << how);
            const Run r =
                run({QStringLiteral("--report"), QStringLiteral("--json"), QStringLiteral("--file"), iniPath()}, env);
            ASSERT_EQ(r.code, 0) << r.err.constData();
            const QJsonArray periods =
                QJsonDocument::fromJson(r.out).object().value(QLatin1String("periods")).toArray();
            // Day and month read the wrong way round would put 10 February on 2 October and so add
            // periods or change the sums checked below.
            ASSERT_EQ(periods.size(), 3) << r.out.constData(); // this month, March, February
            for (const QJsonValue& p : periods)
                EXPECT_FALSE(p.toObject().value(QLatin1String("start")).isNull()) << "a record left undated";
            EXPECT_EQ(periods[1].toObject().value(QLatin1String("label")).toString(), QStringLiteral("2024-03"));
            EXPECT_EQ(periods[1].toObject().value(QLatin1String("sentBytes")).toInteger(), 2000);
            EXPECT_EQ(periods[2].toObject().value(QLatin1String("sentBytes")).toInteger(), 2000);
        }
    }
}

TEST_F(ToolProcess, StatusWithoutAnInstanceAnswersFromTheFiles)
{
    const Run json = run({QStringLiteral("--status"), QStringLiteral("--json")});
    ASSERT_EQ(json.code, 0) << json.err.constData();
    // The whole JSON object stands on a single line, so a script can take it with one line read.
    EXPECT_EQ(json.out.count('\n'), 1);
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    const QJsonObject schema = Schema("nettal-status-2.schema.json");
    EXPECT_EQ(JsonSchemaViolation(o, schema, schema), QString());
    // With no instance on the bus, the answer has to name the files as its source.
    EXPECT_EQ(o.value(QLatin1String("source")).toString(), QStringLiteral("files"));
    // The total is that of the newest record, 40 times 100 bytes, not a sum over the running
    // totals.
    EXPECT_EQ(o.value(QLatin1String("total")).toObject().value(QLatin1String("sentBytes")).toInteger(), 4000);
    EXPECT_EQ(o.value(QLatin1String("limit")).toObject().value(QLatin1String("transferLimitBytes")).toInteger(),
              1000000);

    const Run line = run({QStringLiteral("--status")});
    ASSERT_EQ(line.code, 0);
    EXPECT_EQ(line.out.count('\n'), 1);
    EXPECT_TRUE(line.out.startsWith("not running;")) << line.out.constData();
}

// With the periodic reset on, the line ends with the estimate of the reset's current period
// for the totals since the last reset, what is left of the limit and a daily budget; with the
// reset off it has none (the totals belong to no period).
TEST_F(ToolProcess, StatusEndsWithTheEstimateOfTheResetsPeriod)
{
    const QLocale locale = QLocale::system();
    const QDate today = QDate::currentDate();
    GeneratedRecord r;
    r.name = RecordName(today, QTime(0, 0, 1), locale);
    // 900 MiB and 100 MiB make 1000 MiB. The limit of 10737418240 bytes is 10240 MiB, so 9240 MiB
    // are left, which is 9.02 GiB and is shown as 9.0 GiB.
    r.totalRcvd = 900 << 20;
    r.totalSent = 100 << 20;
    // The date is written in the regional short format and without a time, which is read as
    // midnight, so the record at 00:00:01 comes after the reset.
    const QByteArray reset = "TransferResetEnable=1\r\nTransferReset=8\r\nTransferResetLast="
        + locale.toString(today, RegionalShortDateFormat(locale)).toLocal8Bit() + "\r\n";
    writeIni(SettingsFileOf({r}, reset + "TransferLimit=1\r\nTransferLimitValue=10737418240\r\n"));
    // The first day of the next month. Going from day 1 gives the same result for any day of this
    // month, and in December it leads to 1 January of the next year.
    const QString last = QDate(today.year(), today.month(), 1).addMonths(1).toString(Qt::ISODate);
    const Run line = run({QStringLiteral("--status")});
    ASSERT_EQ(line.code, 0) << line.err.constData();
    EXPECT_EQ(line.out.count('\n'), 1);
    // In the period's first hour no estimate, only what is left.
    const bool estimated = QTime::currentTime().hour() >= 1;
    EXPECT_TRUE(line.out.contains(estimated ? "; estimated " : "; 9.0 GiB left, ")) << line.out.constData();
    EXPECT_TRUE(line.out.contains("9.0 GiB left, ")) << line.out.constData();
    // With an estimate the line ends in the daily budget, without one in the date until which the
    // rest has to last.
    EXPECT_TRUE(line.out.endsWith(estimated ? QByteArray(" a day)\n") : QByteArray(" until ") + last.toLatin1() + '\n'))
        << line.out.constData();
    EXPECT_TRUE(line.out.contains(last.toLatin1())) << line.out.constData();

    // The same record and limit without the three reset lines, so that the reset alone makes the
    // difference.
    writeIni(SettingsFileOf({r}, "TransferLimit=1\r\nTransferLimitValue=10737418240\r\n"));
    const Run off = run({QStringLiteral("--status")});
    EXPECT_FALSE(off.out.contains("estimated")) << off.out.constData();
    EXPECT_FALSE(off.out.contains(" a day")) << off.out.constData();
}

// --check as a script uses it: 0 under every limit that is on, 1 over one, 2 when it cannot
// tell; one line saying which limit and how far. The records hold 44,000 bytes and 01:06:40.
TEST_F(ToolProcess, CheckTellsByItsStatusWhetherALimitIsExceeded)
{
    struct Case {
        const char* settings;
        int code;
        const char* line; // on standard output, or a fragment of the one on standard error
    };
    // A limit is exceeded only by a total above it: 44000 bytes against a limit of 44000 are still
    // under, against 43999 they are over, though both limits print as 43.0 KiB. Percentages are
    // rounded: 01:06:40 of 02:00:00 is 55.6 and prints as 56. Two exceeded limits share one line,
    // and a limit value whose switch is 0 does not count.
    const Case cases[] = {
        {"TransferLimit=1\r\nTransferLimitValue=1000000\r\n", CheckUnder,
         "under the transfer limit: 43.0 KiB of 976.6 KiB (4%, 933.6 KiB left)\n"},
        {"TransferLimit=1\r\nTransferLimitValue=44000\r\n", CheckUnder,
         "under the transfer limit: 43.0 KiB of 43.0 KiB (100%, 0 B left)\n"},
        {"TransferLimit=1\r\nTransferLimitValue=43999\r\n", CheckReached,
         "transfer limit reached: 43.0 KiB of 43.0 KiB (100%)\n"},
        {"TransferLimit=1\r\nTransferLimitValue=20000\r\nDurationLimit=1\r\nDurationLimitHr=1\r\n", CheckReached,
         "transfer limit reached: 43.0 KiB of 19.5 KiB (220%); online-time limit reached: 01:06:40 of 01:00:00 "
         "(111%)\n"},
        {"DurationLimit=1\r\nDurationLimitHr=2\r\n", CheckUnder,
         "under the online-time limit: 01:06:40 of 02:00:00 (56%)\n"},
        {"DurationLimit=1\r\nDurationLimitMin=30\r\n", CheckReached,
         "online-time limit reached: 01:06:40 of 00:30:00 (222%)\n"},
        {"TransferLimit=0\r\nTransferLimitValue=1\r\n", CheckUnder, "no limit is on\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The records stay the same in all cases, so the limit settings alone decide the result.
        writeIni(SettingsFileOf(records, c.settings));
        const Run r = run({QStringLiteral("--check")});
        EXPECT_EQ(r.code, c.code) << r.err.constData();
        // The whole line is compared, its line break included, so nothing may be printed before or
        // after it.
        EXPECT_EQ(r.out, QByteArray(c.line));
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }
    QByteArray damaged = SettingsFileOf(records);
    // The x becomes part of the name listed for record 7, and no section has that name. The "="
    // belongs to the searched text, and "DateStamp17=" does not contain "DateStamp7=", so no other
    // record is touched.
    damaged.replace("DateStamp7=", "DateStamp7=x");
    writeIni(damaged);
    // A damaged record, a missing file and a wrong switch must all give the same status, so that a
    // script does not take a failure for a limit that is reached.
    const std::pair<QStringList, const char*> failures[] = {
        {{QStringLiteral("--check")}, "record 7 is damaged"},
        {{QStringLiteral("--check"), QStringLiteral("--file"), dir.path() + QStringLiteral("/none.ini")}, "none.ini"},
        {{QStringLiteral("--check"), QStringLiteral("--json")}, "'--check' takes only '--file'"},
    };
    for (const auto& [args, fragment] : failures) {
        SCOPED_TRACE(qPrintable(args.join(QLatin1Char(' '))));
        const Run r = run(args);
        EXPECT_EQ(r.code, CheckFailed);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        EXPECT_TRUE(r.err.startsWith("nettal: ") && r.err.contains(fragment)) << r.err.constData();
    }
}

TEST_F(ToolProcess, MistakesGiveOneLineOnStandardErrorAndAFailingStatus)
{
    QByteArray damaged = SettingsFileOf(records);
    damaged.replace("DateStamp7=", "DateStamp7=x");
    // The damaged text goes into a file of its own; Nettal.ini stays sound for the cases that name
    // no file.
    QFile f(dir.path() + QStringLiteral("/damaged.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    // Closed so that the text is written out before the program reads it; fileName() still gives
    // the path for the cases below.
    f.close();
    // Totals each of which fits, their sum not: once ended in an abort (status 134).
    QByteArray large = SettingsFileOf(records);
    // Only the last record has the totals 4000 and 40000, so this changes record 40 alone.
    large.replace("Sent=4000\r\nRcvd=40000\r\n", "Sent=500000000000000\r\nRcvd=500000000000000\r\n");
    // replace() does nothing when it does not find the text. Without this check, a change in how
    // the records are written would leave the file sound and the cases below without their
    // subject.
    ASSERT_TRUE(large.contains("Sent=500000000000000"));
    QFile big(dir.path() + QStringLiteral("/large.ini"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(large);
    big.close();
    struct Case {
        QStringList args;
        int code;
        QByteArray fragment;
    };
    // Mistakes in the arguments give ToolUsage, files that cannot be reported on ToolFailed. A
    // damaged record stops the status as well as the report, although the status needs only the
    // newest record. The last row hands the tool its own program file, which is refused for the
    // NUL bytes near its start.
    const Case cases[] = {
        {{QStringLiteral("--report"), QStringLiteral("--weekly")}, ToolUsage, "unknown switch '--weekly'"},
        {{QStringLiteral("--status"), QStringLiteral("--csv")}, ToolUsage, "takes only"},
        {{QStringLiteral("--report"), QStringLiteral("--from"), QStringLiteral("2024-13-01")},
         ToolUsage,
         "option '--from' needs a date as 2024-03-31, not '2024-13-01'"},
        {{QStringLiteral("--report"), QStringLiteral("--from=2024-04-01"), QStringLiteral("--to=2024-03-01")},
         ToolUsage,
         "is after"},
        {{QStringLiteral("--report"), QStringLiteral("--top"), QStringLiteral("0")}, ToolUsage, "whole number"},
        {{QStringLiteral("--report"), QStringLiteral("--last=x")}, ToolUsage, "whole number"},
        {{QStringLiteral("--report"), QStringLiteral("--last=2"), QStringLiteral("--top=2")},
         ToolUsage,
         "cannot be combined"},
        {{QStringLiteral("--report"), QStringLiteral("--file"), dir.path() + QStringLiteral("/none.ini")},
         ToolFailed,
         "none.ini"},
        {{QStringLiteral("--report"), QStringLiteral("--file"), dir.path()}, ToolFailed, "cannot read"},
        {{QStringLiteral("--report"), QStringLiteral("--file"), f.fileName()}, ToolFailed, "record 7 is damaged"},
        {{QStringLiteral("--status"), QStringLiteral("--file"), f.fileName()}, ToolFailed, "record 7 is damaged"},
        {{QStringLiteral("--report"), QStringLiteral("--json"), QStringLiteral("--file"), big.fileName()},
         ToolFailed,
         "record 40 (" + records.last().name.toLocal8Bit() + ") is damaged (Sent plus Rcvd exceed the largest total"},
        {{QStringLiteral("--status"), QStringLiteral("--file"), big.fileName()}, ToolFailed, "record 40"},
        {{QStringLiteral("--report"), QStringLiteral("--file"), binary},
         ToolFailed,
         "is not a Nettal settings file (it holds binary data)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(QLatin1Char(' '))));
        const Run r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        // Nothing may reach standard output on a failure, so a script that passes the report on
        // does not pass on half of one.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        EXPECT_TRUE(r.err.startsWith("nettal: ") && r.err.contains(c.fragment)) << r.err.constData();
        // 134 is what a shell reports for an abort: 128 plus 6, the number of SIGABRT.
        EXPECT_NE(r.code, 134) << "an abort";
    }
    // Asking for help is no mistake, so it ends with status 0 and the text goes to standard
    // output.
    const Run help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    // The switches are looked for one by one, so the wording and order of the help may change
    // without failing the test.
    for (const char* name : {"--report", "--status", "--period=", "--json", "--csv", "--file="})
        EXPECT_TRUE(help.out.contains(name)) << name;
}

} // namespace
} // namespace nettal::test
