#pragma once

#include "base/TomlTextCheck.h"

#include <optional>
#include <string>

// What a TOML text may hold for the readers to take it, counted in one pass that
// builds nothing, before any of them sees the text. toml++ reads nested tables,
// arrays and inline tables by recursion, so a deep text (a header of many
// thousand dotted parts is valid TOML) would overflow the stack; TomlText keeps a
// record of every line with the table it stands in, so many lines under deep
// tables would take the memory of the whole machine.
namespace TomlTextBounds {

// A header's dotted parts, a key's beneath it, and the arrays and inline tables
// of its value (with their keys' parts), all together.
inline constexpr int kMaxDepth = 128;
inline constexpr int kMaxLines = 250'000;
// The dotted parts of the tables the lines stand in, summed over the lines.
inline constexpr long kMaxTableParts = 1'000'000;

// tooDeep or tooLong with the line where the bound was passed; nothing within them.
// A text that is not TOML is measured as far as its shape allows.
std::optional<TomlTextCheck::Problem> firstExcess(const std::string& text);

// A problem of these bounds, not of TOML: the text may well be valid.
inline bool isExcess(TomlTextCheck::Fault fault)
{
    return fault == TomlTextCheck::Fault::tooDeep || fault == TomlTextCheck::Fault::tooLong;
}

}  // namespace TomlTextBounds
