#pragma once

// The real NetworkManager (Debian's network-manager) inside the network namespace the test
// runs in, as the program meets it on a desktop: its own system bus (dbus-daemon --system), its
// files on tmpfs over /run/NetworkManager, /var/lib/NetworkManager, /etc/NetworkManager and
// /run/dbus, and /sys read-only, so it runs without udev and manages veth links. Needs root in a
// private mount namespace of its own (the mounts would otherwise replace the machine's).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace nettal::test {

class NmDaemon {
public:
    // Mounts the private folders, starts the bus and NetworkManager, waits until it has started.
    NmDaemon();
    // Stops both and unmounts, also after a failure.
    ~NmDaemon();

    // Empty while the daemons run; else what went wrong, with the last of NetworkManager's log.
    const QString& failure() const { return failure_; }
    static QString busAddress();

    // nmcli with the arguments; false (and its output in *output) when it fails or hangs.
    bool nmcli(const QStringList& arguments, QString* output = nullptr) const;
    // The profiles NetworkManager has active (nmcli's NAME column).
    QStringList activeProfiles() const;

    // NetworkManager killed at once (SIGKILL), as a crash ends it; then started again on the
    // same files, as systemd restarts it.
    void kill();
    bool start();
    // The bus stopped (SIGSTOP: it takes calls, nobody answers), going on again (SIGCONT), or
    // killed (SIGKILL).
    void signalBus(int signal) const;
    // The last lines the bus and NetworkManager logged, for a failure message.
    QString logTail() const;

private:
    bool mountPrivateFolders();
    bool startBus();
    QString logPath() const; // the bus's and NetworkManager's output

    QString failure_;
    QStringList mounted_;
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> daemon_;
    QTemporaryDir logFolder_;
};

// The program's path, also where $PATH lacks the system folders (/usr/sbin, /sbin); empty when
// it is not installed.
QString FindProgram(const QString& name);

} // namespace nettal::test
