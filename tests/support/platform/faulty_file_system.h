/*
 * Passes file calls on to a real file system unless a switch makes them fail first. A refused call
 * never reaches the real one, so it leaves the disk as it was; only a streamed write can also fail
 * midway. Reads and writes are counted on entry, refused ones included. The write methods share
 * one switch and one countdown, so a test can fail the n-th write whichever method makes it.
 */
#pragma once

#include "platform/file_system.h"

namespace nettal::test {

// The real file system with counters and switches that force the faults root would not see
// (it reads and writes despite the permission bits).
class FaultyFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) const override { return real.exists(path); }
    bool isDirectory(const QString& path) const override { return real.isDirectory(path); }
    std::optional<FileStamp> stamp(const QString& path) const override { return real.stamp(path); }
    std::optional<QByteArray> readAll(const QString& path, QString* errorText = nullptr) const override
    {
        ++reads;
        if (failReads) {
            if (errorText)
                *errorText = QStringLiteral("Permission denied");
            return std::nullopt;
        }
        return real.readAll(path, errorText);
    }
    // A forced failure returns before piece is called even once.
    bool readPieces(const QString& path, const std::function<bool(QByteArrayView)>& piece,
                    QString* errorText = nullptr) const override
    {
        ++reads;
        if (failReads) {
            if (errorText)
                *errorText = QStringLiteral("Permission denied");
            return false;
        }
        return real.readPieces(path, piece, errorText);
    }
    // The error text travels inside the returned OwnFile, as there is no errorText argument here.
    OwnFile readOwn(const QString& path) const override
    {
        ++reads;
        if (failReads)
            return OwnFile{std::nullopt, false, QStringLiteral("Permission denied")};
        return real.readOwn(path);
    }
    bool writeAtomic(const QString& path, const QByteArray& data, QString* errorText = nullptr) override
    {
        ++writes;
        // The countdown is tested, then lowered. From 2, two writes see 2 and 1 and pass, the
        // third sees 0 and fails, and later ones see negative values and pass again. While
        // failWrites is set the right side is not evaluated, so the countdown stands still.
        if (failWrites || failWritesAfter-- == 0) {
            if (errorText)
                *errorText = QStringLiteral("No space left on device");
            return false;
        }
        return real.writeAtomic(path, data, errorText);
    }
    bool writeAtomicOwn(const QString& path, const QByteArray& data, QString* errorText = nullptr) override
    {
        ++writes;
        if (failWrites || failWritesAfter-- == 0) {
            if (errorText)
                *errorText = QStringLiteral("No space left on device");
            return false;
        }
        return real.writeAtomicOwn(path, data, errorText);
    }
    // A forced failure answers Failed before the expected stamp is compared with anything.
    InPlace overwriteOwn(const QString& path, std::int64_t offset, const QByteArray& data, const FileStamp& expected,
                         QString* errorText = nullptr) override
    {
        ++writes;
        if (failWrites || failWritesAfter-- == 0) {
            if (errorText)
                *errorText = QStringLiteral("No space left on device");
            return InPlace::Failed;
        }
        return real.overwriteOwn(path, offset, data, expected, errorText);
    }
    bool writeAtomicThroughLink(const QString& path, const QByteArray& data, QString* errorText = nullptr) override
    {
        ++writes;
        if (failWrites || failWritesAfter-- == 0) {
            if (errorText)
                *errorText = QStringLiteral("No space left on device");
            return false;
        }
        return real.writeAtomicThroughLink(path, data, errorText);
    }
    // failWrites and failWritesAfter refuse the write before anything is made; failStreamAfter
    // lets that many bytes through and then fails, as a disk that fills up half-way would.
    bool writeStreamThroughLink(const QString& path, const std::function<bool(const ByteSink&)>& produce,
                                QString* errorText = nullptr) override
    {
        ++writes;
        if (failWrites || failWritesAfter-- == 0) {
            if (errorText)
                *errorText = QStringLiteral("No space left on device");
            return false;
        }
        // Remembers that the refusal came from the byte limit, to tell it from other failures of
        // the real write.
        bool full = false;
        const bool written = real.writeStreamThroughLink(
            path,
            [&](const ByteSink& sink) {
                // Set anew for each run of the producer. The inner lambda holds it by reference,
                // so the sink given to produce must not be used after produce returns.
                qint64 left = failStreamAfter;
                return produce([&](QByteArrayView bytes) {
                    // A piece that does not fit is refused whole. With a limit of 10 and pieces of
                    // 4 bytes, left goes 10, 6, 2 and the third piece fails, so 8 bytes have
                    // reached the real sink. A negative limit never refuses.
                    if (left >= 0 && bytes.size() > left) {
                        full = true;
                        return false;
                    }
                    // Without a limit the value stays as it is.
                    left -= left >= 0 ? bytes.size() : 0;
                    return sink(bytes);
                });
            },
            errorText);
        // Set after the real call returns, so this text replaces one the real file system gave for
        // the stopped producer.
        if (full && errorText)
            *errorText = QStringLiteral("No space left on device");
        return written;
    }
    bool copy(const QString& from, const QString& to, QString* errorText = nullptr) override
    {
        // Copying, removing and renaming have switches of their own and touch neither the write
        // countdown nor the counters.
        if (failCopy) {
            if (errorText)
                *errorText = QStringLiteral("No space left on device");
            return false;
        }
        return real.copy(from, to, errorText);
    }
    bool remove(const QString& path, QString* errorText = nullptr) override
    {
        if (failRemove) {
            if (errorText)
                *errorText = QStringLiteral("Device or resource busy");
            return false;
        }
        return real.remove(path, errorText);
    }
    bool renameNew(const QString& from, const QString& to, QString* errorText = nullptr) override
    {
        if (failRenames) {
            if (errorText)
                *errorText = QStringLiteral("Read-only file system");
            return false;
        }
        return real.renameNew(from, to, errorText);
    }
    bool makePath(const QString& path) override { return real.makePath(path); }

    PosixFileSystem real;
    bool failReads = false;
    bool failWrites = false;
    bool failCopy = false;
    bool failRemove = false;
    bool failRenames = false;
    // A negative value means off. Each write lowers it unless failWrites is set, so set it right
    // before the writes to be counted.
    int failWritesAfter = -1; // that many writes succeed, the next one fails
    qint64 failStreamAfter = -1; // a streamed write takes that many bytes, then the disk is full

    // Mutable because the read methods are const.
    mutable int reads = 0;
    int writes = 0;
};

} // namespace nettal::test
