/*
 * Answers a file-dialog request with a modal QFileDialog, translating flags, filters and the
 * filter index on the way in and paths and index on the way out. show prepares and sizes the
 * dialog, then runs it with an event filter that fits and centres the window when it appears.
 * During that run open_ points to the dialog, so dismissAll can reject it from inside the nested
 * event loop. The dismissing_ mark also keeps show from opening another one.
 */
#include "ui/dialogs/qt/qt_file_dialogs.h"

#include "ui/dialogs/file_dialog.h"
#include "ui/window_placement.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

namespace nettal {

namespace {

// Centres its window over the owner each time it is shown, once the window has its final size.
class CentreWhenShown final : public QObject {
public:
    CentreWhenShown(const QWidget* owner) : owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
                FitToScreen(window);
                CentreOver(window, owner_);
            }
        return false;
    }

private:
    // Not owned; the widget has to outlive the dialog's run.
    const QWidget* owner_;
};

} // namespace

QString QtNameFilter(const FileTypeFilter& filter)
{
    QStringList patterns;
    // As a wildcard "*.*" asks for a dot in the name, which would hide files without an extension,
    // so it becomes "*". A filter without patterns gets "*" as well.
    for (const QString& pattern : filter.patterns)
        patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
    return filter.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void PrepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving comes first because a new file's name must be accepted whatever the flags say about
    // existing files.
    if (request.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.flags & OFN_ALLOWMULTISELECT)
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (request.flags & OFN_FILEMUSTEXIST)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & OFN_OVERWRITEPROMPT));
    dialog.setOption(QFileDialog::DontResolveSymlinks, (request.flags & OFN_NODEREFERENCELINKS) != 0);
    QStringList filters;
    for (const FileTypeFilter& filter : request.filters)
        filters.append(QtNameFilter(filter));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts filters from 1. With two filters, 0 or 3 is out of range and selects
        // the first, which also keeps the list access below valid.
        const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
        dialog.selectNameFilter(filters.at(index - 1));
    }
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

void SizeFileDialog(QWidget* dialog)
{
    // Room for a name, its size, type and date side by side, and a good number of files.
    const QFontMetrics metrics = dialog->fontMetrics();
    const QSize wanted(110 * metrics.averageCharWidth(), 34 * metrics.lineSpacing());
    // The size is at least the dialog's own hint, but the screen has the last word: an available
    // area of 1920 by 1080 limits it to 1728 by 972.
    QSize size = wanted.expandedTo(dialog->sizeHint());
    if (const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog->resize(size);
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    // The screen's own origin is added because screens share one coordinate space: a window 600
    // wide on a 1920 wide screen that starts at x 1920 goes to 1920 + 660 = 2580.
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void QtFileDialogs::dismissAll()
{
    // Set before the reject, so that show already finds the mark when its exec returns.
    dismissing_ = true;
    if (open_)
        open_->reject();
}

FileDialogAnswer QtFileDialogs::show(const FileDialogRequest& request)
{
    FileDialogAnswer answer;
    if (dismissing_)
        return answer;
    QWidget* owner = request.owner ? qobject_cast<QWidget*>(request.owner) : AskingWindow();
    QFileDialog dialog(owner);
    PrepareFileDialog(dialog, request);
    SizeFileDialog(&dialog);
    CentreWhenShown centring(owner);
    // The filter is declared after the dialog and so destroyed before it; Qt drops a destroyed
    // filter from the object it watched.
    dialog.installEventFilter(&centring);
    open_ = &dialog;
    const int result = dialog.exec();
    // The dialog is local to this call, so the pointer must not outlast it.
    open_ = nullptr;
    if (dismissing_ || result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        answer.outcome = FileDialogAnswer::Outcome::Cancelled;
        return answer;
    }
    answer.outcome = FileDialogAnswer::Outcome::Chosen;
    for (const QString& file : dialog.selectedFiles())
        answer.files.append(QDir::cleanPath(file));
    const QStringList filters = dialog.nameFilters();
    // Back to counting from 1: the second filter has index 1 and gives 2. A filter not found gives
    // -1 + 1 = 0, which is raised to 1 below.
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filterIndex < 1)
        answer.filterIndex = 1;
    return answer;
}

} // namespace nettal
