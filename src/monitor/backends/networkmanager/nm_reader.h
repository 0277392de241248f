#pragma once

// Reads NetworkManager on a thread of its own, over a bus connection of its own, so that no
// call to it ever waits on the window's thread. It listens to NetworkManager's signals and,
// after each (and when asked), reads the manager, the devices, the active connections and,
// when they changed, the profiles; every complete read is published as a snapshot that the
// back end takes without waiting. A read that times out (a hung service) keeps the last
// snapshot, says so in it and is tried again a second later.

#include <QHash>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace nettal::nm {

struct DeviceInfo {
    QString path;
    QString interfaceName; // the IP interface, else the device's own
    unsigned metered = 0; // NMMetered
    QStringList available; // the profiles it offers
};

struct ActiveInfo {
    QString path;
    unsigned endings = 0; // how often its path ended before this read (a reused path is new)
    QString id;
    QString uuid;
    QString type;
    QString profile; // the profile's object path
    unsigned state = 0; // NMActiveConnectionState
    bool default4 = false;
    bool default6 = false;
    unsigned stateFlags = 0;
    QString controller; // "/" or empty when none
    QStringList devices;
};

struct ProfileInfo {
    QString path;
    QString uuid;
    QString id;
    QString type;
    unsigned proxyMethod = 0;
};

struct StateChange {
    unsigned state = 0;
    unsigned reason = 0;
    std::uint64_t sequence = 0; // of all signals heard; a path NetworkManager reuses has new ones
};

struct Snapshot {
    std::uint64_t serial = 0; // grows with every publication
    std::uint64_t answered = 0; // refresh tickets answered (see Reader::requestRefresh)
    bool read = false; // a read has ended (answered or failed) at least once
    bool bus = false; // the bus connection stands
    QString owner; // NetworkManager's unique name; empty when it has none
    bool complete = false; // the data below is from a complete read of this owner
    bool profilesKnown = false;
    QString failure; // the last read's D-Bus error (a time-out); empty when it answered
    unsigned managerState = 0;
    bool networkingEnabled = true;
    QString primary;
    std::vector<DeviceInfo> devices;
    std::vector<ActiveInfo> active;
    std::vector<ProfileInfo> profiles;
    // From the signals: the last StateChanged of an active connection, a device's failure.
    QHash<QString, StateChange> activeChanges;
    QHash<QString, StateChange> deviceFailures;
    std::uint64_t signals = 0; // the sequence of the last signal heard
};

class ReaderAgent;

class Reader {
public:
    Reader(const QString& busAddress, int callTimeLimitMs);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::shared_ptr<const Snapshot> snapshot() const;
    // Asks for a new read; the returned ticket is answered (snapshot()->answered >= ticket)
    // once a read begun after this call has ended.
    std::uint64_t requestRefresh();
    // Blocks this thread until the first read has ended, at most ms; true when it has.
    bool waitForFirstRead(int ms) const;

private:
    friend class ReaderAgent;
    void publish(const Snapshot& s);

    QThread* thread_ = nullptr;
    ReaderAgent* agent_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::condition_variable published_;
    std::shared_ptr<const Snapshot> snapshot_;
};

} // namespace nettal::nm
