#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace nettal {

// Why the main window is asked to close.
enum class UnloadMode {
    UserClose, // the window frame's close command
    AppUnload, // Quit (button, tray menu), or Main after a failed start-up
    SystemRequest, // end of session, SIGTERM/SIGINT/SIGHUP
};

// The main window, caption "Plaskit Nettal". Controls are public so the module procedures
// (mdlGUI) and the options dialog can reach them by name.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    // Asks the window to unload: runs Form_QueryUnload and, when that lets it proceed,
    // Form_Unload (which runs the shutdown handler). Returns true when it unloaded.
    bool Unload(UnloadMode mode);
    bool isUnloaded() const { return unloaded_; }

    // Run by Form_Unload; the application installs ShutDown here.
    std::function<void()> ShutDownHandler;

    // Event handlers.
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdHistory_Click();
    void cmdStatistics_Click();
    void cmdOptions_Click();
    void cmdMonitor_Click();
    void cmdQuit_Click();
    bool Form_QueryUnload(UnloadMode mode); // true: the unload may proceed
    void Form_Unload();
    void timUpdateStats_Timer();

    QGroupBox* frameTransfers = nullptr;
    QLabel* lblTransfer = nullptr;
    QLabel* lblTransferSent = nullptr;
    QLabel* lblTransferRcvd = nullptr;
    QLabel* lblTransferCurrent = nullptr;
    QLabel* lblTransferTotal = nullptr;
    QLineEdit* txtBytesSent = nullptr;
    QLineEdit* txtBytesRcvd = nullptr;
    QLineEdit* txtBytesSentTotal = nullptr;
    QLineEdit* txtBytesRcvdTotal = nullptr;
    QLabel* lblDuration = nullptr;
    QLabel* lblDurationCurrent = nullptr;
    QLabel* lblDurationTotal = nullptr;
    QLabel* lblDurationTime = nullptr;
    QLineEdit* txtDurationCurrent = nullptr;
    QLineEdit* txtDurationTotal = nullptr;

    QGroupBox* frameStatus = nullptr;
    QLabel* lblAvailableConnections = nullptr;
    QComboBox* cboConnections = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdDisconnect = nullptr;
    QPushButton* cmdStatistics = nullptr;
    QLabel* lblActiveConnection = nullptr;
    QLineEdit* txtActiveConnection = nullptr;
    QLabel* lblMonitoring = nullptr;
    // Shown while a write fails (the crash journal on a full disk); hidden otherwise.
    QLabel* lblWriteTrouble = nullptr;

    QPushButton* cmdMonitor = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdHistory = nullptr;
    QPushButton* cmdQuit = nullptr;

    // Created disabled with a period of 1000 ms; InitGUI sets both.
    QTimer* timUpdateStats = nullptr;

    // The connection SetActiveConnection last selected in cboConnections: it selects again only
    // for another one, so the user may choose a second entry to dial while one is up.
    std::uint32_t SelectedActiveConnection = 0;
    QString SelectedActiveEntry;
    // Since RefreshConnectionList last read the entries: the poll reads them at most every 2 s.
    QElapsedTimer ConnectionListRead;

    // While the window is hidden in the tray its value fields are not written (laying out a
    // text costs more than the rest of a poll); showing the window writes what was held back.
    // A window never shown or hidden is written at once.
    bool HoldsValuesBack() const;
    void HoldValuesBack(bool totals, bool current, bool clear);

    // Names each value field after its row and column labels, for screen readers; run again
    // when a label's text changes with the units.
    void NameFieldsAfterTheirLabels();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUpKeyboard();
    void fitWidestTotal();

    bool heldTotals_ = false;
    bool heldCurrent_ = false;
    bool heldClear_ = false;
    bool unloaded_ = false;
    bool unloading_ = false; // inside Form_Unload: its own hide/close must not re-enter
};

} // namespace nettal
