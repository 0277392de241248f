#include "app/app_state.h"
#include "app/single_instance.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace nettal {
namespace {

TEST(SingleInstanceTest, OnlyTheFirstRegistrationIsFirstUntilItIsReleased)
{
    const QString name = QUuid::createUuid().toString();
    ASSERT_TRUE(RegisterApp(name));
    const std::int32_t held = appState().MutexHandle;
    EXPECT_GT(held, 0);
    // A second claim of the same name is told apart from creating it.
    EXPECT_FALSE(RegisterApp(name));
    EXPECT_EQ(appState().MutexHandle, held);
    UnregisterApp();
    EXPECT_EQ(appState().MutexHandle, 0);
    EXPECT_TRUE(RegisterApp(name));
    UnregisterApp();
}

} // namespace
} // namespace nettal
