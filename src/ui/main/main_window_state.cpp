// What the main window is told to show: the settings, the values, the monitoring, the
// connections and a failing write.

#include "ui/main/main_window.h"

#include "core/texts.h"
#include "store/settings_record.h"
#include "ui/main/main_gui.h"
#include "ui/main/widget_setters.h"
#include "ui/scrolled_content.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace nettal {

void frmMain::ApplySettings(const SettingsRecord& accepted)
{
    ShowCurrentUnit(accepted.UnitTransferCurrent);
    ShowTotalUnit(accepted.UnitTransferTotal);
    UpdateValuesInGUI(true, true, false);
    // As every OK always did: the running poll starts its interval afresh.
    SetPollInterval(accepted.RefreshInterval);
}

void frmMain::ShowCurrentUnit(std::uint8_t unit)
{
    SetLabelUnitTransfer(lblTransferCurrent, MainText::tr("current "), unit);
}

void frmMain::ShowTotalUnit(std::uint8_t unit) { SetLabelUnitTransfer(lblTransferTotal, MainText::tr("total "), unit); }

void frmMain::ShowTotals(const QString& rcvd, const QString& sent, const QString& duration)
{
    SetTextIfChanged(txtBytesRcvdTotal, rcvd);
    SetTextIfChanged(txtBytesSentTotal, sent);
    SetTextIfChanged(txtDurationTotal, duration);
}

void frmMain::ShowCurrent(const QString& rcvd, const QString& sent, const QString& duration)
{
    SetTextIfChanged(txtBytesRcvd, rcvd);
    SetTextIfChanged(txtBytesSent, sent);
    SetTextIfChanged(txtDurationCurrent, duration);
}

void frmMain::ShowMonitoring(bool active)
{
    if (active) {
        SetTextIfChanged(lblMonitoring, MainText::tr("Monitoring: active"));
        SetLabelColour(lblMonitoring, ColourBlack);
        SetTextIfChanged(cmdMonitor, MainText::tr("Stop &Monitoring"));
    } else {
        SetTextIfChanged(lblMonitoring, MainText::tr("Monitoring: inactive"));
        SetLabelColour(lblMonitoring, ColourDarkRed);
        SetTextIfChanged(cmdMonitor, MainText::tr("Start &Monitoring"));
    }
}

void frmMain::StartPolling()
{
    if (!timUpdateStats->isActive())
        timUpdateStats->start();
}

void frmMain::StopPolling() { timUpdateStats->stop(); }

void frmMain::SetPollInterval(int milliseconds) { timUpdateStats->setInterval(milliseconds); }

QString frmMain::activeConnectionToolTip() const
{
    return MainText::tr("This shows the currently active connection (if any)");
}

void frmMain::ShowConnectionActive(bool active)
{
    // Every poll says so; the fields change only when the state does.
    if (connectionActiveShown_ == active)
        return;
    connectionActiveShown_ = active;
    if (active) {
        SetLabelColour(lblActiveConnection, ColourDarkRed);
        txtActiveConnection->setPlaceholderText(QString());
        return;
    }
    SetLabelColour(lblActiveConnection, ColourBlack);
    SetTextIfChanged(txtActiveConnection, QString());
    const QString tip = activeConnectionToolTip();
    if (txtActiveConnection->toolTip() != tip)
        txtActiveConnection->setToolTip(tip);
}

void frmMain::ShowNothingToDisconnect()
{
    connectionActiveShown_.reset();
    txtActiveConnection->setPlaceholderText(MainText::tr("Nothing is online: there is no connection to disconnect."));
}

void frmMain::ShowActiveConnection(const QString& text, const QString& details)
{
    connectionActiveShown_.reset();
    SetTextIfChanged(txtActiveConnection, text);
    QString toolTip = activeConnectionToolTip();
    if (!details.isEmpty())
        toolTip += QLatin1Char('\n') + details;
    if (txtActiveConnection->toolTip() != toolTip)
        txtActiveConnection->setToolTip(toolTip);
}

void frmMain::SelectActiveEntry(std::uint32_t connection, const QString& entry,
                                const std::vector<std::uint32_t>& connectionsUp)
{
    const auto gone = [&](std::uint32_t c) {
        return std::find(connectionsUp.begin(), connectionsUp.end(), c) == connectionsUp.end();
    };
    // The connection selected last has gone: the active connection changes to one of the others.
    if (LastSelectedFor && gone(*LastSelectedFor)) {
        SelectedFor.clear();
        LastSelectedFor.reset();
    }
    // Connections that are gone: one that comes back is a change of the active connection.
    std::erase_if(SelectedFor, [&](const auto& selected) { return gone(selected.first); });
    if (SelectedFor.contains({connection, entry}))
        return;
    const std::int16_t found = ElementIsInComboBox(cboConnections, entry);
    if (found < 0)
        return; // not listed (yet): selected once the list has it
    if (cboConnections->currentIndex() != found)
        cboConnections->setCurrentIndex(found);
    SelectedFor.insert({connection, entry});
    LastSelectedFor = connection;
}

void frmMain::ListConnections(const QStringList& entries, const QString& toolTip)
{
    const QSignalBlocker silent(cboConnections);
    cboConnections->clear();
    cboConnections->addItems(entries);
    // The user or the active connection selects; a combo box would pick the first itself.
    cboConnections->setCurrentIndex(-1);
    cboConnections->setToolTip(toolTip);
}

void frmMain::UpdateConnections(const QStringList& entries)
{
    ConnectionListRead.start();
    if (ListedConnections() == entries)
        return;
    const QString chosen = cboConnections->currentIndex() >= 0 ? cboConnections->currentText() : QString();
    const QSignalBlocker silent(cboConnections);
    cboConnections->clear();
    cboConnections->addItems(entries);
    // The entry chosen stays chosen while it exists; one renamed or removed is chosen no more.
    cboConnections->setCurrentIndex(chosen.isEmpty() ? -1 : static_cast<int>(entries.indexOf(chosen)));
}

QStringList frmMain::ListedConnections() const
{
    QStringList listed;
    for (int i = 0; i < cboConnections->count(); ++i)
        listed << cboConnections->itemText(i);
    return listed;
}

void frmMain::ShowWriteTrouble(const std::optional<QString>& notice)
{
    lblWriteTrouble->setText(notice.value_or(QString()));
    lblWriteTrouble->setVisible(notice.has_value());
    // Once the layout has the new lines, the window grows where the screen has room, so the
    // notice shows whole rather than scroll.
    if (notice)
        QTimer::singleShot(0, this, [this] { GrowForContent(frames_); });
}

void frmMain::ShowBusNotice(const std::optional<QString>& notice)
{
    lblBusNotice->setText(notice.value_or(QString()));
    lblBusNotice->setVisible(notice.has_value());
}

} // namespace nettal
