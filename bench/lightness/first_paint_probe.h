#pragma once

class QCoreApplication;

namespace nettal {

// For start-up measurements: when NETTAL_PROBE_FIRST_PAINT is set in the environment, the
// first painted window ends the process right after its paint, printing one line to standard
// output: "first-paint <CLOCK_REALTIME ns> <resident kB>". Nothing is saved. Without the
// variable this does nothing.
void InstallFirstPaintProbe(QCoreApplication& app);

} // namespace nettal
