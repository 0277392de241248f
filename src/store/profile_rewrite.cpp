#include "store/profile_edit.h"

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/ini_document.h"
#include "store/profile_text.h"

namespace nettal {

void ApplyProfileEdit(IniDocument& doc, const ProfileEdit& edit)
{
    switch (edit.kind) {
    case ProfileEdit::Kind::SetValue: doc.setValue(edit.section, edit.key, edit.value); break;
    case ProfileEdit::Kind::ReplaceSection: {
        std::vector<QByteArrayView> entries(edit.entries.begin(), edit.entries.end());
        doc.replaceSection(edit.section, entries);
        break;
    }
    case ProfileEdit::Kind::RemoveKey: doc.removeKey(edit.section, edit.key); break;
    case ProfileEdit::Kind::ReplaceFile: doc = IniDocument::parse(edit.value); break;
    }
}

bool RewriteProfile(const QString& path, const std::vector<ProfileEdit>& edits, QString* error)
{
    FileSystem& fs = *platform().fileSystem;
    QByteArray data;
    if (fs.stamp(path)) {
        QString reason;
        const std::optional<QByteArray> read = fs.readAll(path, &reason);
        if (read)
            reason = ProfileTextProblem(*read);
        if (!read || !reason.isEmpty()) {
            if (error)
                *error = reason.isEmpty() ? QStringLiteral("the file cannot be read") : reason;
            return false;
        }
        data = *read;
    }
    IniDocument doc = IniDocument::parse(data);
    for (const ProfileEdit& edit : edits)
        ApplyProfileEdit(doc, edit);
    return fs.writeAtomicThroughLink(path, doc.serialize(), error);
}

} // namespace nettal
