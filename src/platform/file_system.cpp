#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nettal {

namespace {

QByteArray encode(const QString& path) { return QFile::encodeName(path); }

void setError(QString* errorText, int err)
{
    if (errorText)
        *errorText = QString::fromLocal8Bit(std::strerror(err));
}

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
    for (int depth = 0; depth < 40; ++depth) {
        char link[4096];
        const ssize_t n = ::readlink(target.constData(), link, sizeof link - 1);
        if (n < 0)
            break;
        const QByteArray next(link, n);
        if (next.startsWith('/')) {
            target = next;
        } else {
            const qsizetype slash = target.lastIndexOf('/');
            target = (slash >= 0 ? target.left(slash + 1) : QByteArray()) + next;
        }
    }
    return target;
}

// A file that grants nobody the right to read or write is kept so even for root: the user
// marked it, as Windows' read-only attribute marks a file for every account.
bool deniedByMode(const struct stat& st, mode_t bits) { return S_ISREG(st.st_mode) && (st.st_mode & bits) == 0; }

} // namespace

void RemoveLeftoverTemporaries(const QString& path)
{
    const QByteArray target = writeTarget(encode(path));
    const qsizetype slash = target.lastIndexOf('/');
    const QString folder = slash >= 0 ? QFile::decodeName(target.left(slash + 1)) : QStringLiteral(".");
    const QString prefix = QFile::decodeName(target.mid(slash + 1)) + QStringLiteral(".tmp-");
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System))
        ::unlink(encode(dir.filePath(name)).constData());
}

bool PosixFileSystem::exists(const QString& path) const
{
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
    FileStamp s;
    s.size = st.st_size;
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.inode = st.st_ino;
    return s;
}

std::optional<QByteArray> PosixFileSystem::readAll(const QString& path, QString* errorText) const
{
    const int fd = ::open(encode(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(errorText, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || deniedByMode(st, 0444)) {
        setError(errorText, S_ISDIR(st.st_mode) ? EISDIR : deniedByMode(st, 0444) ? EACCES : errno);
        ::close(fd);
        return std::nullopt;
    }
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

bool PosixFileSystem::writeAtomic(const QString& path, const QByteArray& data, QString* errorText)
{
    const QByteArray target = writeTarget(encode(path));
    // The rename would replace a file the user may not change; refuse as a write to it would.
    struct stat current {};
    if (::stat(target.constData(), &current) == 0
        && (deniedByMode(current, 0222) || (S_ISREG(current.st_mode) && ::access(target.constData(), W_OK) != 0))) {
        setError(errorText, EACCES);
        return false;
    }
    QByteArray temp = target + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(errorText, errno);
        return false;
    }
    // Keep the permissions of the file being replaced.
    struct stat st {};
    ::fchmod(fd, ::stat(target.constData(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    const bool ok = writeAllFd(fd, data.constData(), data.size()) && ::fsync(fd) == 0;
    const int writeErr = errno;
    if (::close(fd) != 0 || !ok) {
        setError(errorText, ok ? errno : writeErr);
        ::unlink(temp.constData());
        return false;
    }
    if (::rename(temp.constData(), target.constData()) != 0) {
        setError(errorText, errno);
        ::unlink(temp.constData());
        return false;
    }
    // Make the rename itself durable.
    const QByteArray dir = encode(QFileInfo(QFile::decodeName(target)).absolutePath());
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool PosixFileSystem::copy(const QString& from, const QString& to, QString* errorText)
{
    const std::optional<QByteArray> data = readAll(from, errorText);
    if (!data)
        return false;
    return writeAtomic(to, *data, errorText);
}

bool PosixFileSystem::remove(const QString& path, QString* errorText)
{
    if (::unlink(encode(path).constData()) != 0) {
        setError(errorText, errno);
        return false;
    }
    return true;
}

bool PosixFileSystem::makePath(const QString& path) { return QDir().mkpath(path); }

} // namespace nettal
