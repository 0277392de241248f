// Where the settings file lives: beside a portable copy, in the configuration folder for an
// installed program whatever its prefix.

#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nettal {
namespace {

void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(ProgramFolderTest, PortableCopiesKeepTheirFilesBesideTheExecutable)
{
    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    const QString config = home + QStringLiteral("/.config/nettal");
    struct Case {
        const char* what;
        const char* folder; // below root, created writable
        const char* besideIt; // a file put beside the executable, or null
        bool portable;
    } cases[] = {
        {"a build tree", "src/build", "CMakeCache.txt", true},
        {"a folder an older version wrote its settings into", "home/.local/bin", "Nettal.ini", true},
        {"a folder with the portable marker", "usb/nettal", "nettal.portable", true},
        {"a per-user install: writable, nothing beside it", "home/.local/bin", nullptr, false},
        {"an install under /usr/local", "usr/local/bin", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tree(root.filePath(QStringLiteral("tree-XXXXXX")));
        const QString folder = tree.filePath(QLatin1String(c.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.besideIt)
            Touch(folder + QLatin1Char('/') + QLatin1String(c.besideIt));
        EXPECT_EQ(IsPortableFolder(folder), c.portable);
        EXPECT_EQ(ChooseProgramFolder(folder, QString(), home), c.portable ? folder : config);
    }
    // The system's own /usr/bin, where a packaged program run as root must not write.
    EXPECT_EQ(ChooseProgramFolder(QStringLiteral("/usr/bin"), QString(), home), config);
}

TEST(ProgramFolderTest, TheConfigurationFolderFollowsXdgConfigHome)
{
    EXPECT_EQ(ConfigProgramFolder(QStringLiteral("/srv/cfg/"), QStringLiteral("/home/u")),
              QStringLiteral("/srv/cfg/nettal"));
    // Unset or relative: the default, as the base-directory rules say.
    EXPECT_EQ(ConfigProgramFolder(QString(), QStringLiteral("/home/u")), QStringLiteral("/home/u/.config/nettal"));
    EXPECT_EQ(ConfigProgramFolder(QStringLiteral("cfg"), QStringLiteral("/home/u")),
              QStringLiteral("/home/u/.config/nettal"));
}

TEST(ProgramFolderTest, TheRunningProgramCreatesItsConfigurationFolder)
{
    // The test executable's folder holds nothing that makes it portable.
    ASSERT_FALSE(IsPortableFolder(QCoreApplication::applicationDirPath()));
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString path = SystemProgramFolder().path();
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(path, config.path() + QStringLiteral("/nettal"));
    EXPECT_TRUE(QDir(path).exists());
}

} // namespace
} // namespace nettal
