#pragma once

#include <QCoreApplication>

namespace nettal {

// The translation contexts: every text a user reads is looked up under the window or module
// that shows it (`MainText::tr("Sent")`), so a translator sees each window's texts
// together and the same English word may read differently in two windows. lupdate finds the
// calls through these classes; the context names are part of the translation files.
struct MainText {
    Q_DECLARE_TR_FUNCTIONS(MainWindow)
};
struct OptionsText {
    Q_DECLARE_TR_FUNCTIONS(Options)
};
struct HistoryText {
    Q_DECLARE_TR_FUNCTIONS(History)
};
struct StatsText {
    Q_DECLARE_TR_FUNCTIONS(Statistics)
};
struct WarningText {
    Q_DECLARE_TR_FUNCTIONS(Warning)
};
struct TrayText {
    Q_DECLARE_TR_FUNCTIONS(Tray)
};
struct StartText {
    Q_DECLARE_TR_FUNCTIONS(Startup)
};
struct ArgsText {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};
struct ErrorText {
    Q_DECLARE_TR_FUNCTIONS(ErrorReport)
};
struct MonitorText {
    Q_DECLARE_TR_FUNCTIONS(Monitor)
};
struct StoreText {
    Q_DECLARE_TR_FUNCTIONS(Store)
};
struct DialogText {
    Q_DECLARE_TR_FUNCTIONS(FileDialog)
};
struct BoxText {
    Q_DECLARE_TR_FUNCTIONS(MessageBox)
};
struct PeriodViewText {
    Q_DECLARE_TR_FUNCTIONS(PeriodView)
};
struct ToolText {
    Q_DECLARE_TR_FUNCTIONS(CommandLineTool)
};
struct StatusText {
    Q_DECLARE_TR_FUNCTIONS(StatusSnapshot)
};
struct ReportText {
    Q_DECLARE_TR_FUNCTIONS(PeriodReport)
};
struct UsageText {
    Q_DECLARE_TR_FUNCTIONS(UsageFile)
};

} // namespace nettal
