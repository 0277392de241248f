// The crash journal reader on any bytes, as they are and with a right check line after them
// (else nearly every input would end at the check): it never fails, and a journal it reads,
// written again, reads back to the same totals and names.

#include "fuzz_require.h"
#include "store/crash_journal.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using nettal::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)nettal::ParseJournal(bytes);
    const QByteArray checked =
        bytes.toByteArray() + "Check=" + QByteArray::number(nettal::JournalChecksum(bytes), 16) + '\n';
    const std::optional<nettal::JournalEntry> entry = nettal::ParseJournal(checked);
    if (!entry)
        return 0;
    const std::optional<nettal::JournalEntry> again = nettal::ParseJournal(nettal::JournalText(*entry));
    Require(again.has_value());
    Require(again->sent == entry->sent && again->rcvd == entry->rcvd && again->duration == entry->duration);
    Require(again->writer == entry->writer && again->file == entry->file);
    Require(again->baseRecord == entry->baseRecord && again->baseName == entry->baseName);
    Require(again->resetSince == entry->resetSince && again->writerStart == entry->writerStart);
    Require(again->sequence == entry->sequence);
    return 0;
}
