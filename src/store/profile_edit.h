#pragma once

// The changes of a write batch, kept as a list until the file is written: the file on disk is
// then read afresh and the changes applied to it on the way to its new copy, so that a file of
// many records is never held whole to change a few lines of it.

#include <QByteArray>
#include <QString>

#include <vector>

namespace nettal {

class IniDocument;

struct ProfileEdit {
    enum class Kind : unsigned char {
        SetValue, // IniDocument::setValue(section, key, value)
        ReplaceSection, // IniDocument::replaceSection(section, entries)
        RemoveKey, // IniDocument::removeKey(section, key)
        ReplaceFile, // the file's bytes become `value` (the edits after it apply to those)
    };
    Kind kind = Kind::SetValue;
    QByteArray section;
    QByteArray key;
    QByteArray value;
    std::vector<QByteArray> entries;
};

// The edit applied to a parsed file: what the rewrite of the file must give.
void ApplyProfileEdit(IniDocument& doc, const ProfileEdit& edit);

// The file with the edits applied in order, exactly as the IniDocument calls they name would
// change the parsed file, written as FileSystem::writeAtomicThroughLink writes (a missing file
// is an empty one). The file goes through line by line: memory grows with a piece of it and
// what an edit must hold back, not with its lines. False with the system's words in `error`
// when the file cannot be read, is no text the profile functions read (it is then not written
// over) or cannot be written; the file is unchanged then.
bool RewriteProfile(const QString& path, const std::vector<ProfileEdit>& edits, QString* error);

} // namespace nettal
