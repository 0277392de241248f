// The digest the profile functions keep of a file, against the file parsed whole, on any bytes:
// the file's bytes, then edits and reads chosen by the bytes after a NUL. Every read gives what
// IniDocument gives with the same edits applied.

#include "fuzz_require.h"
#include "platform/platform.h"
#include "store/ini_document.h"
#include "store/profile_digest.h"
#include "store/profile_edit.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using nettal::IniDocument;
using nettal::ProfileDigest;
using nettal::ProfileEdit;
using nettal::fuzz::Require;

// Names the reads and edits use: the records' kind and others, in mixed case.
const QByteArray Sections[] = {"Settings", "SETTINGS", "r1|a", "R1|A", "r2|b", "RemoteAccess", "x", "r9|z"};
const QByteArray Keys[] = {"DateStamp1",    "datestamp2", "DateStamp02", "DateStamp0",          "DateStamp3",
                           "LastDateStamp", "Sent",       "rcvd",        "DateStamp2147483647", "Other"};
const QByteArray Values[] = {"", "r1|a", "R2|B", "5", " 'q' ", "r9|z"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static nettal::PlatformState platformState; // no file system: the digest reads the bytes
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArrayView file = split < 0 ? input : input.first(split);
    const QByteArrayView ops = split < 0 ? QByteArrayView() : input.sliced(split + 1);

    // The file as a ReplaceFile edit gives it: the digest then reads its bytes, not a file.
    ProfileEdit replace;
    replace.kind = ProfileEdit::Kind::ReplaceFile;
    replace.value = file.toByteArray();
    ProfileDigest digest;
    IniDocument model;
    digest.apply(replace);
    nettal::ApplyProfileEdit(model, replace);

    const auto check = [&](const QByteArray& section, const QByteArray& key) {
        Require(digest.value(section, key) == model.value(section, key));
        Require(digest.hasSection(section) == model.hasSection(section));
    };
    for (const QByteArray& section : Sections)
        for (const QByteArray& key : Keys)
            check(section, key);
    const nettal::IniSection* settings = model.section("Settings");
    Require(digest.highestRecordKey() == (settings ? nettal::HighestRecordKeyOf(*settings) : 0));

    for (qsizetype i = 0; i + 3 < ops.size(); i += 4) {
        const auto byte = [&](int at) { return static_cast<unsigned char>(ops[i + at]); };
        ProfileEdit edit;
        edit.section = Sections[byte(1) % std::size(Sections)];
        edit.key = Keys[byte(2) % std::size(Keys)];
        edit.value = Values[byte(3) % std::size(Values)];
        switch (byte(0) % 4) {
        case 0: edit.kind = ProfileEdit::Kind::SetValue; break;
        case 1: edit.kind = ProfileEdit::Kind::RemoveKey; break;
        case 2:
            edit.kind = ProfileEdit::Kind::ReplaceSection;
            edit.entries = {edit.key + "=" + edit.value, Keys[byte(3) % std::size(Keys)] + "=x"};
            break;
        default: check(edit.section, edit.key); continue;
        }
        digest.apply(edit);
        nettal::ApplyProfileEdit(model, edit);
        check(edit.section, edit.key);
        settings = model.section("Settings");
        Require(digest.highestRecordKey() == (settings ? nettal::HighestRecordKeyOf(*settings) : 0));
    }
    for (const QByteArray& section : Sections)
        for (const QByteArray& key : Keys)
            check(section, key);
    return 0;
}
