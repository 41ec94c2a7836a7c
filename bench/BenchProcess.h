// Child processes of the benchmarks: this process's environment with some
// variables replaced, and programs started without a shell.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace BenchProcess {

// This process's environment, with each "NAME=value" of `overrides` in place of NAME's own.
inline std::vector<std::string> environmentWith(const std::vector<std::string>& overrides)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const std::string& o) {
            return entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        });
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), overrides.begin(), overrides.end());
    return env;
}

namespace detail {

// Starts argv[0] (a path) with standard input on /dev/null, standard output on
// `outputFd` (else /dev/null) and standard error on `errorFd` (else /dev/null).
inline pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, int outputFd, int errorFd)
{
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> out;
        for (auto& s : strings)
            out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto args = pointers(argv);
    auto envp = pointers(env);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace detail

// Starts argv[0] (a path) with standard input and error on /dev/null and standard
// output on `outputFd`, or on /dev/null too; -1 when it cannot be started.
inline pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, int outputFd = -1)
{
    return detail::spawn(std::move(argv), std::move(env), outputFd, -1);
}

// Starts argv[0] with standard input and output on /dev/null and standard error on a
// pipe, whose reading end (close-on-exec) goes to `*errorFd`; -1 when it cannot be started.
inline pid_t spawnReadingErrors(std::vector<std::string> argv, std::vector<std::string> env, int* errorFd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = detail::spawn(std::move(argv), std::move(env), -1, fds[1]);
    ::close(fds[1]);
    if (pid < 0)
        ::close(fds[0]);
    else
        *errorFd = fds[0];
    return pid;
}

}  // namespace BenchProcess
