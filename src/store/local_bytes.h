#pragma once

// The 8-bit text of a section or key name for the profile functions. Names are short and
// plain ASCII almost always; those are copied to the stack instead of the heap, which counts
// when a history import reads hundreds of thousands of values.

#include <QByteArray>
#include <QString>

namespace nettal {

class LocalBytes {
public:
    explicit LocalBytes(const QString& text)
    {
        const qsizetype size = text.size();
        if (size <= StackSize) {
            const QChar* chars = text.constData();
            qsizetype i = 0;
            for (; i < size && chars[i].unicode() < 128; ++i)
                stack_[i] = static_cast<char>(chars[i].unicode());
            if (i == size) {
                bytes_ = QByteArray::fromRawData(stack_, size);
                return;
            }
        }
        bytes_ = text.toLocal8Bit();
    }
    LocalBytes(const LocalBytes&) = delete;
    LocalBytes& operator=(const LocalBytes&) = delete;

    const QByteArray& bytes() const { return bytes_; }

private:
    static constexpr qsizetype StackSize = 64;
    char stack_[StackSize];
    QByteArray bytes_;
};

} // namespace nettal
