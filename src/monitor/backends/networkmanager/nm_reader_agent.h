#pragma once

// The part of the reader that lives on its thread: the bus connection, the signal slots and
// the reads (see nm_reader.h).

#include "monitor/backends/networkmanager/nm_reader.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTimer>

#include <atomic>

namespace nettal::nm {

class ReaderAgent final : public QObject {
    Q_OBJECT
public:
    ReaderAgent(Reader& owner, QString busAddress, int callTimeLimitMs);
    ~ReaderAgent() override;

    std::atomic<std::uint64_t> requested{0};

public Q_SLOTS:
    void start();
    void stop();
    void scheduleRead();

private Q_SLOTS:
    void ownerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void somethingChanged(const QDBusMessage& message);
    void propertiesChanged(const QDBusMessage& message);
    void profilesChanged(const QDBusMessage& message);
    void activeStateChanged(const QDBusMessage& message);
    void deviceStateChanged(const QDBusMessage& message);
    void objectRemoved(const QDBusMessage& message);
    void read();

private:
    // A whole read; false with working_.failure set when a call timed out.
    bool readAll();
    bool readProfiles();
    bool timedOut(const QString& error);

    Reader& owner_;
    QString address_;
    QString name_;
    int timeLimitMs_;
    QDBusConnection bus_{QString()};
    Snapshot working_;
    QHash<QString, unsigned> endings_;
    bool profilesDirty_ = true;
    bool scheduled_ = false;
    bool stopped_ = false;
    QTimer* retry_ = nullptr;
};

} // namespace nettal::nm
