// The yardstick for start-up, memory and idle cost: a bare Qt window with the same kinds and
// number of widgets as Nettal's main window and a tray icon, doing nothing of its own.

#include "app/first_paint_probe.h"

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
#include <QVBoxLayout>
#include <QWidget>

namespace {

QIcon PlainIcon()
{
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(Qt::darkGreen);
    painter.drawEllipse(2, 2, 18, 18);
    return QIcon(pixmap);
}

QWidget* MainWindowLookAlike()
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Bare window"));
    auto* transfers = new QGroupBox(QStringLiteral("Recorded transfers (amount and time):"), window);
    auto* grid = new QGridLayout(transfers);
    const char* const labels[] = {"Transfer", "Sent",    "Received", "current (bytes):", "total (bytes):",
                                  "Duration", "Current", "Total",    "hr:min:sec:ms"};
    int row = 0;
    for (const char* text : labels)
        grid->addWidget(new QLabel(QLatin1String(text), transfers), row++, 0);
    for (int i = 0; i < 6; ++i)
        grid->addWidget(new QLineEdit(QStringLiteral("0"), transfers), i, 1);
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
    nettal::InstallFirstPaintProbe(app);
    QSystemTrayIcon tray(PlainIcon());
    tray.show();
    QWidget* window = MainWindowLookAlike();
    if (!app.arguments().contains(QStringLiteral("--hidden")))
        window->show();
    const int code = QApplication::exec();
    delete window;
    return code;
}
