#pragma once

#include "platform/beeper.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"

#include <QDateTime>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace nettal::test {

struct ShownBox {
    QStringList lines;
    MsgButtons buttons;
    MsgIcon icon;
    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// Records every box; answers from a script, else the first button (Ok or Yes).
class FakeMessageBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const QStringList& lines, MsgButtons buttons, MsgIcon icon) override;
    void answerNext(MsgAnswer answer) { script.push_back(answer); }
    bool anyContains(const QString& fragment) const;
    int countContaining(const QString& fragment) const;
    void clear()
    {
        shown.clear();
        script.clear();
    }

    std::vector<ShownBox> shown;
    std::deque<MsgAnswer> script;
    // Runs while a box is "open", before it is answered (to force events during a box).
    std::function<void(const ShownBox&)> onShow;
};

class FakeClock final : public Clock {
public:
    QDateTime now() const override { return current; }
    std::int64_t monotonicMs() const override
    {
        const std::int64_t read = monotonic;
        monotonic += advancePerReadMs;
        return read;
    }
    // A step of the wall clock only; time passing moves both.
    void set(const QDateTime& moment) { current = moment; }
    void advanceMs(qint64 ms)
    {
        current = current.addMSecs(ms);
        monotonic += ms;
    }
    QDateTime current = QDateTime(QDate(2024, 3, 18), QTime(10, 0));
    mutable std::int64_t monotonic = 1000000;
    // Each read finds the clock this much later, as calls a few ms apart in one poll do.
    std::int64_t advancePerReadMs = 0;
};

class CountingBeeper final : public Beeper {
public:
    void beep() override { ++count; }
    int count = 0;
};

} // namespace nettal::test
