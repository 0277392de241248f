/*
 * Runs start and shutdown inside the test process, from Main() to the main window's Unload(), and
 * checks the settings file, the crash journal and the boxes they leave. A test writes the settings
 * file as an earlier run would have left it, calls Main(), may change the counters in store(),
 * then unloads the window and compares file and boxes. The instance guard, the start-up state, the
 * windows and the platform's file system belong to the whole process, so a second run within one
 * test first has to reset what the first one left. Failing writes come from a FaultyFileSystem put
 * in the platform's place or from file permissions.
 */
#include "app/command_line.h"
#include "app/lifecycle.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "monitor/backends/backend.h"
#include "monitor/monitor_ui.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/write_trouble.h"
#include "support/platform/faulty_file_system.h"
#include "support/ui/recording_notification_area.h"
#include "support/monitor/scripted_backend.h"
#include "support/store/store_fixture.h"
#include "support/ui/window_controls.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "ui/tray/notification_area.h"
#include "app/app_state.h"
#include "store/store_state.h"

#include <QLabel>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUuid>
#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nettal {
namespace {

using test::ControlOf;
using test::FaultyFileSystem;

// Sets up what Main() needs on top of the base fixture, which supplies the folder, the clock and
// the recorded boxes the tests read.
class StartUpTest : public test::StoreFixture {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so windows and guard are gone before its
        // own cleanup runs.
        StoreFixture::SetUp();
        // A random guard name for each test: with a fixed one, a Nettal of the same user or a test
        // running in parallel would turn Main() into a second instance.
        SetDefaultInstanceName(QUuid::createUuid().toString());
        InstallSettingsControlsHook();
        useEntries({"Test ISP"});
    }
    void TearDown() override
    {
        // Done here and not in the tests, since a failed ASSERT leaves a test early and some tests
        // end with the window still loaded.
        DestroyWindows();
        UnregisterApp();
        StoreFixture::TearDown();
    }
    // A remote-access service with these entries and no connection; a dial fails.
    void useEntries(std::vector<std::string> names)
    {
        // The names are captured by copy because the factory is called later, from within Main(),
        // when the parameter of this function is gone. Each call builds a new backend.
        SetBackendFactory([names](const QString&, QString&) {
            auto backend = std::make_unique<test::ScriptedBackend>();
            backend->entryNames = names;
            backend->dialError = 678;
            return backend;
        });
    }
    // The keys of a section in file order.
    QStringList keysOf(const QByteArray& file, const QString& section) const
    {
        // Walks the lines once and remembers whether the last header was the wanted section. Keys
        // before the first header are dropped, and a key written twice is listed twice, so
        // comparing the whole list also finds duplicates.
        QStringList keys;
        bool inside = false;
        // The pair is tried before the single line feed, so no carriage return stays at the end of
        // a line.
        for (const QString& line : QString::fromUtf8(file).split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
            // Takes the name between the brackets: in "[Settings]" the last bracket is at 9, so 8
            // characters from position 1 are compared. The last bracket counts, so a name may
            // itself hold one.
            if (line.startsWith(QLatin1Char('[')))
                inside = line.mid(1, line.lastIndexOf(QLatin1Char(']')) - 1) == section;
            else if (inside && line.contains(QLatin1Char('=')))
                keys << line.left(line.indexOf(QLatin1Char('=')));
        }
        return keys;
    }
};

// The keys a first run writes, in file order and without IsLocked, which the test below adds at
// the end. The list is compared as a whole, so a setting added, dropped or moved in the program
// has to be changed here too.
const QStringList settingsKeysInOrder{QStringLiteral("UnitTransferCurrent"),  QStringLiteral("UnitTransferTotal"),
                                      QStringLiteral("TransferLimit"),        QStringLiteral("TransferLimitValue"),
                                      QStringLiteral("DurationLimit"),        QStringLiteral("DurationLimitHr"),
                                      QStringLiteral("DurationLimitMin"),     QStringLiteral("TransferLimitWarning"),
                                      QStringLiteral("TransferLimitHangUp"),  QStringLiteral("TransferResetEnable"),
                                      QStringLiteral("TransferReset"),        QStringLiteral("TransferResetBackup"),
                                      QStringLiteral("TransferResetLast"),    QStringLiteral("StartUpMinimise"),
                                      QStringLiteral("StartUpRunMonitoring"), QStringLiteral("RefreshInterval"),
                                      QStringLiteral("LogIPAddress"),         QStringLiteral("TransferTicker"),
                                      QStringLiteral("TransferTickerValue")};

TEST_F(StartUpTest, FirstRunWarnsAndTheSystemCloseWritesTheSettings)
{
    Main();
    ASSERT_NE(forms().main, nullptr);
    EXPECT_TRUE(forms().main->isVisible());
    EXPECT_FALSE(boxes.anyContains(QStringLiteral("Another instance")));
    ASSERT_TRUE(boxes.anyContains(QStringLiteral("Warning: Old settings could not be loaded.\nAssuming first run.")));
    // With the window already up there is still no file: a first run writes nothing until it shuts
    // down.
    EXPECT_FALSE(QFile::exists(iniPath()));

    OnSystemQuitRequest();
    // Lets anything the request has queued run before the window is looked at.
    QCoreApplication::processEvents();
    ASSERT_TRUE(forms().main->isUnloaded());
    const QByteArray ini = readIni();
    QStringList expected = settingsKeysInOrder;
    expected << QStringLiteral("IsLocked");
    // An exact match, so it also shows that a run that counted nothing adds no LastState or
    // DateStamp key.
    EXPECT_EQ(keysOf(ini, QStringLiteral("Settings")), expected);
    EXPECT_TRUE(ini.contains("IsLocked=0\r\n"));
}

TEST_F(StartUpTest, AnotherInstanceAsksAndNoLeavesEverythingUntouched)
{
    ASSERT_TRUE(RegisterApp()); // the "other instance"
    const std::int32_t otherHandle = appState().MutexHandle;
    // The guard stays taken, but the state forgets the handle, so Main() starts like a process
    // that holds nothing and finds the name in use.
    appState().MutexHandle = 0;
    // The lock flag is clear, so the question below can only come from the guard.
    writeIni("[Settings]\r\nIsLocked=0\r\nRefreshInterval=2000\r\n");
    const QByteArray before = readIni();
    // Queued beforehand, because the box is shown and answered inside Main().
    boxes.answerNext(MsgAnswer::No);
    Main();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              (QStringList{QStringLiteral("Warning: Another instance of Plaskit Nettal seems to be running."),
                           QStringLiteral("Are you sure that you want to start another instance?"),
                           QStringLiteral("(This could cause the protocol file to become corrupt!)")}));
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(EndWithoutSaving());
    EXPECT_EQ(forms().main, nullptr);
    EXPECT_EQ(readIni(), before);
    // Put back so that UnregisterApp() in TearDown releases the guard taken at the top.
    appState().MutexHandle = otherHandle;
}

// A lock flag that no running instance holds was left by a run that did not end properly:
// no question, the start message tells it and what was recovered.
TEST_F(StartUpTest, AStaleLockWithTheGuardFreeIsToldAndClearedAtShutdown)
{
    writeIni("[Settings]\r\nIsLocked=1\r\n");
    Main();
    EXPECT_FALSE(boxes.anyContains(QStringLiteral("seems to be running")));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(
        boxes.shown[0].lines,
        (QStringList{QStringLiteral("The last run of Nettal did not end properly."),
                     QStringLiteral("Nothing had to be recovered: the settings file holds the totals it counted.")}));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
    // Still 1 while the window is up: the flag now stands for this run, and only the shutdown
    // below clears it.
    EXPECT_TRUE(readIni().contains("IsLocked=1"));
    ASSERT_NE(forms().main, nullptr);
    forms().main->Unload(UnloadMode::AppUnload);
    EXPECT_TRUE(forms().main->isUnloaded());
    EXPECT_TRUE(readIni().contains("IsLocked=0\r\n"));
}

TEST_F(StartUpTest, ASystemRequestBeforeTheStateIsLoadedEndsWithoutWriting)
{
    SetCommandLineText(QStringLiteral("/bogus")); // a box before the state is loaded
    writeIni("[Settings]\r\nIsLocked=1\r\nRefreshInterval=2000\r\n");
    const QByteArray before = readIni();
    // The quit request arrives while the box is open, so it is handled in the middle of Main(),
    // before the settings are read.
    boxes.onShow = [](const test::ShownBox&) { OnSystemQuitRequest(); };
    boxes.answerNext(MsgAnswer::Cancel); // the dismissed box
    Main();
    EXPECT_TRUE(EndWithoutSaving());
    // A save would have turned IsLocked to 0 and added the other keys, so equal bytes prove that
    // none took place.
    EXPECT_EQ(readIni(), before);
}

TEST_F(StartUpTest, ARecordIsAppendedAtShutdownOnlyWhenTheTotalsChanged)
{
    writeIni("[Settings]\r\nLastState=01.03.2024|10:00:00\r\nDateStamp1=01.03.2024|10:00:00\r\nLastDateStamp=1\r\n"
             "IsLocked=0\r\n[01.03.2024|10:00:00]\r\nSent=100\r\nRcvd=200\r\nDuration=3000\r\nIPAddress=\r\n");
    Main();
    EXPECT_FALSE(boxes.anyContains(QStringLiteral("Old settings")));
    EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64::fromInt(100));
    EXPECT_EQ(store().MonitorState.BytesRcvdTotal, Fixed64::fromInt(200));
    EXPECT_EQ(store().MonitorState.DurationTotal, Fixed64::fromInt(3000));
    // Counted on top of the loaded total: 200 from the record and 50 now give the Rcvd=250
    // expected below, while Sent stays at 100.
    store().MonitorState.BytesRcvdCurrent = 50;
    forms().main->Unload(UnloadMode::SystemRequest);
    const QByteArray ini = readIni();
    EXPECT_TRUE(ini.contains("LastDateStamp=2\r\n"));
    EXPECT_TRUE(ini.contains("Rcvd=250\r\n"));
    // The new record is named after the moment of the save, so its name is read from DateStamp2
    // and then looked for in the two other places that must carry it: LastState and the section
    // header.
    const QRegularExpressionMatch stamp =
        QRegularExpression(QStringLiteral("DateStamp2=([^\r]+)\r\n")).match(QString::fromUtf8(ini));
    ASSERT_TRUE(stamp.hasMatch());
    const QString second = stamp.captured(1);
    EXPECT_TRUE(ini.contains(QByteArray("LastState=").append(second.toUtf8()).append("\r\n")));
    EXPECT_TRUE(ini.contains(QByteArray("[").append(second.toUtf8()).append("]\r\n")));
    EXPECT_EQ(keysOf(ini, second),
              (QStringList{QStringLiteral("Sent"), QStringLiteral("Rcvd"), QStringLiteral("Duration"),
                           QStringLiteral("IPAddress")}));

    // A second run with unchanged totals appends nothing.
    DestroyWindows();
    // The guard, the start-up state and the profile cache outlive the window, and a new process
    // would have none of them. Without these resets the second Main() would not start like a fresh
    // run.
    UnregisterApp();
    ResetStartUpState();
    ClearProfileCache();
    Main();
    ASSERT_NE(forms().main, nullptr);
    forms().main->Unload(UnloadMode::SystemRequest);
    // The count stays at 2, because the totals equal those of the last record.
    EXPECT_TRUE(readIni().contains("LastDateStamp=2\r\n"));
    EXPECT_FALSE(readIni().contains("DateStamp3"));
}

// A settings file with one record and a clear lock. Its 200 bytes received are the base of the
// sums further down, such as 250, 277 and 240, so changing them here means changing those as well.
const QByteArray OneRecord = "[Settings]\r\nLastState=01.03.2024|10:00:00\r\nDateStamp1=01.03.2024|10:00:00\r\n"
                             "LastDateStamp=1\r\nIsLocked=0\r\n[01.03.2024|10:00:00]\r\nSent=100\r\nRcvd=200\r\n"
                             "Duration=3000\r\nIPAddress=\r\n";

TEST_F(StartUpTest, ShutdownSavesTheStateAndClearsTheLockInOneWrite)
{
    // Nothing is made to fail here; it serves to count the writes.
    FaultyFileSystem faulty;
    platform().fileSystem = &faulty;
    writeIni(OneRecord);
    Main();
    ASSERT_NE(forms().main, nullptr);
    ASSERT_TRUE(readIni().contains("IsLocked=1\r\n"));
    store().MonitorState.BytesRcvdCurrent = 50;
    // Taken after the start, whose own write of IsLocked=1 must not be counted.
    const int before = faulty.writes;
    forms().main->Unload(UnloadMode::SystemRequest);
    // One write for both, so the file on disk never holds the new totals with the lock still set,
    // nor a cleared lock with the old totals.
    EXPECT_EQ(faulty.writes, before + 1);
    EXPECT_TRUE(readIni().contains("IsLocked=0\r\n"));
    EXPECT_TRUE(readIni().contains("Rcvd=250\r\n"));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text().toStdString();
}

TEST_F(StartUpTest, TemporaryFilesOfAKilledSaveAreRemovedAtTheNextStart)
{
    writeIni(OneRecord);
    // Names with exactly six characters after ".tmp-", one for the settings file and one for its
    // journal.
    const QStringList left{QStringLiteral("Nettal.ini.tmp-a1B2c3"), QStringLiteral("Nettal.ini.journal.tmp-XyZ789")};
    // Near misses that must survive: a suffix longer than six characters, a temporary file of
    // another settings file, and a dated copy without ".tmp-".
    const QStringList kept{QStringLiteral("Nettal.ini.tmp-longer-name"), QStringLiteral("Other.ini.tmp-abcdef"),
                           QStringLiteral("Nettal.ini.2024-3-18.ini")};
    for (const QString& name : left + kept)
        writeFile(folder() + QLatin1Char('/') + name, QByteArray(4096, 'x'));
    Main();
    ASSERT_NE(forms().main, nullptr);
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(folder() + QLatin1Char('/') + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(folder() + QLatin1Char('/') + name)) << name.toStdString();
}

TEST_F(StartUpTest, AJournalLeftBehindIsRecoveredWithOneInformationBox)
{
    writeIni(OneRecord);
    const QDateTime moment(QDate(2024, 3, 2), QTime(8, 30, 0));
    // Written by a run that has ended: this test's parent is still there, its own child not.
    const pid_t ended = ::fork();
    // The child leaves by _exit so that it runs none of the exit handlers copied from the test
    // process. The wait after it is needed too: until it is reaped, an ended child keeps its
    // process id and would still seem to be there.
    if (ended == 0)
        _exit(0);
    ::waitpid(ended, nullptr, 0);
    // Totals beyond the file's record of 100 sent and 200 received, so there is something to
    // recover. The duration is in milliseconds: 7200000 is the "online 2:00:00" expected in the
    // box.
    JournalEntry left;
    left.sent = Fixed64::fromInt(150);
    left.rcvd = Fixed64::fromInt(260);
    left.duration = Fixed64::fromInt(7200000);
    left.moment = moment;
    left.writer = ended;
    left.file = iniPath();
    left.period = store().Settings.TransferResetLast; // never reset
    // Number and name of the file's only record, the one these totals carry on from.
    left.baseRecord = 1;
    left.baseName = QStringLiteral("01.03.2024|10:00:00");
    writeFile(JournalPath(), JournalText(left));
    Main();
    ASSERT_NE(forms().main, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const test::ShownBox& box = boxes.shown.front();
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_TRUE(box.text().contains(QStringLiteral("ended without saving"))) << box.text().toStdString();
    EXPECT_TRUE(box.text().contains(DateTimeToText(moment, platform().locale))) << box.text().toStdString();
    EXPECT_TRUE(box.text().contains(QStringLiteral("online 2:00:00"))) << box.text().toStdString();
    // The journal holds whole totals, not additions: the result is 260, not 200 + 260.
    EXPECT_EQ(store().MonitorState.RecordedRcvd(), Fixed64::fromInt(260));
    // The recovered totals are already saved as a second record during the start, not only at
    // shutdown.
    EXPECT_TRUE(readIni().contains("LastDateStamp=2\r\n"));
    // Written anew at once, for this run: it continues the recovered record.
    std::optional<JournalEntry> journal = ParseJournal(readFile(JournalPath()));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->baseRecord, 2);
    EXPECT_EQ(journal->writer, ::getpid());

    // While monitoring the journal follows; the orderly shutdown removes it.
    store().MonitorState.BytesRcvdCurrent = 40;
    // Moves the test clock on by one interval so that the next update is due.
    clock.advanceMs(JournalIntervalMs);
    UpdateCrashJournal();
    journal = ParseJournal(readFile(JournalPath()));
    ASSERT_TRUE(journal);
    // The recovered 260 and the 40 counted since.
    EXPECT_EQ(journal->rcvd, Fixed64::fromInt(300));
    forms().main->Unload(UnloadMode::SystemRequest);
    EXPECT_FALSE(QFile::exists(JournalPath()));
    EXPECT_TRUE(readIni().contains("Rcvd=300\r\n"));
}

TEST_F(StartUpTest, AnUnreadableSettingsFileIsReportedAndLeftAlone)
{
    writeIni(OneRecord);
    const QByteArray path = QFile::encodeName(iniPath());
    // The file exists but cannot be opened for reading. This needs an ordinary user, as root may
    // read it whatever its mode.
    ASSERT_EQ(::chmod(path.constData(), 0), 0);
    Main();
    ASSERT_NE(forms().main, nullptr);
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("Warning: The settings file cannot be read:\n") + iniPath()));
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("writes nothing to that file")));
    // A file that is there but cannot be read must not be taken for a missing one.
    EXPECT_FALSE(boxes.anyContains(QStringLiteral("Assuming first run")));
    // The start value, since nothing could be loaded.
    EXPECT_EQ(store().Settings.RefreshInterval, 1000);
    testing::internal::CaptureStderr();
    forms().main->Unload(UnloadMode::SystemRequest);
    testing::internal::GetCapturedStderr();
    // Made readable again, or the comparison below could not read it.
    ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    EXPECT_EQ(readIni(), OneRecord);
}

// Settings files as they are found on disk: text is read and written (UTF-16 behind a
// byte-order mark in its own encoding); any other is kept aside whole under a name the box
// gives, and the run starts a new file.
struct SettingsBytes {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    QByteArray bytes;
    const char* reason; // null: the file reads as settings
};

// Takes UTF-8 text and gives its UTF-16 bytes in the given order, with the mark in front only if
// asked for.
QByteArray Utf16(const QByteArray& text, QStringConverter::Encoding order, bool byteOrderMark)
{
    QStringEncoder encoder(order, byteOrderMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Stateless);
    return encoder.encode(QString::fromUtf8(text));
}

QByteArray StartOfThisProgram()
{
    // The running test program itself serves as a sure sample of binary data. If it cannot be
    // opened the result is empty, which the first ASSERT of the test catches.
    QFile self(QStringLiteral("/proc/self/exe"));
    return self.open(QIODevice::ReadOnly) ? self.read(4096) : QByteArray();
}

// Adds a value with one character beyond ASCII, so that a wrong encoding shows. It is built from
// OneRecord, which has to stay above it to be initialised first.
const QByteArray Utf8Record = OneRecord + "[Entries]\r\nISP=Caf\xC3\xA9\r\n";

class SettingsFileKindTest : public StartUpTest, public testing::WithParamInterface<SettingsBytes> {};

TEST_P(SettingsFileKindTest, TextIsReadAndWrittenAndAnyOtherFileKeptAside)
{
    const SettingsBytes& kind = GetParam();
    ASSERT_FALSE(kind.bytes.isEmpty());
    writeIni(kind.bytes);
    testing::internal::CaptureStderr();
    Main();
    testing::internal::GetCapturedStderr();
    ASSERT_NE(forms().main, nullptr);
    store().MonitorState.BytesRcvdCurrent = 50;
    forms().main->Unload(UnloadMode::SystemRequest);
    if (!kind.reason) {
        EXPECT_EQ(boxes.countContaining(QStringLiteral("cannot be read")), 0);
        // Read back in its own encoding, by a reader of the test's own.
        const QByteArray raw = readIni();
        // For UTF-16 these two bytes are the byte-order mark, which must survive the save; for the
        // other texts they are the start of "[Settings]".
        EXPECT_EQ(raw.left(2), kind.bytes.left(2));
        auto decode = [](const QByteArray& file) {
            QStringDecoder decoder(file.startsWith("\xFF\xFE")       ? QStringConverter::Utf16LE
                                       : file.startsWith("\xFE\xFF") ? QStringConverter::Utf16BE
                                                                     : QStringConverter::Utf8);
            const QString text = decoder.decode(file);
            EXPECT_FALSE(decoder.hasError());
            return text;
        };
        const QString text = decode(raw);
        EXPECT_TRUE(text.contains(QStringLiteral("Rcvd=250\r\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("IsLocked=0\r\n")));
        // Compared with the input instead of being demanded, because the plain ASCII row has no
        // such entry.
        EXPECT_EQ(text.contains(QStringLiteral("ISP=Caf\u00E9\r\n")),
                  decode(kind.bytes).contains(QStringLiteral("ISP=Caf\u00E9\r\n")));
        return;
    }
    // The suffix is the date and time at which the test clock stands, 18 March 2024, 10:00:00.
    const QString keptAs = iniPath() + QStringLiteral(".unreadable-20240318-100000");
    EXPECT_EQ(readFile(keptAs), kind.bytes);
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text().toStdString();
    EXPECT_EQ(boxes.shown.front().text(),
              QStringLiteral("Warning: The settings file cannot be read:\n") + iniPath() + QStringLiteral("\n(")
                  + QLatin1String(kind.reason) + QStringLiteral(")\nIt has been kept as ") + keptAs
                  + QStringLiteral(";\nNettal starts with a new settings file."));
    // The new file: this run's totals, no lock left.
    EXPECT_TRUE(readIni().contains("Rcvd=50\r\n")) << readIni().constData();
    EXPECT_TRUE(readIni().contains("IsLocked=0\r\n"));
}

// Five rows carry a reason and are kept aside; four have none and must be read. The odd length
// comes from one byte added to whole two-byte units. The lone surrogate is D800 followed by 0041,
// an "A", where a low surrogate would have to follow; its length is passed because the bytes
// include zeros.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsFileKindTest,
    testing::Values(
        SettingsBytes{"NulOnly", QByteArray(512, '\0'), "it holds only NUL bytes, so it is no text file"},
        SettingsBytes{"Binary", StartOfThisProgram(), "it holds binary data, so it is no text file"},
        SettingsBytes{"Utf16WithoutMark", Utf16(OneRecord, QStringConverter::Utf16LE, false),
                      "it is UTF-16 text without a byte-order mark, which Nettal does not read"},
        SettingsBytes{"Utf16OfOddLength", Utf16(OneRecord, QStringConverter::Utf16LE, true) + 'x',
                      "it is UTF-16 text that is damaged (an odd length or a broken character)"},
        SettingsBytes{"Utf16WithALoneSurrogate",
                      Utf16(OneRecord, QStringConverter::Utf16BE, true) + QByteArray("\xD8\x00\x00\x41", 4),
                      "it is UTF-16 text that is damaged (an odd length or a broken character)"},
        SettingsBytes{"Utf16LittleEndianWithMark", Utf16(Utf8Record, QStringConverter::Utf16LE, true), nullptr},
        SettingsBytes{"Utf16BigEndianWithMark", Utf16(Utf8Record, QStringConverter::Utf16BE, true), nullptr},
        SettingsBytes{"AsciiWithWindowsLineEnds", OneRecord, nullptr}, SettingsBytes{"Utf8", Utf8Record, nullptr}),
    [](const testing::TestParamInfo<SettingsBytes>& row) { return std::string(row.param.name); });

// Where it cannot be moved, nothing is written to it, and the box says so.
TEST_F(StartUpTest, ASettingsFileOfNoTextThatCannotBeKeptAsideIsNeverWritten)
{
    FaultyFileSystem faulty;
    // Keeping a file aside is a rename, so this alone makes it fail while other writes still work.
    faulty.failRenames = true;
    platform().fileSystem = &faulty;
    const QByteArray binary = StartOfThisProgram();
    writeIni(binary);
    testing::internal::CaptureStderr();
    Main();
    ASSERT_NE(forms().main, nullptr);
    store().MonitorState.BytesRcvdCurrent = 50;
    forms().main->Unload(UnloadMode::SystemRequest);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readIni(), binary);
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files), QStringList());
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.shown.back().text().toStdString();
    EXPECT_EQ(boxes.shown.front().lines,
              QStringList({QStringLiteral("Warning: The settings file cannot be read:"), iniPath(),
                           QStringLiteral("(it holds binary data, so it is no text file)"),
                           QStringLiteral("It could not be kept aside (Read-only file system)."),
                           QStringLiteral("Nettal runs with its start values and writes nothing to that file.")}));
    // The totals of this run are in the journal.
    const std::optional<JournalEntry> journal = ParseJournal(readFile(JournalPath()));
    ASSERT_TRUE(journal);
    // Just the 50 of this run: no record could be read, so counting began at zero.
    EXPECT_EQ(journal->rcvd, Fixed64::fromInt(50));
}

TEST_F(StartUpTest, ASaveThatFailsUnderASystemRequestSaysWhyAndTheJournalKeepsTheTotals)
{
    writeIni(OneRecord);
    Main();
    ASSERT_NE(forms().main, nullptr);
    // Only after the start, which still has to write the lock; from here on the file is read-only.
    ASSERT_EQ(::chmod(QFile::encodeName(iniPath()).constData(), 0444), 0);
    store().MonitorState.BytesRcvdCurrent = 77;
    testing::internal::CaptureStderr();
    forms().main->Unload(UnloadMode::SystemRequest);
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(said.contains(QStringLiteral("could not be saved to ") + iniPath())) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Permission denied"))) << said.toStdString();
    // The box names the file and the system's reason on the line after its own text.
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("Warning: State could not be saved.\n") + iniPath()
                                  + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EACCES))));
    const std::optional<JournalEntry> journal = ParseJournal(readFile(JournalPath()));
    ASSERT_TRUE(journal);
    // 200 from the record and 77 from this run.
    EXPECT_EQ(journal->rcvd, Fixed64::fromInt(277));
    // Exactly the file as the start left it: the lock set, the old totals untouched.
    EXPECT_EQ(readIni(), QByteArray(OneRecord).replace("IsLocked=0", "IsLocked=1"));
}

// A full disk while monitoring: told once, in a balloon and in the main window, with what is
// kept meanwhile; the status clears when the journal can be written again.
TEST_F(StartUpTest, AWriteThatFailsWhileRunningIsToldOnceAndClearedWhenWritingWorks)
{
    test::RecordingNotificationArea tray;
    tray.balloons = true;
    // Installed before Main(), so that the tray calls of the start are recorded as well.
    shell::SetNotificationArea(&tray);
    writeIni(OneRecord);
    FaultyFileSystem faulty;
    platform().fileSystem = &faulty;
    Main();
    ASSERT_NE(forms().main, nullptr);
    auto balloons = [&] {
        int n = 0;
        // Counts only the changes of the icon that carry a balloon. The condition as a whole picks
        // 1 or 0, as && binds tighter than the question mark.
        for (const auto& call : tray.calls)
            n += call.message == shell::NIM_MODIFY && (call.data.uFlags & shell::NIF_INFO) ? 1 : 0;
        return n;
    };
    QLabel* status = ControlOf<QLabel>(forms().main, "lblWriteTrouble");
    EXPECT_TRUE(status->isHidden());

    // Switched on after the start, so its writes went through and the status begins hidden.
    faulty.failWrites = true;
    testing::internal::CaptureStderr();
    // Three updates, each due and each with a new total, so writing is tried again and fails each
    // time; still only one balloon may come of it.
    for (int poll = 1; poll <= 3; ++poll) {
        store().MonitorState.BytesRcvdCurrent = 10 * poll;
        clock.advanceMs(JournalIntervalMs);
        UpdateCrashJournal();
    }
    testing::internal::GetCapturedStderr();
    const QString told = QStringLiteral("Nettal cannot write %1 (No space left on device). The totals are kept in "
                                        "memory meanwhile and saved at Quit.")
                             .arg(JournalPath());
    ASSERT_EQ(balloons(), 1);
    EXPECT_EQ(tray.calls.back().data.szInfo, told);
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->text(), told);

    faulty.failWrites = false;
    store().MonitorState.BytesRcvdCurrent = 40;
    clock.advanceMs(JournalIntervalMs);
    UpdateCrashJournal();
    EXPECT_TRUE(status->isHidden());
    EXPECT_EQ(balloons(), 1);
    // 200 + 40: the journal gets the full total, so nothing counted during the failure is lost.
    EXPECT_EQ(ParseJournal(readFile(JournalPath()))->rcvd, Fixed64::fromInt(240));
    forms().main->Unload(UnloadMode::SystemRequest);

    // The journal's first write, at start, fails before the tray is there: told once it is.
    DestroyWindows();
    UnregisterApp();
    ResetStartUpState();
    // Forgets that the trouble was told, as a new process would; otherwise the next failure could
    // pass for the same one.
    ResetWriteTrouble();
    tray.calls.clear();
    faulty.failWrites = true;
    testing::internal::CaptureStderr();
    Main();
    testing::internal::GetCapturedStderr();
    ASSERT_NE(forms().main, nullptr);
    EXPECT_EQ(balloons(), 1);
    EXPECT_FALSE(ControlOf<QLabel>(forms().main, "lblWriteTrouble")->isHidden());
    faulty.failWrites = false;
    forms().main->Unload(UnloadMode::SystemRequest);
    // The faulty one is local and ends with this test, while TearDown still has to run, so the
    // fixture's own file system is put back.
    platform().fileSystem = &fileSystem;
}

} // namespace
} // namespace nettal
