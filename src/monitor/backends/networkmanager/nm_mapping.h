#pragma once

// NetworkManager's words (connection types, failure reasons, D-Bus errors) in ours.

#include <QString>

#include <string>

namespace nettal::nm {

// "modem" for gsm, cdma, bluetooth, pppoe and adsl; "vpn" for the tunnel types of IsTunnelType
// but vlan and macvlan; "lan" else.
std::string DeviceTypeOf(const QString& connectionType);

// Whether a connection of this type carries its traffic inside another line: a VPN or a tunnel
// with an interface of its own (vpn, wireguard, tun, ip-tunnel, vxlan, vlan, macvlan, macsec,
// 6lowpan), whose bytes the line under it counts again.
bool IsTunnelType(const QString& connectionType);

// Whether a connection of this type runs over a modem line (the Internet state's MODEM).
bool IsModemType(const QString& connectionType);

// The remote-access code for an activation that failed. The device's reason
// (NMDeviceStateReason) tells more than the active connection's
// (NMActiveConnectionStateReason), so it is asked first; 0 means not known.
int CodeForActivationFailure(unsigned activeReason, unsigned deviceReason);

// The remote-access code for a D-Bus error answer of NetworkManager or the bus.
int CodeForDBusError(const QString& errorName);

// "yes", "no", "yes (guessed)", "no (guessed)" or "unknown" for NMMetered.
QString MeteredText(unsigned metered);

} // namespace nettal::nm
