// System files (/proc, sysfs, pid and option files) are read only as regular files: whatever
// else stands at the path is neither waited on nor read.

#include "platform/small_file.h"
#include "support/platform/watchdog_child.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace nettal::test {
namespace {

// Leaves a socket file at the path: binding creates it, and it stays there after the descriptor is
// closed.
bool MakeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, since it would leave no room for the ending null.
    // The copy below leaves that null out and relies on the zeroed address.
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

TEST(SmallSystemFile, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string regular = folder + "/ppp0.pid";
    {
        QFile f(QString::fromStdString(regular));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1234\nppp0\n");
    }
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;
        LinkRule links;
        std::optional<std::string> read;
    };
    // The first entry is a hard link, which is a regular file itself, so LinkRule::Refuse does not
    // turn it away. The same symbolic link then appears under both rules, so that the rule alone
    // decides the result.
    const Case cases[] = {
        {"a regular file", [&](const std::string& p) { return ::link(regular.c_str(), p.c_str()) == 0; },
         LinkRule::Refuse, "1234\nppp0\n"},
        {"a link to it, followed", [&](const std::string& p) { return ::symlink(regular.c_str(), p.c_str()) == 0; },
         LinkRule::Follow, "1234\nppp0\n"},
        {"a link to it, not followed", [&](const std::string& p) { return ::symlink(regular.c_str(), p.c_str()) == 0; },
         LinkRule::Refuse, std::nullopt},
        {"a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, LinkRule::Follow, std::nullopt},
        {"a link to /dev/zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
         LinkRule::Follow, std::nullopt},
        {"a socket", MakeSocket, LinkRule::Follow, std::nullopt},
        {"a folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }, LinkRule::Follow,
         std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new name (f1, f2 and so on), as the calls that make the entries fail
        // on a path that exists.
        const std::string path = folder + "/f" + std::to_string(++n);
        ASSERT_TRUE(c.make(path));
        // A read that blocks, as on a FIFO without a writer, would hang the whole test, so it runs
        // in a child process; no result means it did not finish.
        const std::optional<QString> done = InWatchedChild([&] {
            const std::optional<std::string> text = ReadSmallSystemFile(path, 4096, c.links);
            // The prefix keeps a file read as empty apart from one that was not read.
            return text ? QStringLiteral("read:") + QString::fromStdString(*text) : QStringLiteral("none");
        });
        ASSERT_TRUE(done) << "waited on it";
        EXPECT_EQ(done->toStdString(), c.read ? "read:" + *c.read : "none");
    }
    // What the kernel's own files are: regular, read whole up to the limit.
    EXPECT_EQ(ReadSmallSystemFile("/proc/self/stat", 5).value_or("").size(), 5u);
    // This file reports a size of 0 though it has content, so a reader that went by the size would
    // return nothing.
    EXPECT_TRUE(ReadSmallSystemFile("/proc/sys/kernel/random/boot_id", 4096).has_value());
    // The interface's folder can be absent, for instance where sysfs is not mounted.
    if (QFile::exists(QStringLiteral("/sys/class/net/lo/mtu"))) {
        EXPECT_TRUE(ReadSmallSystemFile("/sys/class/net/lo/mtu", 64).has_value());
    }
}

} // namespace
} // namespace nettal::test
