#include "platform/file_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nettal {

namespace {

QByteArray encode(const QString& path) { return QFile::encodeName(path); }

// Takes the error as a value because a later call, such as close, may change errno. A null
// errorText means the caller wants no reason.
void setError(QString* errorText, int err)
{
    if (errorText)
        *errorText = QString::fromLocal8Bit(std::strerror(err));
}

// write may take fewer bytes than offered: if 4 of 10 go, data moves on by 4 and size drops to 6.
// On false, errno still holds the reason.
bool writeAllFd(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The file a write of `path` must replace: a symbolic link stays a link, its target gets the
// new content (followed through chains of links, relative ones against the link's folder).
QByteArray writeTarget(const QByteArray& path)
{
    QByteArray target = path;
    // The limit ends a cycle of links. Otherwise the walk stops when readlink fails, because
    // target is no link or does not exist yet, so a dangling link yields the name to create.
    for (int depth = 0; depth < 40; ++depth) {
        char link[4096];
        const ssize_t n = ::readlink(target.constData(), link, sizeof link - 1);
        if (n < 0)
            break;
        const QByteArray next(link, n);
        if (next.startsWith('/')) {
            target = next;
        } else {
            // A relative link counts from the folder it stands in: /home/u/a.ini pointing to
            // ../b.ini becomes /home/u/../b.ini.
            const qsizetype slash = target.lastIndexOf('/');
            target = (slash >= 0 ? target.left(slash + 1) : QByteArray()) + next;
        }
    }
    return target;
}

struct FolderAndName {
    QByteArray folder; // never empty: "." for a bare name
    QByteArray name;
};

// "/x/a" gives "/x" and "a"; "/a" gives "/" and "a", as cutting before the slash would leave an
// empty folder.
FolderAndName split(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {".", path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

constexpr char TemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The question marks in RemoveLeftoverTemporaries' pattern must match this count.
constexpr int TemporarySuffix = 6;

bool isTemporaryName(const QByteArray& name, const QByteArray& prefix)
{
    if (name.size() != prefix.size() + TemporarySuffix || !name.startsWith(prefix))
        return false;
    // strchr also finds the terminating zero of the letters, so a zero byte needs its own test.
    for (const char c : name.mid(prefix.size()))
        if (!std::strchr(TemporaryLetters, c) || c == '\0')
            return false;
    return true;
}

// A file that grants nobody the right to read or write is kept so even for root: the user
// marked it, as Windows' read-only attribute marks a file for every account.
bool deniedByMode(const struct stat& st, mode_t bits) { return S_ISREG(st.st_mode) && (st.st_mode & bits) == 0; }

struct FileSystemText {
    Q_DECLARE_TR_FUNCTIONS(FileSystem)
};

QString NotRegularText(mode_t mode)
{
    if (S_ISFIFO(mode))
        return FileSystemText::tr("it is a FIFO, not a regular file");
    if (S_ISSOCK(mode))
        return FileSystemText::tr("it is a socket, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileSystemText::tr("it is a device, not a regular file");
    return FileSystemText::tr("it is not a regular file");
}

} // namespace

void RemoveLeftoverTemporaries(const QString& path, bool throughLink)
{
    const QByteArray target = throughLink ? writeTarget(encode(path)) : encode(path);
    const FolderAndName where = split(target);
    const int dfd = ::open(where.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return;
    const QByteArray prefix = where.name + ".tmp-";
    const QDir dir(QFile::decodeName(where.folder));
    // No name filter: Qt turns one into a regular expression, whose library start-up would
    // otherwise load and compile for this alone; the names are checked below.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray name = encode(entry);
        struct stat st {};
        if (!isTemporaryName(name, prefix) || ::fstatat(dfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        ::unlinkat(dfd, name.constData(), 0);
    }
    ::close(dfd);
}

bool PosixFileSystem::exists(const QString& path) const
{
    // stat follows links, so a link whose target is missing counts as not existing.
    struct stat st {};
    return ::stat(encode(path).constData(), &st) == 0;
}

bool PosixFileSystem::isDirectory(const QString& path) const
{
    struct stat st {};
    return ::stat(encode(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<FileStamp> PosixFileSystem::stamp(const QString& path) const
{
    struct stat st {};
    if (::stat(encode(path).constData(), &st) != 0)
        return std::nullopt;
    // An atomic write changes the inode, as the new file exists beside the old one before the
    // rename; the stamp then differs even if size and time agree.
    FileStamp s;
    s.size = st.st_size;
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.inode = st.st_ino;
    return s;
}

namespace {

// Opens a file to read without waiting on it (O_NONBLOCK: the open of a FIFO would wait for a
// writer); a FIFO, device, socket or folder is refused before anything is read from it. -1 when
// refused, with the reason; st receives what the file is.
int openToRead(const QByteArray& path, int flags, struct stat& st, QString* errorText)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0) {
        const int err = errno;
        // A socket cannot be opened at all (ENXIO), a device on a nodev mount not (EACCES):
        // what it is says more than either.
        struct stat named {};
        if (err != ELOOP && ::stat(path.constData(), &named) == 0 && !S_ISREG(named.st_mode)
            && !S_ISDIR(named.st_mode)) {
            if (errorText)
                *errorText = NotRegularText(named.st_mode);
        } else {
            setError(errorText, err);
        }
        return -1;
    }
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || deniedByMode(st, 0444)) {
        setError(errorText, S_ISDIR(st.st_mode) ? EISDIR : deniedByMode(st, 0444) ? EACCES : errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        if (errorText)
            *errorText = NotRegularText(st.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the opened file to its end and closes it.
std::optional<QByteArray> readToEnd(int fd, const struct stat& st, QString* errorText)
{
    QByteArray data;
    data.reserve(static_cast<qsizetype>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            setError(errorText, errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, n);
    }
    ::close(fd);
    return data;
}

} // namespace

std::optional<QByteArray> PosixFileSystem::readAll(const QString& path, QString* errorText) const
{
    struct stat st {};
    const int fd = openToRead(encode(path), 0, st, errorText);
    if (fd < 0)
        return std::nullopt;
    return readToEnd(fd, st, errorText);
}

bool PosixFileSystem::readPieces(const QString& path, const std::function<bool(QByteArrayView)>& piece,
                                 QString* errorText) const
{
    struct stat st {};
    const int fd = openToRead(encode(path), 0, st, errorText);
    if (fd < 0)
        return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } file{fd};
    QByteArray buffer(PieceBytes, Qt::Uninitialized);
    for (;;) {
        // Whole pieces, however short the reads the kernel gives.
        qsizetype filled = 0;
        while (filled < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + filled, static_cast<size_t>(buffer.size() - filled));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                setError(errorText, errno);
                return false;
            }
            if (n == 0)
                break;
            filled += n;
        }
        if (filled > 0 && !piece(QByteArrayView(buffer).first(filled)))
            return false;
        if (filled < buffer.size())
            return true;
    }
}

OwnFile PosixFileSystem::readOwn(const QString& path) const
{
    OwnFile result;
    struct stat st {};
    // The checks are made on the file opened, so it cannot be swapped between check and read.
    const int fd = openToRead(encode(path), O_NOFOLLOW, st, &result.reason);
    if (fd < 0) {
        struct stat named {};
        if (::lstat(encode(path).constData(), &named) == 0 && S_ISLNK(named.st_mode)) {
            result.foreign = true;
            result.reason = FileSystemText::tr("it is a symbolic link");
        }
        return result;
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
        ::close(fd);
        result.foreign = true;
        result.reason = st.st_uid != ::geteuid()
            ? FileSystemText::tr("it belongs to another user (uid %1)").arg(st.st_uid)
            : FileSystemText::tr("others may change it (mode %1)")
                  .arg(QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
        return result;
    }
    result.data = readToEnd(fd, st, &result.reason);
    return result;
}

namespace {

// Collects small writes into pieces of about a megabyte; a large one goes straight through.
class BufferedWriter {
public:
    explicit BufferedWriter(int fd) : fd_(fd) { buffer_.reserve(Capacity); }
    bool write(QByteArrayView bytes)
    {
        if (err_ != 0)
            return false;
        if (buffer_.size() + bytes.size() > Capacity && !flush())
            return false;
        if (bytes.size() >= Capacity)
            return put(bytes.data(), bytes.size());
        buffer_.append(bytes);
        return true;
    }
    bool flush()
    {
        const bool ok = err_ == 0 && put(buffer_.constData(), buffer_.size());
        buffer_.resize(0);
        return ok;
    }
    int error() const { return err_; }

private:
    static constexpr qsizetype Capacity = 1 << 20;
    bool put(const char* data, qsizetype size)
    {
        if (!writeAllFd(fd_, data, size)) {
            err_ = errno;
            return false;
        }
        return true;
    }
    int fd_;
    int err_ = 0;
    QByteArray buffer_;
};

using Content = std::function<bool(const FileSystem::ByteSink&)>;

// Writes the file `name` of the folder through a new temporary file beside it, created
// exclusively and never through a link, then renamed over it: a kill leaves the old or the
// new file. A new file gets createMode less the umask; a replaced one keeps its mode, less the
// bits in keepOff, and its owner unless `own` (a file only this user may have written): root
// rewriting a user's settings must not take them from the user. When content returns false of
// its own, errorText is left to its caller.
bool replaceInFolder(const FolderAndName& where, const Content& content, QString* errorText, mode_t createMode = 0666,
                     mode_t keepOff = 0, bool own = false)
{
    const int dfd = ::open(where.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        setError(errorText, errno);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } folder{dfd};
    struct stat current {};
    const bool replacing = ::fstatat(dfd, where.name.constData(), &current, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && S_ISDIR(current.st_mode)) {
        setError(errorText, EISDIR);
        return false;
    }
    // The rename would replace a file the user may not change; refuse as a write to it would.
    const bool regular = replacing && S_ISREG(current.st_mode);
    if (regular && (deniedByMode(current, 0222) || ::faccessat(dfd, where.name.constData(), W_OK, 0) != 0)) {
        setError(errorText, EACCES);
        return false;
    }
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = where.name + ".tmp-";
        for (int i = 0; i < TemporarySuffix; ++i)
            temp += TemporaryLetters[QRandomGenerator::global()->bounded(int(sizeof TemporaryLetters) - 1)];
        fd = ::openat(dfd, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        setError(errorText, errno);
        return false;
    }
    if (regular) {
        // Before the mode: a change of owner clears the set-user-ID bits.
        if (!own && (current.st_uid != ::geteuid() || current.st_gid != ::getegid()))
            (void)::fchown(fd, current.st_uid, current.st_gid);
        ::fchmod(fd, current.st_mode & 07777 & ~keepOff);
    }
    BufferedWriter writer(fd);
    const bool made = content([&writer](QByteArrayView bytes) { return writer.write(bytes); });
    bool ok = made && writer.flush();
    int err = writer.error(); // none when content gave up of its own
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        if (err != 0)
            setError(errorText, err);
        ::unlinkat(dfd, temp.constData(), 0);
        return false;
    }
    if (::renameat(dfd, temp.constData(), dfd, where.name.constData()) != 0) {
        setError(errorText, errno);
        ::unlinkat(dfd, temp.constData(), 0);
        return false;
    }
    // Make the rename itself durable.
    ::fsync(dfd);
    return true;
}

bool replaceInFolder(const FolderAndName& where, const QByteArray& data, QString* errorText, mode_t createMode = 0666,
                     mode_t keepOff = 0, bool own = false)
{
    return replaceInFolder(
        where, [&data](const FileSystem::ByteSink& sink) { return sink(data); }, errorText, createMode, keepOff, own);
}

} // namespace

bool PosixFileSystem::writeAtomic(const QString& path, const QByteArray& data, QString* errorText)
{
    return replaceInFolder(split(encode(path)), data, errorText);
}

bool PosixFileSystem::writeAtomicOwn(const QString& path, const QByteArray& data, QString* errorText)
{
    return replaceInFolder(split(encode(path)), data, errorText, 0644, 022, true);
}

FileSystem::InPlace PosixFileSystem::overwriteOwn(const QString& path, std::int64_t offset, const QByteArray& data,
                                                  const FileStamp& expected, QString* errorText)
{
    const int fd = ::open(encode(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(errorText, errno);
        return InPlace::Refused;
    }
    struct stat st {};
    const bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 022) == 0 && st.st_ino == expected.inode && st.st_size == expected.size && offset >= 0
        && offset + data.size() <= st.st_size;
    if (!same) {
        if (errorText)
            *errorText = QStringLiteral("The file was changed by someone else");
        ::close(fd);
        return InPlace::Refused;
    }
    bool ok = true;
    for (qsizetype done = 0; ok && done < data.size();) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, static_cast<size_t>(data.size() - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    ok = ok && ::fdatasync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
        setError(errorText, ok ? errno : err);
        return InPlace::Failed;
    }
    return InPlace::Written;
}

bool PosixFileSystem::writeAtomicThroughLink(const QString& path, const QByteArray& data, QString* errorText)
{
    // The temporary file lies beside the link's target, so the rename stays within that folder and
    // leaves the link alone.
    return replaceInFolder(split(writeTarget(encode(path))), data, errorText);
}

bool PosixFileSystem::writeStream(const QString& path, const std::function<bool(const ByteSink&)>& produce,
                                  QString* errorText)
{
    return replaceInFolder(split(encode(path)), produce, errorText);
}

bool PosixFileSystem::writeStreamThroughLink(const QString& path, const std::function<bool(const ByteSink&)>& produce,
                                             QString* errorText)
{
    return replaceInFolder(split(writeTarget(encode(path))), produce, errorText);
}

bool PosixFileSystem::copy(const QString& from, const QString& to, QString* errorText)
{
    const std::optional<QByteArray> data = readAll(from, errorText);
    if (!data)
        return false;
    // A new copy grants no one more than its source does (a 0600 file of addresses stays so).
    struct stat source {};
    // Execute bits are dropped, so 0755 gives 0644 before the umask. An existing regular target
    // keeps its own mode instead, as replaceInFolder sets it again.
    const mode_t mode = ::stat(encode(from).constData(), &source) == 0 ? (source.st_mode & 0666) : 0666;
    return replaceInFolder(split(encode(to)), *data, errorText, mode);
}

bool PosixFileSystem::remove(const QString& path, QString* errorText)
{
    if (::unlink(encode(path).constData()) != 0) {
        setError(errorText, errno);
        return false;
    }
    return true;
}

bool PosixFileSystem::renameNew(const QString& from, const QString& to, QString* errorText)
{
    // The kernel checks and renames in one step; a separate test for existence would let another
    // process create the name in between.
    if (::renameat2(AT_FDCWD, encode(from).constData(), AT_FDCWD, encode(to).constData(), RENAME_NOREPLACE) != 0) {
        setError(errorText, errno);
        return false;
    }
    return true;
}

bool PosixFileSystem::makePath(const QString& path) { return QDir().mkpath(path); }

} // namespace nettal
