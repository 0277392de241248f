/*
 * Walks a JSON value and its schema side by side, depth first, and returns at the first mismatch.
 * The root schema travels unchanged through the recursion because references are looked up in its
 * "$defs", while the value, its subschema and the path narrow with each step. The path starts at
 * "$" and grows by ".name" or "[index]", so a message such as "$.list[2]: wrong type" points at
 * the culprit. Keywords that the code does not look up have no effect.
 */
#pragma once

// A small JSON Schema checker for the schema files of the program's JSON output: the
// keywords they use (type, const, enum, required, properties, additionalProperties, items,
// minimum, pattern, $ref to "#/$defs/..."). Gives the first violation, empty when none.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>

namespace nettal::test {

inline bool JsonHasType(const QJsonValue& v, const QString& type)
{
    if (type == QLatin1String("object"))
        return v.isObject();
    if (type == QLatin1String("array"))
        return v.isArray();
    if (type == QLatin1String("string"))
        return v.isString();
    if (type == QLatin1String("boolean"))
        return v.isBool();
    if (type == QLatin1String("null"))
        return v.isNull();
    if (type == QLatin1String("number"))
        return v.isDouble();
    // JSON has one number type, so whole numbers are told by value: 2.0 converts to 2 and matches,
    // whereas 2.5 cannot be converted, gives the default 0 and fails.
    if (type == QLatin1String("integer"))
        return v.isDouble() && v.toDouble() == static_cast<double>(v.toInteger());
    // An unknown type name matches no value, so a misspelt one in a schema shows up as a wrong
    // type.
    return false;
}

inline QString JsonSchemaViolation(const QJsonValue& v, const QJsonObject& schema, const QJsonObject& root,
                                   const QString& where = QStringLiteral("$"))
{
    if (schema.contains(QLatin1String("$ref"))) {
        const QString ref = schema.value(QLatin1String("$ref")).toString();
        // Only the last segment counts: "#/$defs/entry" gives "entry".
        const QString name = ref.section(QLatin1Char('/'), -1);
        const QString error =
            JsonSchemaViolation(v, root.value(QLatin1String("$defs")).toObject().value(name).toObject(), root, where);
        // A match does not end the check: keywords standing beside the "$ref" are applied as well.
        if (!error.isEmpty())
            return error;
    }
    if (schema.contains(QLatin1String("type"))) {
        const QJsonValue t = schema.value(QLatin1String("type"));
        bool ok = false;
        if (t.isString())
            ok = JsonHasType(v, t.toString());
        // For a list such as ["string", "null"] one match is enough. If the type is a single
        // string, toArray() is empty and the loop does nothing.
        for (const QJsonValue& one : t.toArray())
            ok = ok || JsonHasType(v, one.toString());
        if (!ok)
            return where + QStringLiteral(": wrong type");
    }
    if (schema.contains(QLatin1String("const")) && v != schema.value(QLatin1String("const")))
        return where + QStringLiteral(": not the constant");
    if (schema.contains(QLatin1String("enum")) && !schema.value(QLatin1String("enum")).toArray().contains(v))
        return where + QStringLiteral(": not in the enumeration");
    // The bound is inclusive, so 0 passes a minimum of 0. Values that are not numbers skip this
    // test; refusing them is left to "type".
    if (v.isDouble() && schema.contains(QLatin1String("minimum"))
        && v.toDouble() < schema.value(QLatin1String("minimum")).toDouble())
        return where + QStringLiteral(": below the minimum");
    // The pattern may match anywhere in the string: "b" accepts "abc" unless the schema anchors it
    // with ^ and $.
    if (v.isString() && schema.contains(QLatin1String("pattern"))
        && !QRegularExpression(schema.value(QLatin1String("pattern")).toString()).match(v.toString()).hasMatch())
        return where + QStringLiteral(": does not match the pattern");
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        const QJsonObject properties = schema.value(QLatin1String("properties")).toObject();
        // Missing members are reported before the contents of those present. Without "required"
        // the array is empty and nothing is demanded.
        for (const QJsonValue& name : schema.value(QLatin1String("required")).toArray())
            if (!o.contains(name.toString()))
                return where + QStringLiteral(": lacks ") + name.toString();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (properties.contains(it.key())) {
                const QString error = JsonSchemaViolation(it.value(), properties.value(it.key()).toObject(), root,
                                                          where + QLatin1Char('.') + it.key());
                if (!error.isEmpty())
                    return error;
            } else if (schema.value(QLatin1String("additionalProperties")) == QJsonValue(false)) {
                // Only a literal false refuses members that "properties" does not list; if the
                // keyword is absent, they pass unchecked.
                return where + QStringLiteral(": unknown member ") + it.key();
            }
        }
    }
    if (v.isArray() && schema.contains(QLatin1String("items"))) {
        const QJsonArray a = v.toArray();
        // One schema serves all elements, and an empty array passes.
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QString error = JsonSchemaViolation(a.at(i), schema.value(QLatin1String("items")).toObject(), root,
                                                      where + QStringLiteral("[%1]").arg(i));
            if (!error.isEmpty())
                return error;
        }
    }
    return {};
}

} // namespace nettal::test
