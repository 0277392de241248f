#pragma once

// A small tmpfs that fills up: a real full disk, which only root may mount here.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

namespace nettal::test {

class SmallTmpfs {
public:
    SmallTmpfs() = default;
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    ~SmallTmpfs() { unmount(); }
    // Before the folder it is mounted on goes.
    void unmount()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        mounted_ = false;
    }
    // Mounts it at `path` (made when missing); why it cannot be, or empty when it is mounted.
    std::string mount(const QString& path, const char* size = "size=256k")
    {
        if (::geteuid() != 0)
            return "a full disk needs a small tmpfs, which only root may mount here";
        path_ = path;
        QDir().mkpath(path);
        if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, size) != 0)
            return std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
        mounted_ = true;
        return {};
    }
    // Takes what is left of the disk but `spare` bytes.
    void fill(qint64 spare = 0) const
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {}
        filler.close();
        QFile::resize(filler.fileName(), std::max<qint64>(0, filler.size() - spare));
    }
    // Room again.
    bool free() const { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return path_ + QStringLiteral("/filler"); }
    QString path_;
    bool mounted_ = false;
};

} // namespace nettal::test
