/*
 * Holds the bus name, object paths and interface names that calls to NetworkManager and
 * subscriptions to its signals are built from, with a few of its state numbers. Being inline, each
 * string is one object shared by the sources that include it.
 */
#pragma once

// NetworkManager's names on the system bus.

#include <QString>

namespace nettal::nm {

inline const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
inline const QString ManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString SettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
// This is also a prefix of ProfileInterface, so one startsWith() in the reader matches both.
inline const QString SettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
inline const QString ProfileInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
inline const QString ActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
inline const QString DeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
inline const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// NMActiveConnectionState
constexpr unsigned ActiveActivating = 1;
constexpr unsigned ActiveActivated = 2;
constexpr unsigned ActiveDeactivating = 3;
constexpr unsigned ActiveDeactivated = 4;

// NMState
constexpr unsigned StateAsleep = 10;
constexpr unsigned StateConnectedGlobal = 70;

} // namespace nettal::nm
