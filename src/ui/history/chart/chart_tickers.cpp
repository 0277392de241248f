#include "ui/history/chart/chart_tickers.h"

#include <algorithm>
#include <cmath>

namespace nettal {

void RowLabelTicker::setLabels(const QStringList& labels)
{
    labels_ = labels;
    setTickOrigin(0);
    if (labels.isEmpty())
        return;
    bool firstOk = false;
    bool lastOk = false;
    const qint64 first = labels.first().toLongLong(&firstOk);
    const qint64 last = labels.last().toLongLong(&lastOk);
    if (firstOk && lastOk && last - first == labels.size() - 1) {
        // Key k shows label first + k - 1: put ticks where that label is a multiple of the step.
        setTickOrigin(static_cast<double>(1 - first));
    }
}

double RowLabelTicker::getTickStep(const QCPRange& range)
{
    return std::max(1.0, std::ceil(QCPAxisTicker::getTickStep(range)));
}

int RowLabelTicker::getSubTickCount(double) { return 0; }

QString RowLabelTicker::getTickLabel(double tick, const QLocale&, QChar, int)
{
    const qsizetype index = static_cast<qsizetype>(std::llround(tick)) - 1;
    return index >= 0 && index < labels_.size() ? labels_.at(index) : QString();
}

void DivisionTicker::setDivisions(double lower, double step, int minor, int decimals)
{
    step_ = step > 0 ? step : 1;
    minor_ = std::max(minor, 1);
    decimals_ = decimals;
    setTickOrigin(lower);
}

double DivisionTicker::getTickStep(const QCPRange&) { return step_; }

int DivisionTicker::getSubTickCount(double) { return minor_ - 1; }

QString DivisionTicker::getTickLabel(double tick, const QLocale& locale, QChar, int)
{
    // A tick that should be zero may come out as a tiny remainder of the step arithmetic.
    if (std::abs(tick) < step_ * 1e-9)
        tick = 0;
    return locale.toString(tick, 'f', decimals_);
}

} // namespace nettal
