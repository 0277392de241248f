#pragma once

namespace nettal {

// Creates the application object, runs Main and the event loop; returns the exit code.
int RunNettal(int argc, char** argv);

} // namespace nettal
