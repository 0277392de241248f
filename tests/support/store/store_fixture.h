#pragma once

#include "platform/file_system.h"
#include "platform/program_folder.h"
#include "support/platform/fake_host_resolver.h"
#include "support/platform/fake_internet_state.h"
#include "support/platform/fake_platform.h"
#include "support/platform/scripted_file_dialogs.h"

#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace nettal::test {

// Each test gets its own empty program folder, fresh module-wide state and fake message
// boxes, clock, beeper, resolver and Internet state; the real file system stays underneath.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program as after a restart: every module-wide record fresh, the same folder and doubles.
    void restart();

    QString folder() const { return dir_->path(); }
    QString iniPath() const { return folder() + QStringLiteral("/Nettal.ini"); }
    // Reads and writes files directly, around the store.
    QByteArray readFile(const QString& path) const;
    void writeFile(const QString& path, const QByteArray& data) const;
    QByteArray readIni() const { return readFile(iniPath()); }
    void writeIni(const QByteArray& data) const { writeFile(iniPath(), data); }

    FakeMessageBoxes boxes;
    FakeClock clock;
    CountingBeeper beeper;
    ScriptedFileDialogs fileDialogs;
    PosixFileSystem fileSystem;
    FakeHostResolver resolver;
    FakeInternetState internetState;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<FixedProgramFolder> programFolder_;

private:
    void installPlatform();
};

} // namespace nettal::test
