/*
 * Tests the file dialog class against a scripted dialog that records each request and gives the
 * answer queued beforehand. The cases follow the way of a call: properties become a request, the
 * filter text becomes a list of types, and the answer becomes a name, a folder with names, or an
 * error. The last test covers the import dialog on the same script, where a cancel stays silent
 * and a failure shows a message box. Answers are used up by the shows that follow, so each is
 * queued just before its own.
 */
#include "platform/platform.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "support/store/store_fixture.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/ini_file_dialog.h"

#include <gtest/gtest.h>

namespace nettal {
namespace {

using test::StoreFixture;

class FileDialogTest : public StoreFixture {};

TEST_F(FileDialogTest, PropertiesReachTheDialogAsOneRequest)
{
    clsFileDialog dialog;
    dialog.Flag_Explorer = true;
    dialog.Flag_OverwritePrompt = true;
    dialog.Flag_NoDereferenceLinks = true;
    dialog.Flag_LongNames = true;
    dialog.setFilter(QStringLiteral("CSV files *.csv|*.csv|All files *.*|*.*"));
    // Filter indexes count from 1, so 2 stands for the "All files" entry.
    dialog.setFilterIndex(2);
    dialog.setDialogTitle(QStringLiteral("Export history as CSV..."));
    dialog.setInitDir(folder());
    dialog.setDefaultExt(QStringLiteral("csv"));
    // 300 characters, to go past the limit of 260: the name is already cut when it is set, before
    // a dialog is shown.
    dialog.setFileName(QString(300, QLatin1Char('x')));
    EXPECT_EQ(dialog.FileName().size(), 260);
    // Written as numbers, so that a wrong flag constant would show; together they make 0x380002.
    EXPECT_EQ(dialog.Flags(), 0x80000u | 0x2u | 1048576u | 2097152u);
    dialog.ShowSave();

    ASSERT_EQ(fileDialogs.asked.size(), 1u);
    const FileDialogRequest& asked = fileDialogs.asked[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, QStringLiteral("Export history as CSV..."));
    EXPECT_EQ(asked.folder, folder());
    EXPECT_EQ(asked.fileName, QString(260, QLatin1Char('x')));
    EXPECT_EQ(asked.filterIndex, 2);
    EXPECT_EQ(asked.defaultExt, QStringLiteral("csv"));
    EXPECT_EQ(asked.flags, dialog.Flags());
    const QList<FileTypeFilter> filters{{QStringLiteral("CSV files *.csv"), {QStringLiteral("*.csv")}},
                                        {QStringLiteral("All files *.*"), {QStringLiteral("*.*")}}};
    EXPECT_EQ(asked.filters, filters);
}

TEST_F(FileDialogTest, FilterTexts)
{
    struct Case {
        const char* filter;
        QList<FileTypeFilter> expected;
    };
    // Between the bars, descriptions and patterns take turns, and a semicolon parts several
    // patterns. "Odd|*.a|Third" therefore yields Odd with "*.a" and Third, whose pattern is
    // missing, with none.
    const Case cases[] = {
        {"", {}},
        // Without any "|": one entry named by the whole text, without a pattern.
        {"Everything", {{QStringLiteral("Everything"), {}}}},
        {"Odd|*.a|Third", {{QStringLiteral("Odd"), {QStringLiteral("*.a")}}, {QStringLiteral("Third"), {}}}},
        {"Texts|*.txt; *.text", {{QStringLiteral("Texts"), {QStringLiteral("*.txt"), QStringLiteral("*.text")}}}},
        // An empty description ends the list, as the double NUL does.
        {"A|*.a||B|*.b", {{QStringLiteral("A"), {QStringLiteral("*.a")}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDialogFilter(QString::fromLatin1(c.filter)), c.expected) << c.filter;
}

// The answer is one full path, from which the title and the folder are cut at the last slash.
// Allowing several files must not change that as long as one is chosen.
TEST_F(FileDialogTest, ASingleChoice)
{
    struct Case {
        QString chosen;
        bool multiselect;
        QString path;
    };
    const Case cases[] = {
        {QStringLiteral("/home/u/data/Nettal.2024-3-18.ini"), false, QStringLiteral("/home/u/data")},
        // One file with multiple choice allowed is still a single choice.
        {QStringLiteral("/home/u/data/Nettal.2024-3-18.ini"), true, QStringLiteral("/home/u/data")},
        // A file in the root folder: the folder without its separator.
        {QStringLiteral("/Nettal.ini"), false, QString()},
    };
    for (const Case& c : cases) {
        clsFileDialog dialog;
        dialog.Flag_AllowMultiselect = c.multiselect;
        // The 2 is the filter the user ended on; the dialog object has to take it over from the
        // answer.
        fileDialogs.nextFileName(c.chosen, 2);
        dialog.ShowOpen();
        EXPECT_EQ(dialog.DialogError().Number, 0) << c.chosen.toStdString();
        EXPECT_EQ(dialog.FileName(), c.chosen);
        // Section -1 is the text after the last slash, so "/Nettal.ini" gives "Nettal.ini".
        EXPECT_EQ(dialog.FileTitle(), c.chosen.section(QLatin1Char('/'), -1));
        EXPECT_EQ(dialog.FilePath(), c.path);
        EXPECT_EQ(dialog.FilterIndex(), 2);
        // Flag_AllowMultiselect is only a permission. A caller learns from MultiSelect() whether
        // to read FileList() or FileName().
        EXPECT_FALSE(dialog.MultiSelect());
        EXPECT_TRUE(dialog.FileList().isEmpty());
    }
}

TEST_F(FileDialogTest, AMultipleChoiceSplitsIntoTheFolderAndItsNames)
{
    clsFileDialog dialog;
    dialog.Flag_AllowMultiselect = true;
    // The blank in "b c.ini" would expose a split at spaces.
    fileDialogs.nextFileNames({QStringLiteral("/data/a.ini"), QStringLiteral("/data/b c.ini")});
    dialog.ShowOpen();
    EXPECT_EQ(dialog.DialogError().Number, 0);
    EXPECT_TRUE(dialog.MultiSelect());
    EXPECT_TRUE(dialog.FileTitle().isEmpty());
    EXPECT_EQ(dialog.FilePath(), QStringLiteral("/data"));
    EXPECT_EQ(dialog.FileList(), (QStringList{QStringLiteral("a.ini"), QStringLiteral("b c.ini")}));
    // For several files FileName() is no usable path: it holds the folder and the names parted by
    // NUL characters, here 5 + 1 + 5 + 1 + 7 = 19 characters.
    EXPECT_EQ(dialog.FileName(),
              QStringLiteral("/data") + QChar(0) + QStringLiteral("a.ini") + QChar(0) + QStringLiteral("b c.ini"));

    // The next show starts afresh.
    fileDialogs.nextCancel();
    // The same object is used again, so a list left over from the choice before would show after
    // this cancel.
    dialog.ShowOpen();
    EXPECT_FALSE(dialog.MultiSelect());
    EXPECT_TRUE(dialog.FileList().isEmpty());
}

TEST_F(FileDialogTest, AMultipleChoiceMustFitTheBuffer)
{
    // "/d", NUL, then names of 9 characters and their NUL, then the closing NUL: 2048 fit.
    auto choose = [&](int names, int lastLength) {
        // Each name has 9 characters except the last, whose length the caller sets; that moves the
        // total across the limit one character at a time.
        QStringList files;
        for (int i = 0; i < names; ++i)
            files.append(QStringLiteral("/d/") + QString(i + 1 == names ? lastLength : 9, QLatin1Char('f')));
        clsFileDialog dialog;
        dialog.Flag_AllowMultiselect = true;
        fileDialogs.nextFileNames(files);
        dialog.ShowOpen();
        return dialog.DialogError();
    };
    // 3 + 204 * 10 = 2043 characters before the last name; its name, NUL and the closing NUL.
    EXPECT_EQ(choose(205, 3).Number, 0);
    // One character more than the call above: 2043 + 4 + 2 = 2049 no longer fits, while 2043 + 3 +
    // 2 = 2048 just did.
    const clsDialogError tooMany = choose(205, 4);
    EXPECT_EQ(tooMany.Number, 0x3003);
    EXPECT_EQ(tooMany.Description, QStringLiteral("Buffer too small.\r\nPlease select less files."));
    EXPECT_EQ(tooMany.Source, QStringLiteral("clsFileDialg.ShowFileDialog"));
}

// A cancel is recorded as an error too, so callers compare the number with CancelError() to tell
// it from a real failure.
TEST_F(FileDialogTest, CancelAndFailureAreRecordedInTheError)
{
    clsFileDialog dialog;
    fileDialogs.nextCancel();
    dialog.ShowOpen();
    EXPECT_EQ(dialog.DialogError().Number, 32755);
    EXPECT_EQ(dialog.DialogError().Number, dialog.CancelError());
    EXPECT_EQ(dialog.DialogError().Source, QStringLiteral("clsFileDialg.ShowFileDialog"));

    // The dialog's own failure code comes through unchanged.
    fileDialogs.nextFailure(0x3002);
    dialog.ShowOpen();
    EXPECT_EQ(dialog.DialogError().Number, 0x3002);

    // Without any dialog installed the failure is recorded, never shown.
    platform().fileDialogs = nullptr;
    // The earlier error was 0x3002, so the 5 below can only come from this show.
    dialog.ShowSave();
    EXPECT_EQ(dialog.DialogError().Number, 5);
    EXPECT_EQ(dialog.DialogError().Source, QStringLiteral("clsFileDialg.ShowFileDialog"));
    EXPECT_TRUE(boxes.shown.empty());

    // A copy that still holds the number and source of the last failure. With the help fields
    // filled in as well, Clear() has something to remove from them.
    clsDialogError error = dialog.DialogError();
    error.HelpContext = 3;
    error.HelpFile = QStringLiteral("x");
    error.Clear();
    EXPECT_EQ(error.Number, 0);
    EXPECT_EQ(error.HelpContext, 0);
    EXPECT_TRUE(error.Description.isEmpty() && error.Source.isEmpty() && error.HelpFile.isEmpty());
}

// ShowIniFileDialog() returns the chosen path, or an empty text for a cancel and for a failure
// alike. Only the message box tells those two apart, which is why the boxes are checked after
// each.
TEST_F(FileDialogTest, TheImportDialog)
{
    fileDialogs.nextFileName(QStringLiteral("/backups/Nettal.2024-3-18.ini"));
    EXPECT_EQ(ShowIniFileDialog(), QStringLiteral("/backups/Nettal.2024-3-18.ini"));
    ASSERT_EQ(fileDialogs.asked.size(), 1u);
    const FileDialogRequest& asked = fileDialogs.asked[0];
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.title, QStringLiteral("Import history..."));
    EXPECT_EQ(asked.folder, folder());
    // Together 0x8100D. ImportRequest() in qt_file_dialogs_test.cpp builds the same request from
    // named flags, so a change here belongs there too.
    EXPECT_EQ(asked.flags, 0x80000u | 0x8u | 0x1u | 0x1000u | 0x4u);
    EXPECT_EQ(asked.filters.size(), 2);
    // value() gives an empty entry for a missing index, so a list that is too short fails the
    // expectation instead of ending the program.
    EXPECT_EQ(asked.filters.value(0).description, QStringLiteral("INI files *.ini"));
    EXPECT_EQ(asked.filters.value(1).patterns, QStringList{QStringLiteral("*.*")});

    fileDialogs.nextCancel();
    EXPECT_TRUE(ShowIniFileDialog().isEmpty());
    EXPECT_TRUE(boxes.shown.empty());

    fileDialogs.nextFailure(0x3002);
    EXPECT_TRUE(ShowIniFileDialog().isEmpty());
    // An ASSERT, because the lines below read the first box and must not run without one.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines,
              QStringList{QStringLiteral("Assertion failure in function \"ShowIniFileDialog\".")});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    // The program's own file is not touched by the choice.
    EXPECT_TRUE(store().IniFileName.isEmpty());
}

} // namespace
} // namespace nettal
