/*
 * Runs --report, --status and --check without a window and gives back the exit status.
 * RunCommandLineTool turns argv into a ToolRequest through ParseToolRequest, and only a request
 * without error gets a QCoreApplication, the core platform and a run of its command. Results go to
 * standard output and complaints to standard error, so a script can read the first undisturbed.
 * The command functions rely on the parser having refused bad values and combinations.
 */
#include "app/command_line_tool.h"

#include "app/check_command.h"
#include "app/report_output.h"
#include "platform/session_bus_connect.h"
#include "app/status_command.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/settings_store.h"
#include "usage/period_report.h"
#include "usage/usage_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <exception>

namespace nettal {

namespace {

// Looks at the part before the first "=" only, so --Period=day counts as --period.
bool IsToolSwitch(const QString& arg)
{
    static const QStringList names{QStringLiteral("--report"), QStringLiteral("--status"), QStringLiteral("--check"),
                                   QStringLiteral("--period"), QStringLiteral("--json"),   QStringLiteral("--csv"),
                                   QStringLiteral("--file"),   QStringLiteral("--from"),   QStringLiteral("--to"),
                                   QStringLiteral("--last"),   QStringLiteral("--top")};
    // Switches are case-insensitive, as the help says.
    const QString name = arg.section(QLatin1Char('='), 0, 0).toLower();
    return names.contains(name);
}

// A box the logic raises has no window to go to: its text goes to standard error as one line.
class StandardErrorBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const QStringList& lines, MsgButtons buttons, MsgIcon) override
    {
        QStringList parts;
        for (const QString& l : lines)
            if (!l.trimmed().isEmpty())
                parts << l.trimmed();
        std::fprintf(stderr, "nettal: %s\n", parts.join(QLatin1Char(' ')).toLocal8Bit().constData());
        // Nobody is there to answer, so a question gets the answer that agrees to nothing: No
        // where there is one, else Cancel.
        switch (buttons) {
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::Ok: return MsgAnswer::Ok;
        default: return MsgAnswer::Cancel;
        }
    }
};

void Complain(const QString& line) { std::fprintf(stderr, "nettal: %s\n", line.toLocal8Bit().constData()); }

// True only when every byte was taken and the flush succeeded; buffered output may fail as late as
// the flush.
bool Print(const QByteArray& text)
{
    return std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout)
        == static_cast<std::size_t>(text.size())
        && std::fflush(stdout) == 0;
}

// Reads the file, builds the report and prints it in one format. An error in either of the first
// two steps ends the run before anything reaches standard output.
int RunReport(const ToolRequest& request, const QString& file)
{
    UsageFile usage;
    QString error;
    QString note;
    if (!ReadUsageFile(file, usage, error, note, UsageKeep::NewestRecord)) {
        Complain(error);
        return ToolFailed;
    }
    // A note does not stop the report; on standard error it stays out of the JSON or CSV.
    if (!note.isEmpty())
        Complain(note);
    // The period name is dereferenced unchecked: ParseToolRequest has refused an unknown one, and
    // the request's default must be a known name too.
    const PeriodReport report = BuildPeriodReport(usage, *PeriodKindFromName(request.period), platform().clock->now(),
                                                  platform().locale, request.selection);
    if (!report.error.isEmpty()) {
        Complain(report.error);
        return ToolFailed;
    }
    const QByteArray text = request.json ? PeriodReportJson(report)
        : request.csv                    ? PeriodReportCsv(report)
                                         : PeriodReportText(report);
    return Print(text) ? 0 : ToolFailed;
}

// A calendar date as ISO 8601 writes it (2024-03-31), nothing else.
std::optional<QDate> IsoDate(const QString& text)
{
    // The pattern fixes the shape, two-digit month and day included; the conversion then refuses
    // days that do not exist, such as 2024-02-30.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = shape.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A count of periods: a whole number from 1.
std::optional<int> PeriodCount(const QString& text)
{
    // Nine digits at most keep the number within an int (999999999 is below 2147483647); 0 and 000
    // match but are refused by the test for n > 0.
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,9}$"));
    const int n = shape.match(text).hasMatch() ? text.toInt() : 0;
    return n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

// False means that no argument is a tool switch, and request and error are then left untouched.
// True means the command line is meant for the tool, rightly or wrongly written: the caller must
// look at error before it uses request.
bool ParseToolRequest(const QStringList& arguments, ToolRequest& request, QString& error)
{
    bool wanted = false;
    // One tool switch is enough to claim the whole line, so --report /run ends as an unknown
    // switch instead of opening a window.
    for (const QString& arg : arguments)
        wanted = wanted || IsToolSwitch(arg);
    if (!wanted)
        return false;
    request = ToolRequest{};
    QStringList commands; // --report, --status, --check as given
    bool periodGiven = false;
    bool selectionGiven = false;
    QStringList given; // each switch once: a second one would silently win
    error.clear();
    for (qsizetype i = 0; i < arguments.size() && error.isEmpty(); ++i) {
        const QString& arg = arguments.at(i);
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        // The spelling as typed serves the message on repeated switches, the lower-case name the
        // comparisons: --LAST=3 gives --LAST and --last. An argument without the two dashes keeps
        // its "=" and its case.
        const QString written = arg.startsWith(QLatin1String("--")) && equals > 0 ? arg.left(equals) : arg;
        const QString name = written.startsWith(QLatin1String("--")) ? written.toLower() : written;
        if (IsToolSwitch(name)) {
            // Compared by lower-case name, so --last 3 --LAST=5 is refused as well.
            if (given.contains(name)) {
                error = ToolText::tr("switch '%1' given more than once; try 'nettal --help'").arg(written);
                break;
            }
            given.append(name);
        }
        // A value after "=" or as the next argument.
        auto value = [&](QString& into) {
            if (equals > 0 && written != arg) {
                // Cut at the first "=", so --file=a=b names the file a=b.
                into = arg.mid(equals + 1);
                return true;
            }
            if (i + 1 >= arguments.size()) {
                error = ToolText::tr("option '%1' needs a value; try 'nettal --help'").arg(name);
                return false;
            }
            // Moving i on takes the argument out of the loop, which would otherwise judge the
            // value as a switch.
            into = arguments.at(++i);
            return true;
        };
        // A date or a count after "=" or as the next argument.
        auto dateValue = [&](std::optional<QDate>& into) {
            QString text;
            if (!value(text))
                return;
            selectionGiven = true;
            into = IsoDate(text);
            if (!into)
                error = ToolText::tr("option '%1' needs a date as 2024-03-31, not '%2'").arg(name, text);
        };
        auto countValue = [&](int& into) {
            QString text;
            if (!value(text))
                return;
            // Noted even if the number turns out wrong; it later tells --status and --check that a
            // selection was given, which they do not take.
            selectionGiven = true;
            const std::optional<int> n = PeriodCount(text);
            // Zero stands for no choice, as the test of --last against --top below shows.
            into = n.value_or(0);
            if (!n)
                error = ToolText::tr("option '%1' needs a whole number of 1 or more, not '%2'").arg(name, text);
        };
        // True when the argument holds no "=" part; --json=1 thus matches none of the plain
        // switches and ends as unknown.
        const bool takesNoValue = written == arg;
        if ((name == QLatin1String("--report") || name == QLatin1String("--status") || name == QLatin1String("--check"))
            && takesNoValue)
            commands.append(name);
        else if (name == QLatin1String("--json") && takesNoValue)
            request.json = true;
        else if (name == QLatin1String("--csv") && takesNoValue)
            request.csv = true;
        else if (name == QLatin1String("--period")) {
            periodGiven = true;
            if (value(request.period) && !PeriodKindFromName(request.period))
                error = ToolText::tr("unknown period '%1' (day, week, month, year or billing)").arg(request.period);
        } else if (name == QLatin1String("--file")) {
            if (value(request.file) && request.file.isEmpty())
                error = ToolText::tr("option '--file' needs a file name");
        } else if (name == QLatin1String("--from"))
            dateValue(request.selection.from);
        else if (name == QLatin1String("--to"))
            dateValue(request.selection.to);
        else if (name == QLatin1String("--last"))
            countValue(request.selection.last);
        else if (name == QLatin1String("--top"))
            countValue(request.selection.top);
        else
            error = ToolText::tr("unknown switch '%1'; try 'nettal --help'").arg(arg);
    }
    // The first error in the wording wins; the combinations are judged only once every argument
    // has been read, so their order on the line does not matter.
    if (!error.isEmpty())
        return true;
    // Gives an empty string when no command was named, which matches no command below.
    const QString command = commands.value(0);
    const ReportSelection& chosen = request.selection;
    if (commands.size() > 1)
        error = ToolText::tr("'%1' and '%2' cannot be combined").arg(commands.at(0), commands.at(1));
    else if (commands.isEmpty())
        error = ToolText::tr("'--report', '--status' or '--check' is needed; try 'nettal --help'");
    else if (request.json && request.csv)
        error = ToolText::tr("'--json' and '--csv' cannot be combined");
    else if (command == QLatin1String("--status") && (request.csv || periodGiven || selectionGiven))
        error = ToolText::tr("'--status' takes only '--json' and '--file'");
    else if (command == QLatin1String("--check") && (request.json || request.csv || periodGiven || selectionGiven))
        error = ToolText::tr("'--check' takes only '--file'");
    else if (chosen.from && chosen.to && *chosen.from > *chosen.to)
        error = ToolText::tr("'--from' %1 is after '--to' %2")
                    .arg(chosen.from->toString(Qt::ISODate), chosen.to->toString(Qt::ISODate));
    else if (chosen.last > 0 && chosen.top > 0)
        error = ToolText::tr("'--last' and '--top' cannot be combined");
    // Set even when a combination was refused, and Report also stands in when no command was
    // named, so it means something only with an empty error.
    request.command = command == QLatin1String("--status") ? ToolRequest::Command::Status
        : command == QLatin1String("--check")              ? ToolRequest::Command::Check
                                                           : ToolRequest::Command::Report;
    return true;
}

// An empty result leaves the command line to the caller; any number is the exit status of a
// finished run, ToolUsage for a wrong command line.
std::optional<int> RunCommandLineTool(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    ToolRequest request;
    QString error;
    if (!ParseToolRequest(arguments, request, error))
        return std::nullopt;
    if (!error.isEmpty()) {
        Complain(error);
        return ToolUsage;
    }
    // The core application needs no display, so the commands also work from a plain terminal or a
    // scheduled job.
    QCoreApplication app(argc, argv);
    installCorePlatform();
    StandardErrorBoxes boxes;
    // The platform holds only a pointer to this local object. It is cleared again below before the
    // object goes, and as the handlers catch every exception, that line is reached after a failed
    // command too.
    platform().messageBoxes = &boxes;
    // A relative name is resolved against the current folder; without --file the program's own
    // settings file is read.
    const QString file = request.file.isEmpty() ? OwnIniFilePath() : QFileInfo(request.file).absoluteFilePath();
    // --check keeps 1 for a limit reached.
    int code = request.command == ToolRequest::Command::Check ? CheckFailed : ToolFailed;
    // A script must get one line and a status, never an abort.
    try {
        switch (request.command) {
        case ToolRequest::Command::Report: code = RunReport(request, file); break;
        case ToolRequest::Command::Status: code = RunStatus(request.json, file); break;
        case ToolRequest::Command::Check: code = RunCheck(file); break;
        }
    } catch (const std::exception& e) {
        // The exit status keeps the failure value set before the try, as the assignment from the
        // command never took place.
        Complain(ToolText::tr("internal error: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        Complain(ToolText::tr("internal error: %1").arg(QStringLiteral("unknown")));
    }
    platform().messageBoxes = nullptr;
    EndNowIfBusHangs(code);
    return code;
}

} // namespace nettal
