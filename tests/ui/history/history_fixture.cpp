/*
 * Gives the history tests a real window over a settings file they write themselves. RecordsFile
 * forms the file's bytes, the import helpers queue the answers and then press the import button,
 * and the log helpers read back what the list shows. The store fixture must be up before the
 * window is made.
 */
#include "history_fixture.h"

#include "store/settings_record.h"
#include "store/store_state.h"
#include "ui/forms.h"
#include "ui/main/main_gui.h"
#include "support/ui/window_controls.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTreeView>

namespace nettal::test {

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

QByteArray RecordsFile(const QList<Record>& records, std::optional<qint64> count)
{
    // A count given here may disagree with the records on purpose, which lets tests write damaged
    // files; the keys below still run from 1 to the real number.
    QByteArray text = "[Settings]\r\nLastDateStamp=" + QByteArray::number(count.value_or(records.size())) + "\r\n";
    for (qsizetype i = 0; i < records.size(); ++i)
        text += "DateStamp" + QByteArray::number(i + 1) + "=" + records[i].name + "\r\n";
    for (const Record& r : records)
        text += QByteArray("[") + r.name + "]\r\nSent=" + r.sent + "\r\nRcvd=" + r.rcvd + "\r\nDuration=" + r.duration
            + "\r\nIPAddress=" + r.ip + "\r\n";
    return text;
}

void HistoryFixture::SetUp()
{
    StoreFixture::SetUp();
    history = std::make_unique<frmHistory>();
    forms().history = history.get();
    PreInitHistory();
    store().IniFileName = iniPath();
}

void HistoryFixture::TearDown()
{
    // The registered forms hold a plain pointer to the window, so they are emptied before the
    // window is destroyed.
    forms() = Forms{};
    history.reset();
    StoreFixture::TearDown();
}

void HistoryFixture::importRunningFile()
{
    boxes.answerNext(MsgAnswer::Yes);
    history->cmdImport_Click();
}

void HistoryFixture::importFile(const QString& path)
{
    boxes.answerNext(MsgAnswer::No);
    fileDialogs.nextFileName(path);
    history->cmdImport_Click();
}

void HistoryFixture::selectRecord(int k)
{
    QTreeView* log = ControlOf<QTreeView>(history, "lvwCompleteLog");
    log->selectionModel()->select(log->model()->index(k - 1, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString HistoryFixture::logCell(int row, int column) const
{
    const QAbstractItemModel* model = ControlOf<QTreeView>(history, "lvwCompleteLog")->model();
    // Reads the display text, so empty values come back as their placeholders.
    return model->index(row, column).data().toString();
}

int HistoryFixture::logRows() const { return ControlOf<QTreeView>(history, "lvwCompleteLog")->model()->rowCount(); }

} // namespace nettal::test
