/*
 * Rebuilds the command line as one text, splits it again into arguments and sets the start-up
 * switches from them. The text is stored first with SetCommandLineText, InitArgs then parses it
 * into the flags of the application state, and OperateArgs acts on the help flag, so the three
 * must run in that order. InformationRequest stands apart: it reads argv directly and needs
 * neither the stored text nor the flags.
 */
#include "app/command_line.h"

#include "app/app_state.h"
#include "core/error_report.h"
#include "core/texts.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"

#include <QFileInfo>

namespace nettal {

namespace {
struct CommandLineText {
    QString commandLineText;
};
// The text lives in the application state, so an AppState must be current before it is set or
// parsed.
CommandLineText& commandLine() { return appState().internals.get<CommandLineText>(); }
} // namespace

// The argument a b becomes a" b": the quote opens just before the first blank and closes at the
// end. From a"b c comes a"b c", as the argument's own quote already opened the quoted stretch, and
// ParseArgs reads that as ab c.
QString CommandLineFromArgv(int argc, const char* const* argv)
{
    // Each argument is written so that ParseArgs yields it as one argument again: every
    // blank or tab stands inside quotes, and the quote state is closed at the end, so a quote
    // the argument holds itself cannot swallow the blanks between the arguments that follow.
    // (Quotes never come back: the parser drops them.)
    QStringList parts;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QString part;
        bool quoted = false;
        for (const QChar c : arg) {
            const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t');
            if (c == QLatin1Char('"') || (blank && !quoted)) {
                part += QLatin1Char('"');
                quoted = !quoted;
                if (c == QLatin1Char('"'))
                    continue;
            }
            part += c;
        }
        // An empty argument is written as a pair of quotes, since nothing between two blanks would
        // be lost in parsing.
        if (quoted || arg.isEmpty())
            part += arg.isEmpty() ? QStringLiteral("\"\"") : QStringLiteral("\"");
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

void SetCommandLineText(const QString& text) { commandLine().commandLineText = text; }

// Walks the text once with two flags: whether a quote is open and whether an argument has begun.
// Runs of blanks and tabs count as one separator. With honourQuotes off, a quote is an ordinary
// character and blanks split even between quotes.
QStringList ParseArgs(bool honourQuotes, std::int16_t maxArgs)
{
    QStringList args;
    Guarded("ParseArgs", [&] {
        bool inQuotes = false;
        bool inArgument = false;
        for (const QChar c : commandLine().commandLineText) {
            const bool isQuote = c == QLatin1Char('"') && honourQuotes;
            if (isQuote)
                inQuotes = !inQuotes;
            if (!isQuote && !inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
                inArgument = false;
                continue;
            }
            // A quote begins an argument too, before any character is added; that is how a bare
            // pair of quotes yields an empty argument.
            if (!inArgument) {
                // Tested only where a new argument begins, so the last one allowed is still read
                // to its end and the rest of the text is dropped.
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
        // Cleared first, so that a second call reflects only the text stored now.
        appState().ArgHelp = appState().ArgRun = appState().ArgMinimise = false;
        QString invalid;
        // Quotes are honoured, as CommandLineFromArgv relies on them; arguments after the tenth
        // are not looked at.
        for (const QString& arg : ParseArgs(true, 10)) {
            const QString upper = arg.toUpper();
            if (upper == QLatin1String("/H") || upper == QLatin1String("/HELP") || arg == QLatin1String("/?"))
                appState().ArgHelp = true;
            else if (upper == QLatin1String("/RUN") || upper == QLatin1String("/R"))
                appState().ArgRun = true;
            else if (upper == QLatin1String("/M") || upper == QLatin1String("/MIN"))
                appState().ArgMinimise = true;
            else {
                // An empty first entry leaves the list empty; a later one adds an empty line.
                invalid = invalid.isEmpty() ? arg : invalid + QLatin1Char('\n') + arg;
            }
        }
        // Unknown switches are gathered and shown in one box, a line each, and do not undo the
        // valid ones: with /m /x, the window is still to be minimised and /x is reported.
        if (!invalid.isEmpty()) {
            QStringList lines{ArgsText::tr("Warning:"), ArgsText::tr("Invalid command-line switches detected:")};
            lines << invalid.split(QLatin1Char('\n'));
            lines << ArgsText::tr("Try /? or /h for help.");
            platform().messageBoxes->show(lines, MsgButtons::Ok, MsgIcon::Exclamation);
        }
    });
}

void OperateArgs()
{
    Guarded("OperateArgs", [&] {
        // Reads the flag InitArgs set; without a request for help this does nothing.
        if (!appState().ArgHelp)
            return;
        platform().messageBoxes->show({ArgsText::tr("Available command-line arguments:"), QString(),
                                       QStringLiteral("/?, /h, /help"), ArgsText::tr("\t- Show this help"),
                                       QStringLiteral("/m, /min"), ArgsText::tr("\t- Minmise after startup"),
                                       QStringLiteral("/r, /run"), ArgsText::tr("\t- Run after startup")},
                                      MsgButtons::Ok, MsgIcon::Information);
    });
}

std::optional<QString> InformationRequest(int argc, const char* const* argv)
{
    // A program may be started with no argv[0] or an empty one, hence the fallback name. Otherwise
    // the folder is cut off, so /usr/bin/nettal gives nettal.
    const QString programName = argc > 0 && argv[0] && *argv[0] ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()
                                                                : QStringLiteral("nettal");
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--help"))
            return HelpText(programName);
        if (arg == QLatin1String("--version"))
            return VersionText(programName);
    }
    return std::nullopt;
}

QString HelpText(const QString& programName)
{
    // One string for the translator, in which %1 must stay. The switches, the default period and
    // the exit statuses named here are set in the command line tool and in --check, so a change
    // there has to be made here as well.
    return ArgsText::tr("Usage: %1 [SWITCH]...\n"
                        "Count the bytes sent and received and the time online of the connection that is up,\n"
                        "keep the totals across connections and runs, warn at limits, live in the tray.\n"
                        "\n"
                        "  /?, /h, /help    show the list of switches in a message box\n"
                        "  /m, /min         hide the main window after start-up (Nettal stays in the tray)\n"
                        "  /r, /run         start monitoring after start-up\n"
                        "      --report     print the totals per period of the settings file and exit,\n"
                        "                     the current period with its estimate at the rate since it began\n"
                        "                     and, with a transfer limit, what is left and a daily budget:\n"
                        "        --period=day|week|month|year|billing  the periods (default month;\n"
                        "                     billing: the periodic reset's period, else calendar months)\n"
                        "        --json     as JSON (version 2, bytes and milliseconds, ISO 8601 dates)\n"
                        "        --csv      as CSV, like the history export\n"
                        "        --from DATE, --to DATE  only the records of these days (2024-03-31)\n"
                        "        --last N   only the N newest periods\n"
                        "        --top N    only the N periods with the most transfer, largest first\n"
                        "      --check      print which limit is exceeded and how far, and exit with 0\n"
                        "                     under every limit that is on, 1 over one, 2 on an error\n"
                        "      --status     print the state of monitoring in one line and exit, asked\n"
                        "                     from the running Nettal over the session bus\n"
                        "        --json     as one JSON object\n"
                        "      --file=PATH  with --report, --check or --status: read this settings file\n"
                        "      --help       display this help and exit\n"
                        "      --version    output version information and exit\n"
                        "\n"
                        "--report, --check and --status open no window, need no display and write nothing.\n"
                        "Exit status: 0 done, 1 a file could not be read or holds a damaged record,\n"
                        "2 a wrong command line (--check: see above).\n"
                        "Switches are case-insensitive, except /?.\n"
                        "Settings and records: Nettal.ini in $XDG_CONFIG_HOME/nettal (~/.config/nettal);\n"
                        "a portable copy keeps it beside the executable (see nettal(1)).\n")
        .arg(programName);
}

QString VersionText(const QString& programName)
{
    // NETTAL_VERSION has to be defined as a quoted string literal, since QStringLiteral takes
    // nothing else.
    return programName + QStringLiteral(" (Nettal) ") + QStringLiteral(NETTAL_VERSION) + QLatin1Char('\n');
}

} // namespace nettal
