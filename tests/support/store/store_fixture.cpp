/*
 * Gives each test a temporary program folder and points the platform at the fixture's own doubles.
 * SetUp() makes the folder first, because restart() hands it to the platform. restart() renews the
 * state and installs the same doubles again, so what they have recorded survives it.
 */
#include "support/store/store_fixture.h"

#include "platform/platform.h"
#include "store/profile_file.h"
#include "support/platform/renew_state.h"

#include <QFile>

namespace nettal::test {

void StoreFixture::SetUp()
{
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    programFolder_ = std::make_unique<FixedProgramFolder>(dir_->path());
    restart();
}

void StoreFixture::TearDown() { RenewState(); }

void StoreFixture::restart()
{
    RenewState();
    installPlatform();
}

void StoreFixture::installPlatform()
{
    // These point into the fixture and are usable only while it lives.
    Platform& p = platform();
    p.messageBoxes = &boxes;
    p.clock = &clock;
    p.beeper = &beeper;
    p.programFolder = programFolder_.get();
    p.fileSystem = &fileSystem;
    p.hostResolver = &resolver;
    p.internetState = &internetState;
    p.fileDialogs = &fileDialogs;
    p.locale = QLocale::system();
}

QByteArray StoreFixture::readFile(const QString& path) const
{
    QFile f(path);
    // A file that cannot be opened reads like an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void StoreFixture::writeFile(const QString& path, const QByteArray& data) const
{
    QFile f(path);
    // A failed open leaves this function only; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
    f.close();
    // The store trusts its parsed copy for a few milliseconds; a file changed behind its back
    // must be read afresh.
    ForgetProfileFile(path);
}

} // namespace nettal::test
