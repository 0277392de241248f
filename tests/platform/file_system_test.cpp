#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nettal {
namespace {

TEST(FileSystemTest, AtomicWriteReplacesTheFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Nettal.ini");
    PosixFileSystem fs;
    EXPECT_FALSE(fs.exists(path));
    EXPECT_FALSE(fs.stamp(path).has_value());
    ASSERT_TRUE(fs.writeAtomic(path, "one\r\n"));
    ::chmod(QFile::encodeName(path).constData(), 0600);
    const FileStamp before = *fs.stamp(path);
    ASSERT_TRUE(fs.writeAtomic(path, "two and more\r\n"));
    EXPECT_EQ(fs.readAll(path), QByteArray("two and more\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(*fs.stamp(path), before);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Nettal.ini")});
}

// The crash journal's writes: whatever the umask, never writable by group or others, and a
// replaced file loses those bits, so the next start can trust it.
TEST(FileSystemTest, AnOwnFileIsNeverWritableByOthers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/journal");
    PosixFileSystem fs;
    const mode_t old = ::umask(002);
    ASSERT_TRUE(fs.writeAtomicOwn(path, "one"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    EXPECT_TRUE(fs.readOwn(path).foreign);
    ASSERT_TRUE(fs.writeAtomicOwn(path, "two"));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ::umask(old);
    const OwnFile read = fs.readOwn(path);
    EXPECT_FALSE(read.foreign);
    EXPECT_EQ(read.data, QByteArray("two"));
}

TEST(FileSystemTest, FailuresAreReportedWithTheirReason)
{
    QTemporaryDir dir;
    PosixFileSystem fs;
    QString error;
    EXPECT_TRUE(fs.isDirectory(dir.path()));
    EXPECT_FALSE(fs.readAll(dir.path(), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(fs.writeAtomic(dir.path() + QStringLiteral("/missing/x.ini"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(fs.remove(dir.path() + QStringLiteral("/none"), &error));
    const QString src = dir.path() + QStringLiteral("/a");
    ASSERT_TRUE(fs.writeAtomic(src, "data"));
    ASSERT_TRUE(fs.copy(src, dir.path() + QStringLiteral("/b")));
    ASSERT_TRUE(fs.copy(src, dir.path() + QStringLiteral("/b"))); // replaces
    EXPECT_EQ(fs.readAll(dir.path() + QStringLiteral("/b")), QByteArray("data"));
    EXPECT_TRUE(fs.remove(src));
    EXPECT_FALSE(fs.exists(src));
}

} // namespace
} // namespace nettal
