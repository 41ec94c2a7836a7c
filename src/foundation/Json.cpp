/*
 * Converts between QJsonValue and plain integers or text. parse() accepts only an object or array
 * at the top level, while the writers take scalars as well. pretty() lays out objects and arrays
 * recursively and leaves strings and other scalars to compact(), so quoting and number format are
 * Qt's in both forms.
 */
#include "foundation/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace Json {

bool isIntegral(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // The bounds are -2^63 and 2^63, both exact as doubles; the upper one is excluded because it
    // is one past the largest qint64. 3.0 passes, 3.5 does not.
    return std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}

std::optional<qint64> lenientInt(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Double: {
        const QVariant v = value.toVariant();
        // A number that Qt holds as a 64-bit integer is taken as it is, since a double loses
        // digits past 2^53: 9007199254740993 would come back as 9007199254740992.
        if (v.typeId() == QMetaType::LongLong)
            return v.toLongLong();
        const double d = std::trunc(value.toDouble());
        // Must come before the cast, because converting an out-of-range or non-finite double to an
        // integer is undefined. A value such as -2.7 is already -2 here and passes.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    case QJsonValue::String: {
        const QString s = value.toString();
        static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
        if (!pattern.match(s).hasMatch())
            return std::nullopt;
        bool ok = false;
        // A run of digits too long for 64 bits matches the pattern but clears `ok`, so it gives
        // nothing rather than a wrapped number.
        const qint64 n = (s.startsWith(QLatin1Char('+')) ? s.mid(1) : s).toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QByteArray compact(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A scalar: wrap it in an array and strip the brackets.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the number 5, `wrapped` is "[5]" and the part kept is "5".
    return wrapped.mid(1, wrapped.size() - 2);
}

namespace {

void writeString(QByteArray& out, const QString& s, const PrettyStyle& style)
{
    QByteArray encoded = compact(QJsonValue(s));
    // Qt leaves slashes bare, and replacing them in the encoded text cannot disturb another
    // escape, since none that Qt writes contains a slash: "a/b" becomes "a\/b".
    if (style.escapeSlash)
        encoded.replace("/", "\\/");
    out += encoded;
}

void writeValue(QByteArray& out, const QJsonValue& value, const PrettyStyle& style, int depth)
{
    // Members stand one level deeper than their closing bracket: at depth 1 with an indent of 2,
    // four spaces against two.
    const QByteArray pad(style.indent * (depth + 1), ' ');
    const QByteArray closePad(style.indent * depth, ' ');
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            out += "{}";
            return;
        }
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end());
        out += "{\n";
        for (qsizetype i = 0; i < keys.size(); ++i) {
            out += pad;
            writeString(out, keys[i], style);
            out += style.spaceBeforeColon ? " : " : ": ";
            writeValue(out, object.value(keys[i]), style, depth + 1);
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        out += closePad + "}";
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (qsizetype i = 0; i < array.size(); ++i) {
            out += pad;
            writeValue(out, array.at(i), style, depth + 1);
            out += i + 1 < array.size() ? ",\n" : "\n";
        }
        out += closePad + "]";
    } else if (value.isString()) {
        writeString(out, value.toString(), style);
    } else {
        out += compact(value);
    }
}

}  // namespace

QByteArray pretty(const QJsonValue& value, const PrettyStyle& style)
{
    QByteArray out;
    writeValue(out, value, style, 0);
    if (style.trailingNewline)
        out += '\n';
    return out;
}

std::optional<QJsonValue> parse(const QByteArray& bytes, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString() + QStringLiteral(" at offset ") + QString::number(parseError.offset);
        return std::nullopt;
    }
    if (doc.isObject())
        return QJsonValue(doc.object());
    if (doc.isArray())
        return QJsonValue(doc.array());
    if (error)
        *error = QStringLiteral("not an object or array");
    return std::nullopt;
}

}  // namespace Json
