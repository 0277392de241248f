#pragma once

// A back end's wait for something slow (pppd dialling, a link coming up) that keeps the
// program going: the event loop runs meanwhile, so the window, the tray and the polls answer.

#include <functional>

namespace nettal {

// Runs the event loop until done() answers true; done() is asked at once and then every
// tickMs. False when the loop was ended otherwise (the program quits). Without an application
// object it just waits. Callers guard against being entered again meanwhile.
bool WaitInEventLoop(const std::function<bool()>& done, int tickMs = 25);

} // namespace nettal
