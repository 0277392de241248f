#pragma once

#include <QString>

namespace nettal {

class MessageBoxes;

// Creates the application object, runs Main and the event loop; returns the exit code.
// answeringBoxes stands in for the message boxes when given (a program that runs unattended
// under tests answers them itself). instanceName, when given, names the single-instance guard
// in place of the user's one (tests that run several programs at once).
int RunNettal(int argc, char** argv, MessageBoxes* answeringBoxes = nullptr, const QString& instanceName = QString());

} // namespace nettal
