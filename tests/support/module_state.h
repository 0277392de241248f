#pragma once

namespace nettal::test {

// Sets every module-wide record and seam of the program to its start state: the platform
// services, the settings and monitor records, the profile cache, the monitor's window seam,
// the back end and its factory, the poll, the windows' table, the tray, the command line and
// the start-up flags. Every fixture calls it before and after its test.
void ResetModuleState();

} // namespace nettal::test
