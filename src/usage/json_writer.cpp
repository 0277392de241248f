/*
 * Appends JSON text to one byte buffer, with the nesting depth and a first-member flag as the only
 * state. Values and container openings go through item, which writes the comma, line break and key
 * before them. The caller must pair each begin with its end and pass a null key inside arrays, as
 * nothing checks this. Keys are copied unescaped; only text values pass through JsonString.
 */
#include "usage/json_writer.h"

#include <QLocale>

namespace nettal {

QByteArray JsonString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        // Bytes of multi-byte UTF-8 characters are negative where char is signed and would pass
        // for control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

void JsonWriter::newline()
{
    if (indent_ == 0)
        return;
    out_ += '\n';
    out_ += QByteArray(depth_ * indent_, ' ');
}

void JsonWriter::item(const char* key)
{
    if (!first_)
        out_ += ',';
    first_ = false;
    // The outermost value gets no line break before it.
    if (depth_ > 0)
        newline();
    if (key) {
        out_ += '"';
        out_ += key;
        out_ += indent_ ? "\": " : "\":";
    }
}

JsonWriter& JsonWriter::beginObject(const char* key)
{
    item(key);
    out_ += '{';
    ++depth_;
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::endObject()
{
    --depth_;
    // Still set when nothing was written inside, so an empty object stays {} on one line.
    if (!first_)
        newline();
    out_ += '}';
    // The closed object counts as a member of its parent, so the next one gets a comma.
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::beginArray(const char* key)
{
    item(key);
    out_ += '[';
    ++depth_;
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::endArray()
{
    --depth_;
    if (!first_)
        newline();
    out_ += ']';
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::value(const char* key, const QString& text)
{
    item(key);
    out_ += JsonString(text);
    return *this;
}

JsonWriter& JsonWriter::value(const char* key, const std::optional<QString>& text)
{
    return text ? value(key, *text) : null(key);
}

JsonWriter& JsonWriter::value(const char* key, bool flag)
{
    item(key);
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(const char* key, qint64 number)
{
    item(key);
    out_ += QByteArray::number(number);
    return *this;
}

JsonWriter& JsonWriter::value(const char* key, double number)
{
    item(key);
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    out_ += QByteArray::number(number, 'g', 15);
    return *this;
}

JsonWriter& JsonWriter::value(const char* key, std::optional<Fixed64> number)
{
    if (!number)
        return null(key);
    item(key);
    out_ += number->toText(QLocale::c()).toLatin1();
    return *this;
}

JsonWriter& JsonWriter::null(const char* key)
{
    item(key);
    out_ += "null";
    return *this;
}

} // namespace nettal
