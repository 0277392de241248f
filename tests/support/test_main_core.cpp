/*
 * Runs the tests under a core application, applying the locale argument before Qt and GoogleTest
 * read the arguments.
 */
#include <QCoreApplication>

#include "support/fresh_state_per_test.h"
#include "support/platform/test_locale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    nettal::test::ApplyLocaleArgument(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    nettal::test::InstallFreshStatePerTest();
    return RUN_ALL_TESTS();
}
