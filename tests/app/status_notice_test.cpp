// The main window's status line tells why the program is not on the session bus: here a bus
// that takes connections and never answers, as a stopped daemon does.

#include "app/lifecycle.h"
#include "app/remote_access_setup.h"
#include "app/single_instance.h"
#include "app/status_on_the_bus.h"
#include "monitor/backends/backend.h"
#include "support/monitor/scripted_backend.h"
#include "support/store/store_fixture.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"

#include <QLabel>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace nettal {
namespace {

class StatusNotice : public test::StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        SetDefaultInstanceName(QUuid::createUuid().toString());
        SetBackendFactory([](const QString&, QString&) {
            auto backend = std::make_unique<test::ScriptedBackend>();
            backend->entryNames = {"Test ISP"};
            return backend;
        });
        writeIni("[Settings]\r\nRefreshInterval=1000\r\n");
        // Listening, never accepting: the handshake is never answered.
        const QByteArray path = QFile::encodeName(folder()) + "/silent-bus";
        silent = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(silent, 8), 0);
        savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
    }
    void TearDown() override
    {
        DestroyWindows();
        UnregisterApp();
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
        if (silent >= 0)
            ::close(silent);
        StoreFixture::TearDown();
    }

    int silent = -1;
    QByteArray savedAddress;
};

TEST_F(StatusNotice, AProgramTheBusDoesNotAnswerSaysSoInItsStatusLine)
{
    Main();
    ASSERT_NE(forms().main, nullptr);
    auto* notice = forms().main->findChild<QLabel*>(QStringLiteral("lblBusNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisibleTo(forms().main));
    {
        StatusService status;
        OfferStatusOnTheBus(status);
        // Told after BusStartLimitMs; a start that waited for the bus would not get here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return notice->isVisibleTo(forms().main); }, 20000));
        EXPECT_TRUE(notice->text().startsWith(QStringLiteral("Not on the session bus: it does not answer")))
            << qPrintable(notice->text());
        EXPECT_FALSE(status.registered());
    }
}

} // namespace
} // namespace nettal
