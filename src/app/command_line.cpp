#include "app/command_line.h"

#include "app/core/error_report.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"

namespace nettal {

bool ArgHelp = false;
bool ArgRun = false;
bool ArgMinimise = false;

namespace {
QString commandLineText;
}

QString CommandLineFromArgv(int argc, const char* const* argv)
{
    QStringList parts;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool quote = arg.isEmpty() || arg.contains(QLatin1Char(' ')) || arg.contains(QLatin1Char('\t'));
        parts << (quote ? QLatin1Char('"') + arg + QLatin1Char('"') : arg);
    }
    return parts.join(QLatin1Char(' '));
}

void SetCommandLineText(const QString& text) { commandLineText = text; }

QStringList ParseArgs(bool honourQuotes, std::int16_t maxArgs)
{
    QStringList args;
    Guarded("ParseArgs", [&] {
        bool inQuotes = false;
        bool inArgument = false;
        for (const QChar c : commandLineText) {
            const bool isQuote = c == QLatin1Char('"') && honourQuotes;
            if (isQuote)
                inQuotes = !inQuotes;
            if (!isQuote && !inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
                inArgument = false;
                continue;
            }
            if (!inArgument) {
                if (args.size() == maxArgs)
                    break;
                args.append(QString());
                inArgument = true;
            }
            if (!isQuote)
                args.last().append(c);
        }
    });
    return args;
}

void InitArgs()
{
    Guarded("InitArgs", [&] {
        ArgHelp = ArgRun = ArgMinimise = false;
        QString invalid;
        for (const QString& arg : ParseArgs(true, 10)) {
            const QString upper = arg.toUpper();
            if (upper == QLatin1String("/H") || upper == QLatin1String("/HELP") || arg == QLatin1String("/?"))
                ArgHelp = true;
            else if (upper == QLatin1String("/RUN") || upper == QLatin1String("/R"))
                ArgRun = true;
            else if (upper == QLatin1String("/M") || upper == QLatin1String("/MIN"))
                ArgMinimise = true;
            else {
                // An empty first entry leaves the list empty; a later one adds an empty line.
                invalid = invalid.isEmpty() ? arg : invalid + QLatin1Char('\n') + arg;
            }
        }
        if (!invalid.isEmpty()) {
            QStringList lines{QStringLiteral("Warning:"), QStringLiteral("Invalid command-line switches detected:")};
            lines << invalid.split(QLatin1Char('\n'));
            lines << QStringLiteral("Try /? or /h for help.");
            platform().messageBoxes->show(lines, MsgButtons::Ok, MsgIcon::Exclamation);
        }
    });
}

void OperateArgs()
{
    Guarded("OperateArgs", [&] {
        if (!ArgHelp)
            return;
        platform().messageBoxes->show({QStringLiteral("Available command-line arguments:"), QString(),
                                       QStringLiteral("/?, /h, /help"), QStringLiteral("\t- Show this help"),
                                       QStringLiteral("/m, /min"), QStringLiteral("\t- Minmise after startup"),
                                       QStringLiteral("/r, /run"), QStringLiteral("\t- Run after startup")},
                                      MsgButtons::Ok, MsgIcon::Information);
    });
}

} // namespace nettal
