// The history plug-in's entry (ui/history_window_api.h), the one symbol it exports.

#include "ui/history/history_window.h"

extern "C" Q_DECL_EXPORT nettal::HistoryWindowApi* nettal_make_history_window_v1() { return new nettal::frmHistory; }
