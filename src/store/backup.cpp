// The dated backup of the settings file before a reset of the totals.

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/crash_journal.h"
#include "store/name_index.h"
#include "store/profile_lines.h"
#include "store/profile_cache.h"
#include "store/profile_file.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"

namespace nettal {

namespace {

QString BackupPath(const QString& file, const QDate& today)
{
    const QString stamp = QString::number(today.year()) + QLatin1Char('-') + QString::number(today.month())
        + QLatin1Char('-') + QString::number(today.day());
    if (file.size() >= 5 && file.right(4).compare(QLatin1String(".INI"), Qt::CaseInsensitive) == 0)
        return file.left(file.size() - 4) + QLatin1Char('.') + stamp + file.right(4);
    return file + QLatin1Char('.') + stamp;
}

// The back-end configuration the user wrote into the settings file: it is no transfer
// record, so it must not end up in the backup alone while the new file starts without it.
constexpr char KeptSection[] = "RemoteAccess";

// The lines of the kept section, header included, as they stand in the file (each ended with
// CR LF); empty when the file has no such section.
QByteArray KeptConfiguration(const QByteArray& file)
{
    // The lines are taken as they go by: a file of many records is not parsed whole for them.
    QByteArray kept;
    bool inKept = false;
    bool found = false;
    ForEachProfileLine(file, [&](QByteArrayView text, LineEnd end) {
        const IniLine line = ParseProfileLine(text, end);
        if (line.kind == IniLine::Kind::Header) {
            if (inKept)
                return false;
            inKept = !found && EqualIgnoringCase(line.name(), KeptSection);
            found = found || inKept;
        }
        if (inKept)
            kept.append(text).append("\r\n");
        return true;
    });
    return kept;
}

[[noreturn]] void RaiseFileError(const QString& reason)
{
    raiseError(ErrFileIo, reason.isEmpty() ? ErrorText::tr("Path/File access error") : reason);
}

// The new settings file whole (the kept section, every setting, the lock flag of this run), in
// the one rename that retires the old file: a kill at any moment leaves the old file or all of
// the new one, never settings that live in memory only.
bool WriteNewSettingsFile(const QByteArray& kept, const std::optional<QDateTime>& resetLast, QString& reason)
{
    ProfileWriteBatch batch;
    ProfileEdit replace;
    replace.kind = ProfileEdit::Kind::ReplaceFile;
    replace.value = kept;
    if (!ChangeProfile(store().IniFileName, replace)) {
        reason = LastProfileWriteError();
        return false;
    }
    const QDateTime inMemory = store().Settings.TransferResetLast;
    if (resetLast)
        store().Settings.TransferResetLast = *resetLast;
    const bool settings = SaveSettings();
    store().Settings.TransferResetLast = inMemory;
    const bool locked = SetLocked(true);
    const bool written = batch.commit();
    if (!written)
        reason = LastProfileWriteError();
    return settings && locked && written;
}

} // namespace

bool BackupINIFile(const std::optional<QDateTime>& resetLast)
{
    bool done = false;
    Guarded("BackupINIFile", [&] {
        if (!SaveState())
            return;
        if (store().IniFileName.isEmpty()) {
            if (MessageBoxes* boxes = platform().messageBoxes)
                boxes->show({QStringLiteral("Assertion failure detected in \"BackupINIFile\".")}, MsgButtons::Ok,
                            MsgIcon::Exclamation);
            return;
        }
        const QString target = BackupPath(store().IniFileName, platform().clock->today());
        FileSystem& fs = *platform().fileSystem;
        QString reason;
        // The kept section comes from the file the copy is made of, as it was read: the backup is
        // not read back, since in a folder others may write to it could be theirs by then.
        const std::optional<QByteArray> source = fs.readAll(store().IniFileName, &reason);
        if (!source)
            RaiseFileError(reason);
        // Both files change behind the profile functions: forget what was cached of them.
        const bool copied = fs.copy(store().IniFileName, target, &reason);
        ForgetProfileFile(target);
        if (!copied)
            RaiseFileError(reason);
        const QByteArray kept = KeptConfiguration(*source);
        // The journal's totals are in the backup now (the save above); one of the old period
        // must not outlive the old file.
        RemoveCrashJournal();
        // The new file replaces the old one in one step; records start again at 1.
        if (!WriteNewSettingsFile(kept, resetLast, reason))
            RaiseFileError(reason);
        CrashJournalFileRestarted();
        done = true;
    });
    return done;
}

} // namespace nettal
