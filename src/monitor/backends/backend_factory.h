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
};

// The back end that <settingsFolder>/Nettal.ini asks for: `auto` or missing = netdev,
// `netdev`, `simulated`. nullptr when it cannot start or the value is unknown; error then
// names the back end and the reason.
std::unique_ptr<RemoteAccessBackend> CreateRemoteAccessBackend(const QString& settingsFolder, QString& error);
std::unique_ptr<RemoteAccessBackend> CreateRemoteAccessBackend(const QString& settingsFolder, QString& error,
                                                               const BackendSystemPaths& paths);

// A value of section `RemoteAccess` of the settings file, def when missing.
QByteArray ReadRemoteAccessSetting(const QString& settingsFile, const QByteArray& key, const QByteArray& def);

// The items of a ";"-separated list, trimmed, empty items left out.
std::vector<std::string> SplitRemoteAccessList(const QByteArray& list);

// The settings file and the simulated line file in a settings folder.
QString SettingsFileIn(const QString& settingsFolder);
QString SimulatedLineFileIn(const QString& settingsFolder);

} // namespace nettal
