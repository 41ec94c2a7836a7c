// The headline figures of a benchmark, collected by scripts/bench into a single
// table. Lines go to the file named by QIVLET_BENCH_REPORT (when set) as
// "benchmark<TAB>figure<TAB>value<TAB>unit<TAB>goal".
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace BenchReport {

inline void figure(const std::string& benchmark, const std::string& name, double value, const std::string& unit,
                   const std::string& goal = {})
{
    const char* path = std::getenv("QIVLET_BENCH_REPORT");
    if (!path || !*path)
        return;
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", value);
    const std::string line = benchmark + '\t' + name + '\t' + number + '\t' + unit + '\t' + goal + '\n';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // One write per line: benchmarks may report from several processes.
    [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

// Console output as usual, and each run's real time (in its own unit) and
// counters kept by benchmark name without its "/real_time" ("Encode/1").
class Recorder : public benchmark::ConsoleReporter {
public:
    struct Result {
        double realTime = 0;
        std::map<std::string, double> counters;  // items_per_second and the benchmark's own
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            std::string name = run.benchmark_name();
            const std::string suffix = "/real_time";
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                name.resize(name.size() - suffix.size());
            Result& result = results[name];
            result.realTime = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters)
                result.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const Result* find(const std::string& name) const
    {
        const auto it = results.find(name);
        return it == results.end() ? nullptr : &it->second;
    }

    double counter(const std::string& name, const std::string& counterName) const
    {
        const Result* result = find(name);
        if (!result)
            return 0;
        const auto it = result->counters.find(counterName);
        return it == result->counters.end() ? 0 : it->second;
    }

    std::map<std::string, Result> results;
};

}  // namespace BenchReport
