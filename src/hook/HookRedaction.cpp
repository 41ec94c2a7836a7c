#include "hook/HookRedaction.h"

#include "hook/Utf8Text.h"

#include <array>
#include <regex>

namespace {

constexpr std::array<std::string_view, 8> kSecretWords{"KEY", "TOKEN", "SECRET", "PASS", "AUTH", "COOKIE", "CRED", "SESSION"};

bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What may stand just before a match (the patterns' look-behind).
using Before = bool (*)(const std::string& text, std::size_t start);
bool anything(const std::string&, std::size_t) { return true; }
bool notInName(const std::string& text, std::size_t start)
{
    return start == 0 || !(isWordChar(text[start - 1]) || text[start - 1] == '.' || text[start - 1] == '-');
}
bool afterSpace(const std::string& text, std::size_t start) { return start == 0 || isAsciiSpace(text[start - 1]); }

// Replaces capture group `group` of every match for which `wanted` holds.
template <typename Wanted>
std::string replaceGroup(const std::string& text, const std::regex& pattern, int group, Before before, Wanted wanted)
{
    std::string out;
    std::size_t copied = 0;
    std::size_t pos = 0;
    std::smatch match;
    while (pos <= text.size()) {
        const auto flags = pos > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
        if (!std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(pos), text.cend(), match, pattern, flags))
            break;
        const std::size_t start = pos + static_cast<std::size_t>(match.position(0));
        if (!before(text, start)) {
            pos = start + 1;
            continue;
        }
        const std::size_t end = start + static_cast<std::size_t>(match.length(0));
        if (match.length(group) > 0 && wanted(match)) {
            const std::size_t groupStart = pos + static_cast<std::size_t>(match.position(group));
            out.append(text, copied, groupStart - copied);
            out += HookRedaction::kMarker;
            copied = groupStart + static_cast<std::size_t>(match.length(group));
        }
        pos = end > start ? end : start + 1;
    }
    if (copied == 0)
        return text;
    out.append(text, copied);
    return out;
}

bool secretAt(const std::smatch& match, int nameGroup) { return HookRedaction::isSecretName(match.str(nameGroup)); }

bool notMarker(const std::smatch& match) { return match.str(1) != HookRedaction::kMarker; }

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
    using RE = std::regex;
    const auto icase = RE::ECMAScript | RE::icase;
    // Value forms: a double-quoted or single-quoted text, or a run without blanks.
    static const RE assignment(R"(([A-Za-z_][\w.-]*)=("[^"]*"?|'[^']*'?|[^\s"';&|]+))");
    static const RE option(R"((--?[A-Za-z][\w-]*)(?:=|[ \t]+(?!-))("[^"]*"?|'[^']*'?|[^\s"';&|]+))");
    static const RE jsonPair(R"(["']([\w.-]+)["']\s*:\s*["']([^"']*))");
    static const RE header(R"(\b(?:proxy-)?authorization\s*[:=]\s*([^"'\r\n]*))", icase);
    static const RE bearer(R"(\bbearer\s+([\w.~+/=-]+))", icase);
    static const RE urlPassword(R"(://[^\s/:@]*:([^\s/@]+)@)");

    std::string out = scanned(text);
    out = replaceGroup(out, header, 1, anything, notMarker);
    out = replaceGroup(out, bearer, 1, anything, notMarker);
    out = replaceGroup(out, assignment, 2, notInName, [](const auto& m) { return secretAt(m, 1); });
    out = replaceGroup(out, option, 2, afterSpace, [](const auto& m) { return secretAt(m, 1); });
    out = replaceGroup(out, jsonPair, 2, anything, [](const auto& m) { return secretAt(m, 1); });
    out = replaceGroup(out, urlPassword, 1, anything, [](const auto&) { return true; });
    return out;
}

}  // namespace HookRedaction
