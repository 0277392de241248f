#include "ui/history/period_view.h"

#include "core/texts.h"
#include "format/value_format.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "ui/history/chart/stacked_bar_chart.h"
#include "ui/named_choice_list.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nettal {

namespace {

constexpr int FollowIntervalMs = 5000;
constexpr int Columns = 8;
const QColor ReceivedColour(31, 119, 180);
const QColor SentColour(255, 127, 14);

QString UnitSuffix()
{
    static const char* const suffixes[] = {"bytes", "KBytes", "MBytes", "GBytes"};
    const std::uint8_t unit = store().Settings.UnitTransferTotal;
    return QString::fromLatin1(suffixes[unit < 4 ? unit : 0]);
}

QString Transfer(Fixed64 bytes)
{
    return FormatTransfer(FinaliseTransfer(bytes.toDouble(), false), store().Settings.UnitTransferTotal,
                          platform().locale);
}

} // namespace

PeriodView::PeriodView(QWidget* parent) : QFrame(parent)
{
    cboPeriod = new NamedChoiceList(this);
    for (const PeriodKind kind : AllPeriodKinds)
        cboPeriod->addItem(PeriodKindTitle(kind), static_cast<int>(kind));
    cboPeriod->setCurrentIndex(static_cast<int>(PeriodKind::Month));
    cboPeriod->setToolTip(
        PeriodViewText::tr("Total the records by this period (billing period: the periodic reset's)"));
    auto* periodLabel = new QLabel(PeriodViewText::tr("Totals &by:"), this);
    periodLabel->setBuddy(cboPeriod);
    lblLimit = new QLabel(this);
    // A long share or error text has a line of its own and wraps there, rather than widen the
    // window past a small screen.
    lblLimit->setWordWrap(true);
    lblLimit->hide();

    lvwPeriods = new QTreeWidget(this);
    lvwPeriods->setRootIsDecorated(false);
    lvwPeriods->setUniformRowHeights(true);
    lvwPeriods->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwPeriods->header()->setStretchLastSection(false);
    lvwPeriods->setToolTip(PeriodViewText::tr("What the records counted in each period, newest first"));
    lvwPeriods->setAccessibleName(PeriodViewText::tr("Totals per period"));

    chart = CreateStackedBarChart(this);
    QWidget* plot = chart->widget();
    // Short enough that the view still fits a small screen at scale 2 beside the list.
    plot->setMinimumHeight(9 * plot->fontMetrics().height());
    plot->setToolTip(PeriodViewText::tr("Received and sent per period"));
    plot->setAccessibleName(plot->toolTip());

    auto* top = new QHBoxLayout;
    top->addWidget(periodLabel);
    top->addWidget(cboPeriod);
    top->addStretch();
    split_ = new QSplitter(Qt::Vertical, this);
    QSplitter* split = split_;
    split->addWidget(lvwPeriods);
    split->addWidget(plot);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(lblLimit);
    layout->addWidget(split, 1);

    follow_ = new QTimer(this);
    follow_->setInterval(FollowIntervalMs);
    connect(follow_, &QTimer::timeout, this, &PeriodView::refresh);
    connect(cboPeriod, &QComboBox::currentIndexChanged, this, &PeriodView::refresh);
    refresh();
}

void PeriodView::setRecords(const QList<HistoryEntry>& entries, const QString& file)
{
    entries_ = entries;
    file_ = file;
    refresh();
}

namespace {

// Each entry as the sample of its record, formed in one sample whose name keeps its buffer.
SampleFeed EntriesFeed(const QList<HistoryEntry>& entries, const std::optional<UsageSample>& running)
{
    return [&entries, &running](const SampleVisitor& take) {
        UsageSample sample;
        for (const HistoryEntry& e : entries) {
            sample.name.resize(0);
            sample.name += e.Date;
            sample.name += QLatin1Char('|');
            sample.name += e.Time;
            sample.sent = e.Sent;
            sample.rcvd = e.Rcvd;
            sample.duration = e.Duration;
            if (!take(sample))
                return;
        }
        if (running)
            take(*running);
    };
}

} // namespace

void PeriodView::refresh()
{
    UsageFile usage;
    usage.path = file_;
    const QDateTime now = platform().clock->now();
    const bool ownFile = !file_.isEmpty() && file_ == OwnIniFilePath();
    const std::optional<UsageSample> none;
    if (ownFile) {
        // The settings as they are now, saved or not.
        const SettingsRecord& s = store().Settings;
        usage.resetEnabled = s.TransferResetEnable != 0;
        usage.resetCode = s.TransferReset;
        usage.resetLast = s.TransferResetLast.date();
        if (s.TransferLimit != 0)
            usage.transferLimit = s.TransferLimitValue;
    } else if (!file_.isEmpty()) {
        // Another file (a backup, another installation): its own billing period and limit, as
        // the report of that file gives them.
        ReadUsageSettings(file_, usage);
        ReadUsageResetLast(file_, usage, EntriesFeed(entries_, none));
    }
    // The program's own file: what this run counted since its newest record belongs to now.
    std::optional<UsageSample> running;
    if (ownFile) {
        QList<UsageSample> newest;
        if (!entries_.isEmpty()) {
            // constLast: the entries are the window's too, and a non-const look would copy them all.
            const HistoryEntry& last = entries_.constLast();
            newest.append({QString(), last.Sent, last.Rcvd, last.Duration});
        }
        const MonitorStateRecord& m = store().MonitorState;
        running =
            RunningSample(newest, m.RecordedSent(), m.RecordedRcvd(), m.RecordedDuration(), now, platform().locale);
        if (running) {
            running->afterReset = m.ResetNotRecorded;
            usage.fromJournal = true;
        }
    }
    const auto kind = static_cast<PeriodKind>(cboPeriod->currentData().toInt());
    report_ = BuildPeriodReport(usage, EntriesFeed(entries_, running), kind, now, platform().locale);
    fillTable();
    fillChart();
}

void PeriodView::fillTable()
{
    const QString unit = UnitSuffix();
    lvwPeriods->setHeaderLabels({PeriodViewText::tr("Period"), PeriodViewText::tr("Received (%1)").arg(unit),
                                 PeriodViewText::tr("Sent (%1)").arg(unit), PeriodViewText::tr("Both (%1)").arg(unit),
                                 PeriodViewText::tr("Online time"), PeriodViewText::tr("Records"),
                                 PeriodViewText::tr("Limit"), PeriodViewText::tr("Estimated (%1)").arg(unit)});
    const int selected = lvwPeriods->currentIndex().row();
    lvwPeriods->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(report_.rows.size());
    QString limitText;
    for (qsizetype i = 0; i < report_.rows.size(); ++i) {
        const PeriodTotals& row = report_.rows.at(i);
        const std::optional<double> share = row.current ? LimitShare(row, report_.transferLimit) : std::nullopt;
        const QString shareText =
            share ? platform().locale.toString(*share * 100, 'f', 1) + QLatin1Char('%') : QString();
        const std::optional<PeriodEstimate> estimate = EstimateOfRow(report_, row);
        const QString estimateText = estimate && estimate->bytes ? Transfer(*estimate->bytes) : QString();
        auto* item =
            new QTreeWidgetItem({report_.labels.at(i), Transfer(row.rcvd), Transfer(row.sent), Transfer(row.both()),
                                 FinaliseTime(row.duration), QString::number(row.records), shareText, estimateText});
        if (estimate)
            item->setToolTip(7, PeriodViewText::tr("What the period comes to at its end at the rate since it began"));
        for (int c = 1; c < Columns; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (row.current) {
            QFont bold = item->font(0);
            bold.setBold(true);
            for (int c = 0; c < Columns; ++c)
                item->setFont(c, bold);
            item->setToolTip(0, PeriodViewText::tr("The current period, with the totals of this run not yet saved"));
            if (share)
                limitText = PeriodViewText::tr("Current period: %1 of the transfer limit").arg(shareText);
            if (share && estimate && estimate->remainingBytes)
                limitText += PeriodViewText::tr("; %1 %2 left, %3 %2 a day until %4")
                                 .arg(Transfer(*estimate->remainingBytes), unit, Transfer(*estimate->dailyBudgetBytes),
                                      platform().locale.toString(estimate->last, QLocale::ShortFormat));
        }
        items.append(item);
    }
    lvwPeriods->addTopLevelItems(items);
    for (int c = 0; c < Columns; ++c)
        lvwPeriods->resizeColumnToContents(c);
    if (selected >= 0 && selected < lvwPeriods->topLevelItemCount())
        lvwPeriods->setCurrentItem(lvwPeriods->topLevelItem(selected));
    // Records that give no totals: the same line the report prints, and no rows.
    lblLimit->setText(report_.error.isEmpty() ? limitText : report_.error);
    lblLimit->setVisible(!lblLimit->text().isEmpty());
}

void PeriodView::fillChart()
{
    // Oldest on the left, as time runs; the periods without a date are left out of the axis.
    QList<qsizetype> order;
    for (qsizetype i = report_.rows.size() - 1; i >= 0; --i)
        if (report_.rows.at(i).span)
            order.append(i);
    StackedBars bars;
    bars.series = {{PeriodViewText::tr("Received"), ReceivedColour, {}}, {PeriodViewText::tr("Sent"), SentColour, {}}};
    // At most about two dozen labels: every period's would overlap.
    const qsizetype labelStep = std::max<qsizetype>(1, (order.size() + 23) / 24);
    for (qsizetype n = 0; n < order.size(); ++n) {
        const PeriodTotals& row = report_.rows.at(order.at(n));
        bars.series[0].values << FinaliseTransfer(row.rcvd.toDouble(), false);
        bars.series[1].values << FinaliseTransfer(row.sent.toDouble(), false);
        const bool labelled = (order.size() - 1 - n) % labelStep == 0; // the newest period always
        bars.labels << (labelled ? report_.labels.at(order.at(n)) : QString());
    }
    // Upright when many: a slanted label at the right end would not fit and be left out.
    bars.uprightLabels = order.size() > 12 || kindHasLongLabels();
    bars.valueTitle = UnitSuffix();
    chart->setBars(bars);
}

// Asks the report, not the combo box, so the answer fits the labels being drawn.
bool PeriodView::kindHasLongLabels() const { return report_.kind == PeriodKind::Billing; }

void PeriodView::showEvent(QShowEvent* event)
{
    if (!sized_) {
        // Half each at first, whatever the table would like; the user moves it from there.
        sized_ = true;
        split_->setSizes({height() / 2, height() / 2});
    }
    // The timer stood still while the view was hidden, so the figures are brought up to date at
    // once instead of after the first interval.
    refresh();
    follow_->start();
    QFrame::showEvent(event);
}

void PeriodView::hideEvent(QHideEvent* event)
{
    follow_->stop();
    QFrame::hideEvent(event);
}

} // namespace nettal
