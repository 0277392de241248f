// The real program with one stand-in: its message boxes answer themselves (Yes, OK, run on)
// and say what they showed on standard error, so that it can run unattended while a test
// kills it. It also says when start-up is over and the event loop runs, and with
// NETTAL_ANSWERING_OPEN_HISTORY set it then opens the history as its button does, twice,
// saying each time whether a window came of it.

#include "app/run_nettal.h"
#include "app/single_instance.h"
#include "platform/message_boxes.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTimer>

#include <cstdio>

namespace {

class AnsweringBoxes final : public nettal::MessageBoxes {
public:
    nettal::MsgAnswer show(const QStringList& lines, nettal::MsgButtons buttons, nettal::MsgIcon icon) override
    {
        std::fprintf(stderr, "BOX %d %s\n", static_cast<int>(icon),
                     lines.join(QLatin1Char('|')).toLocal8Bit().constData());
        std::fflush(stderr);
        switch (buttons) {
        case nettal::MsgButtons::Ok: return nettal::MsgAnswer::Ok;
        case nettal::MsgButtons::OkCancel: return nettal::MsgAnswer::Cancel;
        case nettal::MsgButtons::YesNo:
        case nettal::MsgButtons::YesNoCancel: return nettal::MsgAnswer::Yes;
        }
        return nettal::MsgAnswer::Ok;
    }
};

void AnnounceRunning()
{
    QTimer::singleShot(0, [] {
        std::fputs("NETTAL-RUNNING\n", stderr);
        if (qEnvironmentVariableIsSet("NETTAL_ANSWERING_OPEN_HISTORY") && nettal::forms().main) {
            for (int i = 0; i < 2; ++i) {
                nettal::forms().main->cmdHistory_Click();
                std::fputs(nettal::forms().history ? "HISTORY-SHOWN\n" : "HISTORY-NONE\n", stderr);
            }
        }
        std::fflush(stderr);
    });
}
Q_COREAPP_STARTUP_FUNCTION(AnnounceRunning)

} // namespace

int main(int argc, char** argv)
{
    // Tests that run several of these at once give each its own single-instance guard, so that
    // each sees what a user's only Nettal would see.
    QString instanceName;
    if (const QByteArray guard = qgetenv("NETTAL_ANSWERING_GUARD"); !guard.isEmpty())
        instanceName = QString::fromLatin1(
            QCryptographicHash::hash(guard, QCryptographicHash::Md5).toHex().prepend("nettal-answering-"));
    AnsweringBoxes boxes;
    return nettal::RunNettal(argc, argv, &boxes, instanceName);
}
