#include "ui/main/main_gui.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/backends/backend.h"
#include "monitor/ras_layer.h"
#include "ui/forms.h"
#include "ui/history/history_window.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace nettal {

bool PreInitGUI()
{
    bool result = false;
    Guarded("PreInitGUI", [&] {
        // Windows made later fill their lists when they are made.
        if (forms().options)
            PreInitOptions();
        if (forms().history)
            PreInitHistory();
        QStringList names;
        const std::int32_t count = RasGetAllEntries(names);
        QComboBox* list = RequireForm(forms().main)->cboConnections;
        const QSignalBlocker silent(list);
        list->clear();
        for (std::int32_t i = 0; i < count; ++i) {
            if (i >= names.size())
                raiseSubscript();
            list->addItem(names.at(i));
        }
        // The user or the active connection selects; a combo box would pick the first itself.
        list->setCurrentIndex(-1);
        // Which service the entries come from, as it was chosen at start-up.
        const RemoteAccessBackend* backend = GetRemoteAccessBackend();
        list->setToolTip(MainText::tr("This shows the connections that have been detected\nBack end: %1")
                             .arg(backend ? QString::fromStdString(backend->name()) : MainText::tr("none")));
        result = count > 0;
    });
    return result;
}

void RefreshConnectionList()
{
    Guarded("RefreshConnectionList", [&] {
        QStringList names;
        const std::int32_t count = RasGetAllEntries(names);
        if (count < names.size())
            names.resize(count);
        frmMain* main = RequireForm(forms().main);
        main->ConnectionListRead.start();
        QComboBox* list = main->cboConnections;
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            listed << list->itemText(i);
        if (listed == names)
            return;
        const QString chosen = list->currentIndex() >= 0 ? list->currentText() : QString();
        const QSignalBlocker silent(list);
        list->clear();
        list->addItems(names);
        // The entry chosen stays chosen while it exists; one renamed or removed is chosen no more.
        list->setCurrentIndex(chosen.isEmpty() ? -1 : static_cast<int>(names.indexOf(chosen)));
    });
}

void PreInitOptions()
{
    Guarded("PreInitOptions", [&] {
        frmOptions* options = RequireForm(forms().options);
        FillTransferUnitComboBox(options->cboUnitTransferCurrent);
        FillTransferUnitComboBox(options->cboUnitTransferTotal);
        FillChoiceList(RequireForm(options->cboTransferReset),
                       {OptionsText::tr("middle of day"), OptionsText::tr("middle of week"),
                        OptionsText::tr("middle of month"), OptionsText::tr("middle of 1/4 year"),
                        OptionsText::tr("middle of 1/2 year"), OptionsText::tr("middle of year"),
                        OptionsText::tr("end of day"), OptionsText::tr("end of week"), OptionsText::tr("end of month"),
                        OptionsText::tr("end of 1/4 year"), OptionsText::tr("end of 1/2 year"),
                        OptionsText::tr("end of year")},
                       false);
    });
}

void PreInitHistory()
{
    Guarded("PreInitHistory", [&] {
        frmHistory* history = RequireForm(forms().history);
        FillChoiceList(RequireForm(history->cboChartType),
                       {HistoryText::tr("plot as line"), HistoryText::tr("plot as bars"),
                        HistoryText::tr("plot as area"), HistoryText::tr("plot as step")},
                       false);
        FillChoiceList(RequireForm(history->cboDataType),
                       {HistoryText::tr("total transfer"), HistoryText::tr("differential transfer"),
                        HistoryText::tr("percentual")},
                       false);
        FillTransferUnitComboBox(history->cboTransferUnit);
        FillChoiceList(RequireForm(history->cboDataToShow),
                       {HistoryText::tr("Rcvd and Sent"), HistoryText::tr("Received only"),
                        HistoryText::tr("Sent only"), HistoryText::tr("Total (rcvd+sent)"),
                        HistoryText::tr("Duration")},
                       false);
    });
}

} // namespace nettal
