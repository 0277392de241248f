/*
 * Exercises the settings store against an INI file in the test's own folder: a test writes the
 * file's bytes, calls a load, save, lock or single-value function, then checks the record in
 * store(), the bytes on disk and the message boxes shown. The global store() ties the calls
 * together, since its IniFileName says which file they work on and stays empty while there is
 * none. A load can give three kinds of value: the start value when no file exists, a fallback for
 * a missing or unusable key, and the file's own.
 */
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"
#include "support/store/store_fixture.h"

#include <QDir>

#include <vector>

namespace nettal::test {
namespace {

// Keeps the keys in the order LoadState reports them, which shows how far a load got. It is
// installed by address, so it must outlive the load it watches.
struct RecordingHook final : SettingsLoadHook {
    void settingLoaded(SettingKey key) override { keys.push_back(key); }
    std::vector<SettingKey> keys;
};

class SettingsStoreTest : public StoreFixture {};

TEST_F(SettingsStoreTest, FirstRunStartsFromNothingAndTheFirstShutdownCreatesTheFile)
{
    EXPECT_FALSE(GetLocked());
    EXPECT_TRUE(store().IniFileName.isEmpty());
    // Succeeds without creating the file, so the flag is not kept: the file written further down
    // ends in IsLocked=0.
    EXPECT_TRUE(SetLocked(true));
    EXPECT_FALSE(QFile::exists(iniPath()));
    // A load without a file returns false, yet the record holds the start values. The 600 hours
    // are such a value; a file that merely lacks the key gives 0.
    EXPECT_FALSE(LoadState());
    EXPECT_EQ(store().Settings.RefreshInterval, 1000);
    EXPECT_EQ(store().Settings.DurationLimitHr, 600);

    EXPECT_TRUE(SaveState());
    EXPECT_TRUE(SetLocked(false));
    // Built with the store's own locale, as the date text differs from one locale to the next.
    const QByteArray resetLast =
        DateTimeToText(QDateTime(QDate(2001, 1, 1), QTime(0, 0)), platform().locale).toLocal8Bit();
    // Compared as a whole, which fixes the order of the keys, the CR LF ends and the text of each
    // start value.
    EXPECT_EQ(readIni(),
              "[Settings]\r\nUnitTransferCurrent=0\r\nUnitTransferTotal=0\r\nTransferLimit=0\r\n"
              "TransferLimitValue=1000000\r\nDurationLimit=0\r\nDurationLimitHr=600\r\nDurationLimitMin=0\r\n"
              "TransferLimitWarning=0\r\nTransferLimitHangUp=0\r\nTransferResetEnable=0\r\nTransferReset=0\r\n"
              "TransferResetBackup=0\r\nTransferResetLast="
                  + resetLast
                  + "\r\nStartUpMinimise=0\r\nStartUpRunMonitoring=0\r\nRefreshInterval=1000\r\n"
                    "LogIPAddress=0\r\nTransferTicker=0\r\nTransferTickerValue=100\r\nIsLocked=0\r\n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SettingsStoreTest, AFileWithOnlyTheLockFlagLoadsTheFallbacks)
{
    writeIni("[Settings]\r\nIsLocked=1\r\n");
    EXPECT_TRUE(GetLocked());
    EXPECT_EQ(store().IniFileName, iniPath());
    EXPECT_TRUE(LoadState());
    const SettingsRecord& s = store().Settings;
    EXPECT_EQ(s.TransferLimitValue, Fixed64());
    EXPECT_EQ(s.DurationLimitHr, 0);
    // Each of these falls back to 0, so one sum covers them; a failure shows the sum, not the
    // field.
    EXPECT_EQ(s.UnitTransferCurrent + s.UnitTransferTotal + s.StartUpRunMonitoring + s.StartUpMinimise + s.TransferLimit
                  + s.DurationLimit + s.DurationLimitMin + s.TransferLimitWarning + s.TransferLimitHangUp
                  + s.TransferResetEnable + s.TransferReset + s.TransferResetBackup + s.LogIPAddress + s.TransferTicker,
              0);
    // 0 lies outside the range of these two, so a missing key gives the same fallback as an
    // out-of-range number.
    EXPECT_EQ(s.RefreshInterval, 1000);
    EXPECT_EQ(s.TransferTickerValue, 100);
    EXPECT_EQ(s.TransferResetLast, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
}

TEST_F(SettingsStoreTest, RangeRulesAndTheLockFlagValues)
{
    // Interval and ticker value are replaced when out of range, not moved to the nearest bound:
    // 50001 gives 1000, not 50000, while 100 and 50000 themselves pass. The hours are clamped
    // instead: -5 becomes 0 and 99999999999 becomes the largest 32-bit number.
    const struct {
        const char* key;
        const char* value;
        std::int32_t SettingsRecord::*field;
        std::int32_t expected;
    } cases[] = {
        {"RefreshInterval", "99", &SettingsRecord::RefreshInterval, 1000},
        {"RefreshInterval", "100", &SettingsRecord::RefreshInterval, 100},
        {"RefreshInterval", "50000", &SettingsRecord::RefreshInterval, 50000},
        {"RefreshInterval", "50001", &SettingsRecord::RefreshInterval, 1000},
        {"TransferTickerValue", "0", &SettingsRecord::TransferTickerValue, 100},
        {"TransferTickerValue", "1", &SettingsRecord::TransferTickerValue, 1},
        {"TransferTickerValue", "9999", &SettingsRecord::TransferTickerValue, 9999},
        {"TransferTickerValue", "10000", &SettingsRecord::TransferTickerValue, 100},
        {"DurationLimitHr", "-5", &SettingsRecord::DurationLimitHr, 0},
        {"DurationLimitHr", "99999999999", &SettingsRecord::DurationLimitHr, 2147483647},
    };
    for (const auto& c : cases) {
        writeIni(QByteArray("[Settings]\r\n") + c.key + "=" + c.value + "\r\n");
        EXPECT_TRUE(LoadState());
        EXPECT_EQ(store().Settings.*c.field, c.expected) << c.key << "=" << c.value;
    }
    // Any number above zero locks; a negative number or a word counts as unlocked.
    const struct {
        const char* value;
        bool locked;
    } locks[] = {{"-1", false}, {"0", false}, {"1", true}, {"2", true}, {"yes", false}};
    for (const auto& c : locks) {
        writeIni(QByteArray("[Settings]\r\nIsLocked=") + c.value + "\r\n");
        EXPECT_EQ(GetLocked(), c.locked) << c.value;
    }
}

TEST_F(SettingsStoreTest, ReadersCutLongTextsAndFallBackOnUnreadableValues)
{
    writeIni("[Settings]\r\nLong=" + QByteArray(200, 'a') + "\r\nMoney=abc\r\nWhen=31.02.\r\nMinus=-3\r\n");
    // Set by hand, because the single-value readers are called here without a load or lock call
    // that would find the file first.
    store().IniFileName = iniPath();
    EXPECT_EQ(GetStringFromINI(QStringLiteral("Settings"), QStringLiteral("Long")), QString(127, QLatin1Char('a')));
    EXPECT_EQ(GetStringFromINI(QStringLiteral("Settings"), QStringLiteral("Missing")), QString());
    EXPECT_EQ(GetCurrencyFromINI(QStringLiteral("Settings"), QStringLiteral("Money")), Fixed64());
    EXPECT_EQ(GetDateFromINI(QStringLiteral("Settings"), QStringLiteral("When")),
              QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    // A negative count reads as 0, just like a missing one.
    EXPECT_EQ(GetLongFromINI(QStringLiteral("Settings"), QStringLiteral("Minus")), Fixed64());
    EXPECT_EQ(GetLongFromINI(QStringLiteral("Settings"), QStringLiteral("Missing")), Fixed64());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SettingsStoreTest, AValueTooLargeForItsFieldEndsTheLoadHalfWay)
{
    // 300 does not fit the field of UnitTransferTotal, and that ends the load. What was read
    // earlier stays: the totals of [r] and UnitTransferCurrent. RefreshInterval comes later, so
    // its 2000 is never taken.
    writeIni("[Settings]\r\nLastState=r\r\nUnitTransferCurrent=2\r\nUnitTransferTotal=300\r\nRefreshInterval=2000\r\n"
             "[r]\r\nSent=11\r\nRcvd=22\r\nDuration=33\r\n");
    RecordingHook hook;
    SetSettingsLoadHook(&hook);
    EXPECT_FALSE(LoadState());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.anyContains(QStringLiteral("occured in function \"LoadState\".")));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(store().MonitorState.BytesSentTotal, Fixed64::fromInt(11));
    EXPECT_EQ(store().MonitorState.DurationTotal, Fixed64::fromInt(33));
    EXPECT_EQ(store().Settings.UnitTransferCurrent, 2);
    EXPECT_EQ(store().Settings.UnitTransferTotal, 0);
    EXPECT_EQ(store().Settings.RefreshInterval, 1000); // after the fault: still the start value
    // The hook hears of a setting only once its value is stored, so the one that failed is not in
    // the list.
    EXPECT_EQ(hook.keys, std::vector<SettingKey>{SettingKey::UnitTransferCurrent});
}

TEST_F(SettingsStoreTest, EverySettingReadsBackAsWritten)
{
    // A reference into the store, so after the reload it shows what came from the file, while
    // `saved` is a copy from before. Each value differs from both its start value and its
    // fallback, so a field left out of saving or loading would show.
    SettingsRecord& s = store().Settings;
    s.UnitTransferCurrent = 3;
    s.UnitTransferTotal = 2;
    s.StartUpRunMonitoring = 1;
    s.StartUpMinimise = 1;
    s.TransferLimit = 1;
    s.TransferLimitValue = Fixed64::fromRaw(12345678); // 1234.5678
    s.DurationLimit = 1;
    s.DurationLimitHr = 12;
    s.DurationLimitMin = 34;
    s.TransferLimitWarning = 1;
    s.TransferLimitHangUp = 1;
    s.TransferResetEnable = 1;
    s.TransferReset = 11;
    s.TransferResetBackup = 1;
    s.TransferResetLast = QDateTime(QDate(2023, 11, 5), QTime(17, 45, 59));
    s.RefreshInterval = 250;
    s.LogIPAddress = 1;
    s.TransferTicker = 1;
    s.TransferTickerValue = 42;
    const SettingsRecord saved = s;
    ASSERT_TRUE(SaveState());
    restart();
    RecordingHook hook;
    SetSettingsLoadHook(&hook);
    ASSERT_TRUE(LoadState());
    EXPECT_EQ(hook.keys.size(), 19u);
    EXPECT_EQ(hook.keys.back(), SettingKey::TransferTickerValue);
    EXPECT_TRUE(s == saved);
    // The fraction is written with the locale's decimal sign and no grouping: 1234.5678, or
    // 1234,5678 where that sign is a comma.
    const QByteArray point = QString(platform().locale.decimalPoint()).toLocal8Bit();
    EXPECT_TRUE(readIni().contains(QByteArray("TransferLimitValue=1234" + point + "5678\r\n")));
}

TEST_F(SettingsStoreTest, LocatingTheFile)
{
    // A program folder that already ends in a separator must not give a doubled one in the path.
    FixedProgramFolder withSeparator(folder() + QLatin1Char('/'));
    platform().programFolder = &withSeparator;
    EXPECT_EQ(OwnIniFilePath(), folder() + QStringLiteral("/Nettal.ini"));

    // No file exists in this test, so the argument alone decides whether the name is set.
    SetIniFileName(false);
    EXPECT_TRUE(store().IniFileName.isEmpty());
    SetIniFileName(true);
    EXPECT_EQ(store().IniFileName, iniPath());
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsReportedAndNothingIsWritten)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Nettal.ini")));
    SetIniFileName(true);
    EXPECT_TRUE(store().IniFileName.isEmpty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].lines, QStringList{QStringLiteral("Error: INI file exists as directory.")});
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(SaveState());
    EXPECT_FALSE(GetLocked());
    EXPECT_FALSE(LoadState());
    // One box from each of the four calls: SetIniFileName, SaveState, GetLocked and LoadState.
    EXPECT_EQ(boxes.countContaining(QStringLiteral("Error: INI file exists as directory.")), 4);
    // That word belongs to the message for a fault inside a function; a folder in the way is an
    // expected case with its own text.
    EXPECT_FALSE(boxes.anyContains(QStringLiteral("occured")));
}

} // namespace
} // namespace nettal::test
