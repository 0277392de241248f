/*
 * Answers a status question from outside the running program: it asks the instance over D-Bus and
 * falls back to the usage file. AskInstance weighs the outcome on the bus against the crash
 * journal, which tells a silent instance from none at all. RunStatus then picks the source of the
 * figures, prints them to stdout and derives the exit status. Complaints go to stderr, so a script
 * reading stdout gets the figures alone.
 */
#include "app/status_command.h"

#include "app/command_line_tool.h"
#include "app/status_estimate.h"
#include "platform/session_bus_connect.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "usage/usage_file.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace nettal {

namespace {

using Clock = std::chrono::steady_clock;

void Complain(const QString& line) { std::fprintf(stderr, "nettal: %s\n", line.toLocal8Bit().constData()); }

enum class BusOutcome { NoBus, BusSilent, NoOwner, InstanceSilent, Unfit, Answered };

struct BusReply {
    BusOutcome outcome = BusOutcome::NoBus;
    StatusSnapshot status;
};

// What is left of the question's time for one call, at most BusCallLimitMs.
int CallLimit(Clock::time_point deadline)
{
    // A passed deadline gives 0, which AskBus takes as no time left. With 700 ms to go the call
    // gets 700, with 1400 ms it gets 1000.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, BusCallLimitMs));
}

// Separates silence from an error the bus itself sent back; only silence means that somebody may
// be there and hang.
bool TimedOut(const QDBusMessage& reply)
{
    return reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout");
}

BusReply AskBus(const QDBusConnection& bus, Clock::time_point deadline)
{
    if (!bus.isConnected())
        return {BusOutcome::NoBus, {}};
    const QString service = QLatin1String(StatusBusName);
    // Only an instance of this user counts: the session bus may be shared.
    QDBusMessage uidCall =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixUser"));
    uidCall << service;
    // Without time left no call is made. The outcome names whoever was due to answer: the bus
    // here, the instance before GetAll.
    if (CallLimit(deadline) == 0)
        return {BusOutcome::BusSilent, {}};
    const QDBusMessage uid = bus.call(uidCall, QDBus::Block, CallLimit(deadline));
    // An error other than a timeout is an answer of the bus: nobody holds the name.
    if (uid.type() != QDBusMessage::ReplyMessage)
        return {TimedOut(uid) ? BusOutcome::BusSilent : BusOutcome::NoOwner, {}};
    if (uid.arguments().value(0).toUInt() != ::getuid())
        return {BusOutcome::NoOwner, {}};
    QDBusMessage getAll =
        QDBusMessage::createMethodCall(service, QLatin1String(StatusObjectPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    getAll << QLatin1String(StatusInterfaceName);
    if (CallLimit(deadline) == 0)
        return {BusOutcome::InstanceSilent, {}};
    const QDBusMessage reply = bus.call(getAll, QDBus::Block, CallLimit(deadline));
    if (reply.type() != QDBusMessage::ReplyMessage)
        // An instance that has just ended is none.
        return {TimedOut(reply) ? BusOutcome::InstanceSilent : BusOutcome::NoOwner, {}};
    // The map arrives still marshalled inside a variant, so qdbus_cast has to unpack it before the
    // figures can be checked.
    const std::optional<StatusSnapshot> status =
        StatusFromProperties(qdbus_cast<QVariantMap>(reply.arguments().value(0)));
    return status ? BusReply{BusOutcome::Answered, *status} : BusReply{BusOutcome::Unfit, {}};
}

BusReply AskBus()
{
    // Tells a missing bus from a silent one before a connect is tried.
    if (!SessionBusAvailable())
        return {BusOutcome::NoBus, {}};
    // The clock starts before the connect, so a connect that takes 900 ms leaves 700 ms for both
    // calls together.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(AskLimitMs);
    // Qt keeps connections under process-wide names. A new number for each question avoids being
    // handed the connection of an earlier one.
    static int questions = 0;
    const QString name = QStringLiteral("nettal-status-question-%1").arg(++questions);
    SessionBusConnect connect(name, SessionBusConnect::Patience::Once);
    const std::optional<QDBusConnection> bus = connect.wait(BusCallLimitMs);
    if (!bus)
        return {BusOutcome::BusSilent, {}};
    const BusReply reply = AskBus(*bus, deadline);
    // Only drops the name from Qt's table; the connection itself closes when the last copy, `bus`,
    // goes out of scope.
    QDBusConnection::disconnectFromBus(name);
    return reply;
}

QString Silence(BusOutcome outcome, const QString& otherFile)
{
    switch (outcome) {
    case BusOutcome::NoBus: return ToolText::tr("there is no session bus");
    case BusOutcome::BusSilent: return ToolText::tr("the session bus does not answer");
    case BusOutcome::NoOwner:
        return ToolText::tr("it does not hold the name %1 on the session bus").arg(QLatin1String(StatusBusName));
    case BusOutcome::InstanceSilent:
        return ToolText::tr("the Nettal on the session bus does not answer within %1 s").arg(BusCallLimitMs / 1000);
    case BusOutcome::Unfit: return ToolText::tr("the answer on the session bus holds a value that does not fit");
    // Comes up when the instance that answered uses another file than the one asked about: the
    // name has one owner, so a second instance cannot be reached by it.
    case BusOutcome::Answered:
        return ToolText::tr("the name %1 on the session bus belongs to the Nettal of %2")
            .arg(QLatin1String(StatusBusName), otherFile);
    }
    // The switch has no default label, which lets the compiler warn about an outcome without a
    // text.
    return QString();
}

} // namespace

InstanceAnswer AskInstance(const QString& file)
{
    const BusReply bus = AskBus();
    InstanceAnswer answer;
    // An answer about another file is not used, since its figures belong to other settings.
    if (bus.outcome == BusOutcome::Answered && bus.status.file == file) {
        answer.kind = InstanceAnswer::Kind::Answered;
        answer.status = bus.status;
        return answer;
    }
    // Without an answer for this file, its crash journal tells whether a Nettal runs on it.
    if (bus.outcome == BusOutcome::Unfit || InstanceRunsOn(file)) {
        // An unfit answer counts whatever the journal says: somebody did answer, but its snapshot
        // is dropped and with it the file it runs on.
        answer.kind = InstanceAnswer::Kind::NotAnswering;
        answer.reason = Silence(bus.outcome, bus.status.file);
    }
    // Untouched, the kind stays NoneRuns, and the caller may take the files as the full truth.
    return answer;
}

bool InstanceRunsOn(const QString& file)
{
    const OwnFile text = platform().fileSystem->readOwn(JournalPathOf(file));
    const std::optional<JournalEntry> entry = text.data ? ParseJournal(*text.data) : std::nullopt;
    // A journal that is absent, does not parse or names another file counts as no instance.
    return entry && entry->file == file && WriterRuns(*entry);
}

// Leaves `status` as it was on failure and replaces it whole on success. A note from the reader is
// only printed and does not make the call fail.
bool StatusFromFiles(const QString& file, StatusSnapshot& status, QString& error)
{
    UsageFile usage;
    QString note;
    if (!ReadUsageFile(file, usage, error, note, UsageKeep::NewestRecord))
        return false;
    if (!note.isEmpty())
        Complain(note);
    status = StatusSnapshot{};
    status.file = file;
    // Without a record the totals keep their initial values, while the limits below are still
    // taken over.
    if (!usage.samples.isEmpty()) {
        const UsageSample& newest = usage.samples.last();
        status.rcvdTotal = newest.rcvd;
        status.sentTotal = newest.sent;
        status.durationTotal = newest.duration;
    }
    status.transferLimit = usage.transferLimit;
    status.durationLimit = usage.durationLimitMs;
    return true;
}

// Returns 0 for figures of the instance or of the files when none runs, StatusNotAnswering when
// the files stand in for a silent instance, and ToolFailed when reading or writing fails.
int RunStatus(bool json, const QString& file)
{
    const InstanceAnswer answer = AskInstance(file);
    StatusSnapshot status = answer.status;
    if (answer.kind != InstanceAnswer::Kind::Answered) {
        QString error;
        if (!StatusFromFiles(file, status, error)) {
            Complain(error);
            return ToolFailed;
        }
        // Set after StatusFromFiles, which resets the whole snapshot and would wipe the flag.
        status.silentInstance = answer.kind == InstanceAnswer::Kind::NotAnswering;
        if (status.silentInstance)
            Complain(ToolText::tr("a Nettal runs on %1 but does not answer (%2); the figures are those of the files")
                         .arg(file, answer.reason));
    }
    // The estimate of the period goes into the text line only; the JSON is made from the snapshot
    // alone.
    const QByteArray text =
        json ? StatusJson(status) : StatusLine(status, StatusEstimatePart(status, file, platform().clock->now()));
    // stdout is buffered, so a full disk or a closed pipe may show only at the flush; both results
    // have to be checked.
    const bool written = std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout)
            == static_cast<std::size_t>(text.size())
        && std::fflush(stdout) == 0;
    if (!written)
        return ToolFailed;
    return status.silentInstance ? StatusNotAnswering : 0;
}

} // namespace nettal
