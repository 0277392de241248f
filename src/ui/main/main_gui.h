#pragma once

// The procedures that keep the main window, the tray menu and the poll timer in step with the
// monitoring state, the value formatting of the main window, and the choice lists (mdlGUI).

#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QWidget;

namespace nettal {

void InitGUI();
void UpdateGUI();
void ToggleMonitoringActive(bool switchOn);
void ToggleFormVisibility(QWidget* window, bool visible);
void SetActiveConnection(std::int32_t index);

void UpdateValuesInGUI(bool totals, bool current, bool clear);
std::int16_t ElementIsInComboBox(QComboBox* list, const QString& text);
void SetComboBox(QComboBox* list, std::uint8_t index);
void SetLabelUnitTransfer(QLabel* label, const QString& prefix, std::uint8_t unit);
void FillTransferUnitComboBox(QComboBox* list);
void FillDurationUnitComboBox(QComboBox* list);

bool PreInitGUI();
// Brings cboConnections in step with the back end's entries (added, removed, renamed), keeping
// the chosen entry while it exists. Run before a dial, and by the poll every 2 s.
void RefreshConnectionList();
void PreInitOptions();
void PreInitHistory();

// Makes the loading of the settings put each value into its control (the options dialog's
// lists, check boxes and fields, the main window's two unit labels). Call once at start-up,
// after the windows exist.
void InstallSettingsControlsHook();

} // namespace nettal
