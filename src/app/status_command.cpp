#include "app/status_command.h"

#include "app/command_line_tool.h"
#include "core/texts.h"
#include "usage/usage_file.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace nettal {

namespace {

constexpr int AnswerTimeoutMs = 3000;

void Complain(const QString& line) { std::fprintf(stderr, "nettal: %s\n", line.toLocal8Bit().constData()); }

} // namespace

std::optional<StatusSnapshot> AskRunningInstance()
{
    // Without a bus address the bus library would start a bus of its own (autolaunch): a
    // question must not leave a daemon behind. The standard per-user socket is used as is.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty() || !QFileInfo::exists(runtime + QStringLiteral("/bus")))
            return std::nullopt;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return std::nullopt;
    const QString service = QLatin1String(StatusBusName);
    // Only an instance of this user counts: the session bus may be shared.
    const QDBusReply<uint> owner = bus.interface()->serviceUid(service);
    if (!owner.isValid() || owner.value() != ::getuid())
        return std::nullopt;
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QLatin1String(StatusObjectPath),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << QLatin1String(StatusInterfaceName);
    const QDBusReply<QVariantMap> reply = bus.call(call, QDBus::Block, AnswerTimeoutMs);
    if (!reply.isValid())
        return std::nullopt;
    std::optional<StatusSnapshot> status = StatusFromProperties(reply.value());
    if (!status)
        Complain(ToolText::tr("the running Nettal's answer holds a value that does not fit; answering from the files"));
    return status;
}

bool StatusFromFiles(const QString& file, StatusSnapshot& status, QString& error)
{
    UsageFile usage;
    QString note;
    if (!ReadUsageFile(file, usage, error, note))
        return false;
    if (!note.isEmpty())
        Complain(note);
    status = StatusSnapshot{};
    status.file = file;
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

int RunStatus(bool json, const QString& file)
{
    std::optional<StatusSnapshot> status = AskRunningInstance();
    if (status && status->file != file)
        status.reset();
    if (!status) {
        StatusSnapshot fromFiles;
        QString error;
        if (!StatusFromFiles(file, fromFiles, error)) {
            Complain(error);
            return ToolFailed;
        }
        status = fromFiles;
    }
    const QByteArray text = json ? StatusJson(*status) : StatusLine(*status);
    const bool written = std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout)
            == static_cast<std::size_t>(text.size())
        && std::fflush(stdout) == 0;
    return written ? 0 : ToolFailed;
}

} // namespace nettal
