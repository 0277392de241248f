// Filling the lists, loading the settings into the dialog, the enabling rules, Cancel and the
// immediate reset.

#include "ui/options/options_dialog.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/periodic_reset.h"
#include "platform/platform.h"
#include "store/settings_record.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_gui.h"
#include "ui/options/check_value.h"
#include "ui/options/numeric_field.h"
#include "ui/options/numeric_text.h"
#include "store/store_state.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace nettal {

namespace {

// A partly checked box counts as ticked, so its dependent controls are enabled.
bool ticked(const QCheckBox* box) { return box->checkState() != Qt::Unchecked; }

// A value set by the program is shown whole, even beyond the field's key limit.
void showValue(QLineEdit* field, const QString& text)
{
    // The members are declared as plain QLineEdit, so the cast is needed to reach showValueText. A
    // plain setText cuts the text at the field's maximum length, and a stored number would then
    // show as a smaller one.
    if (auto* numeric = qobject_cast<NumericField*>(field))
        numeric->showValueText(text);
    else
        field->setText(text);
}

} // namespace

// Has to run before settings are shown, as a position cannot be selected in an empty list.
// cmdOK_Click also expects at least four entries in each unit list.
void frmOptions::FillLists()
{
    FillTransferUnitComboBox(cboUnitTransferCurrent);
    FillTransferUnitComboBox(cboUnitTransferTotal);
    // The position is the stored value, so entries must not be reordered or inserted in between.
    // The six middle periods take 0 to 5 and the matching ends follow six later: middle of month
    // is 2, end of month is 8.
    FillChoiceList(cboTransferReset,
                   {OptionsText::tr("middle of day"), OptionsText::tr("middle of week"),
                    OptionsText::tr("middle of month"), OptionsText::tr("middle of 1/4 year"),
                    OptionsText::tr("middle of 1/2 year"), OptionsText::tr("middle of year"),
                    OptionsText::tr("end of day"), OptionsText::tr("end of week"), OptionsText::tr("end of month"),
                    OptionsText::tr("end of 1/4 year"), OptionsText::tr("end of 1/2 year"),
                    OptionsText::tr("end of year")},
                   false);
}

// Overwrites the controls with the settings in memory, which is also what discards edits left
// behind by Cancel. Setting a box to a new state runs its Toggle method at once through
// stateChanged, so no separate call is needed here.
void frmOptions::InitControls()
{
    Guarded("InitControls", [&] {
        const QLocale& locale = platform().locale;
        SetComboBox(cboUnitTransferCurrent, store().Settings.UnitTransferCurrent);
        SetComboBox(cboUnitTransferTotal, store().Settings.UnitTransferTotal);

        SetCheckBoxValue(chkStartUpMinimise, store().Settings.StartUpMinimise);
        SetCheckBoxValue(chkStartupRunMonitoring, store().Settings.StartUpRunMonitoring);

        SetCheckBoxValue(chkTransferLimit, store().Settings.TransferLimit);
        // Written with the same locale that cmdOK_Click parses with, so a value with a decimal
        // fraction can be read back. The integer fields need no locale, as QString::number writes
        // plain digits.
        showValue(txtTransferLimit, store().Settings.TransferLimitValue.toText(locale));

        SetCheckBoxValue(chkDurationLimit, store().Settings.DurationLimit);
        showValue(txtDurationLimitHr, QString::number(store().Settings.DurationLimitHr));
        showValue(txtDurationLimitMin, QString::number(store().Settings.DurationLimitMin));

        SetCheckBoxValue(chkTransferLimitWarning, store().Settings.TransferLimitWarning);
        SetCheckBoxValue(chkTransferLimitHangUp, store().Settings.TransferLimitHangUp);

        SetCheckBoxValue(chkTransferResetEnable, store().Settings.TransferResetEnable);
        SetComboBox(cboTransferReset, store().Settings.TransferReset);
        SetCheckBoxValue(chkTransferResetBackup, store().Settings.TransferResetBackup);

        showValue(txtRefreshInterval, QString::number(store().Settings.RefreshInterval));
        SetCheckBoxValue(chkLogIPAddress, store().Settings.LogIPAddress);

        SetCheckBoxValue(chkTransferTicker, store().Settings.TransferTicker);
        showValue(txtTransferTicker, QString::number(store().Settings.TransferTickerValue));
    });
}

// Does for one key what InitControls does for all, but from the record passed in, not from the
// store. It is not wrapped in Guarded, so an error reaches the caller, who can tell which setting
// failed. A new setting with a control needs a line in both methods.
void frmOptions::ShowSetting(SettingKey key, const SettingsRecord& settings)
{
    const QLocale& locale = platform().locale;
    switch (key) {
    case SettingKey::UnitTransferCurrent: SetComboBox(cboUnitTransferCurrent, settings.UnitTransferCurrent); break;
    case SettingKey::UnitTransferTotal: SetComboBox(cboUnitTransferTotal, settings.UnitTransferTotal); break;
    case SettingKey::StartUpRunMonitoring:
        SetCheckBoxValue(chkStartupRunMonitoring, settings.StartUpRunMonitoring);
        break;
    case SettingKey::StartUpMinimise: SetCheckBoxValue(chkStartUpMinimise, settings.StartUpMinimise); break;
    case SettingKey::TransferLimit: SetCheckBoxValue(chkTransferLimit, settings.TransferLimit); break;
    case SettingKey::TransferLimitValue: showValue(txtTransferLimit, settings.TransferLimitValue.toText(locale)); break;
    case SettingKey::DurationLimit: SetCheckBoxValue(chkDurationLimit, settings.DurationLimit); break;
    case SettingKey::DurationLimitHr: showValue(txtDurationLimitHr, QString::number(settings.DurationLimitHr)); break;
    case SettingKey::DurationLimitMin:
        showValue(txtDurationLimitMin, QString::number(settings.DurationLimitMin));
        break;
    case SettingKey::TransferLimitWarning:
        SetCheckBoxValue(chkTransferLimitWarning, settings.TransferLimitWarning);
        break;
    case SettingKey::TransferLimitHangUp: SetCheckBoxValue(chkTransferLimitHangUp, settings.TransferLimitHangUp); break;
    case SettingKey::TransferResetEnable: SetCheckBoxValue(chkTransferResetEnable, settings.TransferResetEnable); break;
    case SettingKey::TransferReset: SetComboBox(cboTransferReset, settings.TransferReset); break;
    case SettingKey::TransferResetBackup: SetCheckBoxValue(chkTransferResetBackup, settings.TransferResetBackup); break;
    case SettingKey::RefreshInterval: showValue(txtRefreshInterval, QString::number(settings.RefreshInterval)); break;
    case SettingKey::LogIPAddress: SetCheckBoxValue(chkLogIPAddress, settings.LogIPAddress); break;
    case SettingKey::TransferTicker: SetCheckBoxValue(chkTransferTicker, settings.TransferTicker); break;
    case SettingKey::TransferTickerValue:
        showValue(txtTransferTicker, QString::number(settings.TransferTickerValue));
        break;
    // A key without a control in this dialog is ignored.
    default: break;
    }
}

QString frmOptions::TransferTickerText() const { return txtTransferTicker->text(); }

// Reads both boxes and sets each dependent control from scratch, so it can run at any time and
// repeatedly. Disabling changes no text, and cmdOK_Click reads the fields whether they are enabled
// or not.
void frmOptions::ToggleLimitControls()
{
    Guarded("ToggleLimitControls", [&] {
        const bool transfer = ticked(chkTransferLimit);
        const bool duration = ticked(chkDurationLimit);
        txtTransferLimit->setEnabled(transfer);
        txtDurationLimitHr->setEnabled(duration);
        txtDurationLimitMin->setEnabled(duration);
        lblDurationTimeSep->setEnabled(duration);
        // With the byte limit cleared and the time limit ticked, the byte field is disabled but
        // the actions stay enabled, since one active limit is enough to need them.
        const bool either = transfer || duration;
        lblLimitAction->setEnabled(either);
        chkTransferLimitWarning->setEnabled(either);
        chkTransferLimitHangUp->setEnabled(either);
    });
}

// The reset button is deliberately absent here, as it does not depend on periodic reset.
void frmOptions::ToggleResetControls()
{
    Guarded("ToggleResetControls", [&] {
        const bool on = ticked(chkTransferResetEnable);
        cboTransferReset->setEnabled(on);
        chkTransferResetBackup->setEnabled(on);
    });
}

// The unit label follows the field so that the whole row looks disabled.
void frmOptions::ToggleTickerControls()
{
    Guarded("ToggleTickerControls", [&] {
        const bool on = ticked(chkTransferTicker);
        txtTransferTicker->setEnabled(on);
        lblTransferTicker->setEnabled(on);
    });
}

bool frmOptions::ValidValue(QLineEdit* field)
{
    // Starts as false so that an error cutting the test short counts as not valid. The test itself
    // can beep, so calling this is not silent for a text that is no number.
    bool valid = false;
    Guarded("ValidValue", [&] { valid = ValidNumberText(field->text(), platform().locale); });
    return valid;
}

// Writes through the reference only when a usable position is selected. cmdOK_Click passes the
// settings member itself, so with nothing selected (position -1) the unit stored before is kept.
void frmOptions::GetUnitTypeTransfer(QComboBox* list, std::uint8_t& unit)
{
    Guarded("GetUnitTypeTransfer", [&] {
        const int position = list->currentIndex();
        // Four units, positions 0 to 3, matching the count cmdOK_Click requires; the check also
        // keeps the cast to one byte from changing the value.
        if (position >= 0 && position <= 3)
            unit = static_cast<std::uint8_t>(position);
    });
}

void frmOptions::cmdCancel_Click()
{
    // The edits stay in the controls until the next InitControls, which runs before every
    // opening.
    Guarded("cmdCancel_Click", [&] { hide(); });
}

// Takes effect without Ok and is not undone by Cancel; the dialog stays open.
void frmOptions::cmdResetValues_Click()
{
    Guarded("cmdResetValues_Click", [&] { ResetTransfersRequest(); });
}

void frmOptions::closeEvent(QCloseEvent* event)
{
    // Ignoring the event stops Qt from closing the window itself; the dialog is then hidden by the
    // Cancel handler, so its controls live on for the next opening.
    event->ignore();
    cmdCancel_Click();
}

// QDialog calls this for Escape. The base version is not called, so the dialog is only hidden and
// neither rejected nor finished is emitted.
void frmOptions::reject() { cmdCancel_Click(); }

} // namespace nettal
