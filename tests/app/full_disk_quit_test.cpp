// Quit on a real full disk (a small tmpfs, as root). The journal, once written, is rewritten in
// place and keeps up with what is counted however full the disk is; the quit then says it
// keeps the totals. Where it cannot be written either (it was removed, and no new file fits),
// the quit says truthfully that nothing could be written, offering to try again or to quit
// without saving.

#include "app/lifecycle.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "store/crash_journal.h"
#include "store/monitor_state.h"
#include "store/profile_file.h"
#include "store/regional_format.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "support/monitor/scripted_backend.h"
#include "support/platform/small_tmpfs.h"
#include "support/store/store_fixture.h"
#include "ui/forms.h"
#include "ui/main/main_gui.h"
#include "ui/main/main_window.h"

#include <QFile>
#include <QUuid>

namespace nettal::test {
namespace {

const QByteArray OneRecord = "[Settings]\r\nLastState=01.03.2024|10:00:00\r\nDateStamp1=01.03.2024|10:00:00\r\n"
                             "LastDateStamp=1\r\nIsLocked=0\r\n[01.03.2024|10:00:00]\r\nSent=100\r\nRcvd=200\r\n"
                             "Duration=3000\r\nIPAddress=\r\n";

class FullDiskQuitTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        const QString disk = folder() + QStringLiteral("/disk");
        if (const std::string why = tmpfs.mount(disk); !why.empty())
            GTEST_SKIP() << why;
        programFolder_ = std::make_unique<FixedProgramFolder>(disk);
        platform().programFolder = programFolder_.get();
        SetDefaultInstanceName(QUuid::createUuid().toString());
        InstallSettingsControlsHook();
        SetBackendFactory([](const QString&, QString&) {
            auto backend = std::make_unique<ScriptedBackend>();
            backend->entryNames = {"Test ISP"};
            return backend;
        });
        writeFile(OwnIniFilePath(), OneRecord);
        Main();
        ASSERT_NE(forms().main, nullptr);
        atStart = readFile(OwnIniFilePath());
    }
    void TearDown() override
    {
        DestroyWindows();
        UnregisterApp();
        ClearProfileCache();
        tmpfs.unmount();
        StoreFixture::TearDown();
    }
    // Polls of 1 s, each counting 1000 bytes received; the journal kept as the poll keeps it.
    void pollFor(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advanceMs(1000);
            store().MonitorState.BytesRcvdCurrent += 1000;
            UpdateCrashJournal();
        }
    }
    // Runs 19 s (just before a due write), fills the disk (with the journal removed first, when
    // asked), runs 16 s on.
    void runUntilTheDiskIsFullAndOn(bool journalRemoved)
    {
        pollFor(19);
        if (journalRemoved)
            QFile::remove(JournalPath());
        tmpfs.fill();
        testing::internal::CaptureStderr();
        pollFor(16);
        testing::internal::GetCapturedStderr();
    }
    // The box of a quit that could write nothing, with the moment the journal last held.
    QStringList nothingWritten() const
    {
        const std::optional<QDateTime> written = CurrentCrashJournalState().momentWritten;
        EXPECT_TRUE(written);
        return {QStringLiteral("Warning: State could not be saved."),
                OwnIniFilePath() + QStringLiteral(": No space left on device"),
                QStringLiteral("The crash journal %1 could not be written either (No space left on device):")
                    .arg(JournalPath()),
                QStringLiteral("the totals counted since %1 are kept nowhere.")
                    .arg(DateTimeToText(written.value_or(QDateTime()), platform().locale)),
                QString(),
                QStringLiteral("Press OK to try again or Cancel to quit without saving.")};
    }

    SmallTmpfs tmpfs;
    QByteArray atStart;
};

TEST_F(FullDiskQuitTest, TheJournalKeepsUpOnAFullDiskAndTheQuitSaysItKeepsTheTotals)
{
    runUntilTheDiskIsFullAndOn(false);
    EXPECT_EQ(CurrentCrashJournalState().writeError, QString());
    std::optional<JournalEntry> journal = ParseJournal(readFile(JournalPath()));
    ASSERT_TRUE(journal);
    EXPECT_GE(journal->moment, clock.now().addSecs(-10));
    EXPECT_GE(journal->rcvd, Fixed64::fromInt(200 + store().MonitorState.BytesRcvdCurrent - 10 * 1000));

    testing::internal::CaptureStderr();
    forms().main->Unload(UnloadMode::AppUnload);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("keeps the totals"), std::string::npos) << said;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.front().lines,
              (QStringList{QStringLiteral("Warning: State could not be saved."),
                           OwnIniFilePath() + QStringLiteral(": No space left on device"),
                           QStringLiteral("The crash journal %1 keeps the totals;").arg(JournalPath()),
                           QStringLiteral("the next start adds them to the settings file.")}));
    // The lock stays, so the next start applies the journal, which holds every byte counted.
    EXPECT_EQ(readFile(OwnIniFilePath()), atStart);
    journal = ParseJournal(readFile(JournalPath()));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->rcvd, Fixed64::fromInt(35200));
}

TEST_F(FullDiskQuitTest, OkTriesAgainAndSavesOnceThereIsRoom)
{
    runUntilTheDiskIsFullAndOn(true);
    EXPECT_EQ(CurrentCrashJournalState().writeError, QStringLiteral("No space left on device"));
    const QStringList expected = nothingWritten();
    boxes.answerNext(MsgAnswer::Ok);
    boxes.onShow = [&](const ShownBox& box) {
        EXPECT_EQ(box.lines, expected);
        EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
        tmpfs.free();
    };
    testing::internal::CaptureStderr();
    forms().main->Unload(UnloadMode::AppUnload);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("are kept nowhere"), std::string::npos) << said;
    ASSERT_EQ(boxes.shown.size(), 1u);
    const QByteArray saved = readFile(OwnIniFilePath());
    EXPECT_TRUE(saved.contains("Rcvd=35200\r\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("IsLocked=0\r\n"));
    EXPECT_FALSE(QFile::exists(JournalPath()));
}

TEST_F(FullDiskQuitTest, CancelQuitsWithoutSavingAndLeavesTheFilesAsTheyWere)
{
    runUntilTheDiskIsFullAndOn(true);
    const QStringList expected = nothingWritten();
    boxes.answerNext(MsgAnswer::Cancel);
    testing::internal::CaptureStderr();
    forms().main->Unload(UnloadMode::AppUnload);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("quit without saving"), std::string::npos) << said;
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown.front().lines, expected);
    // The lock stays, so the next start tells that this run did not end properly.
    EXPECT_EQ(readFile(OwnIniFilePath()), atStart);
    EXPECT_TRUE(atStart.contains("IsLocked=1\r\n"));
    EXPECT_FALSE(QFile::exists(JournalPath()));
}

} // namespace
} // namespace nettal::test
