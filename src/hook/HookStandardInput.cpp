#include "hook/HookStandardInput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point until)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
}

}  // namespace

HookStandardInput HookStandardInput::read(Clock::time_point until, HookJsonText::MemberFilter keep)
{
    std::string bytes;
    std::size_t size = 0;
    char buffer[65536];
    // A tool that never closes the pipe, or writes without end, is cut off at the
    // deadline all the same.
    while (Clock::now() < until) {
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, millisecondsUntil(until));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;  // the deadline, or an error: keep what came
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return {};
        }
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
        // Beyond the limit the tool's writes are still taken, so that it never
        // blocks on a full pipe, but no longer kept.
        if (size <= kMaxBodyBytes)
            bytes.append(buffer, static_cast<std::size_t>(n));
    }
    HookStandardInput input;
    input.m_size = size;
    if (size == bytes.size())
        input.m_members = HookJsonText::parseMembers(bytes, keep, std::max(until, Clock::now() + kDigestTime));
    return input;
}

HookStandardInput HookStandardInput::fromBytes(const std::string& bytes, HookJsonText::MemberFilter keep)
{
    HookStandardInput input;
    input.m_size = bytes.size();
    input.m_members = HookJsonText::parseMembers(bytes, keep);
    return input;
}
