/*
 * Reads, writes and hashes request ids, leaving the question of what counts as an integer to
 * JSONValue.
 */
#include "plugins/JSONRPCID.h"

#include "plugins/JSONValue.h"

JSONRPCID::Case JSONRPCID::kind() const
{
    // The numbers follow the order of the variant's alternatives: reordering those changes the
    // cases here.
    switch (m_value.index()) {
    case 0:
        return Case::Int;
    case 1:
        return Case::String;
    default:
        return Case::Null;
    }
}

std::size_t JSONRPCID::hash() const
{
    const std::size_t discriminator = m_value.index();
    std::size_t payload = 0;
    if (const qint64* n = asInt())
        payload = std::hash<qint64>{}(*n);
    else if (const QString* s = asString())
        payload = qHash(*s);
    // The case index is mixed in so that null, whose payload is 0, need not share a hash with an
    // int that hashes to 0.
    return discriminator ^ (payload + 0x9e3779b97f4a7c15ULL + (discriminator << 6) + (discriminator >> 2));
}

std::optional<JSONRPCID> JSONRPCID::fromQJson(const QJsonValue& node, QString* error)
{
    // A missing key arrives as Undefined, not Null, and falls through to the failure at the end.
    if (node.isNull())
        return JSONRPCID();
    if (node.isString())
        return JSONRPCID(node.toString());
    if (node.isDouble()) {
        // The same integer rule as for values.
        auto value = JSONValue::fromQJson(node);
        if (value && value->kind() == JSONValue::Case::Int)
            return JSONRPCID(*value->as<qint64>());
    }
    if (error)
        *error = QStringLiteral("JSON-RPC id must be number, string, or null");
    return std::nullopt;
}

QJsonValue JSONRPCID::toQJson() const
{
    if (const qint64* n = asInt())
        return QJsonValue(*n);
    if (const QString* s = asString())
        return QJsonValue(*s);
    return QJsonValue(QJsonValue::Null);
}
