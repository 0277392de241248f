#pragma once

// Hash index of section and key names, matched without regard to ASCII letter case. Names
// are stored lower-cased; a lookup lowers its name on the stack, without an allocation.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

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

class NameIndex {
public:
    void reserve(qsizetype size) { positions_.reserve(size); }
    void clear() { positions_.clear(); }

    // Keeps the first position given for a name.
    void insertFirst(QByteArrayView name, int position)
    {
        QByteArray lowered(name.data(), name.size());
        for (char& c : lowered)
            c = AsciiLower(c);
        // Stored one up, so that the 0 of a new slot means "not there yet".
        int& slot = positions_[lowered];
        if (slot == 0)
            slot = position + 1;
    }

    // The position of the name, or -1.
    int find(QByteArrayView name) const
    {
        constexpr qsizetype StackSize = 256;
        char stack[StackSize];
        QByteArray heap;
        QByteArray key;
        if (name.size() <= StackSize) {
            for (qsizetype i = 0; i < name.size(); ++i)
                stack[i] = AsciiLower(name[i]);
            key = QByteArray::fromRawData(stack, name.size());
        } else {
            heap = name.toByteArray();
            for (char& c : heap)
                c = AsciiLower(c);
            key = heap;
        }
        const auto it = positions_.constFind(key);
        return it == positions_.constEnd() ? -1 : it.value() - 1;
    }

    // Every position at or after `from` moves one on (a line was inserted there).
    void shiftFrom(int from)
    {
        for (auto it = positions_.begin(); it != positions_.end(); ++it)
            if (it.value() - 1 >= from)
                ++it.value();
    }

private:
    QHash<QByteArray, int> positions_;
};

} // namespace nettal
