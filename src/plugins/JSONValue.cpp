/*
 * Converts values between Qt's JSON nodes, JSON text and the variant, descending recursively into
 * arrays and objects. Text is read through a Qt document and then fromQJson(); writing goes
 * through toQJson() first. One element that cannot be converted fails the whole value, so no
 * partial tree is returned.
 */
#include "plugins/JSONValue.h"

#include "foundation/Json.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// A null pointer means the caller does not want the reason.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}  // namespace

bool JSONValue::operator==(const JSONValue& other) const
{
    // std::variant compares doubles with ==, so a NaN equals nothing.
    return m_value == other.m_value;
}

std::optional<JSONValue> JSONValue::fromQJson(const QJsonValue& node, QString* error)
{
    switch (node.type()) {
    case QJsonValue::Null:
        return JSONValue();
    case QJsonValue::Bool:
        return JSONValue(node.toBool());
    case QJsonValue::Double: {
        // Qt keeps integer literals that fit 64 bits exactly; other integral numbers
        // arrive as doubles.
        const QCborValue cbor = QCborValue::fromJsonValue(node);
        if (cbor.isInteger())
            return JSONValue(qint64(cbor.toInteger()));
        // An integral double such as 1e3 becomes int 1000, while 0.5 falls through and stays a
        // double.
        if (Json::isIntegral(node))
            return JSONValue(qint64(node.toDouble()));
        return JSONValue(node.toDouble());
    }
    case QJsonValue::String:
        return JSONValue(node.toString());
    case QJsonValue::Array: {
        Array items;
        const QJsonArray array = node.toArray();
        items.reserve(std::size_t(array.size()));
        for (const QJsonValue& element : array) {
            // The innermost failure has already filled in the error, so it is passed up without a
            // text of its own.
            auto item = fromQJson(element, error);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return JSONValue(std::move(items));
    }
    case QJsonValue::Object: {
        Object members;
        const QJsonObject object = node.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            auto member = fromQJson(it.value(), error);
            if (!member)
                return std::nullopt;
            // A QJsonObject holds a key once, so emplace() meets no duplicates.
            members.emplace(it.key(), std::move(*member));
        }
        return JSONValue(std::move(members));
    }
    // Undefined is what a lookup of a missing key returns; it is no value and ends in the failure
    // below.
    case QJsonValue::Undefined:
        break;
    }
    setError(error, QStringLiteral("Unsupported JSON value"));
    return std::nullopt;
}

std::optional<JSONValue> JSONValue::parse(const QByteArray& text, QString* error)
{
    // Qt's reader takes only arrays and objects at the top; wrap the text so that
    // scalars read too ("1],[2" still fails: the wrapped text is not one array).
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &parseError);
    // The size test catches what parses but is not one value: empty text becomes "[]" with no
    // element, and "1,2" becomes "[1,2]" with two.
    if (parseError.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1) {
        setError(error, parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                      : QStringLiteral("not one JSON value"));
        return std::nullopt;
    }
    return fromQJson(document.array().first(), error);
}

std::optional<QJsonValue> JSONValue::toQJson(QString* error) const
{
    switch (kind()) {
    case Case::Bool:
        return QJsonValue(*as<bool>());
    case Case::Int:
        return QJsonValue(*as<qint64>());
    case Case::Double: {
        const double d = *as<double>();
        // JSON has no notation for infinity or NaN, so the value is refused rather than changed.
        if (!std::isfinite(d)) {
            setError(error, QStringLiteral("a non-finite number cannot be written as JSON"));
            return std::nullopt;
        }
        return QJsonValue(d);
    }
    case Case::String:
        return QJsonValue(*as<QString>());
    case Case::Array: {
        QJsonArray array;
        // as<Array>() cannot be null here, because kind() is the index of the alternative held;
        // the other cases rely on the same.
        for (const JSONValue& item : *as<Array>()) {
            auto node = item.toQJson(error);
            if (!node)
                return std::nullopt;
            array.append(*node);
        }
        return QJsonValue(array);
    }
    case Case::Object: {
        QJsonObject object;
        for (const auto& [key, member] : *as<Object>()) {
            auto node = member.toQJson(error);
            if (!node)
                return std::nullopt;
            object.insert(key, *node);
        }
        return QJsonValue(object);
    }
    // Shares the return after the switch.
    case Case::Null:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

std::optional<QByteArray> JSONValue::serialize(QString* error) const
{
    auto node = toQJson(error);
    if (!node)
        return std::nullopt;
    // The value may be a scalar, which a QJsonDocument cannot hold at its top.
    return Json::compact(*node);
}
