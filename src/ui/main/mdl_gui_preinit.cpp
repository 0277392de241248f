/*
 * Fills the combo boxes of the main, options and history forms. PreInitGUI runs the options and
 * history fillers first, then lists the entries from RasGetAllEntries in the main form and reports
 * whether there were any. RefreshConnectionList reads the entries again and rebuilds that same
 * list only when it differs. The forms are reached through forms() and RequireForm, so they have
 * to be created before these functions run. Each function does its work inside Guarded, under its
 * own name.
 */
#include "ui/main/mdl_gui.h"

#include "app/core/error_report.h"
#include "monitor/backends/backend.h"
#include "monitor/ras_layer.h"
#include "ui/forms.h"
#include "ui/history/frm_history.h"
#include "ui/main/choice_lists.h"
#include "ui/main/frm_main.h"
#include "ui/options/frm_options.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace nettal {

bool PreInitGUI()
{
    bool result = false;
    Guarded("PreInitGUI", [&] {
        PreInitOptions();
        PreInitHistory();
        QStringList names;
        const std::int32_t count = RasGetAllEntries(names);
        QComboBox* list = RequireForm(forms().main)->cboConnections;
        const QSignalBlocker silent(list);
        list->clear();
        for (std::int32_t i = 0; i < count; ++i) {
            // The count and the list come back separately, so the index is checked: with a count
            // of 3 and two names, i = 2 reaches raiseSubscript before at(2).
            if (i >= names.size())
                raiseSubscript();
            list->addItem(names.at(i));
        }
        // The user or the active connection selects; a combo box would pick the first itself.
        list->setCurrentIndex(-1);
        // Which service the entries come from, as it was chosen at start-up.
        const RemoteAccessBackend* backend = GetRemoteAccessBackend();
        list->setToolTip(QStringLiteral("This shows the connections that have been detected\nBack end: ")
                         + (backend ? QString::fromStdString(backend->name()) : QStringLiteral("none")));
        // Set last, so the result stays false unless every step before it has run.
        result = count > 0;
    });
    return result;
}

void RefreshConnectionList()
{
    Guarded("RefreshConnectionList", [&] {
        QStringList names;
        const std::int32_t count = RasGetAllEntries(names);
        // Names beyond the count are dropped before comparing: a count of 2 with three names keeps
        // the first two.
        if (count < names.size())
            names.resize(count);
        QComboBox* list = RequireForm(forms().main)->cboConnections;
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            listed << list->itemText(i);
        // Order counts too: the same names in another order rebuild the list.
        if (listed == names)
            return;
        // Read before clear(), which loses the current text. If B was chosen in A, B, C and the
        // names are now B, C, its index goes from 1 to 0.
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
        // Both halves name the periods in the same order, so an "end of" choice stands six places
        // after its "middle of" one: month is at 2 and 8.
        FillChoiceList(RequireForm(options->cboTransferReset),
                       {QStringLiteral("middle of day"), QStringLiteral("middle of week"),
                        QStringLiteral("middle of month"), QStringLiteral("middle of 1/4 year"),
                        QStringLiteral("middle of 1/2 year"), QStringLiteral("middle of year"),
                        QStringLiteral("end of day"), QStringLiteral("end of week"), QStringLiteral("end of month"),
                        QStringLiteral("end of 1/4 year"), QStringLiteral("end of 1/2 year"),
                        QStringLiteral("end of year")},
                       false);
    });
}

void PreInitHistory()
{
    // Called from PreInitGUI, this Guarded runs nested inside that function's own.
    Guarded("PreInitHistory", [&] {
        frmHistory* history = RequireForm(forms().history);
        FillChoiceList(RequireForm(history->cboChartType),
                       {QStringLiteral("plot as line"), QStringLiteral("plot as bars"), QStringLiteral("plot as area"),
                        QStringLiteral("plot as step")},
                       false);
        FillChoiceList(
            RequireForm(history->cboDataType),
            {QStringLiteral("total transfer"), QStringLiteral("differential transfer"), QStringLiteral("percentual")},
            false);
        FillTransferUnitComboBox(history->cboTransferUnit);
        FillChoiceList(RequireForm(history->cboDataToShow),
                       {QStringLiteral("Rcvd and Sent"), QStringLiteral("Received only"), QStringLiteral("Sent only"),
                        QStringLiteral("Total (rcvd+sent)"), QStringLiteral("Duration")},
                       false);
    });
}

} // namespace nettal
