#pragma once

#include <optional>
#include <string>

// Whether a whole text is a TOML document the AI tools' own readers would take:
// every line a key/value pair, a table header, a comment or blank; every string
// closed and its escapes valid; every value well formed; no key, table or array of
// tables defined twice. What the tools accept beyond TOML 1.0 (newer escapes,
// inline tables over several lines, times without seconds) passes, so that a file
// its tool reads is never taken for a broken one.
namespace TomlTextCheck {

enum class Fault {
    unclosedString,      // a string without its closing quote(s)
    badEscape,           // a backslash escape TOML does not know
    controlCharacter,    // a control character inside a string
    badKey,              // a key that is no bare, "basic" or 'literal' key
    missingEquals,       // a key not followed by "="
    badValue,            // a value that is no string, number, boolean, date, array or inline table
    trailingText,        // something after a value or header other than a comment
    badHeader,           // a [table] or [[array]] line that does not close as it should
    unclosedArray,       // the text ends inside an array
    unclosedInlineTable, // an inline table that does not close
    tableDefinedTwice,   // [a] twice, or [a] over a value or a table made by dotted keys
    keyDefinedTwice,     // the same key twice in one table
    notUtf8,             // bytes that are no UTF-8
};

struct Problem {
    int line = 0;  // 1-based: where the reading stopped (where a string, array or inline table that never closes began)
    Fault fault = Fault::badValue;
};

// Nothing when the text is a valid document.
std::optional<Problem> firstProblem(const std::string& text);

}  // namespace TomlTextCheck
