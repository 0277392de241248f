#pragma once

// Runs a helper program (ip, nmcli, ...) to its end and keeps what it printed.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace nettal::test {

struct ProgramRun {
    bool ok = false; // ended normally with status 0
    QString output; // standard output and error together, as printed
};

inline ProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.output = QStringLiteral("timed out or did not start: ") + process.errorString();
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

} // namespace nettal::test
