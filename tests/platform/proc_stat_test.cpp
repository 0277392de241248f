/*
 * Checks how the state letter and start time are parsed from a /proc stat line, whatever the
 * program's name contains, and which states count as running.
 */
#include "platform/proc_stat.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace nettal::test {
namespace {

TEST(ProcStatTest, StateAndStartAreTakenAfterTheLastParenthesis)
{
    // The start time is field 22 of the line. Process id, name and state come first, so it is the
    // 19th number here, 987654.
    const QByteArray tail = " 1 1 1 0 -1 4194560 100 0 0 0 5 3 0 0 20 0 1 0 987654 1000 100";
    const struct {
        QByteArray line;
        std::optional<ProcStat> parsed;
    } cases[] = {
        {QByteArray("42 (nettal) S") + tail + "\n", ProcStat{'S', 987654}},
        {QByteArray("42 (a (b) c) Z") + tail, ProcStat{'Z', 987654}},
        {QByteArray("42 (x) ) T") + tail, ProcStat{'T', 987654}},
        {"42 (nettal) S 1 1", std::nullopt},
        {QByteArray("42 nettal S") + tail, std::nullopt},
        {QByteArray("42 (nettal)S") + tail, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.constData());
        const std::optional<ProcStat> parsed = ParseProcStat(c.line);
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->state, c.parsed->state);
            EXPECT_EQ(parsed->start, c.parsed->start);
        }
    }
    // A zombie (Z) or dead process (X) has ended, while a stopped one (T) can still go on.
    EXPECT_FALSE(StillRuns({'Z', 1}));
    EXPECT_FALSE(StillRuns({'X', 1}));
    EXPECT_TRUE(StillRuns({'T', 1}));
    EXPECT_TRUE(StillRuns({'S', 1}));
}

} // namespace
} // namespace nettal::test
