/*
 * Tests the Qt side of the file dialogs, first the translation and then real windows. Filters and
 * requests are turned into Qt name filters and QFileDialog settings without showing anything. The
 * later tests open the dialog through show(), which blocks until it is closed, so a zero timer set
 * beforehand runs inside the dialog's event loop, looks at the window and answers by keyboard.
 * What it finds goes into local variables captured by reference, which are checked once show() has
 * returned.
 */
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/qt/qt_file_dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace nettal {
namespace {

// Each call returns a new request, so a test may change its flags or filter index without
// affecting another. The index stays at its default, which selects the first filter.
FileDialogRequest ImportRequest(const QString& folder)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Import history...");
    request.folder = folder;
    request.filters = ParseDialogFilter(QStringLiteral("INI files *.ini|*.ini|All files *.*|*.*"));
    request.flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_READONLY | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    return request;
}

void Touch(const QString& path)
{
    QFile f(path);
    // Opening for writing creates the file, and the destructor of f closes it, still empty. A
    // failure here leaves only this helper, not the test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(QtFileDialogs, NameFilters)
{
    struct Case {
        FileTypeFilter filter;
        const char* expected;
    };
    // "*.*" has to become "*", because Qt takes the dot literally and would leave out names
    // without one. A filter without patterns becomes "*" as well.
    const Case cases[] = {
        {{QStringLiteral("INI files *.ini"), {QStringLiteral("*.ini")}}, "INI files *.ini (*.ini)"},
        {{QStringLiteral("All files *.*"), {QStringLiteral("*.*")}}, "All files *.* (*)"},
        {{QStringLiteral("Texts"), {QStringLiteral("*.txt"), QStringLiteral("*.text")}}, "Texts (*.txt *.text)"},
        {{QStringLiteral("Everything"), {}}, "Everything (*)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilter(c.filter), QString::fromLatin1(c.expected));
}

TEST(QtFileDialogs, RequestsBecomeDialogSettings)
{
    QTemporaryDir dir;
    QFileDialog open;
    PrepareFileDialog(open, ImportRequest(dir.path()));
    EXPECT_EQ(open.windowTitle(), QStringLiteral("Import history..."));
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.directory().absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(open.nameFilters(),
              (QStringList{QStringLiteral("INI files *.ini (*.ini)"), QStringLiteral("All files *.* (*)")}));
    EXPECT_EQ(open.selectedNameFilter(), QStringLiteral("INI files *.ini (*.ini)"));

    FileDialogRequest save;
    save.save = true;
    save.flags = OFN_OVERWRITEPROMPT;
    save.filters = ParseDialogFilter(QStringLiteral("CSV files *.csv|*.csv|All files *.*|*.*"));
    // Counted from 1: the second filter, "All files", must be the selected one.
    save.filterIndex = 2;
    QFileDialog saving;
    PrepareFileDialog(saving, save);
    EXPECT_EQ(saving.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(saving.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saving.selectedNameFilter(), QStringLiteral("All files *.* (*)"));
    // The flag and the Qt option have opposite senses: Qt asks before overwriting unless told not
    // to, so a request without the flag must switch DontConfirmOverwrite on. Preparing the same
    // dialog again shows that the new request takes effect over the old one.
    save.flags = 0;
    PrepareFileDialog(saving, save);
    EXPECT_TRUE(saving.testOption(QFileDialog::DontConfirmOverwrite));

    FileDialogRequest many = ImportRequest(dir.path());
    many.flags |= OFN_ALLOWMULTISELECT;
    QFileDialog multiple;
    PrepareFileDialog(multiple, many);
    EXPECT_EQ(multiple.fileMode(), QFileDialog::ExistingFiles);
}

// The real dialog, answered by typing a name as a user would: it opens centred in the start
// folder, "*.*" lists a file without a dot, and the choice and filter come back.
TEST(QtFileDialogs, TheRealDialogAnswers)
{
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("Nettal.ini")));
    Touch(dir.filePath(QStringLiteral("records")));
    FileDialogRequest request = ImportRequest(dir.path());
    // The second filter is needed here, since "*.ini" would hide the file "records".
    request.filterIndex = 2;
    bool centred = false;
    bool listsNoDot = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QRect screen = dialog->screen()->geometry();
        // Centres are rounded to whole pixels, so a difference of one is allowed.
        centred = qAbs(dialog->frameGeometry().center().x() - screen.center().x()) <= 1
            && qAbs(dialog->frameGeometry().center().y() - screen.center().y()) <= 1;
        // "listView" and "fileNameEdit" are the object names inside Qt's own widget dialog; a
        // native dialog would have no such children.
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        auto listed = [&] {
            const QAbstractItemModel* model = view ? view->model() : nullptr;
            if (!model)
                return false;
            // Rows are counted under the view's root index, because the model's top level is not
            // the folder being shown.
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                if (model->index(row, 0, view->rootIndex()).data().toString() == QLatin1String("records"))
                    return true;
            return false;
        };
        // Qt reads the folder in the background. The wait keeps events running until the name
        // appears, for five seconds at most.
        listsNoDot = QTest::qWaitFor(listed, 5000);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return;
        // Only the bare name is typed, yet the answer checked below must hold the full path.
        name->setText(QStringLiteral("records"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QtFileDialogs dialogs;
    const FileDialogAnswer answer = dialogs.show(request);
    EXPECT_TRUE(centred);
    EXPECT_TRUE(listsNoDot);
    ASSERT_EQ(answer.outcome, FileDialogAnswer::Outcome::Chosen);
    EXPECT_EQ(answer.files, QStringList{dir.filePath(QStringLiteral("records"))});
    EXPECT_EQ(answer.filterIndex, 2);

    // The second show is closed with Escape, which has to arrive as a cancel and not as an empty
    // choice.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.show(request).outcome, FileDialogAnswer::Outcome::Cancelled);

    // No timer is set this time: after dismissAll(), a show must come back as cancelled without
    // anyone answering it.
    dialogs.dismissAll();
    EXPECT_EQ(dialogs.show(request).outcome, FileDialogAnswer::Outcome::Cancelled);
}

// A dialog asked for without an owner (the import asks from the store) belongs to the active
// window, opens over it, and is wide and tall enough for the columns of the detailed view.
TEST(QtFileDialogs, TheDialogBelongsToTheActiveWindowAndHasRoomForItsColumns)
{
    QTemporaryDir dir;
    QWidget asking;
    asking.resize(300, 200);
    asking.move(60, 40);
    asking.show();
    asking.activateWindow();
    // The owner is taken from the active window, so the test cannot go on until this one is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asking));
    QWidget* parent = nullptr;
    QPoint offset;
    QSize size;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // Parent, offset and size are noted while the dialog is open, as it need not exist after
        // show(). The parent pointer stays valid because the asking window lives to the end of the
        // test.
        parent = dialog->parentWidget();
        offset = dialog->frameGeometry().center() - asking.frameGeometry().center();
        size = dialog->size();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QtFileDialogs dialogs;
    EXPECT_EQ(dialogs.show(ImportRequest(dir.path())).outcome, FileDialogAnswer::Outcome::Cancelled);
    EXPECT_EQ(parent, &asking);
    const QRect screen = asking.screen()->availableGeometry();
    const QFontMetrics metrics = asking.fontMetrics();
    // The wish is 100 average characters, capped at nine tenths of the screen. With characters 7
    // pixels wide that is 700, but on a screen 600 wide 540 are enough. The height follows the
    // same rule with 30 lines.
    EXPECT_GE(size.width(), std::min(100 * metrics.averageCharWidth(), screen.width() * 9 / 10));
    EXPECT_GE(size.height(), std::min(30 * metrics.lineSpacing(), screen.height() * 9 / 10));
    // Over the middle of its owner, as far as the screen lets it.
    const QRect placed(asking.frameGeometry().center() + offset - QPoint(size.width() / 2, size.height() / 2), size);
    // Two pixels are taken off each side, since the halved sizes and the centres are rounded.
    EXPECT_TRUE(screen.contains(placed.adjusted(2, 2, -2, -2))) << offset.x() << "," << offset.y();
}

} // namespace
} // namespace nettal
