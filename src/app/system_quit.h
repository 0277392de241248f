#pragma once

// The system's request to end the program: SIGTERM, SIGINT, SIGHUP and the session manager's
// end of session. Signals are turned into an event-loop callback (never handled inside the
// signal handler).

#include <functional>

class QObject;

namespace nettal {

// Installs the signal handlers; onRequest runs on the user-interface thread, once per request.
void InstallSystemQuitHandlers(QObject* owner, std::function<void()> onRequest);

} // namespace nettal
