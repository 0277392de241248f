/*
 * Picks the remote-access back end and installs it. A factory given to SetBackendFactory is kept
 * in the application state and takes effect at the next InstallRemoteAccessBackend, which hands
 * the result on even when it is null.
 */
#include "app/remote_access_setup.h"

#include "app/app_state.h"
#include "core/texts.h"
#include "monitor/backends/backend.h"
#include "monitor/backends/backend_factory.h"
#include "monitor/derived_connected_state.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "platform/program_folder.h"

namespace nettal {

namespace {
struct BackendChoice {
    BackendFactory factoryOverride;
};
BackendChoice& backendChoice() { return appState().internals.get<BackendChoice>(); }
} // namespace

void SetBackendFactory(BackendFactory factory) { backendChoice().factoryOverride = std::move(factory); }

bool InstallRemoteAccessBackend()
{
    QString error;
    const QString folder = platform().programFolder->path();
    // An empty std::function tests false, which selects CreateRemoteAccessBackend.
    std::unique_ptr<RemoteAccessBackend> backend = backendChoice().factoryOverride
        ? backendChoice().factoryOverride(folder, error)
        : CreateRemoteAccessBackend(folder, error);
    // A null back end with an empty error does not count as a failure: nothing is shown and the
    // function returns true.
    const bool reported = !backend && !error.isEmpty();
    if (reported)
        platform().messageBoxes->show({StartText::tr("Error: The remote-access service could not be started."), error},
                                      MsgButtons::Ok, MsgIcon::Exclamation);
    SetRemoteAccessBackend(std::move(backend));
    // The system's form answers unless another one (a test's) is installed; it asks the back
    // end for its own form first.
    if (!platform().internetState)
        platform().internetState = &SystemInternetState();
    return !reported;
}

} // namespace nettal
