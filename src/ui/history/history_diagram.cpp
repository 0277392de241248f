/*
 * Turns the imported entries and the current list choices into the chart's data, titles and grid
 * lines. The list handlers end in PlotRows, which checks the data and runs DrawOnce until a pass
 * completes undisturbed; the chart type and grid line handlers set the chart directly. For each
 * record DrawOnce asks GetTransfer for a value, which is built from Quantity or Percent and then
 * scaled to the chosen unit. Events run during a pass, so a handler can call PlotRows again;
 * drawing_ and redrawRequested_ turn such a call into a restart.
 */
#include "ui/history/history_diagram.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "ui/history/chart/chart_control.h"
#include "ui/main/main_gui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>

#include <cmath>
#include <iterator>

namespace nettal {

namespace {

// Codes of the data-to-show list.
constexpr int RcvdAndSent = 0;
constexpr int ReceivedOnly = 1;
constexpr int SentOnly = 2;
constexpr int TotalRcvdSent = 3;
constexpr int Duration = 4;
// Codes of the data-type list.
constexpr int TotalTransfer = 0;
constexpr int DifferentialTransfer = 1;
constexpr int Percentual = 2;

// The row count and row index of the chart's data grid are 16-bit.
constexpr qint64 MaxRows = 32767;

// Indexed by the position in the unit list, like the axis titles below. The order of the unit
// lists, the divisors and the titles must stay in step, with four entries each, as the checks
// against 4 assume.
const double TransferDivisors[] = {1, 1024, 1048576, 1073741824};
const double DurationDivisors[] = {1, 1000, 60000, 3600000};

const char* const ChartTitles[] = {
    QT_TRANSLATE_NOOP("History", "Data sent/received"), QT_TRANSLATE_NOOP("History", "Data received"),
    QT_TRANSLATE_NOOP("History", "Data sent"), QT_TRANSLATE_NOOP("History", "Data total (received+sent)"),
    QT_TRANSLATE_NOOP("History", "Duration of connections")};
const char* const TransferAxisTitles[] = {
    QT_TRANSLATE_NOOP("History", "transfer (bytes)"), QT_TRANSLATE_NOOP("History", "transfer (kilo-bytes)"),
    QT_TRANSLATE_NOOP("History", "transfer (mega-bytes)"), QT_TRANSLATE_NOOP("History", "transfer (giga-bytes)")};
const char* const DurationAxisTitles[] = {
    QT_TRANSLATE_NOOP("History", "duration (milli-secs)"), QT_TRANSLATE_NOOP("History", "duration (seconds)"),
    QT_TRANSLATE_NOOP("History", "duration (minutes)"), QT_TRANSLATE_NOOP("History", "duration (hours)")};
// Legend names, by data to show; the second series is always sent.
const char* const SeriesNames[] = {QT_TRANSLATE_NOOP("History", "received"), QT_TRANSLATE_NOOP("History", "received"),
                                   QT_TRANSLATE_NOOP("History", "sent"), QT_TRANSLATE_NOOP("History", "received+sent"),
                                   QT_TRANSLATE_NOOP("History", "duration")};

// A missing list counts as one without a selection: both give -1, which InTable rejects.
int Selected(QComboBox* list) { return list ? list->currentIndex() : -1; }

bool InTable(int index, qsizetype size) { return index >= 0 && index < size; }

// Raises the subscript error for a record number outside the entries.
const HistoryEntry& EntryAt(const HistoryData& data, qint32 k)
{
    // Record numbers start at 1, so 0 is outside as well; the differential of record 1 would ask
    // for it.
    if (k < 1 || k > data.HistoryEntries.size())
        raiseSubscript();
    return data.HistoryEntries.at(k - 1);
}

// Clears the drawing flag however a drawing ends.
struct DrawingScope {
    explicit DrawingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~DrawingScope() { flag_ = false; }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;
    bool& flag_;
};

} // namespace

HistoryDiagram::HistoryDiagram(const HistoryData& data, const DiagramControls& controls)
    : data_(data), controls_(controls)
{
}

// Gives the chart its look before any choice is made. SetAxis later replaces the Y title with each
// drawing, and the check box handlers replace the X and Y grid pens.
void HistoryDiagram::InitDiagram()
{
    Guarded("InitDiagram", [&] {
        ChartControl* chart = controls_.mscHistory;
        if (!chart)
            raiseInvalidCall();
        chart->setAllowSelections(false);
        chart->setAxisTitle(ChartAxis::X, HistoryText::tr("connections"));
        chart->setGridPens(ChartAxis::X, GridPen::Dotted, GridPen::Dotted);
        chart->setAutoCategoryScale(ChartAxis::X, true);
        chart->setValueDivisions(ChartAxis::X, 10, 1);
        chart->setAxisTitle(ChartAxis::Y, HistoryText::tr("transfer (bytes)"));
        chart->setGridPens(ChartAxis::Y, GridPen::Dotted, GridPen::Dotted);
        chart->setAutoCategoryScale(ChartAxis::Y, true);
        chart->setValueDivisions(ChartAxis::Y, 10, 1);
        chart->setGridPens(ChartAxis::SecondaryY, GridPen::None, GridPen::None);
    });
}

bool HistoryDiagram::RangeIsInsideEntries() const
{
    // An inverted range holds no record either.
    return data_.StartRecord >= 1 && data_.StopRecord <= data_.HistoryEntries.size()
        && data_.StartRecord <= data_.StopRecord;
}

void HistoryDiagram::PlotRows()
{
    Guarded("PlotRows", [&] {
        if (drawing_) {
            // The running drawing sees this at its next event break and starts over, so the
            // chart only ever gets one drawing's cells, made with the newest choices.
            redrawRequested_ = true;
            return;
        }
        // Created only after the check above, so that a nested call returning there does not clear
        // the flag of the drawing still running.
        const DrawingScope scope(drawing_);
        Outcome outcome = Outcome::Drawn;
        do {
            redrawRequested_ = false;
            // Checked again on each round, since the events let through during the last pass may
            // have dropped the import or moved the range.
            if (!data_.DataImported)
                return;
            if (!RangeIsInsideEntries()) {
                platform().messageBoxes->show({HistoryText::tr("The data imported seems to be corrupt."),
                                               HistoryText::tr("Therefore it cannot be plotted.")},
                                              MsgButtons::Ok, MsgIcon::Exclamation);
                return;
            }
            outcome = DrawOnce();
        } while (outcome == Outcome::Restart);
    });
}

HistoryDiagram::Outcome HistoryDiagram::DrawOnce()
{
    // Read once for the whole pass, while GetTransfer reads the lists anew for each value. A
    // choice changed midway would mix two kinds of values in one grid, hence the restart.
    const int dataToShow = Selected(controls_.cboDataToShow);
    const int seriesCount = dataToShow == RcvdAndSent ? 2 : 1;
    const qint32 start = data_.StartRecord;
    const qint32 stop = data_.StopRecord;
    const qsizetype entries = data_.HistoryEntries.size();
    // Widened before the subtraction so that it cannot overflow 32 bits. Both ends count: records
    // 5 to 12 make 8 rows. A range of 32768 rows raises the overflow error before the axis title
    // or the chart data is touched.
    const qint64 rowCount = qint64(stop) - start + 1;
    if (rowCount > MaxRows)
        raiseOverflow();
    SetAxis();

    ChartData grid;
    grid.rowLabels.reserve(rowCount);
    grid.series.resize(seriesCount);
    grid.series[0].name =
        InTable(dataToShow, std::size(SeriesNames)) ? HistoryText::tr(SeriesNames[dataToShow]) : QString();
    if (seriesCount == 2)
        grid.series[1].name = HistoryText::tr("sent");
    for (ChartSeries& series : grid.series)
        series.values.reserve(rowCount);

    for (qint64 i = 1; i <= rowCount; ++i) {
        const qint32 r = static_cast<qint32>(start + i - 1);
        // Goes by the record number, not the row: a range from 5 to 12 lets events through once,
        // at record 10, and one from 1 to 9 not at all.
        if (r % 10 == 0) {
            // Keeps the window responsive; a handler run here may change what is drawn.
            QCoreApplication::processEvents();
            // Compared with the values taken at the start, because rowCount and the record numbers
            // derive from them. The grid is local, so giving up here leaves the chart's data as it
            // was.
            if (redrawRequested_ || !data_.DataImported || data_.StartRecord != start || data_.StopRecord != stop
                || data_.HistoryEntries.size() != entries)
                return Outcome::Restart;
        }
        grid.rowLabels.append(QString::number(r));
        grid.series[0].values.append(GetTransfer(r, false));
        if (seriesCount == 2)
            grid.series[1].values.append(GetTransfer(r, true));
    }
    // The chart gets the grid only when it is complete, never row by row.
    if (ChartControl* chart = controls_.mscHistory)
        chart->setData(grid);
    return Outcome::Drawn;
}

void HistoryDiagram::SetAxis()
{
    Guarded("SetAxis", [&] {
        ChartControl* chart = controls_.mscHistory;
        if (!chart)
            raiseInvalidCall();
        const bool duration = Selected(controls_.cboDataToShow) == Duration;
        // Percent comes first because its title depends only on whether durations are shown, not
        // on the unit.
        if (Selected(controls_.cboDataType) == Percentual) {
            chart->setAxisTitle(
                ChartAxis::Y, duration ? HistoryText::tr("duration (percent)") : HistoryText::tr("transfer (percent)"));
            return;
        }
        const int unit = Selected(controls_.cboTransferUnit);
        // While the unit list has no selection the axis keeps its present title.
        if (!InTable(unit, 4))
            return;
        chart->setAxisTitle(ChartAxis::Y,
                            HistoryText::tr(duration ? DurationAxisTitles[unit] : TransferAxisTitles[unit]));
    });
}

// Gives the value charted for record k, in the chosen unit. Numbers below 2 take the first-row
// path, which has no predecessor to subtract; those below 1 then fail in EntryAt.
Fixed64 HistoryDiagram::GetTransfer(qint32 k, bool second)
{
    Fixed64 result;
    Guarded("GetTransfer", [&] {
        const Fixed64 v = k < 2 ? GetTransfer1stRow(k, second) : GetTransferNthRow(k, second);
        result = v;
        const int unit = Selected(controls_.cboTransferUnit);
        // The plain value is already in result, so percentages, the base unit and a missing
        // selection leave it unscaled.
        if (Selected(controls_.cboDataType) == Percentual || unit == 0 || !InTable(unit, 4))
            return;
        const double divisor =
            Selected(controls_.cboDataToShow) == Duration ? DurationDivisors[unit] : TransferDivisors[unit];
        // v's raw value is in ten-thousandths, so the rounded quotient of it is already the
        // result rounded to four places.
        result = Fixed64::fromRaw(std::llround(static_cast<double>(v.raw()) / divisor));
    });
    return result;
}

// The second series is the sent amount whatever the list says. For the first series the list
// decides, and an unknown choice counts as zero.
Fixed64 HistoryDiagram::Quantity(qint32 k, bool second) const
{
    const HistoryEntry& e = EntryAt(data_, k);
    if (second)
        return e.Sent;
    switch (Selected(controls_.cboDataToShow)) {
    case RcvdAndSent:
    case ReceivedOnly: return e.Rcvd;
    case SentOnly: return e.Sent;
    case TotalRcvdSent: return e.Rcvd + e.Sent;
    case Duration: return e.Duration;
    default: return {};
    }
}

// Raw values can be divided directly because both carry the same scale: 50 against a base of 200
// gives 25. A record larger than the last one exceeds 100. A zero base gives 0 instead of a
// division by zero, and an empty list raises the subscript error when the base is looked up.
Fixed64 HistoryDiagram::Percent(qint32 k, bool second) const
{
    // The base is the last imported record, whatever the charted range.
    const Fixed64 base = Quantity(static_cast<qint32>(data_.HistoryEntries.size()), second);
    const Fixed64 q = Quantity(k, second);
    if (base.raw() == 0)
        return {};
    return Fixed64::fromDouble(static_cast<double>(q.raw()) / static_cast<double>(base.raw()) * 100.0);
}

Fixed64 HistoryDiagram::GetTransfer1stRow(qint32 k, bool second)
{
    Fixed64 result;
    Guarded("GetTransfer1stRow", [&] {
        switch (Selected(controls_.cboDataType)) {
        case TotalTransfer:
        case DifferentialTransfer: result = Quantity(k, second); break; // the first record counts from zero
        case Percentual: result = Percent(k, second); break;
        default: break;
        }
    });
    return result;
}

Fixed64 HistoryDiagram::GetTransferNthRow(qint32 k, bool second)
{
    Fixed64 result;
    Guarded("GetTransferNthRow", [&] {
        switch (Selected(controls_.cboDataType)) {
        case TotalTransfer: result = Quantity(k, second); break;
        // The predecessor comes from all entries, not from the charted range: a range starting at
        // record 5 still subtracts record 4. With 300 after 120 the value is 180; a smaller value
        // than before gives a negative one.
        case DifferentialTransfer: result = Quantity(k, second) - Quantity(k - 1, second); break;
        case Percentual: result = Percent(k, second); break;
        default: break;
        }
    });
    return result;
}

void HistoryDiagram::cboChartType_Change()
{
    Guarded("cboChartType_Change", [&] {
        // In the order of the chart type list, whose index picks the entry.
        static constexpr ChartType Types[] = {ChartType::Line2d, ChartType::Bar2d, ChartType::Area2d,
                                              ChartType::Step2d};
        const int index = Selected(controls_.cboChartType);
        if (!InTable(index, std::size(Types)))
            return;
        if (!controls_.mscHistory)
            raiseInvalidCall();
        controls_.mscHistory->setChartType(Types[index]);
    });
}

// Sets the unit list's state before redrawing. Without an import the list stays disabled for every
// data type.
void HistoryDiagram::cboDataType_Click()
{
    Guarded("cboDataType_Click", [&] {
        if (!controls_.cboTransferUnit)
            raiseInvalidCall();
        // Percent values have no unit.
        controls_.cboTransferUnit->setEnabled(Selected(controls_.cboDataType) == Percentual ? false
                                                                                            : data_.DataImported);
        PlotRows();
    });
}

void HistoryDiagram::cboTransferUnit_Click()
{
    Guarded("cboTransferUnit_Click", [&] { PlotRows(); });
}

void HistoryDiagram::cboDataToShow_Click()
{
    Guarded("cboDataToShow_Click", [&] {
        const int index = Selected(controls_.cboDataToShow);
        // The title follows the choice even before anything is imported; the unit list is refilled
        // only once there is data.
        if (InTable(index, std::size(ChartTitles))) {
            if (!controls_.mscHistory)
                raiseInvalidCall();
            controls_.mscHistory->setTitle(HistoryText::tr(ChartTitles[index]));
        }
        if (data_.DataImported) {
            // The refill selects the first unit, which redraws through the unit list's handler.
            if (index == Duration)
                FillDurationUnitComboBox(controls_.cboTransferUnit);
            else
                FillTransferUnitComboBox(controls_.cboTransferUnit);
        }
        PlotRows();
    });
}

// Switches both pens of the axis together. Errors are left to the calling handler's guard, which
// reports them under its own name.
void HistoryDiagram::ShowGridPens(QCheckBox* box, ChartAxis axis)
{
    if (!box || !controls_.mscHistory)
        raiseInvalidCall();
    const GridPen pen = box->isChecked() ? GridPen::Dotted : GridPen::None;
    controls_.mscHistory->setGridPens(axis, pen, pen);
}

void HistoryDiagram::chkShowXLines_Click()
{
    Guarded("chkShowXLines_Click", [&] { ShowGridPens(controls_.chkShowXLines, ChartAxis::X); });
}

void HistoryDiagram::chkShowYLines_Click()
{
    Guarded("chkShowYLines_Click", [&] { ShowGridPens(controls_.chkShowYLines, ChartAxis::Y); });
}

} // namespace nettal
