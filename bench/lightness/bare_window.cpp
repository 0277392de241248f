// The yardstick for start-up, memory and idle cost: a bare Qt window with the same kinds and
// number of widgets as Nettal's main window and a tray icon, which, as a plain monitor would,
// writes its six figures and the tray's tip once a second, shown or hidden.

#include "lightness/first_paint_probe.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QIcon PlainIcon()
{
    QPixmap pixmap(22, 22);
    // A new pixmap's contents are undefined, so it is cleared first; the circle then covers 18 of
    // the 22 pixels and leaves a rim of two.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(Qt::darkGreen);
    painter.drawEllipse(2, 2, 18, 18);
    return QIcon(pixmap);
}

// Returns a window without a parent, which the caller must delete; its child widgets go with it.
// The list receives pointers to the six fields in row order, valid only as long as the window is.
QWidget* MainWindowLookAlike(QList<QLineEdit*>& figures)
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Bare window"));
    auto* transfers = new QGroupBox(QStringLiteral("Recorded transfers (amount and time):"), window);
    auto* grid = new QGridLayout(transfers);
    const char* const labels[] = {"Transfer", "Sent",    "Received", "current (bytes):", "total (bytes):",
                                  "Duration", "Current", "Total",    "hr:min:sec:ms"};
    int row = 0;
    // The nine labels fill rows 0 to 8 of column 0; the six fields made next stand beside the
    // first six.
    for (const char* text : labels)
        grid->addWidget(new QLabel(QLatin1String(text), transfers), row++, 0);
    for (int i = 0; i < 6; ++i) {
        figures << new QLineEdit(QStringLiteral("0"), transfers);
        grid->addWidget(figures.back(), i, 1);
    }
    auto* status = new QGroupBox(QStringLiteral("Status:"), window);
    auto* statusGrid = new QGridLayout(status);
    statusGrid->addWidget(new QLabel(QStringLiteral("Available connection(s):"), status), 0, 0);
    auto* connections = new QComboBox(status);
    connections->addItems({QStringLiteral("eth0"), QStringLiteral("wlan0")});
    statusGrid->addWidget(connections, 0, 1);
    statusGrid->addWidget(new QLabel(QStringLiteral("Active connection to:"), status), 1, 0);
    statusGrid->addWidget(new QLineEdit(status), 1, 1);
    statusGrid->addWidget(new QLabel(QStringLiteral("Monitoring: inactive"), status), 2, 0);
    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"Start Monitoring", "Options...", "History...", "Statistics...", "Quit"})
        buttons->addWidget(new QPushButton(QLatin1String(caption), window));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(transfers);
    layout->addWidget(status);
    layout->addLayout(buttons);
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Installed before the window is shown, or its first paint could be missed.
    nettal::InstallFirstPaintProbe(app);
    QSystemTrayIcon tray(PlainIcon());
    tray.show();
    QList<QLineEdit*> figures;
    QWidget* window = MainWindowLookAlike(figures);
    if (!app.arguments().contains(QStringLiteral("--hidden")))
        window->show();
    // A line carrying 40000 bytes a second in and 4000 out.
    qint64 seconds = 0;
    QTimer tick;
    // The captures are references to locals of main, which outlive the event loop that runs this.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++seconds;
        const QLocale locale;
        // After three seconds the fields show 12000, 120000, 12000, 120000, 3 and 3, written in
        // the locale's way, and the tip names 120000.
        const qint64 values[] = {4000 * seconds, 40000 * seconds, 4000 * seconds, 40000 * seconds, seconds, seconds};
        // The values must match the fields in order and number: a seventh field would read past
        // the array.
        for (int i = 0; i < figures.size(); ++i)
            figures[i]->setText(locale.toString(values[i]));
        tray.setToolTip(QStringLiteral("Bare window: %1 bytes received").arg(locale.toString(values[1])));
    });
    tick.start(1000);
    const int code = QApplication::exec();
    // The event loop has ended, so no tick can touch the fields any more, and the application
    // object still exists, as widgets need.
    delete window;
    return code;
}
