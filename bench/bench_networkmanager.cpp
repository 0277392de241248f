// One poll (UpdateStats) with the NetworkManager back end, against a minimal loop that only
// does the sysfs reads the poll needs for the same answer (the counters and the speed of the
// connection's interface). NetworkManager is python3-dbusmock's template on a bus of our own,
// with one active connection on the loopback interface. The ratio is printed at the end.
//
// BM_WindowWhileNetworkManagerHangs: the service stopped (SIGSTOP), the window's event loop
// runs a poll every 100 ms, a dial and a hang-up that both time out; longest_pause_ms is the
// longest time the event loop stood still (a 1 ms heartbeat), the figure a user feels.

#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/store_state.h"
#include "support/bench_support.h"
#include "support/timed_polls.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace nettal;

// The bus and the mock for the whole run.
struct MockNetworkManager {
    // Holds the bus socket. As the first member it is destroyed last, after the destructor body
    // has stopped the mock and the daemon.
    QTemporaryDir dir;
    QString address;
    // Stays 0 until the daemon has reported its process id; the destructor sends a signal only
    // when it is above 0.
    qint64 daemonPid = 0;
    QProcess mock;
    // Empty means the mock is usable. Otherwise it holds the reason, which MockBus passes on as
    // the skip message.
    QString failure;

    MockNetworkManager()
    {
        // Qt can only send the nested settings map of AddConnection over D-Bus once its type is
        // registered.
        qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
        QProcess daemon;
        // With --fork the started process ends as soon as the daemon runs in the background, so
        // waitForFinished returns early. The daemon's own process id therefore has to come from
        // --print-pid, as QProcess only knows the parent.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nosyslog"), QStringLiteral("--fork"),
                      QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1"),
                      QStringLiteral("--address=unix:path=") + dir.path() + QStringLiteral("/bus")});
        daemon.waitForFinished(10000);
        const QStringList lines = QString::fromLocal8Bit(daemon.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Address and id, each ended by a newline, split into three parts; empty output gives a
        // single one. After this return the mock has not been started and daemonPid is still 0.
        if (lines.size() < 2) {
            failure = QStringLiteral("dbus-daemon did not start");
            return;
        }
        address = lines.at(0).trimmed();
        daemonPid = lines.at(1).trimmed().toLongLong();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Sends the mock to the private bus when it connects to the system bus, so the machine's
        // own NetworkManager is not involved.
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        mock.setProcessEnvironment(env);
        mock.setStandardOutputFile(QProcess::nullDevice());
        mock.setStandardErrorFile(QProcess::nullDevice());
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    QStringLiteral("networkmanager")});
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("bench-client"));
        const auto call = [&](const QString& path, const QString& interface, const QString& method,
                              const QVariantList& args) {
            QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"), path,
                                                            interface, method);
            m.setArguments(args);
            return bus.call(m);
        };
        // Waits until the mock owns its service name, up to 500 x 20 ms = 10 s plus the time of
        // the calls. Running out is not reported here: the calls below then get error replies, and
        // the check of the last one sets failure.
        for (int i = 0; i < 500; ++i) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
            ask.setArguments({QStringLiteral("org.freedesktop.NetworkManager")});
            if (bus.call(ask).arguments().value(0).toBool())
                break;
            QThread::msleep(20);
        }
        const QString mockMain = QStringLiteral("/org/freedesktop");
        const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
        // The interface is lo, so the poll reads the same sysfs counters as BM_ReadsNetworkManager
        // and the two times can be compared.
        const QString device = call(mockMain, mockInterface, QStringLiteral("AddEthernetDevice"),
                                    {QStringLiteral("eth0"), QStringLiteral("lo"), 100})
                                   .arguments()
                                   .value(0)
                                   .toString();
        QMap<QString, QVariantMap> settings;
        settings[QStringLiteral("connection")] = {{QStringLiteral("id"), QStringLiteral("Loopback")},
                                                  {QStringLiteral("uuid"), QStringLiteral("u-lo")},
                                                  {QStringLiteral("type"), QStringLiteral("802-3-ethernet")}};
        const QDBusMessage added = call(QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                                        QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                                        QStringLiteral("AddConnection"), {QVariant::fromValue(settings)});
        // The object path of the new profile, which AddActiveConnection needs below to tie the
        // active connection to it.
        const QString profile = qvariant_cast<QDBusObjectPath>(added.arguments().value(0)).path();
        // A second profile, not up: what the dial in the hung service's benchmark asks for.
        settings[QStringLiteral("connection")] = {{QStringLiteral("id"), QStringLiteral("Second")},
                                                  {QStringLiteral("uuid"), QStringLiteral("u-second")},
                                                  {QStringLiteral("type"), QStringLiteral("802-3-ethernet")}};
        call(QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
             QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("AddConnection"),
             {QVariant::fromValue(settings)});
        const QDBusMessage active = call(mockMain, mockInterface, QStringLiteral("AddActiveConnection"),
                                         {QStringList{device}, profile, QStringLiteral("/"), QStringLiteral("0"), 2u});
        if (active.type() != QDBusMessage::ReplyMessage)
            failure = QStringLiteral("the mock did not take the connection: ") + active.errorMessage();
        QDBusConnection::disconnectFromBus(QStringLiteral("bench-client"));
    }
    ~MockNetworkManager()
    {
        // The mock is stopped before the bus it is connected to.
        mock.terminate();
        mock.waitForFinished(5000);
        // The daemon has detached itself and is no child of this process, so its end cannot be
        // waited for directly. The loop watches for the socket file to vanish instead, for at most
        // 200 x 10 ms = 2 s.
        if (daemonPid > 0) {
            ::kill(static_cast<pid_t>(daemonPid), SIGTERM);
            // The daemon removes its socket as it ends; the folder goes only after that.
            for (int i = 0; i < 200 && QFile::exists(dir.path() + QStringLiteral("/bus")); ++i)
                QThread::msleep(10);
        }
    }
};

MockNetworkManager* mockNetworkManager = nullptr;

// The back end's settings for the mock's bus; none, and the benchmark skipped, when the mock
// did not start.
std::optional<NetworkManagerConfig> MockBus(benchmark::State& state)
{
    // An empty result means the benchmark is already marked as skipped, and the caller has to
    // return without entering its loop.
    if (!mockNetworkManager->failure.isEmpty()) {
        state.SkipWithError(qPrintable(mockNetworkManager->failure));
        return std::nullopt;
    }
    NetworkManagerConfig config;
    config.busAddress = mockNetworkManager->address.toStdString();
    return config;
}

void BM_PollNetworkManager(benchmark::State& state)
{
    const std::optional<NetworkManagerConfig> config = MockBus(state);
    if (!config)
        return;
    benchkit::StartMonitoring(std::make_unique<NetworkManagerBackend>(*config));
    // A false result means the polls did not see the mock's connection, so the measured time would
    // not be that of a connected poll.
    if (!benchkit::TimePolls(state))
        state.SkipWithError("the connection was not seen");
}
BENCHMARK(BM_PollNetworkManager);

// Boxes are expected here (the calls time out): counted, not shown.
class CountingBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const QStringList&, MsgButtons, MsgIcon) override
    {
        // Answers at once without opening a window, so no box holds up the event loop and distorts
        // the longest pause.
        ++count;
        return MsgAnswer::Ok;
    }
    int count = 0;
};

void BM_WindowWhileNetworkManagerHangs(benchmark::State& state)
{
    std::optional<NetworkManagerConfig> config = MockBus(state);
    if (!config)
        return;
    // Short limits let the time-outs fall inside the 1600 ms window: a dial started at 0 reaches
    // its 800 ms limit before the hang-up is asked for at 900 ms.
    config->callTimeLimitMs = 500;
    config->dialTimeLimitMs = 800;
    benchkit::StartMonitoring(std::make_unique<NetworkManagerBackend>(*config));
    // One poll while the service still answers; from here on it is stopped.
    UpdateStats();
    CountingBoxes counting;
    MessageBoxes* before = platform().messageBoxes;
    platform().messageBoxes = &counting;
    // SIGSTOP freezes only the mock. The bus daemon keeps running and the service name stays
    // owned, so calls wait for their time limit instead of failing at once. The mock must be
    // continued after the loop, because a stopped process does not act on the SIGTERM sent by
    // terminate() until it runs again.
    const pid_t service = static_cast<pid_t>(mockNetworkManager->mock.processId());
    ::kill(service, SIGSTOP);
    // Kept outside the loop, so it ends up as the worst pause of all iterations, not an average.
    qint64 longest = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        QTimer heartbeat;
        // restart() returns the milliseconds since the previous beat and begins the next span. An
        // idle loop gives about 1, while a handler that blocks for 200 ms delays the next beat and
        // gives at least 200.
        QObject::connect(&heartbeat, &QTimer::timeout, [&] { longest = std::max(longest, since.restart()); });
        heartbeat.start(1);
        QTimer poller;
        QObject::connect(&poller, &QTimer::timeout, [] { timUpdateStats_Timer(); });
        poller.start(100);
        // The dial and the hang-up are queued and run only once loop.exec() is going, so the time
        // they block is seen by the heartbeat.
        QTimer::singleShot(0, [] { DialIn(QStringLiteral("Second")); });
        QTimer::singleShot(900, [] { HangUp(); });
        QEventLoop loop;
        QTimer::singleShot(1600, &loop, &QEventLoop::quit);
        loop.exec();
        store().MonitorState.MonitoringActive = true; // the failed hang-up switched it off
    }
    ::kill(service, SIGCONT);
    // counting is a local object, so the global pointer has to be set back before this function
    // returns.
    platform().messageBoxes = before;
    state.counters["longest_pause_ms"] = static_cast<double>(longest);
    // The total over all iterations, not the number per iteration.
    state.counters["timed_out_boxes"] = counting.count;
    SetRemoteAccessBackend(nullptr);
}
BENCHMARK(BM_WindowWhileNetworkManagerHangs)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opens, reads and closes the file on every call, with no caching. The result is 0 when the file
// cannot be opened or read, or does not start with a digit.
std::uint64_t ReadNumber(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // Room for any 64-bit number, which has at most 20 digits, and its newline. from_chars stops
    // at the newline, so the text needs no terminating zero.
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    std::uint64_t value = 0;
    // A failed read returns -1 and leaves value at 0. A text such as -1 does so too, since
    // from_chars accepts no minus sign for an unsigned type.
    if (n > 0)
        std::from_chars(buffer, buffer + n, value);
    return value;
}

void BM_ReadsNetworkManager(benchmark::State& state)
{
    static const char* const files[] = {
        "/sys/class/net/lo/statistics/rx_bytes",
        "/sys/class/net/lo/statistics/tx_bytes",
        "/sys/class/net/lo/statistics/rx_packets",
        "/sys/class/net/lo/statistics/tx_packets",
        "/sys/class/net/lo/statistics/rx_crc_errors",
        "/sys/class/net/lo/statistics/tx_aborted_errors",
        "/sys/class/net/lo/statistics/rx_frame_errors",
        "/sys/class/net/lo/statistics/rx_fifo_errors",
        "/sys/class/net/lo/statistics/rx_length_errors",
        "/sys/class/net/lo/statistics/rx_over_errors",
        "/sys/class/net/lo/speed",
    };
    // One iteration is a pass over the whole list, ten counters and the speed, to match the reads
    // of one poll.
    for (auto _ : state)
        for (const char* file : files)
            benchmark::DoNotOptimize(ReadNumber(file));
}
BENCHMARK(BM_ReadsNetworkManager);

} // namespace

int main(int argc, char** argv)
{
    benchkit::CoreProgram program(argc, argv);
    // Built after program and before any benchmark runs. It stays alive until main returns, so the
    // global pointer is valid for the whole run.
    MockNetworkManager mock;
    mockNetworkManager = &mock;
    benchmark::Initialize(&argc, argv);
    // The two names must match the registered benchmark functions, as they select the times to be
    // divided: the poll by the bare reads.
    benchkit::RatioReporter reporter(
        {{"poll / reads, networkmanager", "BM_PollNetworkManager", "BM_ReadsNetworkManager"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
