/*
 * Feeds hand-built property maps and a hand-set time in milliseconds to a StatusChanges and checks
 * which properties next() hands back to be told. One test walks a fixed timeline, the other merges
 * the answers of random polls into a map that stands for a listener. Time only moves forward
 * within a run, as each answer depends on what earlier calls told.
 */
#include "app/status_changes.h"

#include <gtest/gtest.h>

#include <random>

namespace nettal {
namespace {

// All four keys are set each time, so whole maps can be compared; the limit stays at -1 unless a
// test passes one.
QVariantMap Properties(bool monitoring, qint64 rcvd, qint64 duration, qint64 limit = -1)
{
    return {{QStringLiteral("MonitoringActive"), monitoring},
            {QStringLiteral("BytesReceivedCurrent"), rcvd},
            {QStringLiteral("DurationCurrentMs"), duration},
            {QStringLiteral("DurationLimitMs"), limit}};
}

TEST(StatusChanges, CountersAloneAreToldEveryTenSecondsAStateChangeAtOnceWithThem)
{
    // The starting map counts as told at time 0, hence the first counters at 10 s, not at 1 s.
    StatusChanges changes(10000, Properties(true, 0, 0), 0);
    int told = 0;
    // A line up, polled every second for 30 s: the counters go out at 10, 20 and 30 s.
    for (qint64 s = 1; s <= 30; ++s) {
        const QVariantMap changed = changes.next(Properties(true, s * 1000, s * 1000), s * 1000);
        if (!changed.isEmpty()) {
            ++told;
            EXPECT_EQ(s % 10, 0) << s;
            EXPECT_EQ(changed.value(QStringLiteral("BytesReceivedCurrent")).toLongLong(), s * 1000);
        }
    }
    EXPECT_EQ(told, 3);
    // Monitoring switched off at 31 s: at once, with the counters of that moment.
    const QVariantMap off = changes.next(Properties(false, 31000, 31000), 31000);
    EXPECT_EQ(off.value(QStringLiteral("MonitoringActive")), QVariant(false));
    EXPECT_EQ(off.value(QStringLiteral("DurationCurrentMs")).toLongLong(), 31000);
    // A limit is state, not a counter; nothing that did not change is told again.
    const QVariantMap limit = changes.next(Properties(false, 31000, 31000, 60000), 31500);
    // The counters still equal those told at 31 s, so the limit goes alone.
    EXPECT_EQ(limit.keys(), QStringList{QStringLiteral("DurationLimitMs")});
    // 29 s after the last counters the interval is long over, yet without a difference the answer
    // is empty.
    EXPECT_TRUE(changes.next(Properties(false, 31000, 31000, 60000), 60000).isEmpty());
}

TEST(StatusChanges, ListenersNeverMissAStateChangeNorLagMoreThanTheInterval)
{
    // Random polls against what a listener knows from the signals alone.
    std::mt19937 random(20270103);
    for (int run = 0; run < 200; ++run) {
        QVariantMap known = Properties(false, 0, 0);
        StatusChanges changes(10000, known, 0);
        qint64 now = 0, rcvd = 0, toldCountersAt = 0;
        bool monitoring = false;
        for (int poll = 0; poll < 100; ++poll) {
            now += std::uniform_int_distribution<qint64>(1, 4000)(random);
            rcvd += std::uniform_int_distribution<qint64>(0, 3)(random) * 1000;
            const bool switched = std::uniform_int_distribution<int>(0, 9)(random) == 0;
            monitoring = switched ? !monitoring : monitoring;
            const QVariantMap props = Properties(monitoring, rcvd, now);
            const QVariantMap changed = changes.next(props, now);
            for (auto it = changed.cbegin(); it != changed.cend(); ++it)
                known.insert(it.key(), it.value());
            // The duration is the poll's time and grows by at least 1 ms per poll, so its presence
            // marks counters being told.
            if (changed.contains(QStringLiteral("DurationCurrentMs")))
                toldCountersAt = now;
            ASSERT_EQ(known.value(QStringLiteral("MonitoringActive")), props.value(QStringLiteral("MonitoringActive")))
                << "run " << run << " poll " << poll;
            // Monitoring is already checked and the limit never moves here, so only counters can
            // differ: told at 12000, they may lag at 21999 but not at 22000.
            if (known != props) {
                ASSERT_LT(now - toldCountersAt, 10000) << "run " << run << " poll " << poll;
            }
        }
    }
}

} // namespace
} // namespace nettal
