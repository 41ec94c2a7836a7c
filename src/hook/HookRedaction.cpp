#include "hook/HookRedaction.h"

#include "hook/Utf8Text.h"

#include <array>
#include <optional>

// The forms are matched by hand rather than with regular expressions: the hook links
// its C++ runtime in, and std::regex would bring the whole locale machinery (and its
// start-up) into every hook call. Each matcher takes the first way a backtracking
// matcher would, so that a command reads the same as it always has.
namespace {

constexpr std::array<std::string_view, 8> kSecretWords{"KEY", "TOKEN", "SECRET", "PASS", "AUTH", "COOKIE", "CRED", "SESSION"};
constexpr std::size_t kNone = std::string_view::npos;

bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool isNameChar(char c) { return isWordChar(c) || c == '.' || c == '-'; }

// The first position from `pos` on where `keep` no longer holds.
template <typename Keep>
std::size_t skip(std::string_view text, std::size_t pos, Keep keep)
{
    while (pos < text.size() && keep(text[pos]))
        ++pos;
    return pos;
}

bool startsWithNoCase(std::string_view text, std::size_t pos, std::string_view lowerWord)
{
    if (text.size() - pos < lowerWord.size())
        return false;
    for (std::size_t i = 0; i < lowerWord.size(); ++i) {
        const char c = text[pos + i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerWord[i])
            return false;
    }
    return true;
}

// A word starts or ends at `pos`.
bool wordBoundary(std::string_view text, std::size_t pos)
{
    const bool before = pos > 0 && isWordChar(text[pos - 1]);
    const bool after = pos < text.size() && isWordChar(text[pos]);
    return before != after;
}

// A form found at some position: where it ends, the value it redacts and the name
// that value belongs to (empty for forms without one).
struct Match {
    std::size_t end = 0;
    std::size_t valueStart = 0;
    std::size_t valueEnd = 0;
    std::string_view name;
};
using Matcher = std::optional<Match> (*)(std::string_view text, std::size_t pos);

// The end of an assigned value at `pos`: a double- or single-quoted text (its closing
// quote may be missing) or a run without blanks, quotes, ; & and |; kNone for none.
std::size_t assignedValueEnd(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return kNone;
    if (isQuote(text[pos])) {
        const std::size_t close = text.find(text[pos], pos + 1);
        return close == kNone ? text.size() : close + 1;
    }
    const std::size_t end = skip(text, pos, [](char c) {
        return !isAsciiSpace(c) && !isQuote(c) && c != ';' && c != '&' && c != '|';
    });
    return end > pos ? end : kNone;
}

// `Authorization: …` or `Proxy-Authorization = …`, in any letter case, to the line's
// end or a quote.
std::optional<Match> headerAt(std::string_view text, std::size_t pos)
{
    if (!wordBoundary(text, pos))
        return std::nullopt;
    std::size_t at = pos;
    if (startsWithNoCase(text, at, "proxy-authorization"))
        at += 19;
    else if (startsWithNoCase(text, at, "authorization"))
        at += 13;
    else
        return std::nullopt;
    at = skip(text, at, isAsciiSpace);
    if (at >= text.size() || (text[at] != ':' && text[at] != '='))
        return std::nullopt;
    const std::size_t value = skip(text, at + 1, isAsciiSpace);
    const std::size_t end = skip(text, value, [](char c) { return !isQuote(c) && c != '\r' && c != '\n'; });
    return Match{end, value, end, {}};
}

// `bearer <token>`, in any letter case.
std::optional<Match> bearerAt(std::string_view text, std::size_t pos)
{
    if (!wordBoundary(text, pos) || !startsWithNoCase(text, pos, "bearer"))
        return std::nullopt;
    const std::size_t value = skip(text, pos + 6, isAsciiSpace);
    const std::size_t end = skip(text, value, [](char c) {
        return isWordChar(c) || c == '.' || c == '~' || c == '+' || c == '/' || c == '=' || c == '-';
    });
    if (value == pos + 6 || end == value)
        return std::nullopt;
    return Match{end, value, end, {}};
}

// `NAME=value`.
std::optional<Match> assignmentAt(std::string_view text, std::size_t pos)
{
    if (!isLetter(text[pos]) && text[pos] != '_')
        return std::nullopt;
    const std::size_t nameEnd = skip(text, pos + 1, isNameChar);
    if (nameEnd >= text.size() || text[nameEnd] != '=')
        return std::nullopt;
    const std::size_t end = assignedValueEnd(text, nameEnd + 1);
    if (end == kNone)
        return std::nullopt;
    return Match{end, nameEnd + 1, end, text.substr(pos, nameEnd - pos)};
}

// `--name=value`, `-name value` (a value is no option: it does not start with '-').
std::optional<Match> optionAt(std::string_view text, std::size_t pos)
{
    if (text[pos] != '-')
        return std::nullopt;
    const std::size_t letter = pos + 1 < text.size() && text[pos + 1] == '-' ? pos + 2 : pos + 1;
    if (letter >= text.size() || !isLetter(text[letter]))
        return std::nullopt;
    const std::size_t nameEnd = skip(text, letter + 1, [](char c) { return isWordChar(c) || c == '-'; });
    if (nameEnd >= text.size())
        return std::nullopt;
    std::size_t value = nameEnd + 1;
    if (text[nameEnd] == ' ' || text[nameEnd] == '\t') {
        value = skip(text, nameEnd, [](char c) { return c == ' ' || c == '\t'; });
        if (value < text.size() && text[value] == '-')
            return std::nullopt;
    } else if (text[nameEnd] != '=') {
        return std::nullopt;
    }
    const std::size_t end = assignedValueEnd(text, value);
    if (end == kNone)
        return std::nullopt;
    return Match{end, value, end, text.substr(pos, nameEnd - pos)};
}

// `"name": "value` in JSON or with single quotes.
std::optional<Match> jsonPairAt(std::string_view text, std::size_t pos)
{
    if (!isQuote(text[pos]))
        return std::nullopt;
    const std::size_t nameEnd = skip(text, pos + 1, isNameChar);
    if (nameEnd == pos + 1 || nameEnd >= text.size() || !isQuote(text[nameEnd]))
        return std::nullopt;
    const std::size_t colon = skip(text, nameEnd + 1, isAsciiSpace);
    if (colon >= text.size() || text[colon] != ':')
        return std::nullopt;
    const std::size_t quote = skip(text, colon + 1, isAsciiSpace);
    if (quote >= text.size() || !isQuote(text[quote]))
        return std::nullopt;
    const std::size_t end = skip(text, quote + 1, [](char c) { return !isQuote(c); });
    return Match{end, quote + 1, end, text.substr(pos + 1, nameEnd - pos - 1)};
}

// The password of `scheme://user:password@host`.
std::optional<Match> urlPasswordAt(std::string_view text, std::size_t pos)
{
    if (text.compare(pos, 3, "://") != 0)
        return std::nullopt;
    const std::size_t colon = skip(text, pos + 3, [](char c) { return !isAsciiSpace(c) && c != '/' && c != ':' && c != '@'; });
    if (colon >= text.size() || text[colon] != ':')
        return std::nullopt;
    const std::size_t end = skip(text, colon + 1, [](char c) { return !isAsciiSpace(c) && c != '/' && c != '@'; });
    if (end == colon + 1 || end >= text.size() || text[end] != '@')
        return std::nullopt;
    return Match{end + 1, colon + 1, end, {}};
}

// What may stand just before a form.
using Before = bool (*)(std::string_view text, std::size_t start);
bool anything(std::string_view, std::size_t) { return true; }
bool notInName(std::string_view text, std::size_t start) { return start == 0 || !isNameChar(text[start - 1]); }
bool afterSpace(std::string_view text, std::size_t start) { return start == 0 || isAsciiSpace(text[start - 1]); }

// Which values found go.
using Wanted = bool (*)(std::string_view text, const Match& match);
bool always(std::string_view, const Match&) { return true; }
bool notMarker(std::string_view text, const Match& match)
{
    return text.substr(match.valueStart, match.valueEnd - match.valueStart) != HookRedaction::kMarker;
}
bool secretName(std::string_view, const Match& match) { return HookRedaction::isSecretName(match.name); }

// Replaces the value of every form found from left to right (each search going on
// after the form before) that stands after what `before` allows and that `wanted` holds for.
std::string replaceValues(const std::string& text, Matcher matchAt, Before before, Wanted wanted)
{
    std::string out;
    std::size_t copied = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t start = pos;
        std::optional<Match> match;
        while (start < text.size() && !(match = matchAt(text, start)))
            ++start;
        if (!match)
            break;
        if (!before(text, start)) {
            pos = start + 1;
            continue;
        }
        if (match->valueEnd > match->valueStart && wanted(text, *match)) {
            out.append(text, copied, match->valueStart - copied);
            out += HookRedaction::kMarker;
            copied = match->valueEnd;
        }
        pos = match->end;
    }
    if (copied == 0)
        return text;
    out.append(text, copied);
    return out;
}

// A cut that never splits a UTF-8 sequence.
std::string scanned(const std::string& text)
{
    if (text.size() <= HookRedaction::kMaxScannedBytes)
        return text;
    std::size_t end = HookRedaction::kMaxScannedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

namespace HookRedaction {

bool isSecretName(std::string_view name)
{
    const std::string upper = Utf8Text::asciiUpper(std::string(name));
    for (std::string_view word : kSecretWords) {
        if (upper.find(word) != std::string::npos)
            return true;
    }
    return false;
}

std::string environmentValue(std::string_view name, const std::string& value)
{
    if (isSecretName(name))
        return value.empty() ? value : std::string(kMarker);
    return command(value);
}

std::string command(const std::string& text)
{
    std::string out = scanned(text);
    out = replaceValues(out, headerAt, anything, notMarker);
    out = replaceValues(out, bearerAt, anything, notMarker);
    out = replaceValues(out, assignmentAt, notInName, secretName);
    out = replaceValues(out, optionAt, afterSpace, secretName);
    out = replaceValues(out, jsonPairAt, anything, secretName);
    out = replaceValues(out, urlPasswordAt, anything, always);
    return out;
}

}  // namespace HookRedaction
