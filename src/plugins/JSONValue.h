#pragma once

#include <QJsonValue>
#include <QString>

#include <map>
#include <optional>
#include <variant>
#include <vector>

// A JSON value of the plug-in protocol. Seven cases, taken apart by matching:
// bool, int (64-bit), double, string, array, object, null. Equality is
// structural and never crosses cases (int 1 differs from double 1.0).
class JSONValue {
public:
    struct Null {
        bool operator==(const Null&) const = default;
    };
    using Array = std::vector<JSONValue>;
    using Object = std::map<QString, JSONValue>;
    using Storage = std::variant<bool, qint64, double, QString, Array, Object, Null>;
    enum class Case { Bool, Int, Double, String, Array, Object, Null };

    JSONValue() : m_value(Null{}) {}
    JSONValue(bool value) : m_value(value) {}
    JSONValue(qint64 value) : m_value(value) {}
    JSONValue(int value) : m_value(qint64(value)) {}
    JSONValue(double value) : m_value(value) {}
    JSONValue(const QString& value) : m_value(value) {}
    JSONValue(const char* value) : m_value(QString::fromUtf8(value)) {}
    JSONValue(Array value) : m_value(std::move(value)) {}
    JSONValue(Object value) : m_value(std::move(value)) {}
    JSONValue(Null) : m_value(Null{}) {}

    static JSONValue null() { return JSONValue(); }

    Case kind() const { return static_cast<Case>(m_value.index()); }
    const Storage& storage() const { return m_value; }
    template <typename T> const T* as() const { return std::get_if<T>(&m_value); }
    bool isNull() const { return kind() == Case::Null; }

    bool operator==(const JSONValue& other) const;

    // Reads one Qt JSON node: null, bool, a number that is integral and within
    // 64 bits as int (2, 2.0 and 2e0 alike), any other number as double, string,
    // array, object. Fails with "Unsupported JSON value" for anything else.
    static std::optional<JSONValue> fromQJson(const QJsonValue& node, QString* error = nullptr);
    // Reads a whole JSON text (any value, scalars included).
    static std::optional<JSONValue> parse(const QByteArray& text, QString* error = nullptr);

    // Fails only for a non-finite double somewhere inside.
    std::optional<QJsonValue> toQJson(QString* error = nullptr) const;
    // Compact JSON on one line.
    std::optional<QByteArray> serialize(QString* error = nullptr) const;

private:
    Storage m_value;
};
