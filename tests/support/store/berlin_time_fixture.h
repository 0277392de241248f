#pragma once

// A store fixture on Central European time (TZ=Europe/Berlin): summer time makes days of 23
// and 25 hours and local times that are skipped or doubled.

#include "support/store/store_fixture.h"

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace nettal::test {

class BerlinTimeFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        previousTz_ = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        StoreFixture::SetUp();
    }
    void TearDown() override
    {
        StoreFixture::TearDown();
        if (previousTz_.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", previousTz_);
        tzset();
    }

private:
    QByteArray previousTz_;
};

} // namespace nettal::test
