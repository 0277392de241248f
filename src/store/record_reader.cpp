#include "store/record_reader.h"

#include "store/profile_cache.h"
#include "store/profile_file.h"
#include "store/profile_value.h"
#include "store/settings_record.h"
#include "store/settings_store.h"
#include "store/store_state.h"
#include "store/transfer_records.h"

namespace nettal {

namespace {

struct Memo {
    QString file;
    std::uint64_t version = 0; // 0: nothing kept
    std::int32_t k = 0;
    RecordValues values;
};

Memo& memo() { return store().internals.get<Memo>(); }

} // namespace

RecordValues RecordFromValues(QByteArrayView section, const QByteArrayView (&raw)[4])
{
    RecordValues values;
    values.name = ProfileValueText(section);
    values.section = section.toByteArray();
    Fixed64* const numbers[] = {&values.sent, &values.rcvd, &values.duration};
    for (int i = 0; i < 3; ++i) {
        const std::optional<Fixed64> number = ProfileValueNumber(raw[i]);
        *numbers[i] = number.value_or(Fixed64());
        if (!number && !values.notANumber)
            values.notANumber = RecordKeys[i].data();
    }
    values.ipAddress = ProfileValueText(raw[3]);
    return values;
}

const RecordValues& ReadRecord(const QString& file, std::int32_t k)
{
    Memo& m = memo();
    const std::uint64_t version = ProfileVersion(file);
    if (version != 0 && m.version == version && m.k == k && m.file == file)
        return m.values;
    m.version = 0; // stays so if a read below throws
    RecordValues values;
    // The section is looked up by the bytes the DateStamp key holds: a name in another code
    // page would not survive a conversion to text and back.
    char name[ProfileValueBufferSize];
    const DWORD length =
        GetPrivateProfileStringA(SettingsSection, DateStampKey(k), QByteArray(), name, ProfileValueBufferSize, file);
    if (length > 0) {
        const QByteArray section = QByteArray::fromRawData(name, static_cast<qsizetype>(length));
        // The four values as GetCurrencyFromINI and GetStringFromINI read them, with one
        // look-up of the section.
        QByteArrayView raw[4];
        GetPrivateProfileValues(section, RecordKeys, raw, 4, ProfileValueBufferSize, file);
        values = RecordFromValues(section, raw);
    }
    m.values = std::move(values);
    m.file = file;
    m.k = k;
    m.version = version;
    return m.values;
}

} // namespace nettal
