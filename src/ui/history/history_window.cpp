/*
 * Builds the history window, wires its controls and switches between its four pages: chart,
 * complete log, IP list and totals by period. The constructor creates the controls first, then
 * connects them, sets up the keyboard and ends in Form_Initialize, which leaves the window without
 * records and with the chart page in front. The radio buttons choose the page of the stacked
 * widget, while changes in the settings column go straight to the HistoryDiagram. The choice lists
 * stay empty until FillLists is called. The entries in data feed the diagram and the log model
 * alike.
 */
#include "ui/history/history_window.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "ui/control_names.h"
#include "ui/dialogs/qt/qt_file_dialogs.h"
#include "ui/history/chart/chart_control.h"
#include "ui/history/complete_log_model.h"
#include "ui/history/history_diagram.h"
#include "ui/history/list_view_columns.h"
#include "ui/history/period_view.h"
#include "ui/main/choice_lists.h"
#include "ui/main/main_gui.h"
#include "ui/named_choice_list.h"
#include "ui/scrolled_content.h"
#include "ui/spoken_caption.h"
#include "ui/window_placement.h"
#include "ui/window_role.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace nettal {

namespace {

// Returns the control with its own type, so that creating it and giving it a tip fit into one
// expression.
template <class Control>
Control* Tipped(Control* control, const QString& tip)
{
    control->setToolTip(tip);
    return control;
}

QPushButton* Button(QWidget* parent, const QString& caption, const QString& tip)
{
    return Tipped(new QPushButton(caption, parent), tip);
}

QComboBox* ChoiceList(QWidget* parent, const QString& tip) { return Tipped(new NamedChoiceList(parent), tip); }

// Read-only rather than disabled: the user can still focus the box and copy its text, but only
// code changes it.
QLineEdit* RangeBox(QWidget* parent, const QString& tip)
{
    auto* box = Tipped(new QLineEdit(parent), tip);
    box->setReadOnly(true);
    return box;
}

} // namespace

// The order of the steps matters. BuildImportSetup comes before BuildChartView, which hands the
// setup controls to the diagram; the stack exists before the pages that are parented to it; and
// naming, connecting and tab order come last because they use controls from all the builders.
frmHistory::frmHistory(QWidget* parent) : QWidget(parent, Qt::Window)
{
    SetWindowRole(this, QAccessible::Window);
    setWindowTitle(HistoryText::tr("Plaskit Nettal - History"));
    optHistory = Tipped(new QRadioButton(HistoryText::tr("&History"), this), HistoryText::tr("Show history graph"));
    optStatistics =
        Tipped(new QRadioButton(HistoryText::tr("&Statistics"), this), HistoryText::tr("Show statistics overview"));
    optStatisticsIP = Tipped(new QRadioButton(HistoryText::tr("Statistics (&IP)"), this),
                             HistoryText::tr("Show statistics overview"));
    optByPeriod = Tipped(new QRadioButton(HistoryText::tr("By &period"), this),
                         HistoryText::tr("Show the totals per day, week, month, year or billing period"));
    // Checked before ConnectControls runs, so optHistory_Click is not called while the pages do
    // not exist yet; Form_Initialize shows the matching page itself.
    optHistory->setChecked(true);
    auto* options = new QHBoxLayout;
    options->addWidget(optHistory);
    options->addWidget(optStatistics);
    options->addWidget(optStatisticsIP);
    options->addWidget(optByPeriod);
    options->addStretch();

    BuildImportSetup();
    // Pages are selected by widget pointer, not by index, so the order in which they are added
    // carries no meaning.
    views = new QStackedWidget(this);
    BuildChartView();
    BuildLogView();
    BuildIPView();
    periodView = new PeriodView(views);
    views->addWidget(periodView);

    cmdCancel = Button(this, HistoryText::tr("&Cancel"), HistoryText::tr("Close the history dialog"));
    auto* side = new QVBoxLayout;
    side->addWidget(frameImportSetup);
    side->addStretch();
    side->addWidget(cmdCancel);
    auto* body = new QHBoxLayout;
    // The stretch of 1 gives extra width to the pages and none to the settings column. WidenFor
    // relies on this: what it adds to the window ends up in the pages.
    body->addWidget(views, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(body, 1);

    NameControls({{optHistory, "optHistory"},
                  {optStatistics, "optStatistics"},
                  {optStatisticsIP, "optStatisticsIP"},
                  {optByPeriod, "optByPeriod"},
                  {frameImportSetup, "frameImportSetup"},
                  {cboChartType, "cboChartType"},
                  {cboDataType, "cboDataType"},
                  {cboTransferUnit, "cboTransferUnit"},
                  {cboDataToShow, "cboDataToShow"},
                  {chkShowXLines, "chkShowXLines"},
                  {chkShowYLines, "chkShowYLines"},
                  {cmdImport, "cmdImport"},
                  {cmdCancel, "cmdCancel"},
                  {views, "views"},
                  {frameHistory, "frameHistory"},
                  {frameStatistics, "frameStatistics"},
                  {lblCompleteLog, "lblCompleteLog"},
                  {lvwCompleteLog, "lvwCompleteLog"},
                  {lblCurrentStart, "lblCurrentStart"},
                  {txtCurrentStart, "txtCurrentStart"},
                  {lblCurrentStop, "lblCurrentStop"},
                  {txtCurrentStop, "txtCurrentStop"},
                  {cmdSetStart, "cmdSetStart"},
                  {cmdSetStop, "cmdSetStop"},
                  {cmdExport, "cmdExport"},
                  {frameStatisticsIP, "frameStatisticsIP"},
                  {lblStatisticsIP, "lblStatisticsIP"},
                  {txtStatisticsIP, "txtStatisticsIP"},
                  {lblSortBy, "lblSortBy"},
                  {cmdSortByTime, "cmdSortByTime"},
                  {cmdSortByIP, "cmdSortByIP"},
                  {periodView, "periodView"}});

    // A screen reader names each view after the option that shows it.
    for (const auto& [view, option] : {std::pair<QWidget*, QRadioButton*>{frameHistory, optHistory},
                                       {frameStatistics, optStatistics},
                                       {frameStatisticsIP, optStatisticsIP},
                                       {periodView, optByPeriod}})
        view->setAccessibleName(SpokenCaption(option->text()));

    // Form_Initialize has to stay last, as it uses the diagram, the log and the stack.
    ConnectControls();
    SetUpKeyboard();
    Form_Initialize();
}

// Defined here and not in the header because the unique_ptr needs the complete HistoryDiagram type
// to delete it, and the header only declares that class.
frmHistory::~frmHistory() = default;

// Sized from its content and its screen and placed at the screen's centre when first shown;
// afterwards it stays where the user put it, within the screen.
void frmHistory::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        // Resized before centring, since the centred position depends on the size.
        resize(FirstSizeOnScreen(this, sizeHint()));
        CentreOnScreen(this);
    }
    FitToScreen(this);
    QWidget::showEvent(event);
}

// Tab follows the layout: the choice of view, the view on the left, then the column of
// settings on the right and Cancel. Escape is Cancel; Return on a log line shows its details
// as a double click does.
void frmHistory::SetUpKeyboard()
{
    // Keep this in step with the layouts when a control is added. Controls on hidden pages are
    // listed as well; Qt passes over them while they are not visible.
    QWidget* const order[] = {
        optHistory,
        optStatistics,
        optStatisticsIP,
        optByPeriod,
        lvwCompleteLog,
        txtCurrentStart,
        cmdSetStart,
        txtCurrentStop,
        cmdSetStop,
        cmdExport,
        txtStatisticsIP,
        cmdSortByTime,
        cmdSortByIP,
        periodView->cboPeriod,
        periodView->lvwPeriods,
        cboChartType,
        cboDataType,
        cboTransferUnit,
        cboDataToShow,
        chkShowXLines,
        chkShowYLines,
        cmdImport,
        cmdCancel,
    };
    // Each call links one neighbouring pair, so the loop starts at 1: the 23 controls give 22
    // links. The calls have to run from front to back for the chain to hold.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // A screen reader names the log and the range fields after their labels.
    lblCurrentStart->setBuddy(txtCurrentStart);
    lblCurrentStop->setBuddy(txtCurrentStop);
    // Takes the label's text without its final colon, so "Current start:" is read out as "Current
    // start".
    const auto nameAfter = [](QWidget* control, const QLabel* label) {
        QString name = label->text();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        control->setAccessibleName(name);
    };
    nameAfter(lvwCompleteLog, lblCompleteLog);
    nameAfter(txtCurrentStart, lblCurrentStart);
    nameAfter(txtCurrentStop, lblCurrentStop);
    nameAfter(txtStatisticsIP, lblStatisticsIP);
    // Has to follow nameAfter for the same control, because it passes on the accessible name set
    // there.
    NameScrollParts(txtStatisticsIP, txtStatisticsIP->accessibleName());
    // Qt reports the main Return key and the keypad's Enter as different keys, so each gets a
    // shortcut of its own.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* details = new QShortcut(QKeySequence(key), lvwCompleteLog);
        // Limits the shortcut to the moments when the log itself has the focus; with the default
        // context Return would open the details from anywhere in the window.
        details->setContext(Qt::WidgetShortcut);
        connect(details, &QShortcut::activated, this, &frmHistory::lvwCompleteLog_DblClick);
    }
}

void frmHistory::keyPressEvent(QKeyEvent* event)
{
    // Only the bare key counts: Shift+Escape, for example, goes on to the base class. A plain
    // QWidget has no Escape handling of its own, unlike a QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Creates the settings column. Its lists stay empty here; FillLists adds their entries later.
void frmHistory::BuildImportSetup()
{
    frameImportSetup = new QGroupBox(HistoryText::tr("Import/Setup:"), this);
    cboChartType = ChoiceList(frameImportSetup, HistoryText::tr("Select the type (layout) of the chart"));
    cboDataType =
        ChoiceList(frameImportSetup, HistoryText::tr("Select the data type (representation) within the chart"));
    cboTransferUnit = ChoiceList(frameImportSetup, HistoryText::tr("Select the transfer unit within the chart"));
    cboDataToShow = ChoiceList(frameImportSetup, HistoryText::tr("Select the type of data to show within the chart"));
    chkShowXLines = Tipped(new QCheckBox(HistoryText::tr("Show &X-lines"), frameImportSetup),
                           HistoryText::tr("Show x-axis in detail (with more lines)"));
    chkShowYLines = Tipped(new QCheckBox(HistoryText::tr("Show &Y-lines"), frameImportSetup),
                           HistoryText::tr("Show y-axis in detail (with more lines)"));
    // Both boxes are ticked before their signals are connected, so the diagram gets no
    // notification for these starting values.
    chkShowXLines->setChecked(true);
    chkShowYLines->setChecked(true);
    cmdImport =
        Button(frameImportSetup, HistoryText::tr("I&mport..."), HistoryText::tr("Import transfer from INI-file"));
    // Each list beside a label of its own, which also names it for a screen reader.
    auto* choices = new QFormLayout;
    const std::pair<QComboBox*, QString> labelled[] = {
        {cboChartType, HistoryText::tr("Chart &layout:")},
        {cboDataType, HistoryText::tr("&Representation:")},
        {cboTransferUnit, HistoryText::tr("&Unit:")},
        {cboDataToShow, HistoryText::tr("Data to sho&w:")},
    };
    for (const auto& [list, caption] : labelled) {
        auto* label = new QLabel(caption, frameImportSetup);
        // The buddy also makes the caption's Alt letter work: Alt+L on "Chart &layout:" moves the
        // focus to the chart type list.
        label->setBuddy(list);
        choices->addRow(label, list);
    }
    auto* column = new QVBoxLayout(frameImportSetup);
    column->addLayout(choices);
    column->addWidget(chkShowXLines);
    column->addWidget(chkShowYLines);
    column->addSpacing(8);
    column->addWidget(cmdImport);
}

// Needs the controls of BuildImportSetup and must run before ConnectControls, which takes the
// diagram created here.
void frmHistory::BuildChartView()
{
    frameHistory = new QFrame(views);
    mscHistory = CreateChartControl(frameHistory);
    auto* layout = new QVBoxLayout(frameHistory);
    layout->setContentsMargins(0, 0, 0, 0);
    // The control may come without a widget. The page is then left empty but still joins the
    // stack, so the History option has something to show.
    if (QWidget* chart = mscHistory->widget()) {
        chart->setObjectName(QStringLiteral("mscHistory"));
        chart->setToolTip(
            HistoryText::tr("This shows the history (recorded so far) of the bytes sent/received or the duration"));
        chart->setAccessibleName(HistoryText::tr("History chart"));
        layout->addWidget(chart);
    }
    views->addWidget(frameHistory);
    diagram_ =
        std::make_unique<HistoryDiagram>(data,
                                         DiagramControls{cboChartType, cboDataType, cboTransferUnit, cboDataToShow,
                                                         chkShowXLines, chkShowYLines, mscHistory});
}

void frmHistory::BuildLogView()
{
    frameStatistics = new QFrame(views);
    lblCompleteLog = new QLabel(HistoryText::tr("Complete log:"), frameStatistics);
    lvwCompleteLog = Tipped(new QTreeView(frameStatistics),
                            HistoryText::tr("This shows the complete list off all records within the INI file."));
    // The model is built on the window's own entry list, so a change of that list has to be
    // bracketed by the model's beginChange and endChange, as the import does.
    logModel_ = new CompleteLogModel(data.HistoryEntries, this);
    lvwCompleteLog->setModel(logModel_);
    lvwCompleteLog->setRootIsDecorated(false);
    lvwCompleteLog->setItemsExpandable(false);
    // Spares the view from measuring each row, which counts in a long log; it requires all rows to
    // be equally high.
    lvwCompleteLog->setUniformRowHeights(true);
    lvwCompleteLog->setAllColumnsShowFocus(true);
    // A click on a column header does not sort the lines.
    lvwCompleteLog->setSortingEnabled(false);
    // One whole line at a time, since "Set start" and "Set stop" each take a single record from
    // the selection.
    lvwCompleteLog->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwCompleteLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwCompleteLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without stretching, the header's length is the true sum of the column widths, from which
    // WidenFor works out the width it needs. A stretched last column would count empty space as
    // needed.
    lvwCompleteLog->header()->setStretchLastSection(false);
    lvwCompleteLog->header()->setSectionsMovable(false);
    lblCompleteLog->setBuddy(lvwCompleteLog);

    lblCurrentStart = new QLabel(HistoryText::tr("Current start:"), frameStatistics);
    txtCurrentStart =
        RangeBox(frameStatistics, HistoryText::tr("This shows the record at which the history graph starts."));
    lblCurrentStop = new QLabel(HistoryText::tr("Current stop:"), frameStatistics);
    txtCurrentStop =
        RangeBox(frameStatistics, HistoryText::tr("This shows the record at which the history graph stops."));
    cmdSetStart = Button(frameStatistics, HistoryText::tr("Set st&art"),
                         HistoryText::tr("Set history start to selected record in list."));
    cmdSetStop = Button(frameStatistics, HistoryText::tr("Set st&op"),
                        HistoryText::tr("Set history stop to selected record in list."));
    cmdExport = Button(frameStatistics, HistoryText::tr("&Export..."),
                       HistoryText::tr("Export records in list as CSV - file."));

    // Three columns: label, range box and button. Only the middle one grows, so long record texts
    // get the spare width; Export sits below the two set buttons.
    auto* range = new QGridLayout;
    range->addWidget(lblCurrentStart, 0, 0);
    range->addWidget(txtCurrentStart, 0, 1);
    range->addWidget(cmdSetStart, 0, 2);
    range->addWidget(lblCurrentStop, 1, 0);
    range->addWidget(txtCurrentStop, 1, 1);
    range->addWidget(cmdSetStop, 1, 2);
    range->addWidget(cmdExport, 2, 2);
    range->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(frameStatistics);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblCompleteLog);
    layout->addWidget(lvwCompleteLog, 1);
    layout->addLayout(range);
    views->addWidget(frameStatistics);
}

void frmHistory::BuildIPView()
{
    frameStatisticsIP = new QFrame(views);
    lblStatisticsIP = new QLabel(
        HistoryText::tr("This is a list with all different IP addresses that have been recorded:"), frameStatisticsIP);
    // The longest label of the window wraps rather than widen it past a small screen.
    lblStatisticsIP->setWordWrap(true);
    txtStatisticsIP = Tipped(new QPlainTextEdit(frameStatisticsIP),
                             HistoryText::tr("This is a list with different IP addresses that have been recorded."));
    txtStatisticsIP->setReadOnly(true);
    // The vertical bar is permanent, so the text area keeps its width when the list grows beyond
    // the page.
    txtStatisticsIP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A long line scrolls sideways instead of being broken in two.
    txtStatisticsIP->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblStatisticsIP->setBuddy(txtStatisticsIP);
    lblSortBy = new QLabel(HistoryText::tr("Sort by:"), frameStatisticsIP);
    cmdSortByTime = Button(frameStatisticsIP, HistoryText::tr("&Time"),
                           HistoryText::tr("Click to sort list with IP addresses by time recorded."));
    cmdSortByIP = Button(frameStatisticsIP, HistoryText::tr("IP a&ddress"),
                         HistoryText::tr("Click to sort list with IP addresses by IP address."));
    auto* sort = new QHBoxLayout;
    sort->addStretch();
    sort->addWidget(lblSortBy);
    sort->addWidget(cmdSortByTime);
    sort->addWidget(cmdSortByIP);
    auto* layout = new QVBoxLayout(frameStatisticsIP);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblStatisticsIP);
    layout->addWidget(txtStatisticsIP, 1);
    layout->addLayout(sort);
    views->addWidget(frameStatisticsIP);
}

// The chart's handlers are connected before the lists are filled, so the fill's change
// notifications reach them.
void frmHistory::ConnectControls()
{
    // The lambdas keep this raw pointer, so diagram_ must not be replaced once they are connected;
    // BuildChartView creates it once, in the constructor.
    HistoryDiagram* chart = diagram_.get();
    connect(cboChartType, &QComboBox::currentIndexChanged, this, [chart] { chart->cboChartType_Change(); });
    connect(cboDataType, &QComboBox::currentIndexChanged, this, [chart] { chart->cboDataType_Click(); });
    connect(cboTransferUnit, &QComboBox::currentIndexChanged, this, [chart] { chart->cboTransferUnit_Click(); });
    connect(cboDataToShow, &QComboBox::currentIndexChanged, this, [chart] { chart->cboDataToShow_Click(); });
    connect(chkShowXLines, &QCheckBox::toggled, this, [chart] { chart->chkShowXLines_Click(); });
    connect(chkShowYLines, &QCheckBox::toggled, this, [chart] { chart->chkShowYLines_Click(); });

    // Changing the choice toggles two buttons: the one left reports false and the one taken
    // reports true. Acting on true alone switches the page once, and to the right one. The other
    // three options work the same way.
    connect(optHistory, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optHistory_Click();
    });
    connect(optStatistics, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optStatistics_Click();
    });
    connect(optStatisticsIP, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optStatisticsIP_Click();
    });
    connect(optByPeriod, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optByPeriod_Click();
    });
    connect(cmdImport, &QPushButton::clicked, this, &frmHistory::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmHistory::cmdCancel_Click);
    connect(cmdSetStart, &QPushButton::clicked, this, &frmHistory::cmdSetStart_Click);
    connect(cmdSetStop, &QPushButton::clicked, this, &frmHistory::cmdSetStop_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmHistory::cmdExport_Click);
    // The clicked index is dropped because the handler takes no argument, which lets the Return
    // shortcut use the same handler.
    connect(lvwCompleteLog, &QTreeView::doubleClicked, this, &frmHistory::lvwCompleteLog_DblClick);
    connect(cmdSortByTime, &QPushButton::clicked, this, &frmHistory::cmdSortByTime_Click);
    connect(cmdSortByIP, &QPushButton::clicked, this, &frmHistory::cmdSortByIP_Click);
}

// Sets the state without records: nothing imported, an empty range and the record controls
// disabled. Import, Cancel and the view options stay enabled, so the user can get from here to an
// import.
void frmHistory::Form_Initialize()
{
    Guarded("Form_Initialize", [&] {
        data.DataImported = false;
        diagram_->InitDiagram();
        // Charted records count from 1, so 0 for both ends stands for no range; ImportHistory sets
        // the first real one.
        data.StartRecord = 0;
        data.StopRecord = 0;
        SetSortHeader(lvwCompleteLog, false);
        ToggleControls(false);
        ShowView(frameHistory);
    });
}

// Called through HistoryWindowApi and not by the constructor. The signals are connected by then,
// so while one list is being filled its change can reach the diagram although the lists after it
// are still empty.
void frmHistory::FillLists()
{
    FillChoiceList(cboChartType,
                   {HistoryText::tr("plot as line"), HistoryText::tr("plot as bars"), HistoryText::tr("plot as area"),
                    HistoryText::tr("plot as step")},
                   false);
    FillChoiceList(
        cboDataType,
        {HistoryText::tr("total transfer"), HistoryText::tr("differential transfer"), HistoryText::tr("percentual")},
        false);
    FillTransferUnitComboBox(cboTransferUnit);
    FillChoiceList(cboDataToShow,
                   {HistoryText::tr("Rcvd and Sent"), HistoryText::tr("Received only"), HistoryText::tr("Sent only"),
                    HistoryText::tr("Total (rcvd+sent)"), HistoryText::tr("Duration")},
                   false);
}

// The frame must already be a page of the stack; for any other widget Qt keeps the current page.
void frmHistory::ShowView(QFrame* frame) { views->setCurrentWidget(frame); }

void frmHistory::optByPeriod_Click()
{
    Guarded("optByPeriod_Click", [&] {
        ShowView(periodView);
        // The totals may need more width than the window has at this point. The log gets its
        // widening from ToggleControls after an import instead.
        WidenFor(periodView->lvwPeriods);
    });
}

void frmHistory::optHistory_Click()
{
    Guarded("optHistory_Click", [&] { ShowView(frameHistory); });
}

void frmHistory::optStatistics_Click()
{
    Guarded("optStatistics_Click", [&] { ShowView(frameStatistics); });
}

void frmHistory::optStatisticsIP_Click()
{
    Guarded("optStatisticsIP_Click", [&] { ShowView(frameStatisticsIP); });
}

// Reached from the button and from Escape. Hiding keeps the window object, so the records, the
// choices and placed_ remain, and the next show does not centre the window again.
void frmHistory::cmdCancel_Click()
{
    Guarded("cmdCancel_Click", [&] { hide(); });
}

} // namespace nettal
