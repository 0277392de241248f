#pragma once

#include <QLocale>

namespace nettal {

class MessageBoxes;
class Clock;
class Beeper;
class ProgramFolder;
class FileSystem;

// The platform services the logic reaches. The program installs the real ones at start-up;
// test fixtures install doubles. None of the pointers is ever null once installed.
struct Platform {
    MessageBoxes* messageBoxes = nullptr;
    Clock* clock = nullptr;
    Beeper* beeper = nullptr;
    ProgramFolder* programFolder = nullptr;
    FileSystem* fileSystem = nullptr;
    // The regional formats of numbers and dates (QLocale::system() in the program).
    QLocale locale = QLocale::system();
};

Platform& platform();

// Installs the real services that need no window system (clock, folder, file system, a
// silent beeper). Message boxes are installed by the user interface.
void installCorePlatform();

} // namespace nettal
