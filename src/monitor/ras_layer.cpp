/*
 * Lists the dial-up entries, dials one, hangs up what is online, and turns service codes into
 * message boxes. The connection table in remoteAccess() is shared state: InitRas rebuilds it,
 * DialIn refreshes it after a successful dial, and HangUp refreshes it before picking handles from
 * it. Failures go through ShowRasErrorMessage, which takes its text from RasErrorMessage and shows
 * it through showBox. The functions declared in the header run their work inside Guarded, so their
 * results are given a failure or fallback value before the guarded part starts.
 */
#include "monitor/ras_layer.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/monitor_ui.h"
#include "monitor/poll.h"
#include "monitor/ras/ras_error_codes.h"
#include "monitor/ras/ras_error_texts.h"
#include "monitor/remote_access_state.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "store/store_state.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <set>

namespace nettal {

namespace {

using ras::DWORD;

constexpr DWORD connectionRecordSize = sizeof(ras::RASCONNA);

// Without a message-box service the answer is Cancel, as if the user had dismissed the box, so
// callers need no check of their own.
MsgAnswer showBox(const QStringList& lines, MsgButtons buttons, MsgIcon icon)
{
    if (MessageBoxes* boxes = platform().messageBoxes)
        return boxes->show(lines, buttons, icon);
    return MsgAnswer::Cancel;
}

// Overwrites a secret in memory so that it does not linger after use.
void wipe(void* data, std::size_t size)
{
    // Volatile keeps the compiler from dropping these writes, which it may otherwise do for memory
    // that is not read again.
    volatile auto* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

// The connections already told that they cannot be hung up here.
struct ToldCannotHangUp {
    std::set<ras::HRASCONN> told;
};
// The set hangs on the current remote-access state, so a fresh state starts with nobody told.
std::set<ras::HRASCONN>& toldCannotHangUp() { return remoteAccess().internals.get<ToldCannotHangUp>().told; }

// Asks how many entries there are and the room they need in the record form Record.
template <class Record>
DWORD probeEntries(DWORD& size, DWORD& entries)
{
    // dwSize tells the service which record layout the caller uses, so it must be the size of this
    // Record and be set before the call.
    Record probe{};
    probe.dwSize = sizeof probe;
    size = 0;
    entries = 0;
    return ras::RasEnumEntriesA(nullptr, nullptr, &probe, &size, &entries);
}

// Appends the names of as many entries as the probe found; a failure is shown and the
// records it left empty give empty names.
template <class Record>
void readEntries(DWORD entries, QStringList& names)
{
    // Needs entries to be at least 1, since front() on an empty vector is undefined;
    // RasGetAllEntries returns before this when there are none.
    std::vector<Record> records(entries);
    records.front().dwSize = sizeof(Record);
    DWORD size = static_cast<DWORD>(records.size() * sizeof(Record));
    DWORD filled = entries;
    const DWORD result = ras::RasEnumEntriesA(nullptr, nullptr, records.data(), &size, &filled);
    if (result != 0)
        ShowRasErrorMessage(QStringLiteral("RasEnumEntries"), static_cast<std::int32_t>(result));
    // strnlen stops at the end of the field, so a name that fills it without a terminator is not
    // read past its record.
    for (const Record& record : records)
        names.append(QString::fromLocal8Bit(
            record.szEntryName, static_cast<qsizetype>(strnlen(record.szEntryName, sizeof record.szEntryName))));
}

// Pairs the probe and the read of one record layout; both must use the same Record, as the entry
// count from the one sizes the buffer of the other.
struct EntryForm {
    DWORD (*probe)(DWORD& size, DWORD& entries);
    void (*read)(DWORD entries, QStringList& names);
};

// The order matters: RasGetAllEntries takes the first form not refused with ERROR_INVALID_SIZE, so
// a newer layout belongs ahead of the older ones.
constexpr EntryForm entryForms[] = {
    {&probeEntries<ras::RASENTRYNAMEA>, &readEntries<ras::RASENTRYNAMEA>},
    {&probeEntries<ras::RASENTRYNAMEA_V400>, &readEntries<ras::RASENTRYNAMEA_V400>},
    {&probeEntries<ras::RASENTRYNAMEA_95>, &readEntries<ras::RASENTRYNAMEA_95>},
};

} // namespace

// Replaces names with the current entries and returns their number. On a failed probe names is
// empty and 0 is returned, so a caller tells failure from an empty list by RasEntriesResult.
std::int32_t RasGetAllEntries(QStringList& names)
{
    std::int32_t count = 0;
    Guarded("RasGetAllEntries", [&] {
        names.clear();
        // Probe the record form the service knows, newest first.
        DWORD size = 0;
        DWORD entries = 0;
        // If each form is refused, this same code is left after the loop and is reported as a
        // failure.
        DWORD result = ras::ERROR_INVALID_SIZE;
        const EntryForm* form = nullptr;
        for (const EntryForm& candidate : entryForms) {
            form = &candidate;
            result = candidate.probe(size, entries);
            if (result != ras::ERROR_INVALID_SIZE)
                break;
        }
        // The service failed (it does not answer): that is no empty list, and it is told, once
        // for as long as it fails the same way (the list is asked for at every poll).
        const std::int32_t before = remoteAccess().RasEntriesResult;
        // A probe brings no room for the list, so ERROR_BUFFER_TOO_SMALL is the normal answer when
        // entries exist and counts as success.
        remoteAccess().RasEntriesResult = result == ras::ERROR_BUFFER_TOO_SMALL ? 0 : static_cast<std::int32_t>(result);
        if (remoteAccess().RasEntriesResult != 0) {
            // Successive answers 0, 722, 722, 0, 722 show a box at the second and the fifth call:
            // success resets the memory, so the same failure is told again later.
            if (remoteAccess().RasEntriesResult != before)
                ShowRasErrorMessage(QStringLiteral("RasEnumEntries"), remoteAccess().RasEntriesResult);
            return;
        }
        if (entries == 0)
            return;
        form->read(entries, names);
        count = static_cast<std::int32_t>(entries);
    });
    return count;
}

// Enumerates the active connections into the shared table and returns the service's code, 0 for
// success. The table is reassigned and may be resized, so references, pointers and iterators into
// it do not survive a call.
std::int32_t InitRas(std::int32_t& bufferSize, std::int32_t& count)
{
    // Stays -1 if the guarded part does not run to its end; DialIn and HangUp treat anything but 0
    // as failure.
    std::int32_t result = -1;
    Guarded("InitRas", [&] {
        remoteAccess().RasConnections.assign(2, ras::RASCONNA{});
        remoteAccess().RasConnections[0].dwSize = connectionRecordSize;
        DWORD size = static_cast<DWORD>(remoteAccess().RasConnections.size()) * connectionRecordSize;
        DWORD entries = 0;
        DWORD rc = ras::RasEnumConnectionsA(remoteAccess().RasConnections.data(), &size, &entries);
        // Repeats because connections may appear between two calls. A too-small answer that names
        // no entries ends the loop and is reported as a failure.
        while (entries >= 1 && rc == ras::ERROR_BUFFER_TOO_SMALL) {
            // Takes the larger of the entry count and the byte size rounded up to whole records:
            // room for two records and one byte more gives 3.
            const std::size_t asked =
                std::max<std::size_t>(entries, (size + connectionRecordSize - 1) / connectionRecordSize);
            // Growing by at least one record makes each pass differ from the last, even when the
            // service asks for no more than it was given.
            remoteAccess().RasConnections.resize(std::max(asked, remoteAccess().RasConnections.size() + 1));
            remoteAccess().RasConnections[0].dwSize = connectionRecordSize;
            size = static_cast<DWORD>(remoteAccess().RasConnections.size()) * connectionRecordSize;
            rc = ras::RasEnumConnectionsA(remoteAccess().RasConnections.data(), &size, &entries);
        }
        bufferSize = static_cast<std::int32_t>(size);
        // Capped at the table's size, so an index below count is valid whatever number the service
        // reports.
        count = rc == 0
            ? static_cast<std::int32_t>(std::min<std::size_t>(entries, remoteAccess().RasConnections.size()))
            : 0;
        if (rc != 0)
            ShowRasErrorMessage(QStringLiteral("RasEnumConnections"), static_cast<std::int32_t>(rc));
        result = static_cast<std::int32_t>(rc);
    });
    return result;
}

void DialIn(const QString& entryName)
{
    Guarded("DialIn", [&] {
        if (entryName.isEmpty()) {
            showBox({MonitorText::tr("Error: Invalid DialIn entry provided.")}, MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        ras::RASDIALPARAMSA params{};
        params.dwSize = sizeof params;
        CopyStringToByte(params.szEntryName, entryName, ras::RAS_MaxEntryName);
        ras::RASDIALEXTENSIONS extensions{};
        extensions.dwSize = sizeof extensions;
        ras::HRASCONN handle = 0;

        // The parameters may come back with the saved password in them, so they are wiped on each
        // way out of the block, an exception included.
        struct WipeParams {
            ras::RASDIALPARAMSA& p;
            ~WipeParams() { wipe(&p, sizeof p); }
        } wipeParams{params};

        // Also when the dial fails or raises: the entry no longer stands for a connection to come.
        struct DialEnd {
            ras::HRASCONN& handle;
            // Holds a reference, so it sees the handle as the dial left it. A handle that is not
            // positive as a signed 32-bit number, such as 0x80000000, is noted as 0, no
            // connection.
            ~DialEnd() { NoteDialledHere(static_cast<std::int32_t>(handle) > 0 ? handle : 0); }
        } dialEnd{handle};
        // Comes after dialEnd is built, so that the end of the dial is noted even if this call or
        // a later one raises.
        NoteDialling(entryName);

        ras::BOOL passwordSaved = 0;
        DWORD rc = ras::RasGetEntryDialParamsA(nullptr, &params, &passwordSaved);
        if (rc != 0) {
            ShowRasErrorMessage(QStringLiteral("RasGetEntryDialParams"), static_cast<std::int32_t>(rc));
        } else {
            rc = ras::RasDialA(&extensions, nullptr, &params, 0, nullptr, &handle);
            if (rc != 0) {
                ShowRasErrorMessage(QStringLiteral("RasDial"), static_cast<std::int32_t>(rc),
                                    QString::fromStdString(ras::RasGetDialFailureText()));
            } else {
                // Refreshes the table so that it includes the new connection; size and count
                // themselves are not used here.
                std::int32_t size = 0;
                std::int32_t count = 0;
                if (InitRas(size, count) != 0)
                    showBox({MonitorText::tr("Error: Re-initialisation of RAS failed."),
                             MonitorText::tr("DialIn process may have failed.")},
                            MsgButtons::Ok, MsgIcon::Critical);
            }
        }
        store().MonitorState.DialedHere = static_cast<std::int32_t>(handle) > 0;
    });
}

// Tries to end each connection that reports itself connected. A failure on one handle switches
// monitoring off but does not stop the loop, so the remaining handles still get their turn.
void HangUp()
{
    Guarded("HangUp", [&] {
        std::int32_t size = 0;
        std::int32_t count = 0;
        const std::int32_t rc = InitRas(size, count);
        if (rc != 0) {
            ShowRasErrorMessage(QStringLiteral("RasEnumConnections"), rc);
            monitorUi().ToggleMonitoringActive(false);
            return;
        }
        if (count < 1) {
            monitorUi().ShowNothingOnline();
            return;
        }
        // Copy the handles first: the calls below may refresh the table.
        std::vector<ras::HRASCONN> handles;
        for (std::int32_t i = 0; i < count; ++i)
            handles.push_back(remoteAccess().RasConnections.at(static_cast<std::size_t>(i)).hrasconn);
        bool anyOnline = false;
        for (const ras::HRASCONN handle : handles) {
            ras::RASCONNSTATUSA status{};
            status.dwSize = sizeof status;
            DWORD result = ras::RasGetConnectStatusA(handle, &status);
            if (result == ras::ERROR_INVALID_PORT_HANDLE)
                continue; // gone since the enumeration: nothing to hang up
            if (result != 0) {
                ShowRasErrorMessage(QStringLiteral("RasGetConnectStatus"), static_cast<std::int32_t>(result));
                monitorUi().ToggleMonitoringActive(false);
                continue;
            }
            if (status.rasconnstate != ras::RASCS_Connected)
                continue;
            // Set before the attempt, so a link that refuses to end still counts as online and the
            // nothing-online notice is not shown.
            anyOnline = true;
            result = ras::RasHangUpA(handle);
            if (result == ras::ERROR_NO_LINK_CONTROL) {
                // Not a failure of the service: this back end is not to end links. Monitoring
                // goes on, and a limit that asks again at every poll is told so once.
                if (toldCannotHangUp().insert(handle).second)
                    ShowRasErrorMessage(QStringLiteral("RasHangUp"), static_cast<std::int32_t>(result));
            } else if (result != 0 && result != ras::ERROR_INVALID_PORT_HANDLE) {
                ShowRasErrorMessage(QStringLiteral("RasHangUp"), static_cast<std::int32_t>(result));
                monitorUi().ToggleMonitoringActive(false);
            } else {
                // Also reached with ERROR_INVALID_PORT_HANDLE: the connection went away between
                // the status query and the hang-up, which is the wanted outcome.
                store().MonitorState.ConnectionActive = false;
            }
        }
        if (!anyOnline)
            monitorUi().ShowNothingOnline();
    });
}

// Copies text in the local 8-bit encoding into a fixed field and fills the rest with zeros. It
// writes exactly maxLen + 1 bytes, so the field must have room for the terminator beyond maxLen.
void CopyStringToByte(char* field, const QString& text, int maxLen)
{
    Guarded("CopyStringToByte", [&] {
        if (!field || maxLen < 0)
            raiseInvalidCall();
        const QByteArray bytes = text.toLocal8Bit();
        // With UTF-8, "aé" is 61 C3 A9; for maxLen 2 the byte at index 2 is a continuation byte,
        // so n drops to 1 and only "a" is copied.
        qsizetype n = std::min<qsizetype>(bytes.size(), maxLen);
        // Cut before a multi-byte character rather than inside it.
        if (n < bytes.size())
            while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
                --n;
        std::memcpy(field, bytes.constData(), static_cast<std::size_t>(n));
        std::memset(field + n, 0, static_cast<std::size_t>(maxLen - n + 1));
    });
}

QString RasErrorMessage(std::int32_t code)
{
    QString message = MonitorText::tr("Unknown error.");
    Guarded("RasErrorMessage", [&] {
        char buffer[512] = {};
        const DWORD unsignedCode = static_cast<DWORD>(code);
        bool failed = false;
        // The two sources signal failure in opposite ways: SystemErrorText returns 0,
        // RasGetErrorStringA returns something other than 0.
        if (code >= 0 && code <= 600)
            failed = ras::SystemErrorText(unsignedCode, buffer, sizeof buffer) == 0;
        else
            failed = ras::RasGetErrorStringA(unsignedCode, buffer, sizeof buffer) != 0;
        if (failed) {
            message = MonitorText::tr("Error obtaining error message from system.");
            return;
        }
        const std::size_t length = strnlen(buffer, sizeof buffer);
        // An empty text leaves "Unknown error." in place. Above 600 the service's text is itself
        // the key for the translation and is shown unchanged when none is found.
        if (length >= 1)
            message = code <= 600 ? QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length))
                                  : QCoreApplication::translate("RasError", buffer);
    });
    return message;
}

void ShowRasErrorMessage(const QString& operation, std::int32_t code, const QString& detail)
{
    Guarded("ShowRasErrorMessage", [&] {
        // The two-argument arg() fills both places in one pass, so a percent sign in operation is
        // not taken for a placeholder. RasDial with code 680 gives "Error: RasDial failed with
        // 680:" before translation.
        showBox({MonitorText::tr("Error: %1 failed with %2:").arg(operation, QString::number(code)),
                 detail.isEmpty() ? RasErrorMessage(code) : RasErrorMessage(code) + QLatin1Char(' ') + detail},
                MsgButtons::Ok, MsgIcon::Critical);
    });
}

} // namespace nettal
