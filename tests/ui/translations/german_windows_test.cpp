// The windows, menus and boxes in German, as a German desktop shows them; the records and the
// CSV export stay the same bytes in every language.

#include "windows_fixture.h"

#include "app/translations.h"
#include "monitor/ras/ras_api.h"
#include "monitor/ras_layer.h"
#include "store/monitor_state.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "ui/history/csv_export.h"
#include "ui/main/main_gui.h"
#include "support/ui/window_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

// The list a German desktop offers, region first. SetUp expects it to resolve to the bare "de".
const QStringList German{QStringLiteral("de-DE"), QStringLiteral("de")};

// Runs each test with the German translation in force and every window already built. Order
// matters both ways: the translation goes in before createWindows(), so the windows are created
// under it, and comes out after they are destroyed.
class GermanWindows : public WindowsFixture {
protected:
    void SetUp() override
    {
        // WindowsFixture has no SetUp of its own, so this runs the one inherited through
        // StoreFixture.
        WindowsFixture::SetUp();
        // A failure here leaves SetUp before any window is created. The test body is then skipped,
        // but TearDown still runs and copes with the empty window pointers.
        ASSERT_EQ(InstallTranslations(German), QStringLiteral("de"));
        createWindows();
    }
    void TearDown() override
    {
        // The windows go first, so none of them exists when the translation is removed.
        WindowsFixture::TearDown();
        RemoveTranslations();
    }
};

// One row of a table: the text read from a control and the German text wanted, in UTF-8 so that
// umlauts can stand in the table as they are. The actual text is copied while the table is built,
// so captions that change later need a new table.
struct Shown {
    QString actual;
    const char* expected;
};

// Goes on after a mismatch, so one run reports all wrong rows. The message holds both strings but
// not the control, because each row fails on the same line.
void ExpectAll(std::initializer_list<Shown> table)
{
    for (const Shown& s : table)
        EXPECT_EQ(s.actual, QString::fromUtf8(s.expected));
}

TEST_F(GermanWindows, CaptionsButtonsAndChoicesAreGerman)
{
    // The tray entries are addressed by index, and separators count: Show/Hide is 0 and Quit is 6,
    // the last of seven.
    ExpectAll({
        {main->windowTitle(), "Plaskit Nettal"},
        {ControlOf<QGroupBox>(main, "frameTransfers")->title(), "Aufgezeichnete Übertragungen (Menge und Zeit):"},
        {ControlOf<QLabel>(main, "lblTransferSent")->text(), "Gesendet"},
        {ControlOf<QPushButton>(main, "cmdConnect")->text(), "&Verbinden"},
        {ControlOf<QPushButton>(main, "cmdMonitor")->text(), "Ü&berwachung starten"},
        {ControlOf<QPushButton>(main, "cmdQuit")->text(), "B&eenden"},
        {ControlOf<QLabel>(main, "lblMonitoring")->text(), "Überwachung: inaktiv"},
        {ControlOf<QPushButton>(main, "cmdQuit")->toolTip(), "Dies beendet das Programm (und die Überwachung)"},
        {options->windowTitle(), "Plaskit Nettal - Optionen"},
        {ControlOf<QPushButton>(options, "cmdOK")->text(), "&OK"},
        {ControlOf<QPushButton>(options, "cmdCancel")->text(), "Abbre&chen"},
        {ControlOf<QCheckBox>(options, "chkTransferLimitWarning")->text(), "&Warnmeldung zeigen"},
        {ControlOf<QComboBox>(options, "cboTransferReset")->itemText(0), "Mitte des Tages"},
        {ControlOf<QComboBox>(options, "cboUnitTransferTotal")->itemText(3), "Gigabytes"},
        {history->windowTitle(), "Plaskit Nettal - Verlauf"},
        {ControlOf<QRadioButton>(history, "optHistory")->text(), "&Verlauf"},
        {ControlOf<QPushButton>(history, "cmdExport")->text(), "&Exportieren..."},
        {ControlOf<QComboBox>(history, "cboChartType")->itemText(1), "als Balken zeichnen"},
        {statistics->windowTitle(), "Plaskit Nettal - Verbindungsstatistik"},
        {ControlOf<QPushButton>(statistics, "cmdCancel")->text(), "Abbre&chen"},
        {ControlOf<QCheckBox>(statistics, "chkConnected")->text(), "Computer ist mit dem Internet verbunden"},
        {warning->windowTitle(), "Plaskit Nettal - Übertragungswarnung"},
        {ControlOf<QPushButton>(warning, "cmdReset")->text(), "&Zurücksetzen"},
        {ControlOf<QLabel>(warning, "lblTransferLimit")->text(), "Übertragungsgrenze erreicht!"},
        {ControlOf<QAction>(tray, "mnuPopUpEntry", 0)->text(), "&Anzeigen/Verbergen"},
        {ControlOf<QAction>(tray, "mnuPopUpEntry", 6)->text(), "B&eenden"},
    });
    // The second table is built only after these two calls, so it reads the captions that go with
    // running monitoring: the main window's button and label, and tray entry 1.
    ToggleMonitoringActive(true);
    UpdateGUI();
    ExpectAll({
        {ControlOf<QPushButton>(main, "cmdMonitor")->text(), "Ü&berwachung beenden"},
        {ControlOf<QLabel>(main, "lblMonitoring")->text(), "Überwachung: aktiv"},
        {ControlOf<QAction>(tray, "mnuPopUpEntry", 1)->text(), "Ü&berwachung beenden"},
    });
    // Leaves monitoring off again, as the first table found it, before TearDown destroys the
    // windows.
    ToggleMonitoringActive(false);
}

TEST_F(GermanWindows, MessageBoxesSpeakGermanWithTheirFiguresKept)
{
    // The checks below go by position, so the order of the calls counts: box 0 comes from quitting
    // while monitoring runs, box 1 from connecting with no connections set up, box 2 from the
    // remote-access error. Monitoring has to be on for the first and is switched off before the
    // second.
    ToggleMonitoringActive(true);
    ControlOf<QPushButton>(main, "cmdQuit")->click();
    ToggleMonitoringActive(false);
    ControlOf<QPushButton>(main, "cmdConnect")->click();
    ShowRasErrorMessage(QStringLiteral("RasDial"), 678);
    // Stops the test here if a box is absent, since the lines below index boxes 0 to 2.
    ASSERT_EQ(boxes.shown.size(), 3U);
    EXPECT_EQ(boxes.shown.at(0).lines,
              QStringList({QStringLiteral("Warnung: Die Überwachung ist noch aktiv."),
                           QStringLiteral("Bitte beenden Sie die Überwachung vor dem Beenden.")}));
    EXPECT_EQ(boxes.shown.at(1).text(),
              QStringLiteral("Fehler: Es sind keine Verbindungen zum Verbinden eingerichtet."));
    EXPECT_EQ(boxes.shown.at(2).lines.at(0), QStringLiteral("Fehler: RasDial scheiterte mit 678:"));
    // The remote-access texts too; the programming interface keeps answering in English.
    EXPECT_EQ(boxes.shown.at(2).lines.at(1), QStringLiteral("Die Gegenstelle antwortet nicht."));
    char english[256] = {};
    ASSERT_EQ(ras::RasGetErrorStringA(678, english, sizeof english), 0U);
    EXPECT_STREQ(english, "The remote side does not answer.");
}

TEST_F(GermanWindows, QtsOwnButtonsComeFromItsGermanTranslation)
{
    // None of these captions is set by the program, so they show that InstallTranslations also
    // brings in Qt's own German texts. Cancel tells the two sources apart: Qt says "Abbrechen",
    // while the program's own windows say "Abbre&chen".
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Nein"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

// Data, not texts: the export and the settings file are the same bytes in either language.
TEST_F(GermanWindows, TheCsvExportIsTheSameInEveryLanguage)
{
    // The same list is exported twice, once under each language, so any difference in the bytes
    // can only come from the translation.
    const QList<HistoryEntry> entries{{QStringLiteral("01.10.2026"), QStringLiteral("12:00:00"), Fixed64::fromInt(1234),
                                       Fixed64::fromInt(5678), Fixed64::fromInt(61000), QString()}};
    const QByteArray german = HistoryCsv(entries);
    // TearDown calls this a second time, so removing translations that are already gone has to be
    // harmless.
    RemoveTranslations();
    EXPECT_EQ(german, HistoryCsv(entries));
    // Equality alone would also hold for two empty or two equally wrong exports. This pins the
    // English column names, the quoting, the semicolons and the CRLF in the output made under
    // German.
    EXPECT_TRUE(
        german.startsWith("\"ID\";\"Date\";\"Time\";\"Duration\";\"Bytes sent\";\"Bytes rcvd\";\"IP address\"\r\n"));
}

TEST_F(GermanWindows, TheSettingsFileIsTheSameInEveryLanguage)
{
    // Saves under the given file name and returns the bytes written. Both runs set the same totals
    // first, so the two files start from equal values, and each run has its own file, so the
    // second cannot read back the first one's content.
    const auto save = [this](const QString& name) {
        store().IniFileName = folder() + name;
        store().MonitorState.BytesSentTotal = Fixed64::fromInt(1234);
        store().MonitorState.BytesRcvdTotal = Fixed64::fromInt(5678);
        EXPECT_TRUE(SaveSettings());
        EXPECT_TRUE(SaveState());
        return readFile(store().IniFileName);
    };
    const QByteArray german = save(QStringLiteral("/german.ini"));
    RemoveTranslations();
    EXPECT_EQ(german, save(QStringLiteral("/english.ini")));
    // Guards against two files that match only because both are empty, and shows that the section
    // name stays English under German.
    EXPECT_TRUE(german.contains("[Settings]\r\n"));
}

// The source texts show where the language is English or has no translation.
TEST(TranslationChoice, EnglishOrAnUntranslatedLanguageKeepsTheSourceTexts)
{
    // The first language decides when it is English: "de" further down the list is not taken, and
    // the empty result means that nothing was installed.
    EXPECT_EQ(InstallTranslations({QStringLiteral("en-US"), QStringLiteral("de")}), QString());
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "&Connect"), QStringLiteral("&Connect"));
    // French has no translation and nothing follows it, so the result is empty. In the next call
    // the search passes over French and reaches "de-AT", which falls back to "de".
    EXPECT_EQ(InstallTranslations({QStringLiteral("fr-FR"), QStringLiteral("fr")}), QString());
    EXPECT_EQ(InstallTranslations({QStringLiteral("fr-FR"), QStringLiteral("de-AT")}), QStringLiteral("de"));
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "&Connect"), QStringLiteral("&Verbinden"));
    // This test has no fixture to clean up after it, so without this call German would stay
    // installed for later tests in the same process.
    RemoveTranslations();
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "&Connect"), QStringLiteral("&Connect"));
}

} // namespace
} // namespace nettal::test
