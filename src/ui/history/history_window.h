#pragma once

#include "ui/history/history_entry.h"
#include "ui/history_window_api.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QStackedWidget;
class QTreeView;

namespace nettal {

class ChartControl;
class CompleteLogModel;
class HistoryDiagram;
class PeriodView;

// The history window, caption "Plaskit Nettal - History": imported transfer records as a
// chart, a complete log with the charted range and the CSV export, and the recorded IP
// addresses. Modeless, created once and only hidden until shutdown, so the imported data and
// every choice survive hiding.
class frmHistory : public QWidget, public HistoryWindowApi {
    Q_OBJECT
public:
    explicit frmHistory(QWidget* parent = nullptr);
    ~frmHistory() override;

    QWidget* widget() override { return this; }
    void Form_Initialize();
    void FillLists() override;
    void cmdImport_Click();
    void cmdCancel_Click();
    void optHistory_Click();
    void optStatistics_Click();
    void optStatisticsIP_Click();
    void optByPeriod_Click();
    bool ImportHistory(std::int32_t count);
    void ToggleControls(bool enabled);

    void cmdSetStart_Click();
    void cmdSetStop_Click();
    void lvwCompleteLog_DblClick();
    void UpdateStartStop();

    void cmdExport_Click();

    void UpdateIPAddresses(bool sortByIP);
    void cmdSortByTime_Click();
    void cmdSortByIP_Click();

    // The imported records, the distinct IP texts, DataImported and the charted range.
    HistoryData data;
    // The file the last import read from; an import never changes the program's own file.
    QString ImportFileName;

    HistoryDiagram& diagram() { return *diagram_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Escape is Cancel once nothing inside the window took it (an open list closes alone).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildImportSetup();
    void BuildChartView();
    void BuildLogView();
    void BuildIPView();
    void ConnectControls();
    void SetUpKeyboard();
    void ShowView(QFrame* frame);
    // Widens the window, within its screen, until the list (the log, the totals by period)
    // shows every column whole.
    void WidenFor(QTreeView* list);
    // The record of the selected log line (the first line when none is selected); 0 when the
    // log holds no line.
    std::int32_t SelectedRecord() const;

    CompleteLogModel* logModel_ = nullptr;
    bool placed_ = false;
    std::unique_ptr<HistoryDiagram> diagram_;

    QRadioButton* optHistory = nullptr;
    QRadioButton* optStatistics = nullptr;
    QRadioButton* optStatisticsIP = nullptr;
    QRadioButton* optByPeriod = nullptr;

    QGroupBox* frameImportSetup = nullptr;
    QComboBox* cboChartType = nullptr;
    QComboBox* cboDataType = nullptr;
    QComboBox* cboTransferUnit = nullptr;
    QComboBox* cboDataToShow = nullptr;
    QCheckBox* chkShowXLines = nullptr;
    QCheckBox* chkShowYLines = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdCancel = nullptr;

    QStackedWidget* views = nullptr;
    QFrame* frameHistory = nullptr;
    ChartControl* mscHistory = nullptr;

    QFrame* frameStatistics = nullptr;
    QLabel* lblCompleteLog = nullptr;
    QTreeView* lvwCompleteLog = nullptr;
    QLabel* lblCurrentStart = nullptr;
    QLineEdit* txtCurrentStart = nullptr;
    QLabel* lblCurrentStop = nullptr;
    QLineEdit* txtCurrentStop = nullptr;
    QPushButton* cmdSetStart = nullptr;
    QPushButton* cmdSetStop = nullptr;
    QPushButton* cmdExport = nullptr;

    QFrame* frameStatisticsIP = nullptr;
    QLabel* lblStatisticsIP = nullptr;
    QPlainTextEdit* txtStatisticsIP = nullptr;
    QLabel* lblSortBy = nullptr;
    QPushButton* cmdSortByTime = nullptr;
    QPushButton* cmdSortByIP = nullptr;

    // The records totalled per day, week, month, year or billing period.
    PeriodView* periodView = nullptr;
};

} // namespace nettal
