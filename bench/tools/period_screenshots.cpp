// Shows the history window's "By period" view on fourteen months of daily records, in the
// light and in a dark palette, and saves each as a PNG: period_screenshots OUTPUT_FOLDER.
// Run it under a display (xvfb-run -a).

#include "platform/platform.h"
#include "store/regional_format.h"
#include "store/store_state.h"
#include "support/screenshot_tool.h"
#include "ui/history/history_window.h"
#include "ui/history/period_view.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QRadioButton>
#include <QStyleFactory>

namespace {

using namespace nettal;

// A record every evening since a year ago last October, the totals reset on the 16th of
// every month, and a few records a tool wrote without a date.
QList<HistoryEntry> DailyHistory(const QDate& today)
{
    QList<HistoryEntry> entries;
    qint64 rcvd = 0, sent = 0, duration = 0;
    quint32 seed = 4711;
    // The seed is captured by reference and stored back on each call, so a run repeats the same
    // sequence. The unsigned arithmetic wraps at 32 bits, which is well defined.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (QDate day = today.addMonths(-14); day < today; day = day.addDays(1)) {
        // The reset comes before the day's amounts are added, so the record of the 16th holds that
        // day alone and the one of the 15th the full run since the previous 16th.
        if (day.day() == 16)
            rcvd = sent = duration = 0;
        const bool weekend = day.dayOfWeek() >= 6;
        // The remainder is 0 to 599, which gives 350 to 949 MB on a weekday and 900 to 1499 MB at
        // a weekend.
        const qint64 mb = (weekend ? 900 : 350) + static_cast<qint64>(next() % 600);
        rcvd += mb * 1048576;
        // The divisor is 5 to 9: a day of 900 MB received adds between 100 and 180 MB sent.
        sent += mb * 1048576 / (5 + static_cast<qint64>(next() % 5));
        // Between 60 and 299 minutes, in milliseconds.
        duration += (60 + static_cast<qint64>(next() % 240)) * 60000;
        HistoryEntry e;
        // The section name carries date and time joined by a bar; the split below takes the text
        // before the first bar as the date and all after it as the time.
        const QString name = RecordSectionName(QDateTime(day, QTime(22, 30)), platform().locale);
        e.Date = name.section(QLatin1Char('|'), 0, 0);
        e.Time = name.section(QLatin1Char('|'), 1);
        // True on 3 May and 3 October. Only the date is lost: the day's amounts stay in the
        // running totals.
        if (day.day() == 3 && day.month() % 5 == 0)
            e.Date.clear();
        e.Rcvd = Fixed64::fromInt(rcvd);
        e.Sent = Fixed64::fromInt(sent);
        e.Duration = Fixed64::fromInt(duration);
        entries.append(e);
    }
    return entries;
}

// Each colour is set without a colour group, so it holds for active, inactive and disabled widgets
// alike.
QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
    p.setColor(QPalette::Text, QColor(220, 220, 220));
    p.setColor(QPalette::Button, QColor(55, 55, 60));
    p.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(90, 90, 96));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    p.setColor(QPalette::ToolTipText, QColor(220, 220, 220));
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    const benchkit::ScreenshotTool tool(argc, argv);
    if (tool.folder.isEmpty())
        return 2;
    installCorePlatform();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Read after the style is set, as a style can bring its own palette, and kept so that the loop
    // can put it back for the light shots.
    const QPalette light = QApplication::palette();

    store().Settings.UnitTransferTotal = 2; // MBytes
    store().Settings.TransferLimit = 1;
    // 40 GiB in bytes, 42949672960; the LL suffix keeps the product from overflowing a 32-bit int.
    store().Settings.TransferLimitValue = Fixed64::fromInt(40LL * 1024 * 1024 * 1024);
    store().Settings.TransferResetEnable = 1;
    store().Settings.TransferReset = 2; // middle of month
    const QDate today = QDate::currentDate();
    const QList<HistoryEntry> entries = DailyHistory(today);

    frmHistory history;
    auto* periodView = history.findChild<PeriodView*>(QStringLiteral("periodView"));
    periodView->setRecords(entries, QString());
    history.findChild<QRadioButton*>(QStringLiteral("optByPeriod"))->click();
    history.resize(1100, 720);
    history.show();
    struct Shot {
        const char* file;
        PeriodKind kind;
        bool dark;
    };
    const Shot shots[] = {{"by-period-month-light.png", PeriodKind::Month, false},
                          {"by-period-billing-light.png", PeriodKind::Billing, false},
                          {"by-period-week-dark.png", PeriodKind::Week, true},
                          {"by-period-month-dark.png", PeriodKind::Month, true}};
    for (const Shot& shot : shots) {
        QApplication::setPalette(shot.dark ? DarkPalette() : light);
        // The enum value serves as the row number, so the combo box must list the periods in the
        // order of PeriodKind.
        periodView->cboPeriod->setCurrentIndex(static_cast<int>(shot.kind));
        // Handling an event can post further ones, such as layout and repaint after the palette
        // change, so several passes run before the window is saved.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        tool.save(history, shot.file);
    }
    return 0;
}
