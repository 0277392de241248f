#pragma once

// The local host name and its IPv4 addresses, looked up through the sockets library, which
// is opened for each lookup and closed afterwards.

#include <QString>

#include <cstdint>

namespace nettal {

// The addresses in dotted decimal form joined by ";", in the resolver's order; "" when
// anything fails. hostName receives the local host name ("" when the lookup fails before the
// name is taken). Every failure is shown to the user.
QString ObtainIP(QString& hostName);

bool SocketsInitialize();
bool SocketsCleanup();

// The high and the low byte of a 16-bit word.
std::int32_t HiByte(std::uint16_t w);
std::int32_t LoByte(std::uint16_t w);

} // namespace nettal
