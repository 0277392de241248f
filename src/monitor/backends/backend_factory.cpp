/*
 * Turns the `Backend` setting into a running back end. The settings folder and the system paths
 * are packed into one context, from which small functions build each back end's own configuration.
 * A table pairs each name with a test whether the back end can start and a function that makes it.
 * The choice either walks the automatic rows in table order or looks for one name, and makes a
 * back end only after its test has passed. Failures come back as a null pointer with a sentence in
 * the error string.
 */
#include "monitor/backends/backend_factory.h"

#include "store/settings_store.h"

#include "monitor/backends/netdev/netdev_backend.h"
#include "monitor/backends/networkmanager/networkmanager_backend.h"
#include "monitor/backends/pppd/pppd_backend.h"
#include "monitor/backends/simulated/simulated_backend.h"
#include "monitor/backends/simulated/simulated_config.h"
#include "store/profile_file.h"

#include <QList>
#include <QStringList>

namespace nettal {

namespace {

// What the table's functions may draw on. They are plain function pointers and cannot capture
// anything, so whatever a back end needs from outside has to travel in here.
struct BackendContext {
    QString settingsFolder;
    QString settingsFile;
    BackendSystemPaths paths;
};

// One row per back end: a new back end is its folder and a row here.
struct BackendRow {
    // Compared with the lower-cased setting, so a name with a capital letter in the table would
    // never match.
    const char* name;
    bool automatic; // tried by `auto`, in the order of the table
    // Fills reason when it answers false; that text ends up in the error message after "cannot
    // start:".
    bool (*canStart)(const BackendContext& context, std::string& reason);
    std::unique_ptr<RemoteAccessBackend> (*make)(const BackendContext& context);
};

// Reads the settings file on each call, and the netdev row calls it once for the test and once
// more for the making.
NetdevConfig NetdevConfigFor(const BackendContext& c)
{
    NetdevConfig config;
    config.sysClassNet = c.paths.sysClassNet;
    config.procNet = c.paths.procNet;
    config.interfaces = SplitRemoteAccessList(ReadRemoteAccessSetting(c.settingsFile, "Interfaces", QByteArray()));
    const QByteArray linkControl = ReadRemoteAccessSetting(c.settingsFile, "LinkControl", "0").trimmed().toLower();
    // Link control needs an explicit yes: "1", "yes", "true" or "on" in either case. Everything
    // else, a missing key included, leaves it off.
    config.linkControl = linkControl == "1" || linkControl == "yes" || linkControl == "true" || linkControl == "on";
    return config;
}

PppdPaths PppdPathsFor(const BackendContext& c)
{
    PppdPaths paths;
    paths.program = c.paths.pppdProgram;
    paths.peersFolder = c.paths.pppPeers;
    paths.pidFolders = c.paths.pppPidFolders;
    paths.sysClassNet = c.paths.sysClassNet;
    return paths;
}

NetworkManagerConfig NetworkManagerConfigFor(const BackendContext& c)
{
    NetworkManagerConfig config;
    config.busAddress = c.paths.systemBusAddress;
    config.sysClassNet = c.paths.sysClassNet;
    config.procNet = c.paths.procNet;
    return config;
}

// The order is the order of preference for `auto`: the first automatic row that can start wins, so
// moving a row changes which back end is picked. The last automatic row is also the one whose
// reason is reported when none can start.
const BackendRow Rows[] = {
    {"networkmanager", true,
     [](const BackendContext& c, std::string& reason) {
         return NetworkManagerBackend::CanStart(NetworkManagerConfigFor(c), reason);
     },
     [](const BackendContext& c) -> std::unique_ptr<RemoteAccessBackend> {
         return std::make_unique<NetworkManagerBackend>(NetworkManagerConfigFor(c));
     }},
    {"pppd", true,
     [](const BackendContext& c, std::string& reason) { return PppdBackend::CanStart(PppdPathsFor(c), reason); },
     [](const BackendContext& c) -> std::unique_ptr<RemoteAccessBackend> {
         return std::make_unique<PppdBackend>(PppdPathsFor(c));
     }},
    {"netdev", true,
     [](const BackendContext& c, std::string& reason) { return NetdevBackend::CanStart(NetdevConfigFor(c), reason); },
     [](const BackendContext& c) -> std::unique_ptr<RemoteAccessBackend> {
         return std::make_unique<NetdevBackend>(NetdevConfigFor(c));
     }},
    {"simulated", false, [](const BackendContext&, std::string&) { return true; },
     [](const BackendContext& c) -> std::unique_ptr<RemoteAccessBackend> {
         // This row's test always passes, and the row is not automatic, so simulation runs only
         // when the settings name it.
         return std::make_unique<SimulatedBackend>(ReadSimulatedConfig(c.settingsFile),
                                                   SimulatedLineFileIn(c.settingsFolder));
     }},
};

QString CannotStart(const char* name, const std::string& reason)
{
    // Both values go into one arg() call, which replaces the markers in a single pass; a "%1"
    // inside the reason therefore stays as it is.
    return QStringLiteral("The remote-access back end \"%1\" cannot start: %2.")
        .arg(QLatin1String(name), QString::fromStdString(reason));
}

} // namespace

std::vector<std::string> RemoteAccessBackendNames()
{
    std::vector<std::string> names;
    for (const BackendRow& row : Rows)
        names.emplace_back(row.name);
    return names;
}

// Splits first and trims each piece after, so " eth0; ;wlan0;" gives "eth0" and "wlan0". An empty
// list gives no items.
std::vector<std::string> SplitRemoteAccessList(const QByteArray& list)
{
    std::vector<std::string> items;
    for (const QByteArray& item : list.split(';')) {
        const QByteArray trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.push_back(trimmed.toStdString());
    }
    return items;
}

QString SettingsFileIn(const QString& settingsFolder)
{
    return settingsFolder + QLatin1Char('/') + QLatin1String(SettingsFileName);
}
QString SimulatedLineFileIn(const QString& settingsFolder) { return settingsFolder + QStringLiteral("/NettalSim.ini"); }

// Asks again with a buffer four times as large as long as the answer may have been cut. The result
// is truncated to the reported length, so it carries none of the buffer's zero padding.
QByteArray ReadRemoteAccessSetting(const QString& settingsFile, const QByteArray& key, const QByteArray& def)
{
    // Grow the buffer until the value fits: a long entry list must not be cut.
    for (DWORD size = 1024;; size *= 4) {
        QByteArray buffer(static_cast<qsizetype>(size), '\0');
        const DWORD n = GetPrivateProfileStringA("RemoteAccess", key, def, buffer.data(), size, settingsFile);
        // A cut value reports size - 1 characters: with 1024 bytes, n = 1023 fails the test and
        // 4096 is tried. A value of exactly 1023 characters looks the same and merely costs one
        // more round. Growth ends at 1 << 24 bytes, where whatever was read is returned, so the
        // loop cannot run on.
        if (n + 1 < size || size >= (1u << 24)) {
            buffer.truncate(static_cast<qsizetype>(n));
            return buffer;
        }
    }
}

std::unique_ptr<RemoteAccessBackend> CreateRemoteAccessBackend(const QString& settingsFolder, QString& error)
{
    return CreateRemoteAccessBackend(settingsFolder, error, BackendSystemPaths{});
}

// The overload that does the work. An empty error with a non-null result means success; each path
// that returns nullptr has set error first.
std::unique_ptr<RemoteAccessBackend> CreateRemoteAccessBackend(const QString& settingsFolder, QString& error,
                                                               const BackendSystemPaths& paths)
{
    error.clear();
    const BackendContext context{settingsFolder, SettingsFileIn(settingsFolder), paths};
    // The trimmed value keeps its spelling for the error message, while the lower-cased copy below
    // is used for matching.
    const QByteArray value = ReadRemoteAccessSetting(context.settingsFile, "Backend", "auto").trimmed();
    const QByteArray choice = value.toLower();
    std::string reason;
    // A key that is present but blank does not get the default from the read, so it is treated as
    // `auto` here.
    if (choice.isEmpty() || choice == "auto") {
        const BackendRow* last = nullptr;
        for (const BackendRow& row : Rows) {
            if (!row.automatic)
                continue;
            // Stays non-null after the loop because the table has automatic rows; the error below
            // dereferences it without a check, so at least one must remain.
            last = &row;
            // Drops what the previous row said, so that a reason is never shown under another back
            // end's name.
            reason.clear();
            if (row.canStart(context, reason))
                return row.make(context);
        }
        // None can start: the last of the order (the plainest) tells why.
        error = CannotStart(last->name, reason);
        return nullptr;
    }
    for (const BackendRow& row : Rows) {
        if (choice != row.name)
            continue;
        // A back end asked for by name gets no substitute: if it cannot start, the result is an
        // error and the other rows are not tried.
        if (!row.canStart(context, reason)) {
            error = CannotStart(row.name, reason);
            return nullptr;
        }
        return row.make(context);
    }
    // Reached only when no row matched. "auto" is added by hand because it is a way of choosing
    // and has no row in the table.
    QStringList known{QStringLiteral("auto")};
    for (const std::string& name : RemoteAccessBackendNames())
        known << QString::fromStdString(name);
    error = QStringLiteral("The remote-access back end \"%1\" (Backend in section RemoteAccess of %2) is unknown; "
                           "known are %3.")
                .arg(QString::fromLocal8Bit(value), context.settingsFile, known.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace nettal
