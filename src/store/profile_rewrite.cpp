/*
 * Applies a list of edits to a profile file, which may not exist yet, and writes the result
 * through a link-following write. The file's start is checked first, so one that is no text is
 * refused before anything is written. UTF-16 files, and edits that cannot be streamed, go through
 * a parsed IniDocument. A ReplaceFile edit makes the old bytes irrelevant, so only the replacement
 * is parsed. The remaining cases copy the file piece by piece through ProfileStreamEdit.
 */
#include "store/profile_edit.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/ini_document.h"
#include "store/profile_stream_edit.h"
#include "store/profile_text.h"

#include <algorithm>

namespace nettal {

namespace {

// Never returns an empty text: RewriteProfile takes an empty problem to mean that it has nothing
// of its own to report.
QString ReadProblem(const QString& reason)
{
    return reason.isEmpty() ? QStringLiteral("the file cannot be read") : reason;
}

bool Fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The file read whole, parsed, edited and written whole: for UTF-16, which must be decoded
// whole (such files are small), and for edits a stream cannot apply.
bool RewriteWhole(FileSystem& fs, const QString& path, bool exists, const std::vector<ProfileEdit>& edits,
                  QString* error)
{
    QByteArray data;
    // Without a file, data stays empty and the edits build the document from nothing.
    if (exists) {
        QString reason;
        const std::optional<QByteArray> read = fs.readAll(path, &reason);
        if (!read)
            return Fail(error, ReadProblem(reason));
        // CheckStart does not run this check on UTF-16, so here is where such a file can still be
        // refused.
        reason = ProfileTextProblem(*read);
        if (!reason.isEmpty())
            return Fail(error, reason);
        data = *read;
    }
    IniDocument doc = IniDocument::parse(data);
    for (const ProfileEdit& edit : edits)
        ApplyProfileEdit(doc, edit);
    return fs.writeAtomicThroughLink(path, doc.serialize(), error);
}

enum class Start { Text, Utf16, Refused };

// Whether the file is text the profile functions read, from its start alone unless it is
// UTF-16: before anything is written over it.
Start CheckStart(FileSystem& fs, const QString& path, QString* error)
{
    QByteArray start;
    bool stopped = false;
    QString reason;
    const bool read = fs.readPieces(
        path,
        [&](QByteArrayView piece) {
            start.append(piece);
            // Ending the read early also makes it count as not completed; `stopped` tells that
            // apart from a read that failed.
            stopped = start.size() >= ProfileTextProbeBytes;
            return !stopped;
        },
        &reason);
    if (!read && !stopped) {
        Fail(error, ReadProblem(reason));
        return Start::Refused;
    }
    if (OpensAsUtf16(start))
        return Start::Utf16;
    reason = ProfileTextProblem(start);
    if (!reason.isEmpty()) {
        Fail(error, reason);
        return Start::Refused;
    }
    return Start::Text;
}

} // namespace

void ApplyProfileEdit(IniDocument& doc, const ProfileEdit& edit)
{
    switch (edit.kind) {
    case ProfileEdit::Kind::SetValue: doc.setValue(edit.section, edit.key, edit.value); break;
    case ProfileEdit::Kind::ReplaceSection: {
        // The views point into edit.entries, so the edit must stay alive and unchanged during the
        // call.
        std::vector<QByteArrayView> entries(edit.entries.begin(), edit.entries.end());
        doc.replaceSection(edit.section, entries);
        break;
    }
    case ProfileEdit::Kind::RemoveKey: doc.removeKey(edit.section, edit.key); break;
    // Drops whatever earlier edits did to the document.
    case ProfileEdit::Kind::ReplaceFile: doc = IniDocument::parse(edit.value); break;
    }
}

bool RewriteProfile(const QString& path, const std::vector<ProfileEdit>& edits, QString* error)
{
    FileSystem& fs = *platform().fileSystem;
    const bool exists = fs.stamp(path).has_value();
    const Start start = exists ? CheckStart(fs, path, error) : Start::Text;
    if (start == Start::Refused)
        return false;
    if (start == Start::Utf16)
        return RewriteWhole(fs, path, exists, edits, error);
    // The file's own bytes do not count once it is replaced: the edits after that apply to
    // the bytes that replace it.
    const auto replaced = std::find_if(edits.rbegin(), edits.rend(), [](const ProfileEdit& edit) {
        return edit.kind == ProfileEdit::Kind::ReplaceFile;
    });
    if (replaced != edits.rend()) {
        IniDocument doc = IniDocument::parse(replaced->value);
        // base() of a reverse iterator is the element after the one found: with SetValue,
        // ReplaceFile, SetValue it points at the third edit, and the first is skipped.
        for (auto edit = replaced.base(); edit != edits.end(); ++edit)
            ApplyProfileEdit(doc, *edit);
        return fs.writeAtomicThroughLink(path, doc.serialize(), error);
    }
    if (!ProfileStreamEdit::CanStream(edits))
        return RewriteWhole(fs, path, exists, edits, error);

    // Both are set inside the callback, because the stream is gone by the time the write returns.
    ProfileStreamEdit::Outcome outcome = ProfileStreamEdit::Outcome::Going;
    QString problem;
    const bool written = fs.writeStreamThroughLink(
        path,
        [&](const FileSystem::ByteSink& sink) {
            ProfileStreamEdit stream(edits, sink);
            QString reason;
            const bool read = !exists
                || fs.readPieces(
                    path, [&stream](QByteArrayView piece) { return stream.feed(piece); }, &reason);
            // finish() runs only after a complete read; otherwise it would add the lacking
            // sections behind half a file.
            const bool done = read && stream.finish();
            outcome = stream.outcome();
            // feed() returning false also breaks off the read. Only an outcome still Going means
            // that the file itself could not be read.
            if (!read && outcome == ProfileStreamEdit::Outcome::Going)
                problem = ReadProblem(reason);
            else if (outcome == ProfileStreamEdit::Outcome::NotText)
                problem = stream.problem();
            return done;
        },
        error);
    if (written)
        return true;
    // The file became UTF-16 since its start was read: nothing was written yet.
    if (outcome == ProfileStreamEdit::Outcome::WholeFile)
        return RewriteWhole(fs, path, exists, edits, error);
    // With no problem noted here, the error stays as the write left it.
    if (!problem.isEmpty())
        return Fail(error, problem);
    return false;
}

} // namespace nettal
