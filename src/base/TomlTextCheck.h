#pragma once

#include <optional>
#include <string>

// Whether a whole text is a TOML 1.1 document, as the AI tools' own readers take it:
// what TOML 1.1 refuses is refused, what it allows passes (newer escapes, inline tables
// over several lines, times without seconds), so that a file its tool reads is never
// taken for a broken one and a file it refuses is never written into.
namespace TomlTextCheck {

enum class Fault {
    unclosedString,            // a string without its closing quote(s)
    badEscape,                 // a backslash escape TOML does not know, or a code point that is none
    controlCharacter,          // a control character inside a string
    controlCharacterInComment, // a control character inside a comment
    strayCharacter,            // a character outside strings and comments that TOML allows nowhere
    bareCarriageReturn,        // a CR that no LF follows
    badKey,                    // a key that is no bare, "basic" or 'literal' key
    missingEquals,             // a key not followed by "="
    badValue,                  // a value that is no string, number, boolean, date, array or inline table
    badDateTime,               // a date or time of the wrong form or that does not exist (30 February)
    trailingText,              // something after a value or header other than a comment
    badHeader,                 // a [table] or [[array]] line that does not close as it should
    unclosedArray,             // the text ends inside an array
    unclosedInlineTable,       // an inline table that does not close
    tableDefinedTwice,         // [a] twice, or [a] over a value or a table made by dotted keys
    keyDefinedTwice,           // the same key twice in one table
    notUtf8,                   // bytes that are no UTF-8
    tooDeep,                   // nesting past kMaxDepth (TomlTextBounds)
    tooLong,                   // more lines, or lines under deep tables, than the line readers take (TomlTextBounds)
};

struct Problem {
    int line = 0;  // 1-based: where the reading stopped (where a string, array or inline table that never closes began)
    Fault fault = Fault::badValue;
};

// Nothing when the text is a valid document. A text past what the readers take
// (TomlTextBounds) is refused before any of them reads it.
std::optional<Problem> firstProblem(const std::string& text);

}  // namespace TomlTextCheck
