// The check before a shared library is loaded, on a real one (this test program, which is
// position-independent) whole, cut short anywhere, and on what is no library at all.

#include "platform/shared_object_check.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace nettal::test {
namespace {

QByteArray ThisProgram()
{
    QFile self(QStringLiteral("/proc/self/exe"));
    return self.open(QIODevice::ReadOnly) ? self.readAll() : QByteArray();
}

QString FaultOf(const QByteArray& file) { return SharedObjectFault(file.left(SharedObjectHeadBytes), file.size()); }

TEST(SharedObjectCheckTest, AWholeLibraryPassesAndOneCutShortAnywhereDoesNot)
{
    const QByteArray whole = ThisProgram();
    ASSERT_GT(whole.size(), SharedObjectHeadBytes);
    EXPECT_EQ(FaultOf(whole), QString());
    for (const qsizetype cut : {qsizetype{0}, qsizetype{10}, qsizetype{63}, qsizetype{64}, qsizetype{100},
                                qsizetype{4096}, whole.size() / 2, whole.size() - 1})
        EXPECT_NE(FaultOf(whole.left(cut)), QString()) << "cut at " << cut;
    // Cuts anywhere else, seeded.
    std::mt19937 random(33);
    std::uniform_int_distribution<qsizetype> at(0, whole.size() - 1);
    for (int i = 0; i < 200; ++i) {
        const qsizetype cut = at(random);
        EXPECT_NE(FaultOf(whole.left(cut)), QString()) << "cut at " << cut;
    }
}

TEST(SharedObjectCheckTest, WhatIsNoLibraryIsNamedSo)
{
    QByteArray whole = ThisProgram();
    ASSERT_FALSE(whole.isEmpty());
    QByteArray otherClass = whole;
    otherClass[4] = 1; // 32-bit
    QByteArray noHeaders = whole;
    noHeaders[56] = 0; // e_phnum
    noHeaders[57] = 0;
    const struct {
        QByteArray file;
        const char* fault;
    } cases[] = {
        {QByteArray(), "too short for a shared library"},
        {QByteArray(8192, 'x'), "not a shared library"},
        {QByteArray("#!/bin/sh\n") + QByteArray(200, '\n'), "not a shared library"},
        {otherClass, "not a 64-bit shared library"},
        {noHeaders, "damaged: no program headers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FaultOf(c.file), QLatin1String(c.fault));
}

} // namespace
} // namespace nettal::test
