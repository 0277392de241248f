/*
 * Answers the calls of a remote-access back end from fields the test sets, and records what was
 * asked. The error fields are checked before an answer is written, so a forced failure leaves most
 * output arguments as they were. The list of links is the shared state: dialling and addLink()
 * fill it, connections() lists it, and state(), statistics() and hangUp() find their link in it by
 * id. InstallScriptedBackend() comes first, since it puts the double where the program looks for
 * its back end.
 */
#include "support/monitor/scripted_backend.h"

#include "monitor/ras/ras_error_codes.h"

#include <memory>

namespace nettal::test {

int ScriptedBackend::entries(std::vector<std::string>& names)
{
    // The hook runs before the error check and the copy, so a change it makes already counts for
    // this call.
    if (beforeEntries)
        beforeEntries(*this);
    if (entriesError)
        return entriesError;
    names = entryNames;
    return 0;
}

int ScriptedBackend::connections(std::vector<BackendConnection>& active)
{
    // Counted before the hook and the error check, so the hook sees its own call included and
    // failed calls count too.
    ++connectionsCalls;
    if (beforeConnections)
        beforeConnections(*this);
    if (connectionsError)
        return connectionsError;
    active.clear();
    for (const Link& l : links)
        active.push_back(l.connection);
    return 0;
}

int ScriptedBackend::state(std::uint32_t id, LinkState& linkState)
{
    Link* l = link(id);
    if (!l)
        return static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE);
    if (l->stateError)
        return l->stateError;
    linkState = l->state;
    return 0;
}

int ScriptedBackend::statistics(std::uint32_t id, LinkCounters& counters)
{
    Link* l = link(id);
    if (!l)
        return static_cast<int>(ras::ERROR_INVALID_PORT_HANDLE);
    if (l->statisticsError)
        return l->statisticsError;
    counters = l->counters;
    return 0;
}

int ScriptedBackend::dialParams(const std::string& entry, DialCredentials& credentials)
{
    if (dialParamsError)
        return dialParamsError;
    (void)entry;
    credentials = storedCredentials;
    return 0;
}

// A failed dial is still recorded and still hands out its id, because both happen before the error
// check.
int ScriptedBackend::dial(const std::string& entry, const DialCredentials& credentials, std::uint32_t& id)
{
    dialled.push_back(entry);
    lastDialCredentials = credentials;
    id = dialHandle;
    if (dialError)
        return dialError;
    // The link is added before onDial runs, so the callback can find it with link(dialHandle) and
    // change it.
    if (dialConnects)
        addLink(dialHandle, entry);
    if (onDial)
        onDial(*this);
    return 0;
}

// The link stays in the list as Disconnected, so connections() goes on listing it. An id without a
// link is recorded and succeeds as well; a forced failure records nothing.
int ScriptedBackend::hangUp(std::uint32_t id)
{
    if (hangUpError)
        return hangUpError;
    hungUp.push_back(id);
    if (Link* l = link(id))
        l->state = LinkState::Disconnected;
    return 0;
}

ScriptedBackend::Link& ScriptedBackend::addLink(std::uint32_t id, const std::string& entry, LinkState linkState,
                                                std::uint64_t sent, std::uint64_t rcvd, std::uint64_t durationMs)
{
    Link l;
    l.connection.id = id;
    l.connection.entryName = entry;
    l.connection.deviceType = "modem";
    l.connection.deviceName = "Scripted Modem";
    l.state = linkState;
    l.counters.bytesSent = sent;
    l.counters.bytesRcvd = rcvd;
    l.counters.connectDurationMs = durationMs;
    links.push_back(l);
    return links.back();
}

// The first match wins: after two connecting dials with dialHandle 5, connections() lists two
// links, but state(5) reads the older one.
ScriptedBackend::Link* ScriptedBackend::link(std::uint32_t id)
{
    for (Link& l : links)
        if (l.connection.id == id)
            return &l;
    return nullptr;
}

ScriptedBackend& InstallScriptedBackend()
{
    auto backend = std::make_unique<ScriptedBackend>();
    // Taken before the move empties the pointer; the object itself stays where it is on the heap.
    ScriptedBackend& ref = *backend;
    SetRemoteAccessBackend(std::move(backend));
    return ref;
}

} // namespace nettal::test
