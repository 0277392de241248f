#pragma once

#include "ui/history_window_api.h"

#include <QString>
#include <QStringList>

namespace nettal {

// The file name of the history plug-in.
inline constexpr const char* HistoryPluginFileName = "nettal-history.so";

// Where the program looks for the plug-in, in this order: the executable's own folder (a build
// tree, a portable copy), then the private library folder of an installed program (relative
// to the executable's folder). A file of another user, or one others may write, is refused.
QStringList HistoryPluginFolders();

// Loads the plug-in once per process and makes a new history window with it. On a missing
// or damaged plug-in: null, with the reason in `error` (the files tried and the loader's word).
HistoryWindowApi* MakeHistoryWindowFromPlugin(const QStringList& folders, QString& error);

} // namespace nettal
