#pragma once

// Hash index of section and key names, matched without regard to ASCII letter case. It holds
// only hashes and positions; the names stay in the lines they come from, and a lookup
// compares against them there. That keeps a file of many records from needing a second copy
// of every name, and a lookup from chasing more memory than the line it finds.

#include <QByteArrayView>

#include <cstdint>
#include <vector>

namespace nettal {

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

inline std::uint32_t HashIgnoringCase(QByteArrayView name)
{
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(AsciiLower(c));
        h *= 16777619u;
    }
    return h;
}

class NameIndex {
public:
    void clear()
    {
        slots_.clear();
        count_ = 0;
    }

    // The position of the name, or -1. nameAt(position) gives the name stored there.
    template <class NameAt>
    int find(QByteArrayView name, NameAt nameAt) const
    {
        if (slots_.empty())
            return -1;
        const std::uint32_t hash = HashIgnoringCase(name);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.position < 0)
                return -1;
            if (slot.hash == hash && EqualIgnoringCase(nameAt(slot.position), name))
                return slot.position;
        }
    }

    // Adds the name unless it is there already: the first position given for a name stays.
    template <class NameAt>
    void insertFirst(QByteArrayView name, int position, NameAt nameAt)
    {
        if (find(name, nameAt) >= 0)
            return;
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        place(HashIgnoringCase(name), position);
        ++count_;
    }

    // Every position at or after `from` moves one on (a line was inserted there).
    void shiftFrom(int from)
    {
        for (Slot& slot : slots_)
            if (slot.position >= from)
                ++slot.position;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t position = -1;
    };

    void place(std::uint32_t hash, int position)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].position >= 0)
            i = (i + 1) & mask;
        slots_[i] = Slot{hash, position};
    }

    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        for (const Slot& slot : old)
            if (slot.position >= 0)
                place(slot.hash, slot.position);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace nettal
