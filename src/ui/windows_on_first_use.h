#pragma once

// The history, options, statistics and warning windows are made the first time they are
// needed, not at start: most runs open none of them, and a start without them is quicker and
// smaller. Each is made as the start would have made it (its lists filled, the options from
// the settings), and the statistics figures live in a model from the start, so nothing a user
// sees changes by it.

namespace nettal {

class HistoryWindowApi;
class frmOptions;
class frmStatistics;
class frmWarning;
class StatisticsModel;

// Null when the history's plug-in cannot be loaded, once the user was told.
HistoryWindowApi* HistoryWindow();
frmOptions& OptionsWindow();
frmStatistics& StatisticsWindow();
frmWarning& WarningWindow();

// The statistics figures the poll fills: the window's while one exists, else the program's
// model, which the window takes when it is made.
StatisticsModel& StatisticsFigures();

} // namespace nettal
