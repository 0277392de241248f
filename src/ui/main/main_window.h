#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;

namespace nettal {

struct SettingsRecord;

// Why the main window is asked to close.
enum class UnloadMode {
    UserClose, // the window frame's close command
    AppUnload, // Quit (button, tray menu), or Main after a failed start-up
    SystemRequest, // end of session, SIGTERM/SIGINT/SIGHUP
};

// The main window, caption "Plaskit Nettal": the recorded transfers, the connections and the
// monitoring switch. The procedures that keep it in step with the monitoring (mdlGUI) and the
// options dialog tell it what to show through the operations below.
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

    // The settings the options dialog accepted (the settings in force): the units of both
    // columns, the values in them, and the poll interval.
    void ApplySettings(const SettingsRecord& accepted);
    // The unit in the heading of the current and of the total column.
    void ShowCurrentUnit(std::uint8_t unit);
    void ShowTotalUnit(std::uint8_t unit);
    // The value fields, as formatted texts: the totals of all connections and the current one's.
    void ShowTotals(const QString& rcvd, const QString& sent, const QString& duration);
    void ShowCurrent(const QString& rcvd, const QString& sent, const QString& duration);

    // The monitoring state in its label, and the switch's caption to change it.
    void ShowMonitoring(bool active);
    // The poll timer: created stopped with a period of 1000 ms.
    void StartPolling();
    void StopPolling();
    void SetPollInterval(int milliseconds);

    // The active-connection label coloured as a connection is up or not; with none up its
    // field is emptied.
    void ShowConnectionActive(bool active);
    // Disconnect found nothing online: the empty active-connection field says so until a
    // connection is active again.
    void ShowNothingToDisconnect();
    // The active connection's field; details (from the back end) follow its tool tip's text.
    void ShowActiveConnection(const QString& text, const QString& details);
    // Selects the connection's entry in the list once it is listed, and then only for a
    // connection not selected for yet among those up (connectionsUp): the user's pick stays
    // until a connection comes up or comes back (as the user's own dial does), or the one
    // selected last goes.
    void SelectActiveEntry(std::uint32_t connection, const QString& entry,
                           const std::vector<std::uint32_t>& connectionsUp);

    // The entries that can be dialled, none chosen, with the list's tool tip.
    void ListConnections(const QStringList& entries, const QString& toolTip);
    // Brings the list in step with the entries, keeping the chosen one while it exists; counts
    // as a reading of the entries for the poll.
    void UpdateConnections(const QStringList& entries);
    QStringList ListedConnections() const;

    // The notice of a write that fails; none hides it.
    void ShowWriteTrouble(const std::optional<QString>& notice);
    // Why the program is not on the session bus; none hides it.
    void ShowBusNotice(const std::optional<QString>& notice);

    // While the window is hidden in the tray its value fields are not written (laying out a
    // text costs more than the rest of a poll); showing the window writes what was held back.
    // A window never shown or hidden is written at once.
    bool HoldsValuesBack() const;
    void HoldValuesBack(bool totals, bool current, bool clear);

    // Names each value field after its row and column labels, for screen readers; run again
    // when a label's text changes with the units.
    void NameFieldsAfterTheirLabels();

Q_SIGNALS:
    // The user switched monitoring with the window's button (whether or not it changed).
    void monitoringToggled();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUpKeyboard();
    void fitWidestTotal();
    QString activeConnectionToolTip() const;

    // The frames, scrolling on a small screen.
    QScrollArea* frames_ = nullptr;
    bool heldTotals_ = false;
    bool heldCurrent_ = false;
    bool heldClear_ = false;
    // What ShowConnectionActive showed last; none once something else wrote those fields.
    std::optional<bool> connectionActiveShown_;
    bool unloaded_ = false;
    bool unloading_ = false; // inside Form_Unload: its own hide/close must not re-enter

    // The connections (with their entries) SelectActiveEntry has selected in cboConnections,
    // each once: lines up together would take the list from each other, and the user's pick.
    std::set<std::pair<std::uint32_t, QString>> SelectedFor;
    std::optional<std::uint32_t> LastSelectedFor;
    // Since the entries were last read: the poll reads them at most every 2 s.
    QElapsedTimer ConnectionListRead;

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
    QLabel* lblBusNotice = nullptr;

    QPushButton* cmdMonitor = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdHistory = nullptr;
    QPushButton* cmdQuit = nullptr;

    // Created disabled with a period of 1000 ms; InitGUI sets both.
    QTimer* timUpdateStats = nullptr;
};

} // namespace nettal
