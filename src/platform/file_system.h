#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace nettal {

struct FileStamp {
    std::int64_t size = -1;
    std::int64_t mtimeNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

// A file read only when this user alone can have written it.
struct OwnFile {
    std::optional<QByteArray> data; // none when refused or unreadable
    // Refused for what it is, not for a failure to read: a symbolic link, another user's file,
    // or one group or others may write to. Such a file is not ours to move or read.
    bool foreign = false;
    QString reason; // why there is no data
};

// The file operations the store and the exports need. Paths are local file paths.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool exists(const QString& path) const = 0;
    virtual bool isDirectory(const QString& path) const = 0;
    // Size, modification time and inode; nullopt when the path does not exist.
    virtual std::optional<FileStamp> stamp(const QString& path) const = 0;
    // The whole file; nullopt when it cannot be read. errorText receives the reason. Only a
    // regular file is read: a FIFO, device or socket is refused without waiting on it.
    virtual std::optional<QByteArray> readAll(const QString& path, QString* errorText = nullptr) const = 0;
    // The same file handed to `piece` in turn, about PieceBytes at a time (an empty file gives
    // none), with the same refusals as readAll: a file of many records is never held whole.
    // False when the file cannot be read (errorText receives the reason) or when `piece`
    // returned false to stop (errorText untouched).
    static constexpr qsizetype PieceBytes = 1 << 20;
    virtual bool readPieces(const QString& path, const std::function<bool(QByteArrayView)>& piece,
                            QString* errorText = nullptr) const
    {
        const std::optional<QByteArray> data = readAll(path, errorText);
        if (!data)
            return false;
        for (qsizetype at = 0; at < data->size(); at += PieceBytes)
            if (!piece(QByteArrayView(*data).sliced(at, std::min(PieceBytes, data->size() - at))))
                return false;
        return true;
    }
    // The same for a file whose content is trusted (the crash journal): read only when it is a
    // regular file, not a link, owned by the effective user and writable by no group or other.
    virtual OwnFile readOwn(const QString& path) const = 0;
    // Replaces the file atomically: a temporary file beside it, flushed, then renamed over it.
    // A symbolic link at the path is replaced itself, never written through: in a folder
    // others can write to, a planted link must not lead a write to another file.
    virtual bool writeAtomic(const QString& path, const QByteArray& data, QString* errorText = nullptr) = 0;
    // The same for a file readOwn reads back: it never grants write to group or others (new:
    // 0644 less the umask; a replaced file loses those bits).
    virtual bool writeAtomicOwn(const QString& path, const QByteArray& data, QString* errorText = nullptr)
    {
        return writeAtomic(path, data, errorText);
    }
    // Writes data at offset into the file writeAtomicOwn made, flushed with one fdatasync: for a
    // file of fixed size whose parts are written in turn (the crash journal's two slots).
    // Refused, with nothing written, when the path is no longer that file (another inode or
    // size), a link, or not this user's alone: the caller then writes the whole file anew.
    enum class InPlace { Written, Refused, Failed };
    virtual InPlace overwriteOwn(const QString& path, std::int64_t offset, const QByteArray& data,
                                 const FileStamp& expected, QString* errorText = nullptr)
    {
        (void)path;
        (void)offset;
        (void)data;
        (void)expected;
        if (errorText)
            *errorText = QStringLiteral("Operation not supported");
        return InPlace::Refused;
    }
    // The same, but a symbolic link at the path stays and its target gets the content: for
    // the settings file, which the user may keep elsewhere behind a link.
    virtual bool writeAtomicThroughLink(const QString& path, const QByteArray& data, QString* errorText = nullptr)
    {
        return writeAtomic(path, data, errorText);
    }
    // Receives the bytes of a file being written, in turn; false once the write failed.
    using ByteSink = std::function<bool(QByteArrayView)>;
    // writeAtomic with the content handed to the sink by `produce` as it is made (a link at
    // the path is replaced itself); otherwise as writeStreamThroughLink.
    virtual bool writeStream(const QString& path, const std::function<bool(const ByteSink&)>& produce,
                             QString* errorText = nullptr)
    {
        const std::optional<QByteArray> data = Gathered(produce);
        return data && writeAtomic(path, *data, errorText);
    }
    // writeAtomicThroughLink with the content handed to the sink by `produce` as it is made,
    // so that a large file is never held whole. The file is replaced only when produce
    // returns true and every byte was written; otherwise it stays as it was and nothing is
    // left beside it. When produce returns false of its own, errorText is left to the caller.
    virtual bool writeStreamThroughLink(const QString& path, const std::function<bool(const ByteSink&)>& produce,
                                        QString* errorText = nullptr)
    {
        const std::optional<QByteArray> data = Gathered(produce);
        return data && writeAtomicThroughLink(path, *data, errorText);
    }
    // Copies, replacing the target when it exists (the target as writeAtomic replaces it); a
    // new target gets no permission its source lacks.
    virtual bool copy(const QString& from, const QString& to, QString* errorText = nullptr) = 0;
    virtual bool remove(const QString& path, QString* errorText = nullptr) = 0;
    // Renames a file (a link as itself) to a name that no file has yet; false when one has.
    virtual bool renameNew(const QString& from, const QString& to, QString* errorText = nullptr)
    {
        (void)from;
        (void)to;
        if (errorText)
            *errorText = QStringLiteral("Operation not supported");
        return false;
    }
    // Creates the folder and its parents when missing.
    virtual bool makePath(const QString& path) = 0;

protected:
    // What `produce` hands over, whole, for the file systems that write a file at once; none
    // when it gave up.
    static std::optional<QByteArray> Gathered(const std::function<bool(const ByteSink&)>& produce)
    {
        QByteArray data;
        if (!produce([&data](QByteArrayView bytes) {
                data.append(bytes);
                return true;
            }))
            return std::nullopt;
        return data;
    }
};

// Removes the temporary files that writes of `path` killed half-way left behind (its name,
// ".tmp-" and six letters or digits, beside the file a write replaces; beside a link's target
// when throughLink). Only plain files of this user go: in a shared folder another user's file
// of that name is not ours. Only while no other instance may be writing.
void RemoveLeftoverTemporaries(const QString& path, bool throughLink = true);

// The real file system through POSIX calls. New files are created exclusively, never through a
// link, with the mode 0666 less the umask; a replaced file keeps its mode. A file whose mode
// grants no write (read) bit is not written (read), even by root.
class PosixFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) const override;
    bool isDirectory(const QString& path) const override;
    std::optional<FileStamp> stamp(const QString& path) const override;
    std::optional<QByteArray> readAll(const QString& path, QString* errorText = nullptr) const override;
    bool readPieces(const QString& path, const std::function<bool(QByteArrayView)>& piece,
                    QString* errorText = nullptr) const override;
    OwnFile readOwn(const QString& path) const override;
    bool writeAtomic(const QString& path, const QByteArray& data, QString* errorText = nullptr) override;
    bool writeAtomicOwn(const QString& path, const QByteArray& data, QString* errorText = nullptr) override;
    bool writeAtomicThroughLink(const QString& path, const QByteArray& data, QString* errorText = nullptr) override;
    bool writeStream(const QString& path, const std::function<bool(const ByteSink&)>& produce,
                     QString* errorText = nullptr) override;
    bool writeStreamThroughLink(const QString& path, const std::function<bool(const ByteSink&)>& produce,
                                QString* errorText = nullptr) override;
    InPlace overwriteOwn(const QString& path, std::int64_t offset, const QByteArray& data, const FileStamp& expected,
                         QString* errorText = nullptr) override;
    bool copy(const QString& from, const QString& to, QString* errorText = nullptr) override;
    bool remove(const QString& path, QString* errorText = nullptr) override;
    bool renameNew(const QString& from, const QString& to, QString* errorText = nullptr) override;
    bool makePath(const QString& path) override;
};

} // namespace nettal
