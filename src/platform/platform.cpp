/*
 * Points the current Platform at real services that live in the same PlatformState's slots.
 */
#include "platform/platform.h"

#include "platform/beeper.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "platform/system_host_resolver.h"

namespace nettal {

namespace {
struct CoreServices {
    SystemClock clock;
    SilentBeeper beeper;
    SystemProgramFolder folder;
    PosixFileSystem fileSystem;
    SystemHostResolver resolver;
};
} // namespace

void installCorePlatform()
{
    CoreServices& core = PlatformState::current().internals.get<CoreServices>();
    Platform& p = platform();
    p.clock = &core.clock;
    // A beeper installed earlier stays, so the silent one is only a fallback; the other pointers
    // set here are replaced on every call.
    if (!p.beeper)
        p.beeper = &core.beeper;
    p.programFolder = &core.folder;
    p.fileSystem = &core.fileSystem;
    p.hostResolver = &core.resolver;
    p.locale = QLocale::system();
}

} // namespace nettal
