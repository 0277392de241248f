#pragma once

// A JSON text written member by member in a fixed order: a report of thousands of periods
// costs a fraction of building a QJsonDocument, and the members read in the documented order.

#include "store/fixed64.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace nettal {

class JsonWriter {
public:
    // indent: spaces per level; 0 writes one line.
    explicit JsonWriter(int indent = 2) : indent_(indent) {}

    JsonWriter& beginObject(const char* key = nullptr);
    JsonWriter& endObject();
    JsonWriter& beginArray(const char* key = nullptr);
    JsonWriter& endArray();
    JsonWriter& value(const char* key, const QString& text);
    JsonWriter& value(const char* key, const std::optional<QString>& text); // none: null
    JsonWriter& value(const char* key, bool flag);
    JsonWriter& value(const char* key, qint64 number);
    JsonWriter& value(const char* key, double number);
    // Whole numbers exact, a fraction as a decimal; none: null.
    JsonWriter& value(const char* key, std::optional<Fixed64> number);
    JsonWriter& null(const char* key);

    QByteArray text() const { return out_ + '\n'; }

private:
    void item(const char* key);
    void newline();

    QByteArray out_;
    int indent_;
    int depth_ = 0;
    bool first_ = true;
};

// The text in double quotes with the characters JSON requires escaped.
QByteArray JsonString(const QString& text);

} // namespace nettal
