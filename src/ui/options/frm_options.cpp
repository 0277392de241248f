/*
 * Builds the options dialog: five framed groups in two columns above a row with Ok and Cancel.
 * Each build method creates one group, stores its controls in members and returns the frame for
 * the constructor to place. Only then can the constructor apply the enabling rules, connect the
 * signals and set the accessible names, since these steps work on the stored controls. The
 * drop-down lists are left without entries here, and the fields show fixed start texts rather than
 * stored settings.
 */
#include "ui/options/frm_options.h"

#include "ui/options/numeric_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nettal {

namespace {

// The parent given to the constructor owns the box and deletes it, so the caller keeps a plain
// pointer. A new box is two-state and cleared.
QCheckBox* makeCheckBox(QWidget* parent, const QString& caption, const QString& toolTip)
{
    auto* box = new QCheckBox(caption, parent);
    box->setToolTip(toolTip);
    return box;
}

// The start text and the default are separate arguments and should name the same number: the text
// is what the field shows first, the default is what the field remembers when a key goes down
// while its text is not a number. The name becomes the object name and the stem of the handler
// names used in error reports.
NumericField* makeField(QWidget* parent, const QString& name, NumericField::Kind kind, int maxLength,
                        std::int64_t defaultValue, const QString& startText, const QString& toolTip)
{
    auto* field = new NumericField(name, kind, maxLength, Fixed64::fromInt(defaultValue), parent);
    // The constructor has already set the maximum length, and QLineEdit cuts a longer text to it,
    // so the start text must fit.
    field->setText(startText);
    field->setToolTip(toolTip);
    return field;
}

// The list comes back empty; an entry has to be added before it can show a choice.
QComboBox* makeList(QWidget* parent, const QString& toolTip)
{
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    list->setToolTip(toolTip);
    return list;
}

} // namespace

// With no explicit tab order set here, Qt moves the focus in the order the controls were created.
// The order of the build calls, and of the creations inside them, is therefore also the keyboard
// order: the left column, the right column, then Ok and Cancel.
frmOptions::frmOptions(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Plaskit Nettal - Options"));

    auto* left = new QVBoxLayout;
    left->addWidget(buildWarningsFrame());
    left->addWidget(buildTransferResetFrame());
    // The stretch takes up the spare height, so the frames stay at the top of a column that is
    // shorter than its neighbour.
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(buildTransferFrame());
    right->addWidget(buildStartUpFrame());
    right->addWidget(buildMiscFrame());
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setToolTip(QStringLiteral("Apply settings and close the options dialog"));
    // Enter presses Ok unless the focus is on a control that takes the key itself.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setToolTip(QStringLiteral("Discard any changes made to the settings and close the options dialog"));
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    // Only this layout is installed on the dialog; the columns and the button row become its
    // children and are owned through it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // The dependent controls start disabled, as their check boxes start cleared.
    ToggleLimitControls();
    // A box that starts cleared sends no stateChanged, so the rules are run once by hand before
    // the handlers are connected.
    ToggleResetControls();
    ToggleTickerControls();
    connectHandlers();
    nameFieldsAfterTheirLabels();
}

// The controls are children of the frame, not of the dialog, because the grid installed on the
// frame can manage only widgets inside it. The other build methods follow the same pattern.
QGroupBox* frmOptions::buildWarningsFrame()
{
    frameWarnings = new QGroupBox(QStringLiteral("Transfer limit, warnings..."), this);
    chkTransferLimit = makeCheckBox(frameWarnings, QStringLiteral("Bytes:"),
                                    QStringLiteral("Enable limitation of transfer (data in bytes)"));
    // Twelve digits reach 999999999999, far beyond the 2147483647 that a 32-bit integer holds, so
    // this field is of the Fixed kind. The other fields take at most five digits and fit Int32.
    txtTransferLimit = makeField(
        frameWarnings, QStringLiteral("txtTransferLimit"), NumericField::Kind::Fixed, 12, 1000000,
        QStringLiteral("1000000"),
        QStringLiteral("Set the limit (in bytes) the warning mechanisms become active (1048576 bytes = 1MB)"));
    chkDurationLimit = makeCheckBox(frameWarnings, QStringLiteral("Time (hh:mm):"),
                                    QStringLiteral("Enable limitation of duration (connection in time)"));
    txtDurationLimitHr = makeField(frameWarnings, QStringLiteral("txtDurationLimitHr"), NumericField::Kind::Int32, 4,
                                   600, QStringLiteral("600"),
                                   QStringLiteral("Set the limit (in hours) the warning mechanisms become active"));
    lblDurationTimeSep = new QLabel(QStringLiteral(":"), frameWarnings);
    // The start text shows two digits, but a value that the field restores is written as a plain
    // number, so a remembered zero comes back as "0".
    txtDurationLimitMin = makeField(frameWarnings, QStringLiteral("txtDurationLimitMin"), NumericField::Kind::Int32, 2,
                                    0, QStringLiteral("00"),
                                    QStringLiteral("Set the limit (in seconds) the warning mechanisms become active"));
    lblLimitAction = new QLabel(QStringLiteral("Action if limit has been reached:"), frameWarnings);
    chkTransferLimitWarning =
        makeCheckBox(frameWarnings, QStringLiteral("Show a warning message"),
                     QStringLiteral("If enabled, a warning message is shown as soon as the transfer limit is reached"));
    chkTransferLimitHangUp = makeCheckBox(frameWarnings, QStringLiteral("Hang up connection"),
                                          QStringLiteral("If enabled, the current connection is being hang up "
                                                         "(disconnected) as soon as the transfer limit is reached"));

    // Hours and minutes share one cell of the grid. The stretch factors divide the spare width 2
    // to 1, in line with their four and two digits, and the separator, without a factor, gets no
    // share while the fields can grow.
    auto* time = new QHBoxLayout;
    time->addWidget(txtDurationLimitHr, 2);
    time->addWidget(lblDurationTimeSep);
    time->addWidget(txtDurationLimitMin, 1);

    auto* grid = new QGridLayout(frameWarnings);
    grid->addWidget(chkTransferLimit, 0, 0);
    grid->addWidget(txtTransferLimit, 0, 1);
    grid->addWidget(chkDurationLimit, 1, 0);
    grid->addLayout(time, 1, 1);
    // From here on each row spans both columns, so these long captions do not have to fit in the
    // column of the check boxes above.
    grid->addWidget(lblLimitAction, 2, 0, 1, 2);
    grid->addWidget(chkTransferLimitWarning, 3, 0, 1, 2);
    grid->addWidget(chkTransferLimitHangUp, 4, 0, 1, 2);
    return frameWarnings;
}

// Only the creation and the arrangement are done here. Whether the list and the backup box can be
// used is left to ToggleResetControls, which runs when the enabling box changes.
QGroupBox* frmOptions::buildTransferResetFrame()
{
    frameTransferReset = new QGroupBox(QStringLiteral("Transfer reset..."), this);
    chkTransferResetEnable =
        makeCheckBox(frameTransferReset, QStringLiteral("Reset transfer records every:"),
                     QStringLiteral("Enable to reset the total (overall) transfers recorded at a specific period"));
    cboTransferReset =
        makeList(frameTransferReset, QStringLiteral("Select when periodically to reset the recorded transfer..."));
    chkTransferResetBackup =
        makeCheckBox(frameTransferReset, QStringLiteral("Make backup of records"),
                     QStringLiteral("Enable to make a backup of all transfers recorded until reset"));
    cmdResetValues = new QPushButton(QStringLiteral("Reset recorded transfer now"), frameTransferReset);
    cmdResetValues->setToolTip(QStringLiteral("Reset the recorded transfer to 0 (data recorded so far will be lost!)"));

    auto* box = new QVBoxLayout(frameTransferReset);
    box->addWidget(chkTransferResetEnable);
    box->addWidget(cboTransferReset);
    box->addWidget(chkTransferResetBackup);
    box->addWidget(cmdResetValues);
    return frameTransferReset;
}

// The frame's title is also the first half of the lists' spoken names, so a new title changes what
// a screen reader says; see nameFieldsAfterTheirLabels.
QGroupBox* frmOptions::buildTransferFrame()
{
    frameTransfer = new QGroupBox(QStringLiteral("Show transfer in..."), this);
    cboUnitTransferCurrent = makeList(frameTransfer, QStringLiteral("Select the unit of the (current) transfer"));
    lblUnitTransferCurrent = new QLabel(QStringLiteral("(current conn.)"), frameTransfer);
    cboUnitTransferTotal =
        makeList(frameTransfer, QStringLiteral("Select the unit of the (overall, or total) transfer"));
    lblUnitTransferTotal = new QLabel(QStringLiteral("(total conn.)"), frameTransfer);

    auto* grid = new QGridLayout(frameTransfer);
    grid->addWidget(cboUnitTransferCurrent, 0, 0);
    grid->addWidget(lblUnitTransferCurrent, 0, 1);
    grid->addWidget(cboUnitTransferTotal, 1, 0);
    grid->addWidget(lblUnitTransferTotal, 1, 1);
    return frameTransfer;
}

// Neither box here has a stateChanged handler, as no other control of the dialog depends on them.
QGroupBox* frmOptions::buildStartUpFrame()
{
    frameStartUp = new QGroupBox(QStringLiteral("StartUp behaviour..."), this);
    chkStartupRunMonitoring = makeCheckBox(
        frameStartUp, QStringLiteral("Run monitoring on startup"),
        QStringLiteral("If enabled, monitoring is being started immediately after the application has been started"));
    chkStartUpMinimise =
        makeCheckBox(frameStartUp, QStringLiteral("Minimise on startup"),
                     QStringLiteral("If enabled, the application is being minimised to systray after startup"));

    auto* box = new QVBoxLayout(frameStartUp);
    box->addWidget(chkStartupRunMonitoring);
    box->addWidget(chkStartUpMinimise);
    return frameStartUp;
}

QGroupBox* frmOptions::buildMiscFrame()
{
    frameMisc = new QGroupBox(QStringLiteral("Miscellanous..."), this);
    lblRefreshInterval = new QLabel(QStringLiteral("Refresh-interval (ms):"), frameMisc);
    // The field limits the length of the text, not the range of the number: up to five characters
    // can be typed, and zero passes that limit as well.
    txtRefreshInterval = makeField(
        frameMisc, QStringLiteral("txtRefreshInterval"), NumericField::Kind::Int32, 5, 1000, QStringLiteral("1000"),
        QStringLiteral("This is to setup the timer interval the applications checks for bytes sent/received. "
                       "This also controls the CPU usage."));
    chkLogIPAddress =
        makeCheckBox(frameMisc, QStringLiteral("Log IP addresses"),
                     QStringLiteral("If enabled, the IP addresses of the connections are recorded (next to transfer)"));
    chkTransferTicker =
        makeCheckBox(frameMisc, QStringLiteral("Show transfer ticker every:"),
                     QStringLiteral("If enabled, a transfer ticker will be shown within a specific interval"));
    txtTransferTicker = makeField(
        frameMisc, QStringLiteral("txtTransferTicker"), NumericField::Kind::Int32, 4, 100, QStringLiteral("100"),
        QStringLiteral("This is to setup the interval when a transfer ticker will be shown (in mega-bytes)"));
    lblTransferTicker = new QLabel(QStringLiteral("MB (ME/2K/XP only)"), frameMisc);

    auto* grid = new QGridLayout(frameMisc);
    grid->addWidget(lblRefreshInterval, 0, 0);
    grid->addWidget(txtRefreshInterval, 0, 1);
    // Spans all three columns; the row below needs them for its box, field and unit.
    grid->addWidget(chkLogIPAddress, 1, 0, 1, 3);
    grid->addWidget(chkTransferTicker, 2, 0);
    grid->addWidget(txtTransferTicker, 2, 1);
    grid->addWidget(lblTransferTicker, 2, 2);
    return frameMisc;
}

// A screen reader names a field after its label, not after the frame around it.
void frmOptions::nameFieldsAfterTheirLabels()
{
    // A QLabel can name its field as a buddy. A check box has no buddy, so the fields beside one
    // get a copy of its caption instead. The copies are made once: a caption changed later needs
    // this method to run again.
    lblRefreshInterval->setBuddy(txtRefreshInterval);
    txtTransferLimit->setAccessibleName(chkTransferLimit->text());
    txtDurationLimitHr->setAccessibleName(chkDurationLimit->text() + QStringLiteral(" hours"));
    txtDurationLimitMin->setAccessibleName(chkDurationLimit->text() + QStringLiteral(" minutes"));
    // The unit stands after the field on screen, so it is joined to the caption to be read out
    // with it.
    txtTransferTicker->setAccessibleName(chkTransferTicker->text() + QLatin1Char(' ') + lblTransferTicker->text());
    cboTransferReset->setAccessibleName(chkTransferResetEnable->text());
    // Cuts the three dots off the title: "Show transfer in..." becomes "Show transfer in ", and
    // the first list is named "Show transfer in (current conn.)". A title that does not end in
    // three dots would lose letters.
    const QString units = frameTransfer->title().chopped(3) + QLatin1Char(' ');
    cboUnitTransferCurrent->setAccessibleName(units + lblUnitTransferCurrent->text());
    cboUnitTransferTotal->setAccessibleName(units + lblUnitTransferTotal->text());
}

// Connected after the controls exist, as connect needs a live sender. With the dialog as context
// object, Qt drops each connection when the dialog is destroyed, so no lambda runs with a dangling
// this. The lambdas ignore the signal's argument, so the Toggle methods take no state from it.
void frmOptions::connectHandlers()
{
    // stateChanged also fires when InitControls sets a box, so the rules follow either way.
    connect(chkTransferLimit, &QCheckBox::stateChanged, this, [this] { ToggleLimitControls(); });
    // Shares its handler with the transfer limit, so a change of either box applies the rules for
    // both.
    connect(chkDurationLimit, &QCheckBox::stateChanged, this, [this] { ToggleLimitControls(); });
    connect(chkTransferResetEnable, &QCheckBox::stateChanged, this, [this] { ToggleResetControls(); });
    connect(chkTransferTicker, &QCheckBox::stateChanged, this, [this] { ToggleTickerControls(); });
    // Ok and Cancel are wired to handlers of the dialog rather than straight to accept and reject,
    // so closing is up to those handlers.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdResetValues, &QPushButton::clicked, this, [this] { cmdResetValues_Click(); });
}

} // namespace nettal
