/*
 * Runs the linked GoogleTest cases under a QCoreApplication, with the locale argument removed
 * beforehand.
 */
#include <QCoreApplication>

#include "support/test_locale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    nettal::test::ApplyLocaleArgument(argc, argv);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
