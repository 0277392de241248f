#pragma once

#include "platform/current_instance.h"
#include "platform/state_slots.h"

#include <QLocale>

namespace nettal {

class MessageBoxes;
class Clock;
class Beeper;
class ProgramFolder;
class FileSystem;
class HostResolver;
class InternetConnectedState;
class FileDialogs;

// The platform services the logic reaches. The program installs the real ones at start-up;
// test fixtures install doubles. None of the pointers is ever null once installed.
struct Platform {
    MessageBoxes* messageBoxes = nullptr;
    Clock* clock = nullptr;
    Beeper* beeper = nullptr;
    ProgramFolder* programFolder = nullptr;
    FileSystem* fileSystem = nullptr;
    // The local host name and its addresses (the system resolver, bounded in time).
    HostResolver* hostResolver = nullptr;
    // Whether and how the machine is online. Null until the monitoring engine installs its
    // form; a query without one fails like a failing system call.
    InternetConnectedState* internetState = nullptr;
    // Open and save dialogs; installed by the user interface like the message boxes.
    FileDialogs* fileDialogs = nullptr;
    // The regional formats of numbers and dates (QLocale::system() in the program).
    QLocale locale = QLocale::system();
};

// The platform layer's state for one program run: the services installed, and the real
// services that installCorePlatform puts in.
class PlatformState final : public CurrentInstance<PlatformState> {
public:
    static constexpr const char* StateName = "platform state";
    PlatformState() = default;

    Platform services;
    StateSlots internals;
};

inline Platform& platform() { return PlatformState::current().services; }

// Installs the real services that need no window system (clock, folder, file system, host
// resolver, a silent beeper). Message boxes are installed by the user interface, the
// Internet connected state by the monitoring engine.
void installCorePlatform();

} // namespace nettal
