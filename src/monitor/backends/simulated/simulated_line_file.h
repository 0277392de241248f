#pragma once

// The state of the simulated lines, in a profile file beside the settings file: section
// `Lines`, one key per entry that is not idle (read and written by the settings file's rules), value "connected <ms>"
// or "dialling <ms>" with the moment (milliseconds since the Unix epoch) the line entered that state.
//
// Other programs (a test, a script, the user) rewrite the file, also in place, so every call
// looks at it again and not through the profile cache. The parsed lines are reused only while
// the file's stamp (size, modification time, inode) is unchanged AND that modification time
// lay well before the moment the file was read: a rewrite of the same size within the file
// system's timestamp granularity would otherwise look unchanged. A file changed in the last
// moments is read again at every call.

#include "platform/file_system.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace nettal {

class IniDocument;

enum class SimLineState { Dialling, Connected };

struct SimLine {
    QByteArray entry; // the key as the file spells it
    SimLineState state = SimLineState::Connected;
    std::int64_t sinceMs = 0;
};

// The lines of a file's text that are not idle, in file order (what SimLineFile::read gives).
std::vector<SimLine> ParseSimLines(QByteArrayView text);

class SimLineFile {
public:
    explicit SimLineFile(QString path);
    const QString& path() const { return path_; }

    // The lines that are not idle, in file order; a value that is neither state is ignored.
    std::vector<SimLine> read() const;
    // Writes the entry's line, keeping the rest of the file; false when it cannot be written.
    bool set(const QByteArray& entry, SimLineState state, std::int64_t sinceMs);
    // Makes the entry's line idle.
    bool remove(const QByteArray& entry);

private:
    QByteArray load() const;
    bool store(const IniDocument& document) const;

    struct Parsed {
        bool valid = false;
        FileStamp stamp;
        std::int64_t readAtNs = 0; // wall-clock time of the read, comparable with mtimes
        std::vector<SimLine> lines;
    };

    QString path_;
    mutable Parsed parsed_;
};

} // namespace nettal
