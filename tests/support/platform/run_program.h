#pragma once

// Runs a helper program (ip, nmcli, ...) to its end and keeps what it printed.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <sys/types.h>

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

// Ends a program the test started as a session's end would (SIGTERM), and kills it when it has
// not ended within the time; whether it ended by itself. One that already ended is not signalled
// (its process id is then 0, and a signal to 0 would go to the test's whole process group).
inline bool EndWithSigterm(QProcess& process, int timeoutMs = 5000)
{
    if (process.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    if (process.waitForFinished(timeoutMs))
        return true;
    process.kill();
    process.waitForFinished(timeoutMs);
    return false;
}

// Keeps what a started program prints on standard error until `enough` says so, it ends or
// waitMs pass, then ends it with SIGTERM (EndWithSigterm); whether it ended by itself.
inline bool ReadErrorsThenEnd(QProcess& process, QByteArray& errors,
                              const std::function<bool(const QByteArray&)>& enough, int waitMs)
{
    for (int waited = 0; waited < waitMs && !enough(errors); waited += 50) {
        process.waitForReadyRead(50);
        errors += process.readAllStandardError();
        if (process.state() == QProcess::NotRunning)
            break;
    }
    const bool ended = EndWithSigterm(process);
    errors += process.readAllStandardError();
    return ended;
}

} // namespace nettal::test
