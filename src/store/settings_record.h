#pragma once

#include "store/fixed64.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace nettal {

// The 19 settings of the "Settings" section. Flags are bytes holding 0 or 1.
struct SettingsRecord {
    std::uint8_t UnitTransferCurrent = 0;
    std::uint8_t UnitTransferTotal = 0;
    std::uint8_t StartUpRunMonitoring = 0;
    std::uint8_t StartUpMinimise = 0;
    std::uint8_t TransferLimit = 0;
    Fixed64 TransferLimitValue = Fixed64::fromRaw(1000000 * Fixed64::Scale);
    std::uint8_t DurationLimit = 0;
    std::int32_t DurationLimitHr = 600;
    std::int32_t DurationLimitMin = 0;
    std::uint8_t TransferLimitWarning = 0;
    std::uint8_t TransferLimitHangUp = 0;
    std::uint8_t TransferResetEnable = 0;
    std::uint8_t TransferReset = 0;
    std::uint8_t TransferResetBackup = 0;
    QDateTime TransferResetLast = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    std::int32_t RefreshInterval = 1000;
    std::uint8_t LogIPAddress = 0;
    std::uint8_t TransferTicker = 0;
    std::int32_t TransferTickerValue = 100;

    bool operator==(const SettingsRecord&) const = default;
};

// The settings keys in the order they are loaded.
enum class SettingKey {
    UnitTransferCurrent,
    UnitTransferTotal,
    StartUpRunMonitoring,
    StartUpMinimise,
    TransferLimit,
    TransferLimitValue,
    DurationLimit,
    DurationLimitHr,
    DurationLimitMin,
    TransferLimitWarning,
    TransferLimitHangUp,
    TransferResetEnable,
    TransferReset,
    TransferResetBackup,
    TransferResetLast,
    RefreshInterval,
    LogIPAddress,
    TransferTicker,
    TransferTickerValue,
};

// Loading the settings puts each value into its control as soon as it is read. The user
// interface installs a hook that does this; without one nothing is shown.
class SettingsLoadHook {
public:
    virtual ~SettingsLoadHook() = default;
    // Called after the field of `key` in Settings has been loaded.
    virtual void settingLoaded(SettingKey key) = 0;
};
void SetSettingsLoadHook(SettingsLoadHook* hook);
SettingsLoadHook* GetSettingsLoadHook();

} // namespace nettal
