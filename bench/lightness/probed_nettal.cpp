// Nettal as shipped, plus the first-paint probe of the start-up measurements: when
// NETTAL_PROBE_FIRST_PAINT is set, the first painted window ends the process and prints its
// moment and resident size. The probe is installed as the application object comes up.

#include "app/run_nettal.h"
#include "lightness/first_paint_probe.h"

#include <QCoreApplication>

namespace {

void InstallProbe()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        nettal::InstallFirstPaintProbe(*app);
}
Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

} // namespace

int main(int argc, char** argv) { return nettal::RunNettal(argc, argv); }
