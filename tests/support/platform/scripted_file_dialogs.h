#pragma once

#include "platform/file_dialogs.h"

#include <deque>
#include <vector>

namespace nettal::test {

// Records every dialog asked for and answers from a script: "the next file name is ...",
// "the next answer is cancel". Without a script a dialog is cancelled.
class ScriptedFileDialogs final : public FileDialogs {
public:
    FileDialogAnswer show(const FileDialogRequest& request) override;

    void nextFileName(const QString& path, int filterIndex = 1);
    void nextFileNames(const QStringList& paths, int filterIndex = 1);
    void nextCancel();
    void nextFailure(std::uint32_t errorCode);
    void clear()
    {
        asked.clear();
        script.clear();
    }

    std::vector<FileDialogRequest> asked;
    std::deque<FileDialogAnswer> script;
};

} // namespace nettal::test
