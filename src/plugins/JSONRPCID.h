#pragma once

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The id of a JSON-RPC request: int (64-bit), string or null. Comparable and
// hashable (case first, then payload), so it can key a map.
class JSONRPCID {
public:
    enum class Case { Int, String, Null };

    JSONRPCID() : m_value(std::monostate{}) {}
    JSONRPCID(qint64 value) : m_value(value) {}
    JSONRPCID(int value) : m_value(qint64(value)) {}
    JSONRPCID(const QString& value) : m_value(value) {}
    static JSONRPCID null() { return JSONRPCID(); }

    Case kind() const;
    const qint64* asInt() const { return std::get_if<qint64>(&m_value); }
    const QString* asString() const { return std::get_if<QString>(&m_value); }

    bool operator==(const JSONRPCID& other) const = default;
    std::size_t hash() const;

    // null, an integral number within 64 bits, or a string; anything else fails
    // with "JSON-RPC id must be number, string, or null".
    static std::optional<JSONRPCID> fromQJson(const QJsonValue& node, QString* error = nullptr);
    QJsonValue toQJson() const;

private:
    std::variant<qint64, QString, std::monostate> m_value;
};

template <> struct std::hash<JSONRPCID> {
    std::size_t operator()(const JSONRPCID& id) const noexcept { return id.hash(); }
};

inline size_t qHash(const JSONRPCID& id, size_t seed = 0) noexcept
{
    return qHashMulti(seed, id.hash());
}
