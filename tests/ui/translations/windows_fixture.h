#pragma once

#include "support/monitor/scripted_backend.h"
#include "support/store/store_fixture.h"
#include "support/ui/recording_notification_area.h"

#include "ui/history/history_window.h"
#include "ui/main/main_window.h"
#include "ui/options/options_dialog.h"
#include "ui/statistics/statistics_window.h"
#include "ui/tray/sys_tray.h"
#include "ui/warning/warning_window.h"

#include <QTranslator>

#include <memory>

namespace nettal::test {

// A translation that marks every text it is asked for: "⟦Sent⟧". A text shown without the
// marks went past the translation.
class MarkingTranslator final : public QTranslator {
public:
    static constexpr char16_t Open = u'\u27E6';
    static constexpr char16_t Close = u'\u27E7';
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override;
};

// What of a text is left outside the marks (marks nest where a marked text is put into
// another one); empty when all of it is marked or it holds no letter.
QString UnmarkedLetters(const QString& text);

// Every window of the program, created offscreen with the translation in force when the
// test starts, its lists filled as at start-up, and the back end without connections.
class WindowsFixture : public StoreFixture {
protected:
    void createWindows();
    void TearDown() override;

    RecordingNotificationArea area;
    ScriptedBackend* backend = nullptr;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmOptions> options;
    std::unique_ptr<frmHistory> history;
    std::unique_ptr<frmStatistics> statistics;
    std::unique_ptr<frmWarning> warning;
    std::unique_ptr<frmSysTray> tray;
};

// The windows in the interface language the test is given: "en" (the source texts) or "de".
class WindowsInLanguage : public WindowsFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace nettal::test
