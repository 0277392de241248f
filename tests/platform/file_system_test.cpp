/*
 * Runs PosixFileSystem against real files in temporary folders. The tests write through the class
 * and then look at the result from outside it as well: stat gives mode and owner, and a folder
 * listing shows what was left behind. In the streamed calls control goes back and forth, as the
 * file system calls a piece callback or a producer, and a false from either ends the call with
 * false. Giving up that way is kept apart from a failure of the file system, which also sets the
 * error text.
 */
#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    // Taken after the chmod, so the difference checked at the end comes from the second write
    // alone. The two texts differ in length (5 and 14 bytes), so the stamps can differ even when
    // both writes fall into one clock tick.
    const FileStamp before = *fs.stamp(path);
    ASSERT_TRUE(fs.writeAtomic(path, "two and more\r\n"));
    EXPECT_EQ(fs.readAll(path), QByteArray("two and more\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // 0600 is narrower than the 0644 a new file gets under the common umask 022, so a replacement
    // created with default permissions would show here.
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
    // This umask lets the group write: a file created with 0666 would end up as 0664. The 0644
    // expected below therefore has to come from the write itself.
    const mode_t old = ::umask(002);
    ASSERT_TRUE(fs.writeAtomicOwn(path, "one"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // chmod ignores the umask, so the file really becomes 0666 and readOwn has to report it as
    // foreign.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    EXPECT_TRUE(fs.readOwn(path).foreign);
    // Unlike writeAtomic, which carries the old mode over, this write must not: 0666 becomes 0644
    // again.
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
    // A folder exists and can be found, but has no content to read as a file, so this must fail
    // with a reason.
    EXPECT_FALSE(fs.readAll(dir.path(), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    // Without this the text of the failed read would satisfy the next check.
    error.clear();
    EXPECT_FALSE(fs.writeAtomic(dir.path() + QStringLiteral("/missing/x.ini"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // Removing what is not there counts as a failure, not as already done.
    EXPECT_FALSE(fs.remove(dir.path() + QStringLiteral("/none"), &error));
    const QString src = dir.path() + QStringLiteral("/a");
    ASSERT_TRUE(fs.writeAtomic(src, "data"));
    ASSERT_TRUE(fs.copy(src, dir.path() + QStringLiteral("/b")));
    ASSERT_TRUE(fs.copy(src, dir.path() + QStringLiteral("/b"))); // replaces
    EXPECT_EQ(fs.readAll(dir.path() + QStringLiteral("/b")), QByteArray("data"));
    EXPECT_TRUE(fs.remove(src));
    EXPECT_FALSE(fs.exists(src));
}

// The streamed read gives readAll's bytes in whole pieces, and refuses what readAll refuses,
// in the same words and without waiting on a FIFO.
TEST(FileSystemTest, APieceReadGivesWhatReadAllGives)
{
    QTemporaryDir dir;
    PosixFileSystem fs;
    // Collects the pieces of one read. The callback returns false when the countdown reaches 0:
    // with stopAfter 1 that is at the first piece, while the default of -1 counts away from 0 and
    // lets the whole file through.
    const auto piecesOf = [&fs](const QString& path, QString* error, int stopAfter = -1) {
        std::vector<QByteArray> pieces;
        const bool ok = fs.readPieces(
            path,
            [&](QByteArrayView piece) {
                // The view is copied, so the collected pieces do not depend on the reader's buffer
                // after the callback returns.
                pieces.push_back(piece.toByteArray());
                return --stopAfter != 0;
            },
            error);
        return std::make_pair(ok, pieces);
    };
    // The sizes cover an empty file, one shorter than a piece, an exact multiple of a piece and
    // one with 7 bytes over. The empty file must give no piece at all, and the exact multiple no
    // empty piece at its end.
    for (const qsizetype size :
         {qsizetype(0), qsizetype(5), 2 * FileSystem::PieceBytes, 2 * FileSystem::PieceBytes + 7}) {
        QByteArray data(size, Qt::Uninitialized);
        // The bytes run from a to w and start over, so pieces with shifted content show in the
        // comparison, which a constant fill would hide.
        for (qsizetype i = 0; i < size; ++i)
            data[i] = char('a' + i % 23);
        const QString path = dir.path() + QStringLiteral("/f%1").arg(size);
        ASSERT_TRUE(fs.writeAtomic(path, data));
        const auto [ok, pieces] = piecesOf(path, nullptr);
        EXPECT_TRUE(ok);
        QByteArray joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Only the last piece may be short.
            if (i + 1 < pieces.size()) {
                EXPECT_EQ(pieces[i].size(), FileSystem::PieceBytes);
            }
            EXPECT_FALSE(pieces[i].isEmpty());
            joined += pieces[i];
        }
        EXPECT_EQ(joined, data) << size;
        // Stopping needs a second piece to hold back. The stopped read returns false though
        // nothing failed, and the callback is not called again.
        if (size > FileSystem::PieceBytes) {
            const auto [stopped, first] = piecesOf(path, nullptr, 1);
            EXPECT_FALSE(stopped);
            EXPECT_EQ(first.size(), 1u);
        }
    }
    const QString fifo = dir.path() + QStringLiteral("/fifo");
    // Nobody opens this FIFO for writing, so an ordinary blocking open for reading would never
    // return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& refused :
         QStringList{fifo, dir.path(), QStringLiteral("/dev/null"), dir.path() + QStringLiteral("/none")}) {
        QString allError;
        QString pieceError;
        EXPECT_FALSE(fs.readAll(refused, &allError).has_value());
        const auto [ok, pieces] = piecesOf(refused, &pieceError);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(pieces.empty());
        // Rules out that the two messages below are equal only because both are empty.
        EXPECT_FALSE(pieceError.isEmpty());
        EXPECT_EQ(pieceError, allError) << qPrintable(refused);
    }
}

// The streamed write replaces the link's target as writeAtomicThroughLink does, keeping its
// mode; a producer that gives up leaves the old file and nothing beside it.
TEST(FileSystemTest, AStreamedWriteReplacesTheTargetOnlyWhenAllOfItWasMade)
{
    QTemporaryDir dir;
    PosixFileSystem fs;
    const QString target = dir.path() + QStringLiteral("/target.ini");
    const QString link = dir.path() + QStringLiteral("/Nettal.ini");
    ASSERT_TRUE(fs.writeAtomic(target, "old\r\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, link));
    const QByteArray big(3 * FileSystem::PieceBytes + 11, 'x');
    // Makes a producer of 1000 short lines (6000 bytes) and one block larger than a piece. With
    // finish false it gives up only after everything was handed over, the last moment at which the
    // old file can still be kept. The flag is captured by value because it ends with this call,
    // while the block outlives the producer.
    const auto produce = [&](bool finish) {
        return [&big, finish](const FileSystem::ByteSink& sink) {
            for (int i = 0; i < 1000; ++i)
                if (!sink("line\r\n"))
                    return false;
            return sink(big) && finish;
        };
    };
    // A marker: a producer that gives up is no file system error, so the text must stay as it is.
    QString error = QStringLiteral("untouched");
    EXPECT_FALSE(fs.writeStreamThroughLink(link, produce(false), &error));
    EXPECT_EQ(error, QStringLiteral("untouched"));
    EXPECT_EQ(fs.readAll(target), QByteArray("old\r\n"));
    // The target and the link; a third entry would be a leftover of the write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);

    ASSERT_TRUE(fs.writeStreamThroughLink(link, produce(true), &error)) << qPrintable(error);
    EXPECT_EQ(fs.readAll(link), QByteArray("line\r\n").repeated(1000) + big);
    // Reading through the link gives the new content either way, so this check tells a replaced
    // target from a replaced link.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);

    // The marker is still in the text and would pass for a reason.
    error.clear();
    EXPECT_FALSE(fs.writeStreamThroughLink(dir.path() + QStringLiteral("/missing/x.ini"), produce(true), &error));
    EXPECT_FALSE(error.isEmpty());

    // Root rewriting a user's file leaves it the user's; the crash journal becomes root's own.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root writes another user's file";
    // GTEST_SKIP returns from the test, so what needs root has to stay behind all the other
    // checks.
    const QString journal = dir.path() + QStringLiteral("/journal");
    ASSERT_TRUE(fs.writeAtomicOwn(journal, "one"));
    for (const QString& file : {target, journal})
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    // Both files belong to the other user by now; the streamed write must keep that owner and
    // group, the journal's write must not.
    ASSERT_TRUE(fs.writeStreamThroughLink(link, produce(true), &error));
    ASSERT_TRUE(fs.writeAtomicOwn(journal, "two"));
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    ASSERT_EQ(::stat(QFile::encodeName(journal).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

} // namespace
// The streamed form of writeAtomic: a link at the path is replaced by the file, its target
// left as it was (in a folder others can write to a planted link leads nowhere), and a
// content given up half-way leaves the old file.
TEST(FileSystemTest, AStreamedAtomicWriteReplacesALinkItself)
{
    QTemporaryDir dir;
    PosixFileSystem fs;
    const QString target = dir.path() + QStringLiteral("/elsewhere.txt");
    const QString link = dir.path() + QStringLiteral("/export.csv");
    ASSERT_TRUE(fs.writeAtomic(target, "kept\r\n"));
    ASSERT_TRUE(QFile::link(target, link));
    const QByteArray big(2 * FileSystem::PieceBytes + 5, 'y');
    const auto produce = [&](bool finish) {
        // The chain stops at the first refusal of the sink, so nothing more is handed over after a
        // failed write.
        return [&big, finish](const FileSystem::ByteSink& sink) { return sink("a;b\r\n") && sink(big) && finish; };
    };
    EXPECT_FALSE(fs.writeStream(link, produce(false)));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_TRUE(fs.writeStream(link, produce(true)));
    // The opposite of writeStreamThroughLink: the path itself is now the regular file, and the
    // former target keeps its text.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fs.readAll(link), QByteArray("a;b\r\n") + big);
    EXPECT_EQ(fs.readAll(target), QByteArray("kept\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 2);
}

} // namespace nettal
