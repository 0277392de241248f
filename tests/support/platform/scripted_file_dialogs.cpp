/*
 * Stands in for file dialogs: the next... methods queue answers, and show() records each request
 * and takes the oldest answer.
 */
#include "support/platform/scripted_file_dialogs.h"

namespace nettal::test {

FileDialogAnswer ScriptedFileDialogs::show(const FileDialogRequest& request)
{
    asked.push_back(request);
    // An empty script gives the same default answer that nextCancel() queues, so a dialog the test
    // did not expect shows up only in asked.
    if (script.empty())
        return {};
    FileDialogAnswer answer = script.front();
    script.pop_front();
    return answer;
}

void ScriptedFileDialogs::nextFileName(const QString& path, int filterIndex) { nextFileNames({path}, filterIndex); }

void ScriptedFileDialogs::nextFileNames(const QStringList& paths, int filterIndex)
{
    FileDialogAnswer answer;
    answer.outcome = FileDialogAnswer::Outcome::Chosen;
    answer.files = paths;
    answer.filterIndex = filterIndex;
    script.push_back(answer);
}

void ScriptedFileDialogs::nextCancel() { script.push_back({}); }

// No files are set, so the caller gets just the outcome and the code.
void ScriptedFileDialogs::nextFailure(std::uint32_t errorCode)
{
    FileDialogAnswer answer;
    answer.outcome = FileDialogAnswer::Outcome::Failed;
    answer.errorCode = errorCode;
    script.push_back(answer);
}

} // namespace nettal::test
