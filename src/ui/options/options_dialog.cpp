/*
 * Builds the options dialog once, in the constructor: five framed groups in two columns inside a
 * scroll area, with Ok and Cancel below it. The build methods create the controls and store them
 * in the members, so they must run before anything that uses those pointers, such as the naming,
 * the enabling rules and the signal connections. The choice lists are still empty afterwards and
 * get their entries from FillLists, and the stored settings arrive through InitControls. From then
 * on, check box changes run the Toggle methods and button clicks run the cmd handlers.
 */
#include "ui/options/options_dialog.h"

#include "core/texts.h"
#include "ui/control_names.h"
#include "ui/named_choice_list.h"
#include "ui/options/numeric_field.h"
#include "ui/scrolled_content.h"
#include "ui/spoken_caption.h"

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

// The parent is the frame the box belongs to, which also owns and deletes it. An ampersand in the
// caption marks the Alt shortcut, so captions within the dialog should not reuse a letter.
QCheckBox* makeCheckBox(QWidget* parent, const QString& caption, const QString& toolTip)
{
    auto* box = new QCheckBox(caption, parent);
    box->setToolTip(toolTip);
    return box;
}

// The default and the start text are passed separately and must be kept in step by the caller: the
// default is what the field falls back on when its text is no number, the start text is what it
// shows until settings are loaded. The start texts fit their length limits, the longest being the
// 7 characters of 1000000 in a field of 12.
NumericField* makeField(QWidget* parent, const QString& name, NumericField::Kind kind, int maxLength,
                        std::int64_t defaultValue, const QString& startText, const QString& toolTip)
{
    auto* field = new NumericField(name, kind, maxLength, Fixed64::fromInt(defaultValue), parent);
    field->setText(startText);
    field->setToolTip(toolTip);
    return field;
}

// The list is returned without entries, so its current index is -1 until FillLists has run and a
// position has been chosen.
QComboBox* makeList(QWidget* parent, const QString& toolTip)
{
    auto* list = new NamedChoiceList(parent);
    list->setToolTip(toolTip);
    return list;
}

} // namespace

frmOptions::frmOptions(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(OptionsText::tr("Plaskit Nettal - Options"));

    // Each build call creates its controls on the spot, and Qt's default Tab order follows
    // creation. Moving a call therefore changes the keyboard order as well as the picture.
    auto* left = new QVBoxLayout;
    left->addWidget(buildWarningsFrame());
    left->addWidget(buildTransferResetFrame());
    // The stretch takes up the spare height, so the frames of the shorter column stay at the top
    // instead of being pulled apart.
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(buildTransferFrame());
    right->addWidget(buildStartUpFrame());
    right->addWidget(buildMiscFrame());
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    // The columns fold into one and scroll on a small screen; Ok and Cancel stay in sight.
    // Made before the buttons, so Tab reaches the buttons last.
    QScrollArea* scrolled = ScrolledColumns(columns, this);

    cmdOK = new QPushButton(OptionsText::tr("&Ok"), this);
    cmdOK->setToolTip(OptionsText::tr("Apply settings and close the options dialog"));
    // The default button is the one Return presses, from a text field as well.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(OptionsText::tr("&Cancel"), this);
    cmdCancel->setToolTip(OptionsText::tr("Discard any changes made to the settings and close the options dialog"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    // Only the scroll area has a stretch factor, so it takes the extra height when the dialog
    // grows and the button row keeps its own.
    layout->addWidget(scrolled, 1);
    layout->addLayout(buttons);

    // The pointers are read here, so this has to follow the five build calls and the creation of
    // both buttons; before that they are still null. The names repeat the member names, and a
    // control added to the dialog needs a row here too.
    NameControls({{frameWarnings, "frameWarnings"},
                  {chkTransferLimit, "chkTransferLimit"},
                  {txtTransferLimit, "txtTransferLimit"},
                  {chkDurationLimit, "chkDurationLimit"},
                  {txtDurationLimitHr, "txtDurationLimitHr"},
                  {lblDurationTimeSep, "lblDurationTimeSep"},
                  {txtDurationLimitMin, "txtDurationLimitMin"},
                  {lblLimitAction, "lblLimitAction"},
                  {chkTransferLimitWarning, "chkTransferLimitWarning"},
                  {chkTransferLimitHangUp, "chkTransferLimitHangUp"},
                  {frameTransferReset, "frameTransferReset"},
                  {chkTransferResetEnable, "chkTransferResetEnable"},
                  {cboTransferReset, "cboTransferReset"},
                  {chkTransferResetBackup, "chkTransferResetBackup"},
                  {cmdResetValues, "cmdResetValues"},
                  {frameTransfer, "frameTransfer"},
                  {cboUnitTransferCurrent, "cboUnitTransferCurrent"},
                  {lblUnitTransferCurrent, "lblUnitTransferCurrent"},
                  {cboUnitTransferTotal, "cboUnitTransferTotal"},
                  {lblUnitTransferTotal, "lblUnitTransferTotal"},
                  {frameStartUp, "frameStartUp"},
                  {chkStartupRunMonitoring, "chkStartupRunMonitoring"},
                  {chkStartUpMinimise, "chkStartUpMinimise"},
                  {frameMisc, "frameMisc"},
                  {lblRefreshInterval, "lblRefreshInterval"},
                  {txtRefreshInterval, "txtRefreshInterval"},
                  {chkLogIPAddress, "chkLogIPAddress"},
                  {chkTransferTicker, "chkTransferTicker"},
                  {txtTransferTicker, "txtTransferTicker"},
                  {lblTransferTicker, "lblTransferTicker"},
                  {cmdOK, "cmdOK"},
                  {cmdCancel, "cmdCancel"}});

    // The dependent controls start disabled, as their check boxes start cleared.
    ToggleLimitControls();
    // The rules are run by hand because stateChanged fires only on a change. A box that is cleared
    // and is then loaded as cleared sends no signal, and its dependent controls would otherwise
    // stay enabled.
    ToggleResetControls();
    ToggleTickerControls();
    connectHandlers();
    // Comes last because it reads the captions of labels and check boxes that the build methods
    // have set.
    nameFieldsAfterTheirLabels();
}

// Creates the two limits, by bytes and by time, and the two actions they share. The limit fields
// depend on their own check box, the actions on either one; ToggleLimitControls applies both
// rules.
QGroupBox* frmOptions::buildWarningsFrame()
{
    frameWarnings = new QGroupBox(OptionsText::tr("Transfer limit, warnings..."), this);
    chkTransferLimit = makeCheckBox(frameWarnings, OptionsText::tr("&Bytes:"),
                                    OptionsText::tr("Enable limitation of transfer (data in bytes)"));
    // The byte limit is a Fixed field because its 12 characters can hold 999999999999, far beyond
    // the 2147483647 that ends the Int32 range. cmdOK_Click matches this by converting it with
    // NumberTextToFixed64 and the other numeric fields to 32-bit integers.
    txtTransferLimit = makeField(
        frameWarnings, QStringLiteral("txtTransferLimit"), NumericField::Kind::Fixed, 12, 1000000,
        QStringLiteral("1000000"),
        OptionsText::tr("Set the limit (in bytes) the warning mechanisms become active (1048576 bytes = 1MB)"));
    chkDurationLimit = makeCheckBox(frameWarnings, OptionsText::tr("T&ime (hh:mm):"),
                                    OptionsText::tr("Enable limitation of duration (connection in time)"));
    txtDurationLimitHr = makeField(frameWarnings, QStringLiteral("txtDurationLimitHr"), NumericField::Kind::Int32, 4,
                                   600, QStringLiteral("600"),
                                   OptionsText::tr("Set the limit (in hours) the warning mechanisms become active"));
    lblDurationTimeSep = new QLabel(QStringLiteral(":"), frameWarnings);
    // The start text is two digits wide to look like the minutes of a clock, but its value is the
    // same 0 as the default. Once InitControls has run, a stored 0 is shown as a single digit.
    txtDurationLimitMin = makeField(frameWarnings, QStringLiteral("txtDurationLimitMin"), NumericField::Kind::Int32, 2,
                                    0, QStringLiteral("00"),
                                    OptionsText::tr("Set the limit (in seconds) the warning mechanisms become active"));
    lblLimitAction = new QLabel(OptionsText::tr("Action if limit has been reached:"), frameWarnings);
    chkTransferLimitWarning = makeCheckBox(
        frameWarnings, OptionsText::tr("Show a &warning message"),
        OptionsText::tr("If enabled, a warning message is shown as soon as the transfer limit is reached"));
    chkTransferLimitHangUp = makeCheckBox(frameWarnings, OptionsText::tr("&Hang up connection"),
                                          OptionsText::tr("If enabled, the current connection is being hang up "
                                                          "(disconnected) as soon as the transfer limit is reached"));

    // Both duration fields and the colon go into a row of their own so that they fill one grid
    // cell, next to their common check box. The 2 to 1 stretch gives the hours field, which takes
    // four characters, more room than the two-character minutes field.
    auto* time = new QHBoxLayout;
    time->addWidget(txtDurationLimitHr, 2);
    time->addWidget(lblDurationTimeSep);
    time->addWidget(txtDurationLimitMin, 1);

    auto* grid = new QGridLayout(frameWarnings);
    grid->addWidget(chkTransferLimit, 0, 0);
    grid->addWidget(txtTransferLimit, 0, 1);
    grid->addWidget(chkDurationLimit, 1, 0);
    grid->addLayout(time, 1, 1);
    // The label and the two actions span both columns, so their long captions do not widen the
    // column of the limit check boxes.
    grid->addWidget(lblLimitAction, 2, 0, 1, 2);
    grid->addWidget(chkTransferLimitWarning, 3, 0, 1, 2);
    grid->addWidget(chkTransferLimitHangUp, 4, 0, 1, 2);
    return frameWarnings;
}

// The period list and the backup box follow the check box above them through ToggleResetControls.
// The reset button is left out of that rule and stays usable when periodic reset is off, since it
// acts at once and on its own.
QGroupBox* frmOptions::buildTransferResetFrame()
{
    frameTransferReset = new QGroupBox(OptionsText::tr("Transfer reset..."), this);
    chkTransferResetEnable =
        makeCheckBox(frameTransferReset, OptionsText::tr("Reset transfer records &every:"),
                     OptionsText::tr("Enable to reset the total (overall) transfers recorded at a specific period"));
    // The position in this list is what gets stored as the reset period, so the entries added in
    // FillLists and their order carry the meaning.
    cboTransferReset =
        makeList(frameTransferReset, OptionsText::tr("Select when periodically to reset the recorded transfer..."));
    chkTransferResetBackup =
        makeCheckBox(frameTransferReset, OptionsText::tr("Make bac&kup of records"),
                     OptionsText::tr("Enable to make a backup of all transfers recorded until reset"));
    cmdResetValues = new QPushButton(OptionsText::tr("Reset recorded transfer &now"), frameTransferReset);
    cmdResetValues->setToolTip(
        OptionsText::tr("Reset the recorded transfer to 0 (data recorded so far will be lost!)"));

    auto* box = new QVBoxLayout(frameTransferReset);
    box->addWidget(chkTransferResetEnable);
    box->addWidget(cboTransferReset);
    box->addWidget(chkTransferResetBackup);
    box->addWidget(cmdResetValues);
    return frameTransferReset;
}

// Creates one unit list for the current connection and one for the total. The labels stand to the
// right of their lists, so the link between the two is made by setBuddy and not by position.
QGroupBox* frmOptions::buildTransferFrame()
{
    frameTransfer = new QGroupBox(OptionsText::tr("Show transfer in..."), this);
    cboUnitTransferCurrent = makeList(frameTransfer, OptionsText::tr("Select the unit of the (current) transfer"));
    lblUnitTransferCurrent = new QLabel(OptionsText::tr("(cu&rrent conn.)"), frameTransfer);
    // The buddy gives the label's shortcut a target: Alt+R moves the focus to this list. Without
    // it the ampersand in the label would do nothing.
    lblUnitTransferCurrent->setBuddy(cboUnitTransferCurrent);
    cboUnitTransferTotal =
        makeList(frameTransfer, OptionsText::tr("Select the unit of the (overall, or total) transfer"));
    lblUnitTransferTotal = new QLabel(OptionsText::tr("(&total conn.)"), frameTransfer);
    lblUnitTransferTotal->setBuddy(cboUnitTransferTotal);

    auto* grid = new QGridLayout(frameTransfer);
    grid->addWidget(cboUnitTransferCurrent, 0, 0);
    grid->addWidget(lblUnitTransferCurrent, 0, 1);
    grid->addWidget(cboUnitTransferTotal, 1, 0);
    grid->addWidget(lblUnitTransferTotal, 1, 1);
    return frameTransfer;
}

// Neither box has dependent controls, so no handler is connected to them. Their state is only read
// when Ok is pressed.
QGroupBox* frmOptions::buildStartUpFrame()
{
    frameStartUp = new QGroupBox(OptionsText::tr("StartUp behaviour..."), this);
    chkStartupRunMonitoring = makeCheckBox(
        frameStartUp, OptionsText::tr("Run monitoring on &startup"),
        OptionsText::tr("If enabled, monitoring is being started immediately after the application has been started"));
    chkStartUpMinimise =
        makeCheckBox(frameStartUp, OptionsText::tr("&Minimise on startup"),
                     OptionsText::tr("If enabled, the application is being minimised to systray after startup"));

    auto* box = new QVBoxLayout(frameStartUp);
    box->addWidget(chkStartupRunMonitoring);
    box->addWidget(chkStartUpMinimise);
    return frameStartUp;
}

// Creates the refresh interval, the address logging box and the ticker with its field and unit
// label. ToggleTickerControls governs the ticker's field and label; the refresh interval has no
// check box and is always editable.
QGroupBox* frmOptions::buildMiscFrame()
{
    frameMisc = new QGroupBox(OptionsText::tr("Miscellanous..."), this);
    lblRefreshInterval = new QLabel(OptionsText::tr("Refresh-interval (ms):"), frameMisc);
    // Five characters allow typing up to 99999. The length limit is no range check: cmdOK_Click
    // passes the converted number through WithinRange before storing it.
    txtRefreshInterval = makeField(
        frameMisc, QStringLiteral("txtRefreshInterval"), NumericField::Kind::Int32, 5, 1000, QStringLiteral("1000"),
        OptionsText::tr("This is to setup the timer interval the applications checks for bytes sent/received. "
                        "This also controls the CPU usage."));
    chkLogIPAddress = makeCheckBox(
        frameMisc, OptionsText::tr("&Log IP addresses"),
        OptionsText::tr("If enabled, the IP addresses of the connections are recorded (next to transfer)"));
    chkTransferTicker =
        makeCheckBox(frameMisc, OptionsText::tr("Show tr&ansfer ticker every:"),
                     OptionsText::tr("If enabled, a transfer ticker will be shown within a specific interval"));
    txtTransferTicker = makeField(
        frameMisc, QStringLiteral("txtTransferTicker"), NumericField::Kind::Int32, 4, 100, QStringLiteral("100"),
        OptionsText::tr("This is to setup the interval when a transfer ticker will be shown (in mega-bytes)"));
    // This label is the unit behind the ticker field. It is disabled along with the field and also
    // becomes part of the field's spoken name.
    lblTransferTicker = new QLabel(OptionsText::tr("MB (ME/2K/XP only)"), frameMisc);

    auto* grid = new QGridLayout(frameMisc);
    grid->addWidget(lblRefreshInterval, 0, 0);
    grid->addWidget(txtRefreshInterval, 0, 1);
    // Spans all three columns; the third exists only for the unit label in the row below.
    grid->addWidget(chkLogIPAddress, 1, 0, 1, 3);
    grid->addWidget(chkTransferTicker, 2, 0);
    grid->addWidget(txtTransferTicker, 2, 1);
    grid->addWidget(lblTransferTicker, 2, 2);
    return frameMisc;
}

// A screen reader names a field after its label, not after the frame around it.
void frmOptions::nameFieldsAfterTheirLabels()
{
    // This caption has no shortcut letter, so the buddy serves only to tie the label to the field
    // for assistive technology.
    lblRefreshInterval->setBuddy(txtRefreshInterval);
    // Here the caption belongs to a check box, and only a QLabel can have a buddy, so the name is
    // set directly. The caption is read back from the box, which keeps the spoken name in step
    // with a translated or changed text.
    txtTransferLimit->setAccessibleName(SpokenCaption(chkTransferLimit->text()));
    // One caption serves both duration fields, so a suffix tells them apart. The leading blank is
    // part of the translated text and must be kept in a translation, or the words run together.
    txtDurationLimitHr->setAccessibleName(SpokenCaption(chkDurationLimit->text()) + OptionsText::tr(" hours"));
    txtDurationLimitMin->setAccessibleName(SpokenCaption(chkDurationLimit->text()) + OptionsText::tr(" minutes"));
    // Joins the text before the field and the unit after it, so that the name follows the order on
    // screen. The unit label has no ampersand and is used as it is.
    txtTransferTicker->setAccessibleName(SpokenCaption(chkTransferTicker->text()) + QLatin1Char(' ')
                                         + lblTransferTicker->text());
    cboTransferReset->setAccessibleName(SpokenCaption(chkTransferResetEnable->text()));
    // The labels beside the lists only say which connection is meant, so the frame's subject is
    // put in front. This is a separate text from the frame title, which ends in dots; a change to
    // one needs the same change to the other.
    const QString units = OptionsText::tr("Show transfer in") + QLatin1Char(' ');
    cboUnitTransferCurrent->setAccessibleName(units + SpokenCaption(lblUnitTransferCurrent->text()));
    cboUnitTransferTotal->setAccessibleName(units + SpokenCaption(lblUnitTransferTotal->text()));
}

// Passing this as the context ends the connections with the dialog, so no lambda can run on a
// destroyed one. Called once from the constructor; a second call would connect the handlers twice,
// and one click on the reset button would then ask for two resets.
void frmOptions::connectHandlers()
{
    // stateChanged also fires when InitControls sets a box, so the rules follow either way.
    connect(chkTransferLimit, &QCheckBox::stateChanged, this, [this] { ToggleLimitControls(); });
    // Both limit boxes run the same method because the action controls depend on the two together;
    // it reads both states afresh and does not need to know which box changed.
    connect(chkDurationLimit, &QCheckBox::stateChanged, this, [this] { ToggleLimitControls(); });
    connect(chkTransferResetEnable, &QCheckBox::stateChanged, this, [this] { ToggleResetControls(); });
    connect(chkTransferTicker, &QCheckBox::stateChanged, this, [this] { ToggleTickerControls(); });
    // Return arrives here too, as a click on the default button.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdResetValues, &QPushButton::clicked, this, [this] { cmdResetValues_Click(); });
}

} // namespace nettal
