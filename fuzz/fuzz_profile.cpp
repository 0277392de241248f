// The profile (INI) file parser on any bytes: the text it writes back unchanged is the text it
// read, byte for byte; a key it writes reads back as written, also after a round trip through
// the file; a key found through the section's index is the first of its name; the text check
// and the number reader take any value.

#include "fuzz_require.h"
#include "platform/platform.h"
#include "store/ini_document.h"
#include "store/profile_text.h"
#include "store/profile_value.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using nettal::IniDocument;
using nettal::IniLine;
using nettal::IniSection;

// The first key line of the name, as a plain scan finds it.
int FirstKey(const IniSection& section, QByteArrayView key)
{
    for (std::size_t i = 0; i < section.lines.size(); ++i)
        if (section.lines[i].kind == IniLine::Kind::Key && nettal::EqualIgnoringCase(section.lines[i].name(), key))
            return static_cast<int>(i);
    return -1;
}

// A value a write keeps as it is: text as the program writes it (UTF-8, which a UTF-16 file
// holds too), one line, no blanks around it, not in quotes.
QByteArray PlainValue(QByteArrayView bytes)
{
    QByteArray value;
    for (const char c : QString::fromUtf8(bytes).toUtf8())
        if (c != '\r' && c != '\n')
            value += c;
    while (value.startsWith(' ') || value.startsWith('\t'))
        value.remove(0, 1);
    while (value.endsWith(' ') || value.endsWith('\t'))
        value.chop(1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value.back() = 'x';
    return value;
}

} // namespace

using nettal::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static nettal::PlatformState platformState;
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::English, QLocale::UnitedStates)};
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    nettal::platform().locale = locales[size % std::size(locales)];

    const bool readable = nettal::ProfileTextProblem(text).isEmpty();
    IniDocument document = IniDocument::parse(text);
    Require(document.serialize() == text);

    // Every key of every section: the lookup agrees with a scan, and its value reads as a number
    // or not without failing.
    // The sections the file names, as far as they are headers.
    QList<QByteArray> sections;
    for (qsizetype at = 0; at < text.size() && sections.size() < 16;) {
        const qsizetype open = text.indexOf('[', at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(']', open);
        if (close < 0)
            break;
        at = open + 1;
        const QByteArray name = text.sliced(open + 1, close - open - 1).toByteArray().trimmed();
        if (document.section(name) && !sections.contains(name))
            sections << name;
    }
    QList<QByteArray> keys;
    for (const QByteArray& name : sections) {
        const IniSection* section = document.section(name);
        if (!section)
            continue;
        for (const IniLine& line : section->lines) {
            if (line.kind != IniLine::Kind::Key)
                continue;
            const int first = FirstKey(*section, line.name());
            Require(first >= 0 && section->find(line.name()) == first);
            Require(document.value(name, line.name()) == section->lines[static_cast<std::size_t>(first)].value());
            (void)nettal::ProfileValueNumber(line.value());
            (void)nettal::ProfileValueText(line.value());
            if (keys.size() < 16)
                keys << line.name().toByteArray();
        }
    }

    // Writes: to keys the file has, and to a new section and key; each reads back as written,
    // in the document and after writing and reading the file. The program writes only to a
    // file that reads as text (a damaged UTF-16 one could read as UTF-16 after a write).
    if (!readable)
        return 0;
    if (sections.isEmpty())
        sections << QByteArrayLiteral("Settings");
    keys << QByteArrayLiteral("NewKey");
    const QByteArray value = PlainValue(text.last(std::min<qsizetype>(text.size(), 24)));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QByteArray& section = sections[i % sections.size()];
        document.setValue(section, keys[i], value);
        Require(document.value(section, keys[i]) == value);
    }
    document.setValue("New Section", "Key", value);
    const IniDocument written = IniDocument::parse(document.serialize());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QByteArray& section = sections[i % sections.size()];
        Require(written.value(section, keys[i]) == value);
    }
    Require(written.value("New Section", "Key") == value);
    Require(document.removeKey("New Section", "Key") && !document.value("New Section", "Key"));
    return 0;
}
