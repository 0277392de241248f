#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QObject;

namespace nettal {

// One entry of a dialog's file-type list: its description and its patterns ("*.ini", "*").
struct FileTypeFilter {
    QString description;
    QStringList patterns;
    bool operator==(const FileTypeFilter&) const = default;
};

// What the program asks of an open or save dialog. The option bits are the common-dialog
// flags of clsFileDialog (OFN_...); each dialog honours the ones it can.
struct FileDialogRequest {
    bool save = false;
    QObject* owner = nullptr; // the window the dialog belongs to; null for none
    QString title;
    QString folder; // shown first
    QString fileName; // proposed name
    QList<FileTypeFilter> filters;
    int filterIndex = 1; // 1-based entry of filters shown first
    QString defaultExt;
    std::uint32_t flags = 0;
};

struct FileDialogAnswer {
    enum class Outcome { Chosen, Cancelled, Failed };
    Outcome outcome = Outcome::Cancelled;
    QStringList files; // full paths, in the dialog's order
    int filterIndex = 1; // 1-based entry the user had selected
    std::uint32_t errorCode = 0; // Failed: the dialog's own error code
};

// Every open and save dialog of the program goes through this seam.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual FileDialogAnswer show(const FileDialogRequest& request) = 0;
};

} // namespace nettal
