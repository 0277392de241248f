#pragma once

// The open and save dialogs as the program's callers use them: set the properties, show,
// then read the chosen file or DialogError. The dialog itself comes through the file-dialog
// seam of the platform.

#include "platform/file_dialogs.h"
#include "ui/dialogs/dialog_error.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QObject;

namespace nettal {

// The common-dialog option bits the Flag_ properties stand for.
enum OfnFlag : std::uint32_t {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOCHANGEDIR = 0x8,
    OFN_SHOWHELP = 0x10,
    OFN_NOVALIDATE = 0x100,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_EXTENSIONDIFFERENT = 0x400,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_CREATEPROMPT = 0x2000,
    OFN_SHAREAWARE = 0x4000,
    OFN_NOREADONLYRETURN = 0x8000,
    OFN_NONETWORKBUTTON = 0x20000,
    OFN_NOLONGNAMES = 0x40000,
    OFN_EXPLORER = 0x80000,
    OFN_NODEREFERENCELINKS = 0x100000,
    OFN_LONGNAMES = 0x200000,
};

// Dialog error codes the class itself gives.
inline constexpr std::int32_t FileDialogCancelled = 32755;
inline constexpr std::int32_t FileDialogBufferTooSmall = 0x3003;

class clsFileDialog {
public:
    // The size of the file-name buffer a choice must fit, and the cut of a proposed name.
    static constexpr int FileBufferSize = 2048;
    static constexpr int MaxFileNameLength = 260;

    const QString& FileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name.left(MaxFileNameLength); }
    const QString& FileTitle() const { return fileTitle_; }
    void setFileTitle(const QString& title) { fileTitle_ = title; }
    const QString& FilePath() const { return filePath_; }
    const QString& Filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    std::int32_t FilterIndex() const { return filterIndex_; }
    void setFilterIndex(std::int32_t index) { filterIndex_ = index; }
    const QString& DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString& ext) { defaultExt_ = ext; }
    const QString& InitDir() const { return initDir_; }
    void setInitDir(const QString& dir) { initDir_ = dir; }
    const QString& DialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const QString& title) { dialogTitle_ = title; }
    bool MultiSelect() const { return multiSelect_; }
    const QStringList& FileList() const { return fileList_; }
    const clsDialogError& DialogError() const { return dialogError_; }
    std::int32_t CancelError() const { return FileDialogCancelled; }

    bool Flag_ReadOnly = false;
    bool Flag_OverwritePrompt = false;
    bool Flag_HideReadOnly = false;
    bool Flag_NoChangeDir = false;
    bool Flag_HelpButton = false;
    bool Flag_NoValidate = false;
    bool Flag_AllowMultiselect = false;
    bool Flag_ExtensionDifferent = false;
    bool Flag_PathMustExist = false;
    bool Flag_FileMustExist = false;
    bool Flag_CreatePrompt = false;
    bool Flag_ShareAware = false;
    bool Flag_NoReadOnlyReturn = false;
    bool Flag_NoNetworkButton = false;
    bool Flag_NoLongNames = false;
    bool Flag_Explorer = false;
    bool Flag_NoDereferenceLinks = false;
    bool Flag_LongNames = false;

    // The union of the set flags' bits.
    std::uint32_t Flags() const;

    void ShowOpen(QObject* owner = nullptr) { ShowFileDialog(false, owner); }
    void ShowSave(QObject* owner = nullptr) { ShowFileDialog(true, owner); }

private:
    void ShowFileDialog(bool save, QObject* owner);
    // Takes the dialog's file buffer and title as the common dialog fills them.
    void TakeChoice(const QString& fileBuffer, const QString& titleBuffer, std::int32_t filterIndex);
    void RecordFailure(std::int32_t number);

    QString fileName_;
    QString fileTitle_;
    QString filePath_;
    QString filter_;
    std::int32_t filterIndex_ = 0;
    QString defaultExt_;
    QString initDir_;
    QString dialogTitle_;
    bool multiSelect_ = false;
    QStringList fileList_;
    clsDialogError dialogError_;
};

// The file-type list that a filter text of description|pattern pairs gives: the text with
// "||" appended, split at every "|", up to the first empty description. A pattern list is
// split at ";".
QList<FileTypeFilter> ParseDialogFilter(const QString& filter);

// Text of a dialog error number from a resource library; there is none on this platform.
QString GetString(const QString& library, std::int32_t number);

} // namespace nettal
