/*
 * Holds the process's one Platform and points its core services at function-local statics, which
 * last until exit, so the stored pointers outlive the call.
 */
#include "platform/platform.h"

#include "platform/beeper.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/system_host_resolver.h"
#include "platform/program_folder.h"

namespace nettal {

Platform& platform()
{
    static Platform instance;
    return instance;
}

void installCorePlatform()
{
    static SystemClock clock;
    static SilentBeeper beeper;
    static SystemProgramFolder folder;
    static PosixFileSystem fileSystem;
    static SystemHostResolver resolver;
    Platform& p = platform();
    p.clock = &clock;
    // A beeper installed earlier stays; the silent one only fills the gap.
    if (!p.beeper)
        p.beeper = &beeper;
    p.programFolder = &folder;
    p.fileSystem = &fileSystem;
    p.hostResolver = &resolver;
    p.locale = QLocale::system();
}

} // namespace nettal
