#pragma once

namespace nettal {

class MessageBoxes;

// Creates the application object, runs Main and the event loop; returns the exit code.
// answeringBoxes stands in for the message boxes when given (a program that runs unattended
// under tests answers them itself).
int RunNettal(int argc, char** argv, MessageBoxes* answeringBoxes = nullptr);

} // namespace nettal
