// Loading and saving the 19 keys of the settings record.

#include "core/error_report.h"
#include "platform/platform.h"
#include "store/profile_file.h"
#include "store/regional_format.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

namespace nettal {

namespace {

using Field = std::variant<std::uint8_t SettingsRecord::*, std::int32_t SettingsRecord::*, Fixed64 SettingsRecord::*,
                           QDateTime SettingsRecord::*>;

// One row ties a key to its name in the file and to its place in SettingsRecord. The type of the
// member pointer in `field` also chooses how the value is converted, both on loading and on
// saving.
struct SettingField {
    SettingKey key;
    const char* name;
    Field field;
    // Without a range, a key takes whatever its type can hold. The range is applied only to
    // whole-number fields; Load does not look at it for amounts and dates.
    std::optional<SettingRange> range = std::nullopt;
};

// In load order, which is the order of SettingKey.
const std::array<SettingField, 19> Fields = {{
    {SettingKey::UnitTransferCurrent, "UnitTransferCurrent", &SettingsRecord::UnitTransferCurrent},
    {SettingKey::UnitTransferTotal, "UnitTransferTotal", &SettingsRecord::UnitTransferTotal},
    {SettingKey::StartUpRunMonitoring, "StartUpRunMonitoring", &SettingsRecord::StartUpRunMonitoring},
    {SettingKey::StartUpMinimise, "StartUpMinimise", &SettingsRecord::StartUpMinimise},
    {SettingKey::TransferLimit, "TransferLimit", &SettingsRecord::TransferLimit},
    {SettingKey::TransferLimitValue, "TransferLimitValue", &SettingsRecord::TransferLimitValue},
    {SettingKey::DurationLimit, "DurationLimit", &SettingsRecord::DurationLimit},
    {SettingKey::DurationLimitHr, "DurationLimitHr", &SettingsRecord::DurationLimitHr},
    {SettingKey::DurationLimitMin, "DurationLimitMin", &SettingsRecord::DurationLimitMin},
    {SettingKey::TransferLimitWarning, "TransferLimitWarning", &SettingsRecord::TransferLimitWarning},
    {SettingKey::TransferLimitHangUp, "TransferLimitHangUp", &SettingsRecord::TransferLimitHangUp},
    {SettingKey::TransferResetEnable, "TransferResetEnable", &SettingsRecord::TransferResetEnable},
    {SettingKey::TransferReset, "TransferReset", &SettingsRecord::TransferReset},
    {SettingKey::TransferResetBackup, "TransferResetBackup", &SettingsRecord::TransferResetBackup},
    {SettingKey::TransferResetLast, "TransferResetLast", &SettingsRecord::TransferResetLast},
    {SettingKey::RefreshInterval, "RefreshInterval", &SettingsRecord::RefreshInterval, SettingRange{100, 50000, 1000}},
    {SettingKey::LogIPAddress, "LogIPAddress", &SettingsRecord::LogIPAddress},
    {SettingKey::TransferTicker, "TransferTicker", &SettingsRecord::TransferTicker},
    {SettingKey::TransferTickerValue, "TransferTickerValue", &SettingsRecord::TransferTickerValue,
     SettingRange{1, 9999, 100}},
}};

// The order in which the keys are written: the two StartUp keys come after TransferResetLast here,
// though they are loaded third and fourth. A key left out would still compile, but its setting
// would no longer be saved.
constexpr std::array<SettingKey, 19> SaveOrder = {
    SettingKey::UnitTransferCurrent, SettingKey::UnitTransferTotal,    SettingKey::TransferLimit,
    SettingKey::TransferLimitValue,  SettingKey::DurationLimit,        SettingKey::DurationLimitHr,
    SettingKey::DurationLimitMin,    SettingKey::TransferLimitWarning, SettingKey::TransferLimitHangUp,
    SettingKey::TransferResetEnable, SettingKey::TransferReset,        SettingKey::TransferResetBackup,
    SettingKey::TransferResetLast,   SettingKey::StartUpMinimise,      SettingKey::StartUpRunMonitoring,
    SettingKey::RefreshInterval,     SettingKey::LogIPAddress,         SettingKey::TransferTicker,
    SettingKey::TransferTickerValue,
};

// The key's number is the index, so Fields must follow SettingKey exactly: RefreshInterval is 15
// and finds the sixteenth row. A row out of place would read and write another key's setting.
const SettingField& FieldOf(SettingKey key) { return Fields[static_cast<std::size_t>(key)]; }

QString Section() { return QLatin1String(SettingsSection); }

// A whole number that does not fit its field raises the overflow.
template <class Int>
Int Checked(Fixed64 value)
{
    // Compared in 64 bits, before the cast could cut the value: for a byte field 255 passes and
    // 256 raises.
    const std::int64_t whole = value.truncated();
    if (whole < std::numeric_limits<Int>::min() || whole > std::numeric_limits<Int>::max())
        raiseOverflow();
    return static_cast<Int>(whole);
}

// The value with the range rule of its key; the rule applies before the conversion.
Fixed64 ReadWhole(const SettingField& f, const QString& name)
{
    // A missing key reads as 0 here, which lies below both ranges in the table, so RefreshInterval
    // becomes 1000 and TransferTickerValue 100. The limits themselves are accepted: a
    // RefreshInterval of 100 or 50000 stays, 99 or 50001 gives 1000.
    const Fixed64 value = GetLongFromINI(Section(), name);
    if (f.range && (value < Fixed64::fromInt(f.range->min) || value > Fixed64::fromInt(f.range->max)))
        return Fixed64::fromInt(f.range->fallback);
    return value;
}

// Reads one key into its field, converting by the field's type. When Checked raises, the
// assignment has not happened and the field keeps its former value.
void Load(const SettingField& f)
{
    SettingsRecord& s = store().Settings;
    const QString name = QLatin1String(f.name);
    std::visit(
        [&](auto member) {
            using Type = std::remove_reference_t<decltype(s.*member)>;
            // The choice must be made at compile time, because the lambda is built for each of the
            // four member types and the other branches would not compile for them.
            if constexpr (std::is_same_v<Type, Fixed64>)
                s.*member = GetCurrencyFromINI(Section(), name);
            else if constexpr (std::is_same_v<Type, QDateTime>)
                s.*member = GetDateFromINI(Section(), name);
            else
                s.*member = Checked<Type>(ReadWhole(f, name));
        },
        f.field);
}

// The counterpart of Load: amounts and dates are written in the platform's locale, which
// GetDateFromINI uses again to read a date. Byte flags are promoted to int by QString::number, so
// 1 is written as the digit "1".
QString Text(const SettingField& f)
{
    const SettingsRecord& s = store().Settings;
    return std::visit(
        [&](auto member) -> QString {
            using Type = std::remove_cv_t<std::remove_reference_t<decltype(s.*member)>>;
            if constexpr (std::is_same_v<Type, Fixed64>)
                return (s.*member).toText(platform().locale);
            else if constexpr (std::is_same_v<Type, QDateTime>)
                return DateTimeToText(s.*member, platform().locale);
            else
                return QString::number(s.*member);
        },
        f.field);
}

} // namespace

const SettingRange* RangeOf(SettingKey key)
{
    // Bound by reference, so that the returned pointer leads into the constant table and not to a
    // local copy that ends with this call.
    const std::optional<SettingRange>& range = FieldOf(key).range;
    return range ? &*range : nullptr;
}

// The same rule as ReadWhole, for a value already held as an integer: for TransferTickerValue 0
// and 10000 both give 100, while 9999 is kept.
std::int32_t WithinRange(SettingKey key, std::int32_t value)
{
    const SettingRange* range = RangeOf(key);
    return range && (value < range->min || value > range->max) ? range->fallback : value;
}

// Nothing is undone when a value raises: the keys before it are loaded and already told to the
// hook, those after it keep their old values. The hook is asked for again at each key, so one
// installed or removed during the load counts from then on.
void LoadSettings()
{
    for (const SettingField& f : Fields) {
        Load(f);
        if (SettingsLoadHook* hook = GetSettingsLoadHook())
            hook->settingLoaded(f.key);
    }
}

bool SaveSettings()
{
    // Set to true only after the last key, so a failed write gives false. The keys before the
    // failed one have been passed to the write function by then and are not taken back here.
    bool saved = false;
    Guarded("SaveSettings", [&] {
        for (const SettingKey key : SaveOrder) {
            const SettingField& f = FieldOf(key);
            if (WritePrivateProfileStringA(SettingsSection, f.name, Text(f).toLocal8Bit(), store().IniFileName) == 0)
                return;
        }
        saved = true;
    });
    return saved;
}

} // namespace nettal
