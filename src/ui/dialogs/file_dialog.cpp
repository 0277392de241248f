/*
 * Runs an open or save dialog through the platform and turns its answer into the object's
 * properties. ShowFileDialog builds a request from the properties and packs the chosen files into
 * one text, with NUL between folder and names when there are several. TakeChoice then takes that
 * text apart into name, path and list. A cancel, a choice too long for the buffer or a caught
 * exception is recorded in dialogError_ instead, so a caller has to look at its number before
 * using the file name.
 */
#include "ui/dialogs/file_dialog.h"

#include "core/run_time_error.h"
#include "core/texts.h"
#include "platform/platform.h"

#include <cerrno>
#include <exception>
#include <new>

namespace nettal {

namespace {

constexpr char ErrorSource[] = "clsFileDialg.ShowFileDialog";
constexpr QChar Nul = QChar(0);

} // namespace

std::uint32_t clsFileDialog::Flags() const
{
    const std::pair<bool, OfnFlag> bits[] = {
        {Flag_ReadOnly, OFN_READONLY},
        {Flag_OverwritePrompt, OFN_OVERWRITEPROMPT},
        {Flag_HideReadOnly, OFN_HIDEREADONLY},
        {Flag_NoChangeDir, OFN_NOCHANGEDIR},
        {Flag_HelpButton, OFN_SHOWHELP},
        {Flag_NoValidate, OFN_NOVALIDATE},
        {Flag_AllowMultiselect, OFN_ALLOWMULTISELECT},
        {Flag_ExtensionDifferent, OFN_EXTENSIONDIFFERENT},
        {Flag_PathMustExist, OFN_PATHMUSTEXIST},
        {Flag_FileMustExist, OFN_FILEMUSTEXIST},
        {Flag_CreatePrompt, OFN_CREATEPROMPT},
        {Flag_ShareAware, OFN_SHAREAWARE},
        {Flag_NoReadOnlyReturn, OFN_NOREADONLYRETURN},
        {Flag_NoNetworkButton, OFN_NONETWORKBUTTON},
        {Flag_NoLongNames, OFN_NOLONGNAMES},
        {Flag_Explorer, OFN_EXPLORER},
        {Flag_NoDereferenceLinks, OFN_NODEREFERENCELINKS},
        {Flag_LongNames, OFN_LONGNAMES},
    };
    std::uint32_t flags = 0;
    for (const auto& [set, bit] : bits)
        if (set)
            flags |= bit;
    return flags;
}

QList<FileTypeFilter> ParseDialogFilter(const QString& filter)
{
    QList<FileTypeFilter> list;
    if (filter.isEmpty())
        return list;
    // The added bars give a last description its pattern part and supply the empty description
    // that ends the list. "A|*.a" becomes "A", "*.a", "", "": one entry, then the loop stops at
    // the third part.
    const QStringList parts = QString(filter + QStringLiteral("||")).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts.at(i).isEmpty())
            break;
        FileTypeFilter entry{parts.at(i), {}};
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            entry.patterns.append(pattern.trimmed());
        list.append(entry);
        if (parts.at(i + 1).isEmpty())
            break; // a description without pattern: its NUL and the next end the list
    }
    return list;
}

QString GetString(const QString&, std::int32_t) { return {}; }

void clsFileDialog::RecordFailure(std::int32_t number)
{
    dialogError_.Number = number;
    // Other codes get an empty description, because GetString has no texts to offer here; the
    // number alone tells them apart.
    dialogError_.Description = number == FileDialogBufferTooSmall
        ? DialogText::tr("Buffer too small.") + QStringLiteral("\r\n") + DialogText::tr("Please select less files.")
        : GetString(QStringLiteral("CMDLGDE.DLL"), number);
    dialogError_.Source = QLatin1String(ErrorSource);
}

void clsFileDialog::TakeChoice(const QString& fileBuffer, const QString& titleBuffer, std::int32_t filterIndex)
{
    // A single file comes with its name as title. An empty title together with the multi-select
    // flag means that the buffer holds a folder and several names.
    fileTitle_ = titleBuffer.section(Nul, 0, 0);
    if (fileTitle_.isEmpty() && Flag_AllowMultiselect) {
        QString all = fileBuffer;
        while (all.endsWith(Nul))
            all.chop(1);
        fileName_ = all;
        filePath_ = all.section(Nul, 0, 0);
        filterIndex_ = filterIndex;
        const qsizetype first = all.indexOf(Nul);
        // With "/d", "a" and "b" joined by NUL, the path is "/d" and the rest is "a", NUL, "b".
        // The NUL appended yields a third, empty part, which is removed again, leaving "a" and
        // "b".
        QString rest = first < 0 ? QString() : all.mid(first + 1);
        QStringList names = rest.append(Nul).split(Nul);
        names.removeLast(); // the part after the NUL appended
        fileList_ = names;
        multiSelect_ = true;
    } else {
        fileName_ = fileBuffer.section(Nul, 0, 0);
        // Cutting the title's length off the end leaves the folder: "/d/a.ini" less the five
        // characters of "a.ini" is "/d/", and the closing slash goes below.
        filePath_ = fileName_.left(fileName_.size() - fileTitle_.size());
        filterIndex_ = filterIndex;
    }
    if (filePath_.endsWith(QLatin1Char('/')))
        filePath_.chop(1);
}

void clsFileDialog::ShowFileDialog(bool save, QObject* owner)
{
    // Name, title and path are not cleared here, so after a cancel they still hold their earlier
    // values and are no sign of a choice.
    fileList_.clear();
    multiSelect_ = false;
    dialogError_.Clear();
    try {
        FileDialogRequest request;
        request.save = save;
        request.owner = owner;
        request.title = dialogTitle_;
        request.folder = initDir_;
        // The file name and the filter index are input and result at once: unless the caller sets
        // them anew, the next show starts from the last choice.
        request.fileName = fileName_;
        request.filters = ParseDialogFilter(filter_);
        request.filterIndex = filterIndex_;
        request.defaultExt = defaultExt_;
        request.flags = Flags();
        FileDialogs* dialogs = platform().fileDialogs;
        if (!dialogs)
            raiseInvalidCall();
        const FileDialogAnswer answer = dialogs->show(request);
        // Without a choice the dialog's error code tells; 0 means the user cancelled.
        if (answer.outcome != FileDialogAnswer::Outcome::Chosen || answer.files.isEmpty()) {
            // An error code counts only for a failed outcome. A failure with code 0 and a chosen
            // outcome without files are both recorded as a cancel.
            const auto code =
                answer.outcome == FileDialogAnswer::Outcome::Failed ? static_cast<std::int32_t>(answer.errorCode) : 0;
            RecordFailure(code == 0 ? FileDialogCancelled : code);
            return;
        }
        // The buffers as the common dialog fills them: the full path and its name for one
        // file; the folder and the names, each ended by NUL, for several.
        QString fileBuffer;
        // Stays empty for several files, which is how TakeChoice recognises them.
        QString titleBuffer;
        if (answer.files.size() == 1) {
            fileBuffer = answer.files.first();
            titleBuffer = fileBuffer.section(QLatin1Char('/'), -1);
        } else {
            // The first file decides the folder. "/d/a" and "/d/b" give "/d", "a" and "b"; a file
            // outside that folder keeps its full path. For "/a" the section is empty, so the root
            // is put in its place.
            QString folder = answer.files.first().section(QLatin1Char('/'), 0, -2);
            if (folder.isEmpty())
                folder = QStringLiteral("/");
            const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
            fileBuffer = folder;
            for (const QString& file : answer.files)
                fileBuffer += Nul + (file.startsWith(prefix) ? file.mid(prefix.size()) : file);
        }
        // The buffer holds the text and its closing NULs.
        if (fileBuffer.size() + (answer.files.size() == 1 ? 1 : 2) > FileBufferSize) {
            // With a size of 2048, a single path may have up to 2047 characters, and a folder with
            // its names up to 2046, separators included.
            RecordFailure(FileDialogBufferTooSmall);
            return;
        }
        TakeChoice(fileBuffer, titleBuffer, answer.filterIndex);
    } catch (const RunTimeError& e) {
        dialogError_.Number = e.number();
        dialogError_.Description = e.description();
        dialogError_.Source = QLatin1String(ErrorSource);
        dialogError_.LastDllError = errno;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so its handler has to come before the general
        // one to keep its own number and text.
        dialogError_.Number = 7;
        dialogError_.Description = DialogText::tr("Out of memory");
        dialogError_.Source = QLatin1String(ErrorSource);
        dialogError_.LastDllError = errno;
    } catch (const std::exception& e) {
        dialogError_.Number = 51;
        dialogError_.Description = QString::fromLocal8Bit(e.what());
        dialogError_.Source = QLatin1String(ErrorSource);
        dialogError_.LastDllError = errno;
    }
}

} // namespace nettal
