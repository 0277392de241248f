#pragma once

// A set of record numbers kept as runs: the numbers 1..n of a file Nettal wrote are one entry,
// and a file with gaps costs one entry per run, so never more than its lines.

#include <cstdint>
#include <iterator>
#include <map>

namespace nettal {

class RunSet {
public:
    bool contains(std::int32_t k) const
    {
        const auto it = runAt(k);
        return it != runs_.end();
    }

    void insert(std::int32_t k)
    {
        if (!runs_.empty()) {
            // The common case: the next number of the last run.
            auto last = std::prev(runs_.end());
            if (last->second == k) {
                ++last->second;
                return;
            }
            if (last->first <= k && k < last->second)
                return;
        }
        if (contains(k))
            return;
        const std::int64_t end = static_cast<std::int64_t>(k) + 1;
        auto next = runs_.upper_bound(k);
        std::int32_t begin = k;
        std::int64_t stop = end;
        if (next != runs_.begin()) {
            auto before = std::prev(next);
            if (before->second == k) {
                begin = before->first;
                runs_.erase(before);
            }
        }
        if (next != runs_.end() && next->first == stop) {
            stop = next->second;
            runs_.erase(next);
        }
        runs_.emplace(begin, static_cast<std::int64_t>(stop));
    }

    void remove(std::int32_t k)
    {
        const auto it = runAt(k);
        if (it == runs_.end())
            return;
        const std::int32_t begin = it->first;
        const std::int64_t end = it->second;
        runs_.erase(it);
        if (begin < k)
            runs_.emplace(begin, static_cast<std::int64_t>(k));
        if (static_cast<std::int64_t>(k) + 1 < end)
            runs_.emplace(k + 1, end);
    }

    // The last number of the run that holds `from` (from - 1 when it is not in the set).
    std::int64_t runEnd(std::int32_t from) const
    {
        const auto it = runAt(from);
        return it == runs_.end() ? static_cast<std::int64_t>(from) - 1 : it->second - 1;
    }

    void clear() { runs_.clear(); }
    std::size_t runCount() const { return runs_.size(); }

private:
    // begin -> end (exclusive; 64 bits so that the largest number has an end)
    using Runs = std::map<std::int32_t, std::int64_t>;

    Runs::const_iterator runAt(std::int32_t k) const
    {
        auto it = runs_.upper_bound(k);
        if (it == runs_.begin())
            return runs_.end();
        --it;
        return k < it->second ? it : runs_.end();
    }

    Runs runs_;
};

} // namespace nettal
