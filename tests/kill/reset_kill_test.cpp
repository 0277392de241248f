// The real program killed again and again in the moments of a periodic reset with a backup:
// the save before it, the copy, the new settings file, the reset of the totals and the journal
// of the new period. Every start after a kill must find every setting, every record (in the
// settings file or its backup) and totals of the right period: the old period's totals with
// its records, or only what was counted since the reset in the new file.

#include "kill_kit.h"

#include "store/fixed64.h"
#include "store/ini_document.h"
#include "store/regional_format.h"
#include "support/store/settings_file_builder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace nettal::killkit;

constexpr int Records = 20000;
constexpr int Workers = 6;
constexpr int KillsWanted = 300;
constexpr std::int64_t RcvdPerSecond = 1000000;
constexpr std::int64_t RefreshMs = 300;
// The reset is due at the first online poll: the end of a month long gone.
constexpr int EndOfMonth = 5;
const char OldReset[] = "1/1/2020 12:00:00 AM";
const QDate OldResetDay(2020, 1, 1);

// Whether the file's moment of the last reset is the old period's (as the program writes it
// back, its spelling may differ).
bool OldPeriod(const QByteArray& resetLast)
{
    const std::optional<QDateTime> moment =
        nettal::TextToDateTime(QString::fromUtf8(resetLast), QLocale(QStringLiteral("en_US")));
    return moment && moment->date() == OldResetDay;
}

const QList<QByteArray> SettingKeys{
    "UnitTransferCurrent", "UnitTransferTotal",   "TransferLimit",        "TransferLimitValue",  "DurationLimit",
    "DurationLimitHr",     "DurationLimitMin",    "TransferLimitWarning", "TransferLimitHangUp", "TransferResetEnable",
    "TransferReset",       "TransferResetBackup", "TransferResetLast",    "StartUpMinimise",     "StartUpRunMonitoring",
    "RefreshInterval",     "LogIPAddress",        "TransferTicker",       "TransferTickerValue"};

std::int64_t OldRcvd() { return std::int64_t{Records} * 100; }

QByteArray StartFile()
{
    nettal::test::SettingsFileBuilder file;
    file.records(Records, QDateTime(QDate(2019, 1, 1), QTime(0, 0)), {0, 100, 0}, "10.0.0.1");
    // Every setting, so that a missing one after a kill is the program's doing.
    for (const char* key : {"UnitTransferCurrent", "UnitTransferTotal", "TransferLimit", "TransferLimitValue",
                            "DurationLimit", "DurationLimitHr", "DurationLimitMin", "TransferLimitWarning",
                            "TransferLimitHangUp", "StartUpMinimise", "LogIPAddress", "TransferTicker"})
        file.setting(key, 0);
    return file.setting("StartUpRunMonitoring", 1)
        .setting("RefreshInterval", RefreshMs)
        .periodicReset(EndOfMonth, true, OldReset)
        .setting("TransferTickerValue", 100)
        .setting("IsLocked", 0)
        .simulatedLine(RcvdPerSecond, 0)
        .build();
}

struct Chain {
    bool whole = false;
    int records = 0;
    std::int64_t newestRcvd = 0;
    QByteArray resetLast;
    QStringList missingSettings;
};

Chain ReadChain(const QByteArray& data)
{
    Chain chain;
    const nettal::IniDocument doc = nettal::IniDocument::parse(data);
    for (const QByteArray& key : SettingKeys)
        if (!doc.value("Settings", key))
            chain.missingSettings << QString::fromLatin1(key);
    chain.resetLast = doc.value("Settings", "TransferResetLast").value_or("").toByteArray();
    const int n = doc.value("Settings", "LastDateStamp").value_or("0").toByteArray().toInt();
    for (int k = 1; k <= n; ++k) {
        const std::optional<QByteArrayView> name =
            doc.value("Settings", QByteArray("DateStamp").append(QByteArray::number(k)));
        if (!name || !doc.hasSection(*name))
            return chain;
    }
    chain.records = n;
    if (n > 0) {
        const QByteArray last = doc.value("Settings", "LastState").value_or("").toByteArray();
        const std::optional<nettal::Fixed64> rcvd = nettal::Fixed64::parse(
            QString::fromLatin1(doc.value(last, "Rcvd").value_or("x").toByteArray()), QLocale::c());
        if (!rcvd)
            return chain;
        chain.newestRcvd = rcvd->truncated();
    }
    chain.whole = true;
    return chain;
}

struct Figures : WorkerFigures {
    int beforeBackup = 0; // the old file alone
    int inBackup = 0; // a backup beside the old file: the new one was not in place yet
    int afterReset = 0; // the new file in place
};

class Worker {
public:
    Worker(int index, const QString& folder, const QString& binary, const QByteArray& file, Figures& figures)
        : index_(index), folder_(folder), binary_(binary), file_(file), figures_(figures), random_(20261219u + index)
    {
    }

    void run()
    {
        while (figures_.kills.load() < KillsWanted && figures_.failures.empty())
            if (!round())
                return;
    }

private:
    std::string where() const { return "worker " + std::to_string(index_) + " round " + std::to_string(round_); }
    QString ini() const { return folder_ + QStringLiteral("/Nettal.ini"); }

    // Every round starts from the old period's file, with no journal and no backup.
    void prepare()
    {
        for (const QString& name : QDir(folder_).entryList({QStringLiteral("Nettal.*")}, QDir::Files))
            QFile::remove(folder_ + QLatin1Char('/') + name);
        WriteFile(ini(), file_);
    }

    QString backup() const
    {
        const QStringList found = QDir(folder_).entryList({QStringLiteral("Nettal.20*.ini")}, QDir::Files);
        return found.isEmpty() ? QString() : folder_ + QLatin1Char('/') + found.front();
    }

    bool round()
    {
        ++round_;
        prepare();
        std::int64_t since = 0;
        const pid_t pid = StartProgram(folder_, binary_, since);
        if (pid < 0) {
            figures_.fail(where() + ": cannot start the program");
            return false;
        }
        if (const std::string why = WaitRunning(pid, folder_); !why.empty()) {
            figures_.fail(where() + ": " + why);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return false;
        }
        // Around the first online poll, which saves, backs up and resets: the aim follows
        // where the kills landed, so most of them fall inside.
        const std::int64_t delay =
            std::max<std::int64_t>(0, aimMs_ + std::uniform_int_distribution<std::int64_t>(-40, 40)(random_));
        ::usleep(static_cast<useconds_t>(delay * 1000));
        ::kill(pid, SIGKILL);
        const std::int64_t killedAt = NowMs();
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            figures_.fail(where() + ": the program ended by itself: " + ReadFile(LogPath(folder_)).toStdString());
            return false;
        }
        ++figures_.kills;
        const std::int64_t carried = RcvdPerSecond * (killedAt - since) / 1000;
        const Chain left = ReadChain(ReadFile(ini()));
        const bool reset = !OldPeriod(left.resetLast);
        const QString saved = backup();
        {
            std::lock_guard<std::mutex> hold(figures_.lock);
            if (reset)
                ++figures_.afterReset;
            else if (!saved.isEmpty())
                ++figures_.inBackup;
            else
                ++figures_.beforeBackup;
        }
        // Inside the backup the aim drifts on, so a backup longer than the jitter (a sanitizer
        // build, a loaded machine) is crossed too and kills still land after the new file.
        aimMs_ += reset ? -8 : saved.isEmpty() ? 8 : 4;
        aimMs_ = std::clamp<std::int64_t>(aimMs_, 0, 3000);
        return restartAndCheck(reset, saved, carried);
    }

    // The next start: every setting, every record and the totals of their own period.
    bool restartAndCheck(bool resetBeforeStart, const QString& saved, std::int64_t carried)
    {
        std::int64_t since = 0;
        const pid_t pid = StartProgram(folder_, binary_, since);
        if (pid < 0)
            return false;
        const std::string why = WaitRunning(pid, folder_);
        const QByteArray said = ReadFile(LogPath(folder_));
        const Chain now = ReadChain(ReadFile(ini()));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (!why.empty()) {
            figures_.fail(where() + ": " + why);
            return false;
        }
        auto failWith = [&](const std::string& what) {
            figures_.fail(where() + ": " + what + "; the start said: " + said.toStdString());
            return false;
        };
        for (const QByteArray& line : said.split('\n'))
            if (line.startsWith("BOX 1 ") || line.contains("could not be loaded") || line.contains("Another instance"))
                return failWith(line.toStdString());
        if (!now.whole || !now.missingSettings.isEmpty())
            return failWith("the settings file is not whole, missing: "
                            + now.missingSettings.join(QLatin1Char(',')).toStdString());
        if (OldPeriod(now.resetLast)) {
            // The old period goes on: all its records, its totals and at most what was carried.
            if (resetBeforeStart)
                return failWith("the reset went back to the old period");
            if (now.records < Records || now.newestRcvd < OldRcvd() || now.newestRcvd > OldRcvd() + carried)
                return failWith("old period with " + std::to_string(now.records) + " records and "
                                + std::to_string(now.newestRcvd) + " received");
            return true;
        }
        // The new period: its file holds only what was counted since the reset; the backup
        // holds every record of the old one and its totals up to the reset.
        const Chain old = ReadChain(ReadFile(saved));
        if (saved.isEmpty() || !old.whole || old.records < Records || old.newestRcvd < OldRcvd()
            || old.newestRcvd > OldRcvd() + carried)
            return failWith("the backup is not the old period's: " + std::to_string(old.records) + " records, "
                            + std::to_string(old.newestRcvd) + " received");
        if (now.records > 1 || now.newestRcvd > carried)
            return failWith("the new period holds " + std::to_string(now.records) + " records with "
                            + std::to_string(now.newestRcvd) + " received (of the old period?)");
        return true;
    }

    int index_;
    QString folder_;
    QString binary_;
    QByteArray file_;
    Figures& figures_;
    std::mt19937 random_;
    int round_ = 0;
    std::int64_t aimMs_ = RefreshMs + 20;
};

TEST(KillTest, KillsDuringTheBackupAndTheResetLeaveEverySettingAndTheTotalsOfTheirPeriod)
{
    const QByteArray file = StartFile();
    std::vector<ProgramFolder> folders;
    const std::string notInstalled = InstallPrograms(Workers, folders);
    ASSERT_TRUE(notInstalled.empty()) << notInstalled;
    Figures figures;
    RunWorkers(folders, [&](int i, const ProgramFolder& folder) {
        Worker(i, folder.path(), folder.binary, file, figures).run();
    });
    for (const std::string& failure : figures.failures)
        ADD_FAILURE() << failure;
    EXPECT_GE(figures.kills.load(), KillsWanted);
    // Kills on both sides of the new file and inside the backup itself.
    EXPECT_GT(figures.beforeBackup, 0);
    EXPECT_GT(figures.afterReset, 0);
    std::printf("kills: %d (before the backup %d, inside it %d, after the new file %d)\n", figures.kills.load(),
                figures.beforeBackup, figures.inBackup, figures.afterReset);
}

} // namespace
