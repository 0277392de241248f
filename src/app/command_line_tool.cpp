#include "app/command_line_tool.h"

#include "app/report_output.h"
#include "app/session_bus_connect.h"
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

#include <cstdio>
#include <exception>

namespace nettal {

namespace {

bool IsToolSwitch(const QString& arg)
{
    static const QStringList names{QStringLiteral("--report"), QStringLiteral("--status"), QStringLiteral("--period"),
                                   QStringLiteral("--json"),   QStringLiteral("--csv"),    QStringLiteral("--file")};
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
        switch (buttons) {
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::Ok: return MsgAnswer::Ok;
        default: return MsgAnswer::Cancel;
        }
    }
};

void Complain(const QString& line) { std::fprintf(stderr, "nettal: %s\n", line.toLocal8Bit().constData()); }

bool Print(const QByteArray& text)
{
    return std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout)
        == static_cast<std::size_t>(text.size())
        && std::fflush(stdout) == 0;
}

int RunReport(const ToolRequest& request, const QString& file)
{
    UsageFile usage;
    QString error;
    QString note;
    if (!ReadUsageFile(file, usage, error, note)) {
        Complain(error);
        return ToolFailed;
    }
    if (!note.isEmpty())
        Complain(note);
    const PeriodReport report =
        BuildPeriodReport(usage, *PeriodKindFromName(request.period), platform().clock->now(), platform().locale);
    if (!report.error.isEmpty()) {
        Complain(report.error);
        return ToolFailed;
    }
    const QByteArray text = request.json ? PeriodReportJson(report)
        : request.csv                    ? PeriodReportCsv(report)
                                         : PeriodReportText(report);
    return Print(text) ? 0 : ToolFailed;
}

} // namespace

bool ParseToolRequest(const QStringList& arguments, ToolRequest& request, QString& error)
{
    bool wanted = false;
    for (const QString& arg : arguments)
        wanted = wanted || IsToolSwitch(arg);
    if (!wanted)
        return false;
    request = ToolRequest{};
    bool report = false;
    bool status = false;
    bool periodGiven = false;
    QStringList given; // each switch once: a second one would silently win
    error.clear();
    for (qsizetype i = 0; i < arguments.size() && error.isEmpty(); ++i) {
        const QString& arg = arguments.at(i);
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString written = arg.startsWith(QLatin1String("--")) && equals > 0 ? arg.left(equals) : arg;
        const QString name = written.startsWith(QLatin1String("--")) ? written.toLower() : written;
        if (IsToolSwitch(name)) {
            if (given.contains(name)) {
                error = ToolText::tr("switch '%1' given more than once; try 'nettal --help'").arg(written);
                break;
            }
            given.append(name);
        }
        // A value after "=" or as the next argument.
        auto value = [&](QString& into) {
            if (equals > 0 && written != arg) {
                into = arg.mid(equals + 1);
                return true;
            }
            if (i + 1 >= arguments.size()) {
                error = ToolText::tr("option '%1' needs a value; try 'nettal --help'").arg(name);
                return false;
            }
            into = arguments.at(++i);
            return true;
        };
        const bool takesNoValue = written == arg;
        if (name == QLatin1String("--report") && takesNoValue)
            report = true;
        else if (name == QLatin1String("--status") && takesNoValue)
            status = true;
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
        } else
            error = ToolText::tr("unknown switch '%1'; try 'nettal --help'").arg(arg);
    }
    if (!error.isEmpty())
        return true;
    if (report == status)
        error = report ? ToolText::tr("'--report' and '--status' cannot be combined")
                       : ToolText::tr("'--report' or '--status' is needed; try 'nettal --help'");
    else if (request.json && request.csv)
        error = ToolText::tr("'--json' and '--csv' cannot be combined");
    else if (status && (request.csv || periodGiven))
        error = ToolText::tr("'--status' takes only '--json' and '--file'");
    request.command = status ? ToolRequest::Command::Status : ToolRequest::Command::Report;
    return true;
}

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
    QCoreApplication app(argc, argv);
    installCorePlatform();
    StandardErrorBoxes boxes;
    platform().messageBoxes = &boxes;
    const QString file = request.file.isEmpty() ? OwnIniFilePath() : QFileInfo(request.file).absoluteFilePath();
    int code = ToolFailed;
    // A script must get one line and a status, never an abort.
    try {
        code =
            request.command == ToolRequest::Command::Report ? RunReport(request, file) : RunStatus(request.json, file);
    } catch (const std::exception& e) {
        Complain(ToolText::tr("internal error: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        Complain(ToolText::tr("internal error: %1").arg(QStringLiteral("unknown")));
    }
    platform().messageBoxes = nullptr;
    EndNowIfBusHangs(code);
    return code;
}

} // namespace nettal
