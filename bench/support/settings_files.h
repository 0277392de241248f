#pragma once

// The settings files the benchmarks run on: a program folder of their own on the real file
// system, the simulated line connected there, and a settings file of many records as the
// program writes them.

#include "monitor/backends/backend_factory.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "platform/program_folder.h"
#include "store/regional_format.h"
#include "store/settings_store.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <optional>

namespace nettal::benchkit {

// A settings file choosing the simulated line, and the line connected a minute ago; the line
// file is dated then too, as after a dial, so its parsed copy is reused.
inline void WriteSimulatedLineConnected(const QString& folder)
{
    QFile ini(SettingsFileIn(folder));
    ini.open(QIODevice::WriteOnly);
    ini.write("[RemoteAccess]\r\nBackend=simulated\r\n");
    ini.close();
    QFile lines(SimulatedLineFileIn(folder));
    lines.open(QIODevice::WriteOnly);
    const QDateTime dialled = QDateTime::currentDateTime().addSecs(-60);
    lines.write("[Lines]\r\nSimulated ISP=connected " + QByteArray::number(dialled.toMSecsSinceEpoch()) + "\r\n");
    lines.flush();
    lines.setFileTime(dialled, QFileDevice::FileModificationTime);
}

// count records as the program writes them (the sections first, the settings after them),
// every three hours from 2001, with addressCount different addresses; extraSettings is
// appended to the settings section.
inline QByteArray RecordsFile(int count, int addressCount, const QByteArray& extraSettings = {})
{
    const QLocale& locale = platform().locale;
    QByteArray sections;
    QByteArray bookkeeping = "[Settings]\r\n";
    QDateTime moment(QDate(2001, 1, 1), QTime(8, 0));
    QByteArray name;
    for (int k = 1; k <= count; ++k) {
        moment = moment.addSecs(3 * 3600 + 17);
        name = RecordSectionName(moment, locale).toLocal8Bit();
        sections += "[" + name + "]\r\nSent=" + QByteArray::number(k * 1000LL)
            + "\r\nRcvd=" + QByteArray::number(k * 9000LL) + "\r\nDuration=" + QByteArray::number(k * 60000LL)
            + "\r\nIPAddress=10.0." + QByteArray::number(k % addressCount) + ".1\r\n";
        bookkeeping += "DateStamp" + QByteArray::number(k) + "=" + name + "\r\n";
    }
    bookkeeping += "LastState=" + name + "\r\nLastDateStamp=" + QByteArray::number(count) + "\r\n" + extraSettings;
    return sections + bookkeeping;
}

// A program folder with the simulated line connected a minute ago, for the whole run.
struct SimulatedLineFolder {
    QTemporaryDir dir;
    FixedProgramFolder folder{dir.path()};
    SimulatedLineFolder() { WriteSimulatedLineConnected(dir.path()); }
};

inline SimulatedLineFolder& TheSimulatedLineFolder()
{
    static SimulatedLineFolder folder;
    return folder;
}

// A program folder of its own on the real file system, made the platform's with the
// benchmark's boxes and, where given, its clock and locale (the names of the records in a
// RecordsFile follow the locale, so it comes first).
struct DiskProgramFolder {
    QTemporaryDir dir;
    FixedProgramFolder folder{dir.path()};
    PosixFileSystem fileSystem;

    explicit DiskProgramFolder(MessageBoxes& boxes, Clock* clock = nullptr, const std::optional<QLocale>& locale = {})
    {
        Platform& p = platform();
        p.programFolder = &folder;
        p.fileSystem = &fileSystem;
        p.messageBoxes = &boxes;
        if (clock)
            p.clock = clock;
        if (locale)
            p.locale = *locale;
    }

    // The settings file the program finds in its folder.
    bool writeSettingsFile(const QByteArray& bytes) { return fileSystem.writeAtomic(OwnIniFilePath(), bytes); }
};

} // namespace nettal::benchkit
