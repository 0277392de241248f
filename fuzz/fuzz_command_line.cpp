// The command line on any bytes (NUL-separated arguments): the text rebuilt from the arguments
// parses back to them, the switch parser and the tool's parser take anything, and a tool
// request they accept asks for what the tool can do.

#include "fuzz_require.h"
#include "app/app_state.h"
#include "app/command_line.h"
#include "app/command_line_tool.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "usage/period_kind.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class SilentBoxes final : public nettal::MessageBoxes {
public:
    nettal::MsgAnswer show(const QStringList&, nettal::MsgButtons, nettal::MsgIcon) override
    {
        return nettal::MsgAnswer::Ok;
    }
};

} // namespace

using nettal::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SilentBoxes boxes;
    nettal::PlatformState platformState;
    nettal::platform().messageBoxes = &boxes;
    nettal::AppState appState;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QByteArray> words = bytes.split('\0').mid(0, 32);
    words.prepend("nettal");
    std::vector<const char*> argv;
    QStringList arguments;
    for (const QByteArray& word : words) {
        argv.push_back(word.constData());
        // Quotes the argument holds do not come back: the parser takes every quote as one.
        if (argv.size() > 1)
            arguments << QString::fromLocal8Bit(word).remove(QLatin1Char('"'));
    }
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    nettal::SetCommandLineText(nettal::CommandLineFromArgv(argc, argv.data()));
    Require(nettal::ParseArgs(true, 32767) == arguments);
    nettal::InitArgs();
    nettal::OperateArgs();
    (void)nettal::InformationRequest(argc, argv.data());

    nettal::ToolRequest request;
    QString error;
    if (nettal::ParseToolRequest(arguments, request, error) && error.isEmpty()) {
        Require(nettal::PeriodKindFromName(request.period).has_value());
        Require(!(request.json && request.csv));
        const nettal::ReportSelection& chosen = request.selection;
        Require(chosen.last >= 0 && chosen.top >= 0 && !(chosen.last > 0 && chosen.top > 0));
        Require(!chosen.from || !chosen.to || (chosen.from->isValid() && *chosen.from <= *chosen.to));
    }

    // The same bytes as the text of a command line, quotes honoured or not.
    nettal::SetCommandLineText(QString::fromUtf8(bytes));
    for (const bool honourQuotes : {true, false})
        Require(nettal::ParseArgs(honourQuotes, 10).size() <= 10);
    nettal::InitArgs();
    return 0;
}
