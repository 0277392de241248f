/*
 * Builds the main window and handles its buttons, poll timer, showing and closing. A timer tick
 * first brings the connection list up to date when that is due, then runs the poll. While the
 * window is hidden by the program, value updates shrink to three flags, which showEvent turns into
 * a single writing. An actual end goes through Unload, which asks Form_QueryUnload and then runs
 * the shutdown; the frame's close command merely hides or shows the window.
 */
#include "ui/main/main_window.h"

#include "ui/window_role.h"
#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/poll.h"
#include "monitor/ras_layer.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "ui/control_names.h"
#include "ui/forms.h"
#include "ui/history_window_api.h"
#include "format/value_format.h"
#include "ui/main/widget_setters.h"
#include "ui/main/main_gui.h"
#include "ui/main/opaque_field.h"
#include "ui/main/status_line.h"
#include "ui/named_choice_list.h"
#include "ui/options/options_dialog.h"
#include "ui/scrolled_content.h"
#include "ui/statistics/statistics_window.h"
#include "ui/window_placement.h"
#include "ui/windows_on_first_use.h"
#include "store/store_state.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QVBoxLayout>

namespace nettal {

namespace {

// The parent owns the field and deletes it. Read-only, unlike disabled, still lets the user focus
// the figure and copy it.
QLineEdit* ValueField(QWidget* parent, const QString& text, const QString& toolTip)
{
    auto* field = new OpaqueField(text, parent);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setToolTip(toolTip);
    return field;
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& toolTip)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(toolTip);
    return button;
}

// An open window may lie behind others, where show() alone has no effect; raising and activating
// it bring it to the user.
void ShowModelessInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// The controls are created first because the layouts, the object names, the signal connections and
// the three helpers called at the end all use their pointers. A control added later must exist
// before those parts mention it.
frmMain::frmMain(QWidget* parent) : QWidget(parent, Qt::Window)
{
    SetWindowRole(this, QAccessible::Window);
    setWindowTitle(MainText::tr("Plaskit Nettal"));

    frameTransfers = new QGroupBox(MainText::tr("Recorded transfers (amount and time):"), this);
    lblTransfer = new QLabel(MainText::tr("Transer"), frameTransfers);
    lblTransferSent = new QLabel(MainText::tr("Sent"), frameTransfers);
    lblTransferRcvd = new QLabel(MainText::tr("Received"), frameTransfers);
    // Headings stand over the right edge of their right-aligned figures.
    lblTransferCurrent = new QLabel(MainText::tr("current (bytes):"), frameTransfers);
    txtBytesSent = ValueField(frameTransfers, QStringLiteral("0"),
                              MainText::tr("This shows the number of monitored bytes sent (current connection only)"));
    txtBytesRcvd =
        ValueField(frameTransfers, QStringLiteral("0"),
                   MainText::tr("This shows the number of monitored bytes received (current connection only)"));
    lblTransferTotal = new QLabel(MainText::tr("total (bytes):"), frameTransfers);
    txtBytesSentTotal = ValueField(
        frameTransfers, QStringLiteral("0"),
        MainText::tr(
            "This shows the number of monitored bytes sent since monitoring has been started (all connections)"));
    txtBytesRcvdTotal = ValueField(
        frameTransfers, QStringLiteral("0"),
        MainText::tr(
            "This shows the number of monitored bytes received since monitoring has been started (all connections)"));
    lblDuration = new QLabel(MainText::tr("Duration"), frameTransfers);
    lblDurationCurrent = new QLabel(MainText::tr("Current"), frameTransfers);
    lblDurationTotal = new QLabel(MainText::tr("Total"), frameTransfers);
    for (QLabel* heading : {lblTransferSent, lblTransferRcvd, lblDurationCurrent, lblDurationTotal})
        heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDurationTime = new QLabel(MainText::tr("hr:min:sec:ms"), frameTransfers);
    txtDurationCurrent = ValueField(frameTransfers, QStringLiteral("00:00:00:000"),
                                    MainText::tr("This shows the duration of the active connection(s) since "
                                                 "monitoring has been started (current connection only)"));
    txtDurationTotal = ValueField(
        frameTransfers, QStringLiteral("00:00:00:000"),
        MainText::tr(
            "This shows the duration of the active connection(s) since monitoring has been started (all connections)"));

    auto* grid = new QGridLayout(frameTransfers);
    // The place in this table is the place in the grid: cells[1][2] is txtBytesRcvd and lands in
    // row 1, column 2. Moving a control means moving it here, and the loops below have to match
    // the table's size.
    QWidget* const cells[5][3] = {
        {lblTransfer, lblTransferSent, lblTransferRcvd},          {lblTransferCurrent, txtBytesSent, txtBytesRcvd},
        {lblTransferTotal, txtBytesSentTotal, txtBytesRcvdTotal}, {lblDuration, lblDurationCurrent, lblDurationTotal},
        {lblDurationTime, txtDurationCurrent, txtDurationTotal},
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            grid->addWidget(cells[row][column], row, column);
    // The two columns of figures share spare width equally, while the column of row labels keeps
    // to the width it needs.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    frameStatus = new QGroupBox(MainText::tr("Status:"), this);
    lblAvailableConnections = new QLabel(MainText::tr("&Available connection(s):"), frameStatus);
    cboConnections = new NamedChoiceList(frameStatus);
    cboConnections->setToolTip(MainText::tr("This shows the connections that have been detected"));
    cboConnections->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmdConnect =
        Button(frameStatus, MainText::tr("&Connect"), MainText::tr("Connect to the (currently) selected connection"));
    cmdDisconnect =
        Button(frameStatus, MainText::tr("&Disconnect"), MainText::tr("Disconnect from all current connections"));
    cmdStatistics = Button(frameStatus, MainText::tr("&Statistics..."),
                           MainText::tr("Show statistics about the current connection"));
    lblActiveConnection = new QLabel(MainText::tr("Active connection to:"), frameStatus);
    SetLabelColour(lblActiveConnection, ColourBlack);
    txtActiveConnection = new OpaqueField(QString(), frameStatus);
    txtActiveConnection->setReadOnly(true);
    txtActiveConnection->setToolTip(MainText::tr("This shows the currently active connection (if any)"));
    lblMonitoring = new QLabel(MainText::tr("Monitoring: inactive"), frameStatus);
    lblMonitoring->setAlignment(Qt::AlignCenter);
    lblMonitoring->setToolTip(MainText::tr("This shows the status of the monitoring activity"));
    SetLabelColour(lblMonitoring, ColourDarkRed);
    // A long notice (a path, the reason) wraps into as many lines as it needs.
    lblWriteTrouble = new StatusLine(frameStatus);
    SetLabelColour(lblWriteTrouble, ColourDarkRed);
    // Hidden at the start, as is lblBusNotice below. The layout gives hidden widgets no room, so
    // their rows stay closed until there is something to tell.
    lblWriteTrouble->hide();
    lblBusNotice = new QLabel(frameStatus);
    lblBusNotice->setWordWrap(true);
    lblBusNotice->hide();

    auto* status = new QGridLayout(frameStatus);
    status->addWidget(lblAvailableConnections, 0, 0);
    status->addWidget(cboConnections, 1, 0);
    status->addWidget(cmdConnect, 1, 1);
    status->addWidget(lblActiveConnection, 2, 0, Qt::AlignBottom);
    status->addWidget(cmdDisconnect, 2, 1);
    status->addWidget(txtActiveConnection, 3, 0);
    status->addWidget(cmdStatistics, 3, 1);
    // This and the two notices below span both columns, one row high, so a long text can use the
    // full width of the frame.
    status->addWidget(lblMonitoring, 4, 0, 1, 2);
    status->addWidget(lblWriteTrouble, 5, 0, 1, 2);
    status->addWidget(lblBusNotice, 6, 0, 1, 2);
    status->setColumnStretch(0, 1);

    cmdMonitor = Button(this, MainText::tr("Start &Monitoring"), MainText::tr("This toggles the monitoring on or off"));
    cmdOptions = Button(this, MainText::tr("&Options..."),
                        MainText::tr("This shows the options dialog to setup the application"));
    cmdHistory =
        Button(this, MainText::tr("&History..."), MainText::tr("This shows a history dialog to see past traffic"));
    cmdQuit = Button(this, MainText::tr("&Quit"), MainText::tr("This quits the application (and stops monitoring)"));
    auto* buttons = new QHBoxLayout;
    // The same expanding policy for each button lets the stretch factors below decide the widths.
    for (QPushButton* button : {cmdMonitor, cmdOptions, cmdHistory, cmdQuit})
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The factors 2, 1, 1, 1 share the row: of 500 pixels without the gaps, this button gets about
    // 200 and the others about 100 each, as far as their minimum widths allow.
    buttons->addWidget(cmdMonitor, 2);
    buttons->addWidget(cmdOptions, 1);
    buttons->addWidget(cmdHistory, 1);
    buttons->addWidget(cmdQuit, 1);

    // On a small screen the frames scroll; the buttons stay at the bottom in sight. A taller
    // window keeps the frames as they are.
    auto* content = new QWidget;
    auto* frames = new QVBoxLayout(content);
    frames->setContentsMargins(0, 0, 0, 0);
    frames->addWidget(frameTransfers);
    frames->addWidget(frameStatus);
    frames->addStretch(1);
    frames_ = ScrolledContent(content, this);
    // First among the window's parts, as a screen reader walks them.
    frames_->lower();
    auto* layout = new QVBoxLayout(this);
    // Only the scrolled frames have a stretch factor, so extra height goes to them and the button
    // row keeps its own.
    layout->addWidget(frames_, 1);
    layout->addLayout(buttons);

    timUpdateStats = new QTimer(this);
    // One second is just the starting value, and the timer is not started here. InitGUI later
    // passes the interval from the settings to SetPollInterval and starts or stops the polling.
    timUpdateStats->setInterval(1000);

    NameControls({{frameTransfers, "frameTransfers"},
                  {lblTransfer, "lblTransfer"},
                  {lblTransferSent, "lblTransferSent"},
                  {lblTransferRcvd, "lblTransferRcvd"},
                  {lblTransferCurrent, "lblTransferCurrent"},
                  {lblTransferTotal, "lblTransferTotal"},
                  {txtBytesSent, "txtBytesSent"},
                  {txtBytesRcvd, "txtBytesRcvd"},
                  {txtBytesSentTotal, "txtBytesSentTotal"},
                  {txtBytesRcvdTotal, "txtBytesRcvdTotal"},
                  {lblDuration, "lblDuration"},
                  {lblDurationCurrent, "lblDurationCurrent"},
                  {lblDurationTotal, "lblDurationTotal"},
                  {lblDurationTime, "lblDurationTime"},
                  {txtDurationCurrent, "txtDurationCurrent"},
                  {txtDurationTotal, "txtDurationTotal"},
                  {frameStatus, "frameStatus"},
                  {lblAvailableConnections, "lblAvailableConnections"},
                  {cboConnections, "cboConnections"},
                  {cmdConnect, "cmdConnect"},
                  {cmdDisconnect, "cmdDisconnect"},
                  {cmdStatistics, "cmdStatistics"},
                  {lblActiveConnection, "lblActiveConnection"},
                  {txtActiveConnection, "txtActiveConnection"},
                  {lblMonitoring, "lblMonitoring"},
                  {lblWriteTrouble, "lblWriteTrouble"},
                  {lblBusNotice, "lblBusNotice"},
                  {cmdMonitor, "cmdMonitor"},
                  {cmdOptions, "cmdOptions"},
                  {cmdHistory, "cmdHistory"},
                  {cmdQuit, "cmdQuit"},
                  {timUpdateStats, "timUpdateStats"}});

    connect(cmdConnect, &QPushButton::clicked, this, &frmMain::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmMain::cmdDisconnect_Click);
    connect(cmdStatistics, &QPushButton::clicked, this, &frmMain::cmdStatistics_Click);
    connect(cmdMonitor, &QPushButton::clicked, this, &frmMain::cmdMonitor_Click);
    // Qt calls the slots of one signal in the order they were connected, so monitoringToggled goes
    // out after cmdMonitor_Click has returned and its listeners find the new state. It also goes
    // out when the user declined to stop, so listeners must read the state and not assume a
    // change.
    connect(cmdMonitor, &QPushButton::clicked, this, &frmMain::monitoringToggled);
    connect(cmdOptions, &QPushButton::clicked, this, &frmMain::cmdOptions_Click);
    connect(cmdHistory, &QPushButton::clicked, this, &frmMain::cmdHistory_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmMain::cmdQuit_Click);
    connect(timUpdateStats, &QTimer::timeout, this, &frmMain::timUpdateStats_Timer);

    // These three run last: they measure the finished fields, chain the finished controls and read
    // the label texts set above.
    fitWidestTotal();
    setUpKeyboard();
    NameFieldsAfterTheirLabels();
}

// A total of 1 PB written in bytes still shows whole; wider windows give the fields the room.
void frmMain::fitWidestTotal()
{
    // The unit 0 stands for bytes, the longest way to write the amount, and the locale adds its
    // own separators to the width.
    const QString widest = FormatTransfer(1125899906842624.0, 0, platform().locale);
    for (QLineEdit* field : {txtBytesSent, txtBytesRcvd, txtBytesSentTotal, txtBytesRcvdTotal}) {
        QStyleOptionFrame option;
        option.initFrom(field);
        // initFrom does not fill in the frame's width. Without this line the style would leave the
        // frame out of the size and the text would come out too narrow.
        option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        // Two average characters are added as air around the text. The style then adds its own
        // frame to this bare size, and only the width is used.
        const QSize text(field->fontMetrics().horizontalAdvance(widest) + 2 * field->fontMetrics().averageCharWidth(),
                         field->fontMetrics().height());
        field->setMinimumWidth(field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width());
    }
}

// The focus starts on the connection list; Tab follows the layout, top to bottom and left to
// right within each frame, then the bottom row of buttons.
void frmMain::setUpKeyboard()
{
    // The chain starts in the status frame, goes on to the bottom buttons and reaches the
    // read-only figures last, so the controls a user works with come first.
    QWidget* const order[] = {
        cboConnections,    cmdConnect,         cmdDisconnect,    txtActiveConnection, cmdStatistics, cmdMonitor,
        cmdOptions,        cmdHistory,         cmdQuit,          txtBytesSent,        txtBytesRcvd,  txtBytesSentTotal,
        txtBytesRcvdTotal, txtDurationCurrent, txtDurationTotal,
    };
    // setTabOrder links two widgets at a time, hence the start at 1: the pairs are 0-1, 1-2 and so
    // on. Each call builds on the one before, so the pairs must be set in this order.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    cboConnections->setFocus(Qt::OtherFocusReason);
    // The "&" in the label's text works only through a buddy: the shortcut on the label then moves
    // the focus to the list. The next label has no "&", and its buddy simply ties it to its field.
    lblAvailableConnections->setBuddy(cboConnections);
    lblActiveConnection->setBuddy(txtActiveConnection);
}

// Builds each name from the column heading and the row label, so it has to run again after either
// text changes, as SetLabelUnitTransfer does. "Sent" and "current (bytes):" give "Sent, current
// (bytes)"; the duration fields put "Duration " in front of the heading in lower case.
void frmMain::NameFieldsAfterTheirLabels()
{
    // Without a name of its own a field would be announced as its frame's title.
    const auto name = [](QLineEdit* field, const QString& column, const QLabel* row) {
        // Only a colon at the very end is cut, so the colons inside "hr:min:sec:ms" stay.
        QString rowText = row->text();
        if (rowText.endsWith(QLatin1Char(':')))
            rowText.chop(1);
        const QString text = column + QStringLiteral(", ") + rowText;
        // An unchanged name is not set again, which spares assistive tools a report of a change
        // that did not happen.
        if (field->accessibleName() != text)
            field->setAccessibleName(text);
    };
    name(txtBytesSent, lblTransferSent->text(), lblTransferCurrent);
    name(txtBytesRcvd, lblTransferRcvd->text(), lblTransferCurrent);
    name(txtBytesSentTotal, lblTransferSent->text(), lblTransferTotal);
    name(txtBytesRcvdTotal, lblTransferRcvd->text(), lblTransferTotal);
    const QString duration = lblDuration->text() + QLatin1Char(' ');
    name(txtDurationCurrent, duration + lblDurationCurrent->text().toLower(), lblDurationTime);
    name(txtDurationTotal, duration + lblDurationTotal->text().toLower(), lblDurationTime);
}

// True only after the program itself has hidden the window. One that was never shown lacks the
// second attribute and is written at once, and a minimised one does not count as hidden, so its
// values stay current too.
bool frmMain::HoldsValuesBack() const { return isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide); }

// Merges the requests made while the window is hidden. A request for the totals, once made, is
// kept; for the connection's fields the last one counts. The flags (true, true, true) followed by
// (false, true, false) leave totals and current wanted and the clearing dropped.
void frmMain::HoldValuesBack(bool totals, bool current, bool clear)
{
    heldTotals_ = heldTotals_ || totals;
    // The latest call decides what the connection's fields show.
    if (clear || current) {
        // heldCurrent_ says that the connection's fields need writing at all, and heldClear_ says
        // whether with zeros or with figures; the second means nothing without the first.
        heldCurrent_ = true;
        heldClear_ = clear;
    }
}

void frmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (heldTotals_ || heldCurrent_) {
        // Splits the held pair back into the two separate flags of UpdateValuesInGUI, of which at
        // most one is true.
        const bool totals = heldTotals_;
        const bool current = heldCurrent_ && !heldClear_;
        const bool clear = heldCurrent_ && heldClear_;
        // Reset before the call, so that a request held back during it would be kept and not wiped
        // afterwards. By now the window no longer counts as hidden, so HoldsValuesBack is false
        // and the values are really written.
        heldTotals_ = heldCurrent_ = heldClear_ = false;
        UpdateValuesInGUI(totals, current, clear);
    }
}

void frmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new theme: the named text colours follow it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        ReapplyLabelColours(this);
    // Texts in another language: the next poll writes the connection's fields again.
    if (event->type() == QEvent::LanguageChange)
        connectionActiveShown_.reset();
}

// Returns true only when the unload went through. A window already unloaded, or one in the middle
// of unloading, refuses, so the shutdown does not run twice.
bool frmMain::Unload(UnloadMode mode)
{
    if (unloaded_ || unloading_)
        return false;
    if (!Form_QueryUnload(mode))
        return false;
    // Set around the shutdown because that work may let events through; a second close request
    // arriving meanwhile is then turned away here and in closeEvent.
    unloading_ = true;
    Form_Unload();
    unloading_ = false;
    return true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Only Unload may close the window; anything else is the frame's close command.
    event->ignore();
    // Nothing is left to toggle once the unload has begun, and showing the window again at that
    // point would disturb the shutdown.
    if (!unloaded_ && !unloading_)
        Unload(UnloadMode::UserClose);
}

// Decides whether the window may go. A user's close never ends the program, a quit is refused
// while monitoring runs, and a request from the system is let through even then.
bool frmMain::Form_QueryUnload(UnloadMode mode)
{
    bool proceed = true;
    Guarded("Form_QueryUnload", [&] {
        switch (mode) {
        case UnloadMode::UserClose:
            // A visible window is hidden, or minimised where there is no tray to bring it back
            // from; an invisible one is shown.
            ToggleFormVisibility(this, !isVisible());
            proceed = false;
            break;
        case UnloadMode::AppUnload:
            if (store().MonitorState.MonitoringActive) {
                platform().messageBoxes->show({MainText::tr("Warning: Monitoring is still active."),
                                               MainText::tr("Please de-activate monitoring before quit.")},
                                              MsgButtons::Ok, MsgIcon::Exclamation);
                // The request may have come while the window was hidden, so it is shown to put the
                // monitoring button within the user's reach.
                ToggleFormVisibility(this, true);
                proceed = false;
            }
            break;
        case UnloadMode::SystemRequest: break;
        }
    });
    return proceed;
}

void frmMain::Form_Unload()
{
    Guarded("Form_Unload", [&] {
        // The handler is optional; without one the window is simply taken down.
        if (ShutDownHandler)
            ShutDownHandler();
    });
    // The unload itself cannot be cancelled, so the window goes even after a failed shutdown.
    unloaded_ = true;
    hide();
    // quit() only asks the event loop to end and then returns, so Unload still gets to reset
    // unloading_ and report success.
    QCoreApplication::quit();
}

void frmMain::cmdConnect_Click()
{
    Guarded("cmdConnect_Click", [&] {
        // Read afresh first, so the checks and the choice below rest on the entries that exist
        // now. The refresh may itself alter the choice, which is why the index is looked at
        // afterwards.
        RefreshConnectionList();
        if (cboConnections->count() == 0) {
            platform().messageBoxes->show({MainText::tr("Error: No connections are setup to connect to.")},
                                          MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        // A list with entries can still have none selected, which Qt reports as index -1.
        if (cboConnections->currentIndex() < 0) {
            platform().messageBoxes->show({MainText::tr("Error: No connection chosen to connect to.")}, MsgButtons::Ok,
                                          MsgIcon::Exclamation);
            return;
        }
        // The entry is dialled by its name, not by its position, which can shift when the list is
        // refreshed.
        DialIn(cboConnections->currentText());
    });
}

void frmMain::cmdDisconnect_Click()
{
    Guarded("cmdDisconnect_Click", [&] { HangUp(); });
}

void frmMain::cmdHistory_Click()
{
    Guarded("cmdHistory_Click", [&] {
        // Without a window the click ends here. The window itself is reached only through its
        // interface, whose widget() supplies what can be shown.
        if (HistoryWindowApi* history = HistoryWindow())
            ShowModelessInFront(history->widget());
    });
}

void frmMain::cmdStatistics_Click()
{
    Guarded("cmdStatistics_Click", [&] { ShowModelessInFront(&StatisticsWindow()); });
}

void frmMain::cmdOptions_Click()
{
    Guarded("cmdOptions_Click", [&] {
        frmOptions* options = &OptionsWindow();
        // An open dialog keeps the user's edits; it is only brought to the front.
        if (!options->isVisible())
            options->InitControls();
        ShowDialogOver(options, this);
    });
}

void frmMain::cmdMonitor_Click()
{
    // Asks for the opposite of the stored flag. The store decides, not the button's caption,
    // because the user may decline to stop and the state then stays as it was.
    Guarded("cmdMonitor_Click", [&] { ToggleMonitoringActive(!store().MonitorState.MonitoringActive); });
}

// Goes the same way as any other unload, so monitoring that is still active stops it with a
// warning.
void frmMain::cmdQuit_Click()
{
    Guarded("cmdQuit_Click", [&] { Unload(UnloadMode::AppUnload); });
}

namespace {
constexpr qint64 ConnectionListReadEveryMs = 2000;
} // namespace

// The list is refreshed before the poll, so the poll runs with the window's entries up to date.
// The time check is independent of the poll interval: at 100 ms most ticks skip the reading. A
// clock that was never started is invalid and makes the first tick read the list.
void frmMain::timUpdateStats_Timer()
{
    Guarded("timUpdateStats_Timer", [&] {
        // Entries change seldom; at 100 ms polls reading them every time would double a poll's cost.
        if (!ConnectionListRead.isValid() || ConnectionListRead.elapsed() >= ConnectionListReadEveryMs)
            RefreshConnectionList();
        // The namespace has to be written out: the bare name would find this member function
        // first, which would then call itself without end.
        nettal::timUpdateStats_Timer();
    });
}

} // namespace nettal
