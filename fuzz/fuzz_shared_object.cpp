// The check before a shared library is loaded on any bytes: it never reads past what it was
// given, and a file it passes is never shorter than the header it read.

#include "platform/shared_object_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // As given, and as the head of a longer file.
    for (const qint64 length : {static_cast<qint64>(size), static_cast<qint64>(size) * 4})
        if (nettal::SharedObjectFault(bytes, length).isEmpty() && size < 64)
            std::abort();
    return 0;
}
