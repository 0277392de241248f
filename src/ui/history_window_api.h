#pragma once

// The history window as the rest of the program sees it. The window, its chart and the chart
// library live in a plug-in of their own (ui/history_plugin.h), so a start that never opens
// the history neither loads nor touches them; the program holds the window only through this.

class QWidget;

namespace nettal {

class HistoryWindowApi {
public:
    virtual ~HistoryWindowApi() = default;
    virtual QWidget* widget() = 0;
    // Fills the choice lists (chart type, data type, unit, data to show), as at start-up.
    virtual void FillLists() = 0;
};

// The plug-in's one entry: a new history window, its lists not yet filled. The name carries
// the interface's version, so a plug-in of another build is refused when loaded.
using MakeHistoryWindowFunction = HistoryWindowApi* (*)();
inline constexpr const char* MakeHistoryWindowSymbol = "nettal_make_history_window_v1";

} // namespace nettal
