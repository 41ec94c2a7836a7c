#pragma once

#include <QByteArray>
#include <QJsonValue>

#include <optional>

// Helpers over Qt's JSON types.
namespace Json {

// A number with no fraction that fits a signed 64-bit integer.
bool isIntegral(const QJsonValue& value);

// An integer from a number (fraction cut toward zero), a boolean (1/0) or a
// string that is wholly a decimal integer with an optional sign; else nothing.
std::optional<qint64> lenientInt(const QJsonValue& value);

// One line, no white space, keys in the order Qt keeps them (sorted).
QByteArray compact(const QJsonValue& value);

struct PrettyStyle {
    int indent = 2;
    bool spaceBeforeColon = false;  // "key" : value
    bool escapeSlash = false;       // "\/"
    bool trailingNewline = false;
};
// The platform's pretty form: two-space indent, " : ", escaped slashes, no final newline.
inline constexpr PrettyStyle kPlatformPretty{2, true, true, false};

// Indented, one member or element per line, keys of every object sorted.
QByteArray pretty(const QJsonValue& value, const PrettyStyle& style = {});

// Parses an object or array document; nothing on error (with the reason in *error).
std::optional<QJsonValue> parse(const QByteArray& bytes, QString* error = nullptr);

}  // namespace Json
