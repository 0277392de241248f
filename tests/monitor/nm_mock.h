#pragma once

// A private D-Bus daemon of the test's own with python3-dbusmock's NetworkManager template on
// it, given to the program as its system bus; and a client that sets the mock up.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace nettal::test {

class NmMock {
public:
    NmMock();
    ~NmMock();

    // Empty when the daemon and the mock run; else why not (the test then skips).
    const QString& failure() const { return failure_; }
    const QString& address() const { return address_; }

    // NetworkManager leaves the bus, and a fresh one (with nothing set up) takes its place.
    void stopNetworkManager();
    bool startNetworkManager();

    // NetworkManager hangs (stopped by SIGSTOP: the bus takes its calls, nobody answers), and
    // goes on again.
    void freeze();
    void thaw();

    // Calls a method of the mock; the reply, or a failed test on an error.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {});

    QString addEthernetDevice(const QString& name, const QString& interfaceName);
    // A profile of the given connection type; extra is merged into its settings.
    QString addProfile(const QString& id, const QString& uuid, const QString& type,
                       const QMap<QString, QVariantMap>& extra = {});
    // An active connection in the given NMActiveConnectionState; its path.
    QString addActive(const QString& device, const QString& profile, const QString& name, unsigned state);
    void removeActive(const QString& device, const QString& active);
    // Sets a property that exists, or adds it.
    void setProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);
    void addProperty(const QString& path, const QString& interface, const QString& name, const QVariant& value);
    // Replaces ActivateConnection with Python code (args, self, objects, dbus at hand).
    void replaceActivate(const QString& code);

private:
    bool waitForOwner(bool owned);

    QTemporaryDir dir_;
    QString failure_;
    QString address_;
    qint64 daemonPid_ = 0;
    std::unique_ptr<QProcess> mock_;
    QString clientName_;
    QDBusConnection client_{QString()};
};

} // namespace nettal::test
