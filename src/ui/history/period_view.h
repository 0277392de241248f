#pragma once

// The "By period" view of the history window: the imported records totalled per day, week,
// month, year or billing period, newest first, as a table and as a bar chart. For the
// program's own file the current period also holds the running totals not yet in a record.

#include "ui/history/history_entry.h"
#include "usage/period_report.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QSplitter;
class QTimer;
class QTreeWidget;

namespace nettal {

class StackedBarChart;

class PeriodView final : public QFrame {
    Q_OBJECT
public:
    explicit PeriodView(QWidget* parent = nullptr);

    // The records of an import and the file they came from.
    void setRecords(const QList<HistoryEntry>& entries, const QString& file);
    // Groups again (the period chosen, the options' reset period and limit, the running totals).
    void refresh();
    const PeriodReport& report() const { return report_; }

    QComboBox* cboPeriod = nullptr;
    QTreeWidget* lvwPeriods = nullptr;
    StackedBarChart* chart = nullptr;
    QLabel* lblLimit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fillTable();
    void fillChart();
    bool kindHasLongLabels() const;

    QList<HistoryEntry> entries_; // the window's, shared: the grouping reads them as samples
    QString file_;
    PeriodReport report_;
    // While shown, the running totals are taken again now and then.
    QTimer* follow_ = nullptr;
    QSplitter* split_ = nullptr;
    bool sized_ = false;
};

} // namespace nettal
