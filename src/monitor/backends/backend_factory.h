#pragma once

// The one place where the remote-access back end is chosen, by `Backend` in section
// `RemoteAccess` of the settings file.

#include "monitor/backends/backend.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace nettal {

// Where the Linux back ends read the system (tests point them at fake trees).
struct BackendSystemPaths {
    std::string sysClassNet = "/sys/class/net";
    std::string procNet = "/proc/net";
    std::string pppdProgram = "/usr/sbin/pppd";
    std::string pppPeers = "/etc/ppp/peers";
    std::vector<std::string> pppPidFolders = {"/run", "/var/run"};
    // The system bus; empty: $DBUS_SYSTEM_BUS_ADDRESS, else the standard socket.
    std::string systemBusAddress{};
};

// The back end that <settingsFolder>/Nettal.ini asks for by name (matched without regard to
// case), or for `auto` and a missing key the first of the automatic order that can start:
// networkmanager (NetworkManager has an owner on the system bus), pppd (a usable peer),
// netdev. nullptr when it cannot start or the value is unknown; error then names the back
// end and the reason. The choice is never written anywhere.
std::unique_ptr<RemoteAccessBackend> CreateRemoteAccessBackend(const QString& settingsFolder, QString& error);
std::unique_ptr<RemoteAccessBackend> CreateRemoteAccessBackend(const QString& settingsFolder, QString& error,
                                                               const BackendSystemPaths& paths);

// The names a settings file may give, in the automatic order, then the others.
std::vector<std::string> RemoteAccessBackendNames();

// A value of section `RemoteAccess` of the settings file, def when missing.
QByteArray ReadRemoteAccessSetting(const QString& settingsFile, const QByteArray& key, const QByteArray& def);

// The items of a ";"-separated list, trimmed, empty items left out.
std::vector<std::string> SplitRemoteAccessList(const QByteArray& list);

// The settings file and the simulated line file in a settings folder.
QString SettingsFileIn(const QString& settingsFolder);
QString SimulatedLineFileIn(const QString& settingsFolder);

} // namespace nettal
