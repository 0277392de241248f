/*
 * Takes over Qt's message handler while QApplication is being constructed. Messages in the
 * "qt.qpa" categories are put aside in a list, other ones go on at once, and a fatal one ends the
 * process with a single line naming the likely reason. started() puts the earlier handler back and
 * replays the list through it. The handler is a plain function, so the list and the earlier
 * handler are file-level state, which allows for one watch at a time.
 */
#include "app/platform_start.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace nettal {

namespace {

struct HeldMessage {
    QtMsgType type;
    // A copy, because the context's pointers belong to the call that logs the message.
    QByteArray category;
    QString text;
};

QtMessageHandler previous = nullptr;
QList<HeldMessage>* held = nullptr;

// Tries the reasons from the most specific down: no display variable set, then the first held
// message outside "qt.qpa.plugin", then the first line of the fatal text. A fatal text "A\nB"
// gives "A".
QString Reason(const QString& fatal)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    // The window system's own complaint ("could not connect to display :9") says most.
    for (const HeldMessage& message : std::as_const(*held))
        if (message.category != "qt.qpa.plugin")
            return message.text.trimmed();
    return fatal.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Comes first because Qt aborts once the handler returns from a fatal message. _Exit leaves at
    // once without running destructors or exit handlers, hence the explicit flush.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "nettal: no display to open the window on: %s\n", qPrintable(Reason(text)));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        held->append({type, QByteArray(context.category), text});
        return;
    }
    if (previous)
        previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

PlatformStartWatch::PlatformStartWatch()
{
    // The list must exist before the handler is installed, since Handler appends to it without a
    // check.
    held = new QList<HeldMessage>;
    previous = qInstallMessageHandler(Handler);
}

void PlatformStartWatch::started()
{
    // The destructor calls this again after an explicit call; the null list makes the second call
    // do nothing.
    if (!held)
        return;
    qInstallMessageHandler(previous);
    // Copied and cleared before the replay, so the watch has already ended when the earlier
    // handler runs.
    const QList<HeldMessage> messages = *held;
    delete held;
    held = nullptr;
    for (const HeldMessage& message : messages) {
        // File, line and function were not kept, so the replayed context carries just the
        // category. Its pointer is valid as long as message is.
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (previous)
            previous(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(message.type, context, message.text)));
    }
}

PlatformStartWatch::~PlatformStartWatch() { started(); }

} // namespace nettal
