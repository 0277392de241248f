// The real program on a file of 50,000 records, killed again and again at random moments of
// monitoring and of its shutdown, with the simulated line carrying a known amount. Every next
// start must load, keep every record and recover the totals to within the journal's interval
// of what the line carried. Each test prints the loss per kill as p50/p90/max
// (scripts/kill-figures.sh runs them with more kills for the figures).

#include "kill_kit.h"

#include "store/fixed64.h"
#include "store/ini_document.h"
#include "support/store/settings_file_builder.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace nettal::killkit;

constexpr int Records = 50000;
constexpr int Workers = 6;
constexpr std::int64_t RcvdPerSecond = 1000000;
constexpr std::int64_t SentPerSecond = 100000;
constexpr std::int64_t JournalMs = 10000;

// How the runs of one test go: the poll, how many kills, how long a run monitors.
struct Plan {
    std::int64_t refreshMs = 500;
    int killsWanted = 320;
    // Runs that monitor far longer than the journal's interval, drawn evenly up to this.
    double longestRunSeconds = 0;
    // What a kill may lose of what the line carried: the journal's interval of counted
    // traffic, the poll that had not run yet (or the start, before the first poll) and the
    // scheduling of several programs on a shared machine.
    std::int64_t allowedLossMs() const { return JournalMs + refreshMs + 1000; }
};

struct Totals {
    std::int64_t sent = 0;
    std::int64_t rcvd = 0;
    std::int64_t duration = 0;
};

QByteArray StartFile(std::int64_t refreshMs)
{
    return nettal::test::SettingsFileBuilder()
        .records(Records, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), {10, 100, 1000})
        .setting("StartUpRunMonitoring", 1)
        .setting("RefreshInterval", refreshMs)
        .setting("IsLocked", 0)
        .simulatedLine(RcvdPerSecond, SentPerSecond)
        .build();
}

// What the file says now.
struct FileState {
    // Set only after every check in ReadState has passed; until then the other fields may be
    // partly filled.
    bool whole = false;
    std::vector<QByteArray> names; // DateStamp 1 to n
    Totals newest;
    bool locked = false;
};

// Gives -1 for a missing or unreadable value, so one test for negatives in ReadState catches both;
// a fraction is cut off.
std::int64_t Whole(std::optional<QByteArrayView> value)
{
    if (!value)
        return -1;
    const std::optional<nettal::Fixed64> f = nettal::Fixed64::parse(QString::fromLatin1(*value), QLocale::c());
    return f ? f->truncated() : -1;
}

// Follows the index from DateStamp1 to LastDateStamp and returns early, with whole still false, at
// the first name that is missing or has no section.
FileState ReadState(const QString& path)
{
    FileState state;
    const nettal::IniDocument doc = nettal::IniDocument::parse(ReadFile(path));
    const std::optional<QByteArrayView> count = doc.value("Settings", "LastDateStamp");
    if (!count)
        return state;
    // Text that is not a number gives 0, which the n == 0 test below turns into a file that is not
    // whole.
    const int n = QByteArray(count->data(), count->size()).toInt();
    for (int k = 1; k <= n; ++k) {
        const std::optional<QByteArrayView> name =
            doc.value("Settings", QByteArray("DateStamp").append(QByteArray::number(k)));
        if (!name || !doc.hasSection(*name))
            return state;
        state.names.emplace_back(name->data(), name->size());
    }
    const std::optional<QByteArrayView> last = doc.value("Settings", "LastState");
    // The n == 0 test must come before back(), which is undefined on an empty list. LastState has
    // to name the last indexed record.
    if (!last || n == 0 || *last != QByteArrayView(state.names.back()))
        return state;
    state.newest = {Whole(doc.value(*last, "Sent")), Whole(doc.value(*last, "Rcvd")),
                    Whole(doc.value(*last, "Duration"))};
    state.locked = doc.value("Settings", "IsLocked").value_or("0") == "1";
    state.whole = state.newest.sent >= 0 && state.newest.rcvd >= 0 && state.newest.duration >= 0;
    return state;
}

struct Figures : WorkerFigures {
    int shutdownKills = 0;
    int orderly = 0;
    int recoveries = 0;
    int rounds = 0;
    std::int64_t worstLossMs = 0;
    std::int64_t lossSumMs = 0;
    int checked = 0;
    std::vector<std::int64_t> lossesMs; // one per start after a run
};

// The value below which the share q of the sorted values lies (nearest rank).
double Percentile(std::vector<std::int64_t> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return static_cast<double>(values[std::clamp<std::size_t>(rank, 1, values.size()) - 1]);
}

void PrintLosses(const char* what, const Figures& figures)
{
    std::printf("%s: %d kills, loss of counted traffic p50/p90/max %.2f/%.2f/%.2f s over %d starts\n", what,
                figures.kills.load(), Percentile(figures.lossesMs, 0.5) / 1000,
                Percentile(figures.lossesMs, 0.9) / 1000, static_cast<double>(figures.worstLossMs) / 1000,
                figures.checked);
    std::fflush(stdout);
}

class Worker {
public:
    Worker(int index, const QString& folder, const QString& binary, const Plan& plan, Figures& figures)
        : index_(index), folder_(folder), binary_(binary), plan_(plan), figures_(figures),
          random_(20241218u + static_cast<unsigned>(index) + static_cast<unsigned>(plan.refreshMs))
    {
    }

    void run()
    {
        std::optional<Totals> expected;
        std::vector<QByteArray> names;
        while (figures_.kills.load() < plan_.killsWanted && figures_.failures.empty()) {
            if (!round(expected, names))
                return;
        }
        // One more start checks the last kill; an orderly end closes it.
        finalRound(expected, names);
    }

private:
    std::string where() const { return "worker " + std::to_string(index_) + " round " + std::to_string(round_); }
    QString ini() const { return folder_ + QStringLiteral("/Nettal.ini"); }
    QString log() const { return LogPath(folder_); }

    pid_t start(std::int64_t& since) { return StartProgram(folder_, binary_, since); }

    // Waits until the program runs its event loop; false when it ended or took too long.
    bool waitRunning(pid_t pid)
    {
        const std::string why = WaitRunning(pid, folder_);
        if (!why.empty())
            figures_.fail(where() + ": " + why);
        return why.empty();
    }

    // The start just made loaded, kept every record and recovered what the last run counted.
    bool checkStart(const std::optional<Totals>& expected, std::vector<QByteArray>& names)
    {
        const QByteArray said = ReadFile(log());
        for (const QByteArray& line : said.split('\n'))
            if (line.startsWith("BOX 1 ") || line.contains("could not be loaded") || line.contains("cannot be read")) {
                figures_.fail(where() + ": " + line.toStdString());
                return false;
            }
        const FileState state = ReadState(ini());
        if (!state.whole) {
            figures_.fail(where() + ": the settings file is not whole after the start");
            return false;
        }
        if (state.names.size() < names.size() || !std::equal(names.begin(), names.end(), state.names.begin())) {
            figures_.fail(where() + ": records lost: " + std::to_string(names.size()) + " before, "
                          + std::to_string(state.names.size()) + " now");
            return false;
        }
        names = state.names;
        if (expected) {
            // Every quantity runs at a known rate: the loss in milliseconds of traffic.
            const std::int64_t lossMs = std::max({(expected->rcvd - state.newest.rcvd) * 1000 / RcvdPerSecond,
                                                  (expected->sent - state.newest.sent) * 1000 / SentPerSecond,
                                                  expected->duration - state.newest.duration});
            const std::int64_t gainMs = std::max({(state.newest.rcvd - expected->rcvd) * 1000 / RcvdPerSecond,
                                                  (state.newest.sent - expected->sent) * 1000 / SentPerSecond,
                                                  state.newest.duration - expected->duration});
            std::lock_guard<std::mutex> hold(figures_.lock);
            figures_.worstLossMs = std::max(figures_.worstLossMs, lossMs);
            figures_.lossSumMs += std::max<std::int64_t>(lossMs, 0);
            figures_.lossesMs.push_back(std::max<std::int64_t>(lossMs, 0));
            ++figures_.checked;
            if (said.contains("ended without saving"))
                ++figures_.recoveries;
            if (lossMs > plan_.allowedLossMs() || gainMs > 50) {
                figures_.failures.push_back(where() + ": recovered totals " + std::to_string(lossMs)
                                            + " ms of traffic short, " + std::to_string(gainMs)
                                            + " ms over what the line carried");
                return false;
            }
        }
        current_ = state.newest;
        return true;
    }

    bool round(std::optional<Totals>& expected, std::vector<QByteArray>& names)
    {
        ++round_;
        std::int64_t since = 0;
        const pid_t pid = start(since);
        if (pid < 0) {
            figures_.fail(where() + ": cannot start the program");
            return false;
        }
        if (!waitRunning(pid) || !checkStart(expected, names)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return false;
        }
        const std::size_t recordsAtStart = names.size();
        const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
        // Most runs end within a few polls; a few outlast the journal's interval.
        const bool inShutdown = kind < 30;
        const bool longRun = kind >= 97;
        const double monitorSeconds = plan_.longestRunSeconds > 0
            ? std::uniform_real_distribution<double>(0.2, plan_.longestRunSeconds)(random_)
            : longRun ? std::uniform_real_distribution<double>(10.3, 11.5)(random_)
                      : std::uniform_real_distribution<double>(inShutdown ? 0.8 : 0.2, 1.3)(random_);
        ::usleep(static_cast<useconds_t>(monitorSeconds * 1e6));
        std::int64_t endMs = NowMs();
        if (inShutdown) {
            ::kill(pid, SIGTERM);
            endMs = NowMs();
            // A save of this file and the end of the program take some tens of milliseconds.
            ::usleep(std::uniform_int_distribution<useconds_t>(0, 60000)(random_));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        {
            std::lock_guard<std::mutex> hold(figures_.lock);
            ++figures_.rounds;
            if (killed && inShutdown)
                ++figures_.shutdownKills;
            if (!killed)
                ++figures_.orderly;
        }
        if (killed)
            ++figures_.kills;
        const std::int64_t carriedMs = endMs - since;
        expected = Totals{current_.sent + SentPerSecond * carriedMs / 1000,
                          current_.rcvd + RcvdPerSecond * carriedMs / 1000, current_.duration + carriedMs};
        if (inShutdown) {
            // The shutdown's one rewrite: the old file with its lock, or the new record without.
            const FileState after = ReadState(ini());
            // A run ended before its first poll counted nothing: its save only clears the lock.
            const bool unchanged = after.newest.sent == current_.sent && after.newest.rcvd == current_.rcvd
                && after.newest.duration == current_.duration;
            const bool saved = after.names.size() == recordsAtStart + (unchanged ? 0 : 1) && !after.locked;
            if (!after.whole || (!saved && (!after.locked || after.names.size() != recordsAtStart))) {
                figures_.fail(where() + ": after a kill in the shutdown the lock flag is " + (after.locked ? "1" : "0")
                              + " with " + std::to_string(after.names.size() - recordsAtStart) + " new records");
                return false;
            }
        }
        return true;
    }

    // Checks the last kill like any other start, then asks the program to quit with SIGTERM, or
    // kills it when the check failed.
    void finalRound(const std::optional<Totals>& expected, std::vector<QByteArray>& names)
    {
        ++round_;
        std::int64_t since = 0;
        const pid_t pid = start(since);
        if (pid < 0)
            return;
        const bool ok = waitRunning(pid) && checkStart(expected, names);
        ::kill(pid, ok ? SIGTERM : SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    int index_;
    QString folder_;
    QString binary_;
    const Plan& plan_;
    Figures& figures_;
    std::mt19937 random_;
    int round_ = 0;
    Totals current_;
};

void RunKills(const Plan& plan, Figures& figures)
{
    const QByteArray file = StartFile(plan.refreshMs);
    std::vector<ProgramFolder> folders;
    const std::string notInstalled = InstallPrograms(Workers, folders);
    EXPECT_TRUE(notInstalled.empty()) << notInstalled;
    if (!notInstalled.empty())
        return;
    for (const ProgramFolder& folder : folders)
        EXPECT_TRUE(WriteFile(folder.dir->filePath(QStringLiteral("Nettal.ini")), file));
    RunWorkers(folders, [&](int i, const ProgramFolder& folder) {
        Worker(i, folder.path(), folder.binary, plan, figures).run();
    });
    for (const std::string& failure : figures.failures)
        ADD_FAILURE() << failure;
}

TEST(KillTest, EveryStartAfterAKillLoadsKeepsEveryRecordAndRecoversTheTotals)
{
    Figures figures;
    RunKills(Plan{}, figures);
    EXPECT_GE(figures.kills.load(), 300);
    std::printf("kills: %d (%d in the shutdown), orderly ends: %d, rounds: %d, recoveries shown: %d\n",
                figures.kills.load(), figures.shutdownKills, figures.orderly, figures.rounds, figures.recoveries);
    std::printf("loss per kill in ms of traffic: worst %lld, mean %lld over %d starts\n",
                static_cast<long long>(figures.worstLossMs),
                static_cast<long long>(figures.checked ? figures.lossSumMs / figures.checked : 0), figures.checked);
    PrintLosses("poll 0.5 s", figures);
}

// Monitoring at the polls users choose, runs drawn evenly up to 2.5 journal intervals (or polls),
// so that kills fall at every moment of the journal's cycle. NETTAL_KILLS_PER_POLL sets how
// many kills (the suite makes a few; the figures come from some hundred).
class KillAtPolls : public testing::TestWithParam<std::int64_t> {};

TEST_P(KillAtPolls, EveryStartRecoversTheTotalsToWithinTheJournalsInterval)
{
    Plan plan;
    plan.refreshMs = GetParam();
    plan.killsWanted = 12;
    if (const char* wanted = std::getenv("NETTAL_KILLS_PER_POLL"))
        plan.killsWanted = std::max(1, std::atoi(wanted));
    plan.longestRunSeconds = 2.5 * static_cast<double>(std::max(plan.refreshMs, JournalMs)) / 1000;
    Figures figures;
    RunKills(plan, figures);
    EXPECT_GE(figures.kills.load(), plan.killsWanted);
    const std::string what = "poll " + std::to_string(plan.refreshMs / 1000) + " s";
    PrintLosses(what.c_str(), figures);
}

INSTANTIATE_TEST_SUITE_P(Polls, KillAtPolls, testing::Values(1000, 5000, 10000),
                         [](const testing::TestParamInfo<std::int64_t>& poll) {
                             return std::to_string(poll.param / 1000) + "s";
                         });

} // namespace
