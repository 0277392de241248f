#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace nettal {

class RemoteAccessBackend;

// Makes the back end for a settings folder; error receives the reason when none can start.
using BackendFactory = std::function<std::unique_ptr<RemoteAccessBackend>(const QString& folder, QString& error)>;

// Replaces the factory (tests); an empty one restores the one that reads the settings file.
void SetBackendFactory(BackendFactory factory);

// Chooses the remote-access back end from the settings file and installs it under the
// shim; a back end that cannot start is reported and the program runs on with no entries.
// Installs the system's Internet connected state when none is installed. False when a back
// end could not start and the user has been told why.
bool InstallRemoteAccessBackend();

} // namespace nettal
