/*
 * Shows the statistics model in a window of two sections, with a time stamp and a Cancel button
 * below. Data goes one way: the poll's figures and the clicks on the Enable boxes go into the
 * model, the model calls back, and only then are the fields filled from what it holds. The
 * constructor depends on its order: controls first, then start texts, then the model's present
 * state, and the signal connections last. The window is hidden, not destroyed, by Cancel, and its
 * destructor detaches it from the model.
 */
#include "ui/statistics/statistics_window.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/internet_state.h"
#include "platform/platform.h"
#include "ui/control_names.h"
#include "ui/scrolled_content.h"
#include "ui/statistics/statistics_text.h"
#include "ui/window_role.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace nettal {

namespace {

// A figure the user reads but does not change: out of the Tab chain, named by its label for a
// screen reader, which reads its text as its value.
void ReadOnly(QLineEdit* field, const QString& label)
{
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    // The label's colon is not part of the spoken name: "CRC errors:" becomes "CRC errors".
    field->setAccessibleName(label.endsWith(QLatin1Char(':')) ? label.chopped(1) : label);
}

QLineEdit* Field(QWidget* parent, QFormLayout* form, const QString& label)
{
    auto* field = new QLineEdit(parent);
    // Room for two ten-digit numbers in the form FramesText gives them. It is a minimum, so the
    // layout may still make the field wider.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000000000 / 0000000000")));
    auto* caption = new QLabel(label, parent);
    caption->setBuddy(field);
    ReadOnly(field, label);
    form->addRow(caption, field);
    return field;
}

// A check box that only shows a state: the user cannot change it, the program sets it.
QCheckBox* Display(QWidget* parent, QVBoxLayout* layout, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    // The mouse passes through the box and the focus policy below keeps the keyboard away.
    // Disabling the box would also stop the user, but would grey out its caption.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(box);
    return box;
}

} // namespace

// Without a model from the caller the window makes one and owns it. A model passed in must outlive
// the window, whose destructor still writes to it. ownModel_ has to be declared before model_ in
// the class: members are initialised in order of declaration, and model_ may take its pointer from
// ownModel_.
frmStatistics::frmStatistics(QWidget* parent, StatisticsModel* model)
    : QWidget(parent, Qt::Window), ownModel_(model ? nullptr : std::make_unique<StatisticsModel>()),
      model_(model ? model : ownModel_.get())
{
    SetWindowRole(this, QAccessible::Dialog);
    // Must be set before ScrolledColumns is called below, which copies the title into the
    // accessible names of the scroll area and its content at that moment.
    setWindowTitle(StatsText::tr("Plaskit Nettal - Connection Statistics"));

    frameActiveConnection = new QGroupBox(StatsText::tr("Active connection statistics:"), this);
    chkActiveConnection = new QCheckBox(StatsText::tr("&Enable"), frameActiveConnection);
    // Both sections have a box captioned Enable; the longer name tells a screen reader's user
    // which one has the focus.
    chkActiveConnection->setAccessibleName(StatsText::tr("Enable the active connection statistics"));
    auto* fields = new QFormLayout;
    QWidget* a = frameActiveConnection;
    // Each call appends a row to the form, so the order of the calls is the order on screen.
    txtFrames = Field(a, fields, StatsText::tr("Fames (rcvd/sent):"));
    txtBitrate = Field(a, fields, StatsText::tr("Bitrate (bps):"));
    txtCRCError = Field(a, fields, StatsText::tr("CRC errors:"));
    txtTimeoutError = Field(a, fields, StatsText::tr("Timeout errors:"));
    txtAlignmentError = Field(a, fields, StatsText::tr("Alignment errors:"));
    txtHWOverrunError = Field(a, fields, StatsText::tr("HW overrun errors:"));
    txtFramingError = Field(a, fields, StatsText::tr("Framing errors:"));
    txtBufferOverrunError = Field(a, fields, StatsText::tr("Buffer overrun errors:"));
    txtCompressionRatioIn = Field(a, fields, StatsText::tr("Compression ration (in):"));
    txtCompressionRatioOut = Field(a, fields, StatsText::tr("Compression ratio (out):"));
    txtConnectDuration = Field(a, fields, StatsText::tr("Connect duration (ms):"));
    txtHostName = Field(a, fields, StatsText::tr("Hostname:"));
    txtIPAddress = Field(a, fields, StatsText::tr("IP-adress(es):"));
    txtAverageThroughput = Field(a, fields, StatsText::tr("Aver. throughput (bps):"));
    auto* activeLayout = new QVBoxLayout(frameActiveConnection);
    activeLayout->addWidget(chkActiveConnection);
    activeLayout->addLayout(fields);
    activeLayout->addStretch();

    frameInternetState = new QGroupBox(StatsText::tr("Internet connected state:"), this);
    QWidget* s = frameInternetState;
    auto* stateLayout = new QVBoxLayout(frameInternetState);
    // The access key is N here and E in the other section, so each key reaches one box.
    chkInternetState = new QCheckBox(StatsText::tr("E&nable"), s);
    chkInternetState->setAccessibleName(StatsText::tr("Enable the Internet connected state"));
    stateLayout->addWidget(chkInternetState);
    chkConnected = Display(s, stateLayout, StatsText::tr("Computer is connected to the Internet"));
    chkConnectionConfigured = Display(s, stateLayout, StatsText::tr("An Internet connection is configured"));
    chkModemUsed = Display(s, stateLayout, StatsText::tr("A modem is used to connect to the Internet"));
    chkLANUsed = Display(s, stateLayout, StatsText::tr("A LAN is used to connect to the Internet"));
    chkProxyUsed = Display(s, stateLayout, StatsText::tr("A proxy is used to connect to the Internet"));
    chkRASUsed = Display(s, stateLayout, StatsText::tr("RAS is used to connect to the Internet"));
    chkOffline = Display(s, stateLayout, StatsText::tr("Computer is currently in offline mode"));
    chkModemBusy = Display(s, stateLayout, StatsText::tr("The modem is currently busy"));
    auto* nameLabel = new QLabel(StatsText::tr("Name of current Connection to the Internet:"), s);
    txtConnectionName = new QLineEdit(s);
    nameLabel->setBuddy(txtConnectionName);
    // This label stands above its field, not beside it as in the rows Field makes, so the
    // read-only set-up is applied here.
    ReadOnly(txtConnectionName, nameLabel->text());
    stateLayout->addSpacing(nameLabel->fontMetrics().height() / 2);
    stateLayout->addWidget(nameLabel);
    stateLayout->addWidget(txtConnectionName);
    stateLayout->addStretch();

    // Made without a parent: ScrolledColumns gives the layout to a new content widget, and that
    // moves both group boxes from the window into it. The equal stretch factors share spare width
    // evenly while the sections stand side by side.
    auto* sections = new QHBoxLayout;
    sections->addWidget(frameActiveConnection, 1);
    sections->addWidget(frameInternetState, 1);
    // The sections fold into one column and scroll on a small screen; Cancel stays in sight.
    // Made before Cancel, so Tab reaches Cancel last.
    QScrollArea* scrolled = ScrolledColumns(sections, this);

    lblTimeStamp = new QLabel(this);
    cmdCancel = new QPushButton(StatsText::tr("&Cancel"), this);
    cmdCancel->setToolTip(StatsText::tr("Close the statistics dialog"));
    cmdCancel->setDefault(true);

    auto* bottom = new QHBoxLayout;
    // The label takes the spare width and so keeps Cancel at the far end of the row.
    bottom->addWidget(lblTimeStamp, 1);
    bottom->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    // Only the scroll area stretches, so extra height goes to the sections and the bottom row
    // keeps its own.
    layout->addWidget(scrolled, 1);
    layout->addLayout(bottom);

    // Has to follow the creation of the last control, since the table takes the pointers as they
    // are now.
    NameControls({{frameActiveConnection, "frameActiveConnection"},
                  {chkActiveConnection, "chkActiveConnection"},
                  {txtFrames, "txtFrames"},
                  {txtBitrate, "txtBitrate"},
                  {txtCRCError, "txtCRCError"},
                  {txtTimeoutError, "txtTimeoutError"},
                  {txtAlignmentError, "txtAlignmentError"},
                  {txtHWOverrunError, "txtHWOverrunError"},
                  {txtFramingError, "txtFramingError"},
                  {txtBufferOverrunError, "txtBufferOverrunError"},
                  {txtCompressionRatioIn, "txtCompressionRatioIn"},
                  {txtCompressionRatioOut, "txtCompressionRatioOut"},
                  {txtConnectDuration, "txtConnectDuration"},
                  {txtHostName, "txtHostName"},
                  {txtIPAddress, "txtIPAddress"},
                  {txtAverageThroughput, "txtAverageThroughput"},
                  {frameInternetState, "frameInternetState"},
                  {chkInternetState, "chkInternetState"},
                  {chkConnected, "chkConnected"},
                  {chkConnectionConfigured, "chkConnectionConfigured"},
                  {chkModemUsed, "chkModemUsed"},
                  {chkLANUsed, "chkLANUsed"},
                  {chkProxyUsed, "chkProxyUsed"},
                  {chkRASUsed, "chkRASUsed"},
                  {chkOffline, "chkOffline"},
                  {chkModemBusy, "chkModemBusy"},
                  {txtConnectionName, "txtConnectionName"},
                  {lblTimeStamp, "lblTimeStamp"},
                  {cmdCancel, "cmdCancel"}});

    // Placeholders go in first and the model's figures overwrite them below. The other way round,
    // a window made late would hide a host name the model already holds.
    Form_Initialize();
    // What the model holds already, before the boxes are heard: ticking them here is no click.
    chkActiveConnection->setChecked(model_->enabled(StatisticsModel::Section::ActiveConnection));
    // Were toggled connected by now, ticking a box would run setEnabled and clear the time stamp
    // of figures obtained earlier.
    chkInternetState->setChecked(model_->enabled(StatisticsModel::Section::InternetState));
    // showActiveConnection reads the optional without a check of its own, so this test is needed;
    // the same holds for the Internet state.
    if (model_->activeConnection())
        showActiveConnection();
    if (model_->internetState())
        showInternetState();
    // With no section given, only the time stamp is written; the figures are in place already.
    showFigures(std::nullopt);
    // The model has a single callback, so a second window on the same model would take the updates
    // away from this one. Set last among the model steps, when every control it writes to exists.
    model_->changed = [this](std::optional<StatisticsModel::Section> section) { showFigures(section); };

    connect(chkActiveConnection, &QCheckBox::toggled, this, [this] { chkActiveConnection_Click(); });
    connect(chkInternetState, &QCheckBox::toggled, this, [this] { chkInternetState_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // A plain QWidget, unlike a QDialog, does nothing on Escape by itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { cmdCancel_Click(); });
}

// The body runs before the members are destroyed, so a model of the window's own is still alive
// here. For a model that lives on, this prevents a later poll from calling into a deleted window.
frmStatistics::~frmStatistics() { model_->changed = nullptr; }

// The counter fields get no placeholder: they stay empty until the first figures arrive.
void frmStatistics::Form_Initialize()
{
    Guarded("Form_Initialize", [&] {
        txtHostName->setText(NotObtainedText());
        txtIPAddress->setText(NotObtainedText());
        txtConnectionName->setText(NotObtainedText());
        lblTimeStamp->setText(NotYetUpdatedText());
    });
}

// Does not ask whether the section is enabled; a caller that polls must check the model's
// enabled() first.
void frmStatistics::SetStatistics(const ras::RAS_STATS64& stats)
{
    Guarded("SetStatistics", [&] { model_->setActiveConnection(stats); });
}

void frmStatistics::SetConnectedState()
{
    Guarded("SetConnectedState", [&] { model_->obtainInternetState(); });
}

// Fills the section that changed and then the time stamp in every case. An empty section equals
// neither value, so an Enable click reaches only the label.
void frmStatistics::showFigures(std::optional<StatisticsModel::Section> section)
{
    if (section == StatisticsModel::Section::ActiveConnection)
        showActiveConnection();
    else if (section == StatisticsModel::Section::InternetState)
        showInternetState();
    const QDateTime& at = model_->updatedAt();
    // A null time after an Enable click brings back the start text, although the fields above
    // still show the last figures.
    lblTimeStamp->setText(at.isNull() ? NotYetUpdatedText() : UpdatedAtText(at, platform().locale));
}

// Needs figures in the model, since it dereferences the optional. The constructor tests for them,
// and the model names this section only after storing some.
void frmStatistics::showActiveConnection()
{
    const ActiveConnectionFigures& figures = *model_->activeConnection();
    const ras::RAS_STATS64& stats = figures.stats;
    // Empty means not obtained, for instance because addresses are not logged; a name shown
    // earlier then gives way to the placeholder.
    txtHostName->setText(figures.hostName.isEmpty() ? NotObtainedText() : figures.hostName);
    txtIPAddress->setText(figures.ipAddress.isEmpty() ? NotObtainedText() : figures.ipAddress);
    txtFrames->setText(FramesText(stats));
    txtBitrate->setText(CounterText(stats.dwBps));
    txtCRCError->setText(CounterText(stats.dwCrcErr));
    txtTimeoutError->setText(CounterText(stats.dwTimeoutErr));
    txtAlignmentError->setText(CounterText(stats.dwAlignmentErr));
    txtHWOverrunError->setText(CounterText(stats.dwHardwareOverrunErr));
    txtFramingError->setText(CounterText(stats.dwFramingErr));
    txtBufferOverrunError->setText(CounterText(stats.dwBufferOverrunErr));
    txtCompressionRatioIn->setText(CounterText(stats.dwCompressionRatioIn));
    txtCompressionRatioOut->setText(CounterText(stats.dwCompressionRatioOut));
    txtConnectDuration->setText(CounterText(stats.dwConnectDuration));
    // The locale is read at each refresh, so a changed one takes effect with the next figures.
    txtAverageThroughput->setText(AverageThroughputText(stats, platform().locale));
}

// Like showActiveConnection, must be called only when the model holds figures for this section.
void frmStatistics::showInternetState()
{
    const InternetStateFigures& figures = *model_->internetState();
    const std::uint32_t flags = figures.flags;
    // This box shows the query's result; the ones below show single bits of its flags, each tested
    // alone, so several can be ticked at once.
    chkConnected->setChecked(figures.connected);
    chkConnectionConfigured->setChecked(flags & INTERNET_CONNECTION_CONFIGURED);
    chkModemUsed->setChecked(flags & INTERNET_CONNECTION_MODEM);
    chkLANUsed->setChecked(flags & INTERNET_CONNECTION_LAN);
    chkProxyUsed->setChecked(flags & INTERNET_CONNECTION_PROXY);
    chkRASUsed->setChecked(flags & INTERNET_RAS_INSTALLED);
    chkOffline->setChecked(flags & INTERNET_CONNECTION_OFFLINE);
    chkModemBusy->setChecked(flags & INTERNET_CONNECTION_MODEM_BUSY);
    // Until a query has given a name the placeholder stays. After that the last name remains, even
    // when a later query reports no connection.
    if (const std::optional<QString>& name = model_->connectionName())
        txtConnectionName->setText(*name);
}

// Connected to toggled, so a change by keyboard counts as well. The model calls back into
// showFigures before setEnabled returns, which resets the time stamp on screen at once.
void frmStatistics::chkActiveConnection_Click()
{
    Guarded("chkActiveConnection_Click",
            [&] { model_->setEnabled(StatisticsModel::Section::ActiveConnection, chkActiveConnection->isChecked()); });
}

void frmStatistics::chkInternetState_Click()
{
    Guarded("chkInternetState_Click",
            [&] { model_->setEnabled(StatisticsModel::Section::InternetState, chkInternetState->isChecked()); });
}

void frmStatistics::cmdCancel_Click()
{
    // Hiding keeps the callback in place, so the fields go on following the model and are current
    // when the window is shown again.
    Guarded("cmdCancel_Click", [&] { hide(); });
}

} // namespace nettal
