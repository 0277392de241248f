/*
 * Holds the one installed back end in a function-local static, built on first use; installing
 * another destroys the previous one, so pointers fetched earlier must not be kept.
 */
#include "monitor/backends/backend.h"

namespace nettal {

namespace {
std::unique_ptr<RemoteAccessBackend>& installedBackend()
{
    static std::unique_ptr<RemoteAccessBackend> backend;
    return backend;
}
} // namespace

void SetRemoteAccessBackend(std::unique_ptr<RemoteAccessBackend> backend) { installedBackend() = std::move(backend); }

RemoteAccessBackend* GetRemoteAccessBackend() { return installedBackend().get(); }

} // namespace nettal
