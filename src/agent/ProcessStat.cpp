/*
 * Turns the single line the kernel keeps in /proc for a process into its id, parent, name and
 * start time. read() fetches that line and hands it to parse(), which cuts it by position and
 * gives nothing as soon as a needed part is missing or not a whole number. No state is kept
 * between calls.
 */
#include "agent/ProcessStat.h"

#include "base/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

namespace {

// from_chars stops at the first character that does not fit, so the end check is what refuses
// "12x"; an empty field gives none as well.
template <typename Number>
std::optional<Number> number(QByteArrayView field)
{
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || field.isEmpty())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<ProcessStat> ProcessStat::parse(QByteArrayView text)
{
    // "pid (name) state ppid …": the name may hold spaces and parentheses, so it
    // ends at the last ") ".
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(QByteArrayView(") "));
    // For "42 (a) b) S 1" open is 3 and close is 8: the id is "42", the name "a) b" and the rest
    // starts at "S". A parenthesis at the very start is refused too, as open - 1 must be a valid
    // index.
    if (open <= 0 || close < open)
        return std::nullopt;
    ProcessStat stat;
    const auto pid = number<pid_t>(text.first(open - 1));
    if (!pid || text[open - 1] != ' ')
        return std::nullopt;
    stat.pid = *pid;
    stat.name = text.sliced(open + 1, close - open - 1).toByteArray();

    // The fields after the name, from the third (the state) on: the parent is the
    // fourth, the start time the twenty-second.
    QByteArrayView rest = text.sliced(close + 2);
    for (int field = 3; field <= 22; ++field) {
        const qsizetype space = rest.indexOf(' ');
        const QByteArrayView value = space < 0 ? rest : rest.first(space);
        if (field == 4) {
            const auto parent = number<pid_t>(value);
            if (!parent)
                return std::nullopt;
            stat.parent = *parent;
        } else if (field == 22) {
            const auto start = number<quint64>(value.endsWith('\n') ? value.chopped(1) : value);
            if (!start)
                return std::nullopt;
            stat.startTime = *start;
            return stat;
        }
        if (space < 0)
            return std::nullopt;
        rest = rest.sliced(space + 1);
    }
    return std::nullopt;
}

std::optional<ProcessStat> ProcessStat::read(pid_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    const FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return std::nullopt;
    // The whole line is far shorter than this.
    char buffer[1024];
    ssize_t n;
    do
        n = ::read(file.get(), buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return std::nullopt;
    std::optional<ProcessStat> stat = parse(QByteArrayView(buffer, n));
    if (stat && stat->pid != pid)
        return std::nullopt;
    return stat;
}
