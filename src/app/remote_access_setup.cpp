#include "app/remote_access_setup.h"

#include "monitor/backends/backend.h"
#include "monitor/backends/backend_factory.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "platform/program_folder.h"

namespace nettal {

namespace {
BackendFactory factoryOverride;
}

void SetBackendFactory(BackendFactory factory) { factoryOverride = std::move(factory); }

void InstallRemoteAccessBackend()
{
    QString error;
    const QString folder = platform().programFolder->path();
    std::unique_ptr<RemoteAccessBackend> backend
        = factoryOverride ? factoryOverride(folder, error) : CreateRemoteAccessBackend(folder, error);
    if (!backend && !error.isEmpty())
        platform().messageBoxes->show({QStringLiteral("Error: The remote-access service could not be started."),
                                       error},
                                      MsgButtons::Ok, MsgIcon::Exclamation);
    SetRemoteAccessBackend(std::move(backend));
}

} // namespace nettal
