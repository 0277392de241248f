#pragma once

// A connection to the user's session bus that cannot hang its caller. The bus library's connect
// waits for the bus daemon's handshake without a time limit, and while it waits no other bus
// connection of the process moves: a stopped daemon would stop the program. So the connect runs
// on a thread of its own and the caller waits as long as it chooses.

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace nettal {

// Whether there is a session bus to connect to without starting one: its address is set, or the
// standard per-user socket exists. (Without either the bus library would launch a bus of its
// own, and a question would leave a daemon behind.)
bool SessionBusAvailable();

// The daemon is asked first whether it answers at all (the library's connect is not begun on
// one that is stopped), each time waiting at most this long; and asked again after a pause
// when the connect waits until it answers.
inline constexpr int ProbeLimitMs = 1000;
inline constexpr int ProbePauseMs = 2000;

class SessionBusConnect {
public:
    enum class Patience {
        Once, // a daemon that does not answer gives no connection
        UntilAnswered, // asked again until it answers (or cancel())
    };
    // Starts connecting under `connectionName` (a private connection, unique in the process).
    // `connected`, when given, runs on the connecting thread once the connect has ended (the
    // connection may be unconnected) unless cancel() came first.
    SessionBusConnect(const QString& connectionName, Patience patience,
                      std::function<void(QDBusConnection)> connected = nullptr);
    // Does not wait: a connect still hanging is left to its thread.
    ~SessionBusConnect();
    SessionBusConnect(const SessionBusConnect&) = delete;
    SessionBusConnect& operator=(const SessionBusConnect&) = delete;

    // The connection once the connect has ended, waiting at most `limitMs`; none while it hangs
    // or when the daemon did not answer.
    std::optional<QDBusConnection> wait(int limitMs);
    // `connected` is not called after this returns, and a daemon is not asked again.
    void cancel();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

// True while a connect of this process hangs: the bus library then keeps the process from
// ending (its clean-up waits for the connect).
bool SessionBusConnectHangs();
// Ends the process at once with `code` while a connect hangs, the standard streams flushed;
// returns otherwise. For the end of a run, after everything was saved.
void EndNowIfBusHangs(int code);

} // namespace nettal
