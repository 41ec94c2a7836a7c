#include "hook/HookJson.h"

#include "base/RegularFile.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace HookJsonText {

namespace {

// Integral floats as integers, so that 2.0 reads "2" like every other writer of the system.
HookJson normalised(const HookJson& value)
{
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9007199254740992.0)
            return static_cast<std::int64_t>(d);
        return value;
    }
    if (value.is_object()) {
        HookJson out = HookJson::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = normalised(it.value());
        return out;
    }
    if (value.is_array()) {
        HookJson out = HookJson::array();
        for (const HookJson& element : value)
            out.push_back(normalised(element));
        return out;
    }
    return value;
}

// Whether arrays and objects nest deeper than kMaxDepth anywhere outside strings.
bool nestsTooDeep(std::string_view bytes)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

struct OutOfTime {};

// The bytes to parse; it throws OutOfTime once `until` has passed, which it looks
// at every 64 KiB, so that a parse never outlasts its time. (Ending the input
// early instead would have the parser describe the token it was in, a long
// string whole, in its error.)
class DeadlineIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    DeadlineIterator(const char* at, const char* end, std::chrono::steady_clock::time_point until)
        : m_at(at), m_end(end), m_until(until)
    {
        stepTo(at);
    }

    reference operator*() const { return *m_at; }
    DeadlineIterator& operator++()
    {
        if (++m_at == m_look)
            stepTo(m_at);
        return *this;
    }
    bool operator==(const DeadlineIterator& other) const { return m_at == other.m_at; }

private:
    static constexpr std::ptrdiff_t kLookEvery = 64 * 1024;

    void stepTo(const char* at)
    {
        if (at != m_end && m_until != std::chrono::steady_clock::time_point::max() && std::chrono::steady_clock::now() >= m_until)
            throw OutOfTime{};
        m_look = m_end - m_at > kLookEvery ? m_at + kLookEvery : m_end;
    }

    const char* m_at;
    const char* m_end;
    const char* m_look = nullptr;
    std::chrono::steady_clock::time_point m_until;
};

}  // namespace

std::optional<HookJson> parseMembers(std::string_view bytes, MemberFilter keep, std::chrono::steady_clock::time_point until)
{
    using Event = HookJson::parse_event_t;
    bool keeping = false;  // the top-level member being read is one to keep
    const HookJson::parser_callback_t filter = [&](int depth, Event event, HookJson& parsed) {
        switch (event) {
        case Event::key:
            if (depth != 1)
                return true;
            keeping = keep(parsed.get_ref<const std::string&>());
            return keeping;
        // Containers inside a member that is not kept are walked, never built; nor
        // are those nested past the bound.
        case Event::object_start:
            return depth == 0 || (keeping && depth <= kMaxDepth);
        case Event::array_start:
            return depth > 0 && keeping && depth <= kMaxDepth;  // a top-level array is no object
        default:
            return true;
        }
    };
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    try {
        HookJson value = HookJson::parse(DeadlineIterator(begin, end, until), DeadlineIterator(end, end, until), filter, false);
        if (value.is_discarded() || !value.is_object())
            return std::nullopt;
        return value;
    } catch (const OutOfTime&) {
        return std::nullopt;
    }
}

std::optional<HookJson> parse(const std::string& bytes)
{
    if (nestsTooDeep(bytes))
        return std::nullopt;
    HookJson value = HookJson::parse(bytes, nullptr, false);
    if (value.is_discarded() || !(value.is_object() || value.is_array()))
        return std::nullopt;
    return value;
}

std::string compact(const HookJson& value)
{
    return normalised(value).dump(-1, ' ', false, HookJson::error_handler_t::replace);
}

std::string pretty(const HookJson& value)
{
    return normalised(value).dump(2, ' ', false, HookJson::error_handler_t::replace) + '\n';
}

std::optional<std::int64_t> lenientInt(const HookJson& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(u);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        std::size_t i = s.empty() || (s[0] != '+' && s[0] != '-') ? 0 : 1;
        if (i >= s.size())
            return std::nullopt;
        const bool negative = s[0] == '-';
        std::uint64_t magnitude = 0;
        const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9')
                return std::nullopt;
            const auto digit = static_cast<std::uint64_t>(s[i] - '0');
            if (magnitude > (limit - digit) / 10)
                return std::nullopt;
            magnitude = magnitude * 10 + digit;
        }
        if (negative)
            return magnitude == 9223372036854775808ULL ? std::numeric_limits<std::int64_t>::min()
                                                       : -static_cast<std::int64_t>(magnitude);
        return static_cast<std::int64_t>(magnitude);
    }
    return std::nullopt;
}

std::optional<std::string> stringMember(const HookJson& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

HookJson orNull(const std::optional<std::int64_t>& value) { return value ? HookJson(*value) : HookJson(nullptr); }

std::optional<HookJson> loadObjectFile(const std::string& path, std::chrono::steady_clock::time_point until)
{
    const RegularFile::Contents contents = RegularFile::read(path, FileBound::toolConfiguration(), until);
    if (!contents.ok())
        return std::nullopt;
    std::optional<HookJson> value = parse(contents.bytes);
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

}  // namespace HookJsonText
