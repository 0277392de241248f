#pragma once

#include "ui/history/chart/qcustomplot_include.h"

#include <QStringList>

namespace nettal {

// Category axis: a tick on whole rows only, labelled with the row's own label. Rows sit at
// keys 1 to n.
class RowLabelTicker final : public QCPAxisTicker {
public:
    // When the labels are consecutive whole numbers, ticks fall on round label values.
    void setLabels(const QStringList& labels);

protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    QStringList labels_;
};

// Value axis: ticks every `step` from the range's lower end, so a range of n steps shows
// exactly n major divisions, each cut into `minor` parts.
class DivisionTicker final : public QCPAxisTicker {
public:
    void setDivisions(double lower, double step, int minor, int decimals);

protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    double step_ = 1;
    int minor_ = 1;
    int decimals_ = 0;
};

} // namespace nettal
