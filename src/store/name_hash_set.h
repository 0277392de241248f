#pragma once

// A set of 64-bit hashes of names (open addressing): which names a pass over a file has met,
// without keeping the names. Two names of one hash count as one, so a caller treats "met"
// as "may have been met".

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nettal {

// 0 stands for a free slot.
class NameHashSet {
public:
    // False when it was there already.
    bool insert(std::uint64_t hash)
    {
        hash = hash == 0 ? 1 : hash;
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            if (slots_[i] == hash)
                return false;
            if (slots_[i] == 0) {
                slots_[i] = hash;
                ++count_;
                return true;
            }
        }
    }
    // Room for `count` hashes without growing.
    void reserve(std::size_t count)
    {
        std::size_t size = 1024;
        while (size < count * 2)
            size *= 2;
        if (size > slots_.size()) {
            std::vector<std::uint64_t> old = std::move(slots_);
            slots_.assign(size, 0);
            count_ = 0;
            for (const std::uint64_t h : old)
                if (h != 0)
                    insert(h);
        }
    }

    bool contains(std::uint64_t hash) const
    {
        hash = hash == 0 ? 1 : hash;
        if (slots_.empty())
            return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            if (slots_[i] == hash)
                return true;
            if (slots_[i] == 0)
                return false;
        }
    }

private:
    void grow() { reserve(slots_.empty() ? 512 : slots_.size()); }

    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
};

} // namespace nettal
