#pragma once

// How the desktop knows the program: its name, launcher id and window icon.

namespace nettal {

// The launcher (.desktop) id; also the icon's and the AppStream component's name.
inline constexpr const char* DesktopId = "org.nettal.Nettal";

// Names the application and gives every window the program's icon. No display name is set:
// Qt would append it to every window caption, and the captions are the program's own.
void ConfigureApplicationIdentity();

} // namespace nettal
