/*
 * Runs dbus-daemon and NetworkManager as child processes over tmpfs folders and talks to them
 * through nmcli. The constructor mounts, starts the bus, then NetworkManager, and stops at the
 * first step that fails, with the reason left in failure_. The destructor ends the daemons and
 * then takes the mounts away. Both daemons append to one log file, whose last lines go into the
 * messages about a failed NetworkManager start.
 */
#include "nm_daemon.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>

namespace nettal::test {

namespace {

// Lies in one of the private folders, whose fresh tmpfs is empty, so the file shows that the bus
// started here is up.
constexpr char BusSocket[] = "/run/dbus/system_bus_socket";
constexpr int StartLimitMs = 20000;
constexpr int CommandLimitMs = 30000;

// What the daemon keeps, each on a tmpfs of its own: nothing of the machine's is read or changed.
const QStringList PrivateFolders = {QStringLiteral("/run/NetworkManager"), QStringLiteral("/var/lib/NetworkManager"),
                                    QStringLiteral("/etc/NetworkManager"), QStringLiteral("/run/dbus")};

// No profile made for the devices unasked, no polkit (there is none on this bus), resolv.conf
// left alone, and veth links managed.
constexpr char Config[] = "[main]\n"
                          "plugins=keyfile\n"
                          "no-auto-default=*\n"
                          "auth-polkit=false\n"
                          "dns=none\n"
                          "[keyfile]\n"
                          "unmanaged-devices=none\n";

// For nmcli alone; the daemons get the test's own environment. The C locale keeps nmcli's words
// untranslated.
QProcessEnvironment ClientEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), NmDaemon::busAddress());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return env;
}

// A daemon that dies with this process (setpriv's parent-death signal), so a crashed test run
// leaves none behind.
void StartDaemon(QProcess& process, const QString& program, const QStringList& arguments)
{
    const QString setpriv = FindProgram(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        process.start(program, arguments);
        return;
    }
    // setpriv replaces itself with the program, so the QProcess's pid is the daemon's own and
    // signals sent to it arrive there.
    process.start(setpriv,
                  QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("KILL"), QStringLiteral("--"), program}
                      + arguments);
}

bool Mount(const char* source, const QString& target, const char* type, unsigned long flags, QString& failure)
{
    if (::mount(source, target.toLocal8Bit().constData(), type, flags, nullptr) == 0)
        return true;
    failure = QStringLiteral("mount %1 on %2: %3")
                  .arg(QLatin1String(type ? type : "(remount)"), target, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

} // namespace

QString FindProgram(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(
        name,
        {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

QString NmDaemon::busAddress() { return QStringLiteral("unix:path=") + QLatin1String(BusSocket); }

NmDaemon::NmDaemon()
{
    // A failed step skips the rest: start() clears failure_ and would wipe the reason.
    if (!mountPrivateFolders() || !startBus())
        return;
    start();
}

NmDaemon::~NmDaemon()
{
    // NetworkManager goes before the bus it is connected to. Either pointer is null when the
    // constructor stopped early.
    for (QProcess* process : {daemon_.get(), bus_.get()}) {
        if (!process || process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(10000)) {
            // SIGKILL also ends a process held by SIGSTOP, as signalBus can leave the bus; SIGTERM
            // waits there until the process goes on.
            process->kill();
            process->waitForFinished(5000);
        }
    }
    for (auto it = mounted_.crbegin(); it != mounted_.crend(); ++it)
        ::umount2(it->toLocal8Bit().constData(), MNT_DETACH);
}

bool NmDaemon::mountPrivateFolders()
{
    // Read-only /sys tells NetworkManager that it runs in a container: it then does without
    // udev, whose rules would leave veth links unmanaged. Kept for the rest of the run.
    static bool sysReadOnly = false;
    if (!sysReadOnly) {
        // With MS_BIND the remount changes this mount point's flags and not those of the whole
        // sysfs.
        if (!Mount(nullptr, QStringLiteral("/sys"), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, failure_))
            return false;
        sysReadOnly = true;
    }
    for (const QString& folder : PrivateFolders) {
        QDir().mkpath(folder);
        if (!Mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, failure_))
            return false;
        // Noted one by one, so that when a later mount fails the destructor still undoes those
        // made.
        mounted_ << folder;
    }
    // Written after the mounts: before them it would land in the machine's own
    // /etc/NetworkManager.
    QFile config(QStringLiteral("/etc/NetworkManager/NetworkManager.conf"));
    if (!config.open(QIODevice::WriteOnly) || config.write(Config) < 0) {
        failure_ = QStringLiteral("cannot write NetworkManager.conf: ") + config.errorString();
        return false;
    }
    return true;
}

bool NmDaemon::startBus()
{
    const QString program = FindProgram(QStringLiteral("dbus-daemon"));
    bus_ = std::make_unique<QProcess>();
    bus_->setProcessChannelMode(QProcess::MergedChannels);
    bus_->setStandardOutputFile(logPath(), QIODevice::Append);
    StartDaemon(*bus_, program,
                {QStringLiteral("--system"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile")});
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(QLatin1String(BusSocket))) {
        if (bus_->state() == QProcess::NotRunning || clock.elapsed() > StartLimitMs) {
            failure_ = QStringLiteral("dbus-daemon --system did not start within %1 ms: %2")
                           .arg(StartLimitMs)
                           .arg(bus_->errorString());
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

QString NmDaemon::logPath() const { return logFolder_.filePath(QStringLiteral("daemons.log")); }

bool NmDaemon::start()
{
    // Also called after kill(), so an old failure goes first. Replacing daemon_ destroys the old
    // QProcess, which kills its process if that still runs.
    failure_.clear();
    daemon_ = std::make_unique<QProcess>();
    daemon_->setProcessChannelMode(QProcess::MergedChannels);
    // Into a file: a pipe that nobody reads while the test waits would stop the daemon when full.
    daemon_->setStandardOutputFile(logPath(), QIODevice::Append);
    StartDaemon(*daemon_, FindProgram(QStringLiteral("NetworkManager")),
                {QStringLiteral("--no-daemon"), QStringLiteral("--debug")});
    // Up once it answers on the bus with its devices.
    QElapsedTimer clock;
    clock.start();
    // The limit is looked at between nmcli calls, each of which may take up to CommandLimitMs: a
    // call begun at 19.9 s that hangs ends the wait near 50 s.
    while (clock.elapsed() < StartLimitMs) {
        if (daemon_->state() == QProcess::NotRunning) {
            failure_ = QStringLiteral("NetworkManager ended at its start:\n") + logTail();
            return false;
        }
        if (nmcli({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("RUNNING"), QStringLiteral("general")}))
            return true;
        QThread::msleep(50);
    }
    failure_ = QStringLiteral("NetworkManager did not answer within %1 ms:\n").arg(StartLimitMs) + logTail();
    return false;
}

void NmDaemon::kill()
{
    if (!daemon_)
        return;
    daemon_->kill();
    daemon_->waitForFinished(5000);
}

void NmDaemon::signalBus(int signal) const
{
    // processId() is 0 when nothing runs, and kill(0, ...) would signal the test's whole process
    // group.
    if (bus_ && bus_->processId() > 0)
        ::kill(static_cast<pid_t>(bus_->processId()), signal);
}

bool NmDaemon::nmcli(const QStringList& arguments, QString* output) const
{
    QProcess process;
    process.setProcessEnvironment(ClientEnvironment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(FindProgram(QStringLiteral("nmcli")), arguments);
    const bool done = process.waitForFinished(CommandLimitMs);
    if (!done)
        process.kill();
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList NmDaemon::activeProfiles() const
{
    QString output;
    nmcli({QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("NAME"), QStringLiteral("connection"),
           QStringLiteral("show"), QStringLiteral("--active")},
          &output);
    // Terse mode prints one name per line without a header; skipping empty parts turns no output
    // into an empty list, not a list of one empty name.
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString NmDaemon::logTail() const
{
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    // A log that ends in a newline splits into one more, empty part: 100 lines give 101 parts,
    // mid(71) keeps 30, of which the last is empty. With 30 parts or fewer max gives 0 and the
    // whole log is kept.
    const QList<QByteArray> lines = log.readAll().split('\n');
    return QString::fromLocal8Bit(lines.mid(std::max<qsizetype>(0, lines.size() - 30)).join('\n'));
}

} // namespace nettal::test
