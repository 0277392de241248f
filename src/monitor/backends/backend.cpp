/*
 * Keeps the one installed back end in the internals of the remote-access state; installing another
 * destroys the one before, so pointers got earlier end with it.
 */
#include "monitor/backends/backend.h"

#include "monitor/remote_access_state.h"
namespace nettal {

namespace {
struct InstalledBackend {
    std::unique_ptr<RemoteAccessBackend> backend;
};
std::unique_ptr<RemoteAccessBackend>& installedBackend()
{
    return remoteAccess().internals.get<InstalledBackend>().backend;
}
} // namespace

void SetRemoteAccessBackend(std::unique_ptr<RemoteAccessBackend> backend) { installedBackend() = std::move(backend); }

RemoteAccessBackend* GetRemoteAccessBackend() { return installedBackend().get(); }

} // namespace nettal
