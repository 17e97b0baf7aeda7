#include "benchmarks.h"

#include <algorithm>
#include <fmt/core.h>

using namespace korva::bench;

namespace {

struct Benchmark {
    std::string_view name;
    void (*measure)(Report&);
};

// Memory comes first, while the heap has no room to spare in which growth could hide.
constexpr Benchmark kBenchmarks[] = {
    {"memory", measureMemory},       {"browses", measureBrowses},        {"headings", measureHeadings},
    {"page", measurePageFill},       {"typing", measureTyping},          {"lines", measureLines},
    {"workbench", measureWorkbench}, {"approve-all", measureApproveAll}, {"month-end", measureMonthEnd}};

} // namespace

/// Runs the benchmarks that are named, or all. Exits with 1 when a limit is passed, and 2 when it could not measure.
int main(int argc, char** argv) try {
    const std::vector<std::string_view> chosen(argv + 1, argv + argc);
    for (const std::string_view name : chosen)
        if (std::ranges::count(kBenchmarks, name, &Benchmark::name) == 0)
            throw std::runtime_error(fmt::format("There is no benchmark \"{}\"", name));

    Report report;
    for (const Benchmark& benchmark : kBenchmarks)
        if (chosen.empty() || std::ranges::count(chosen, benchmark.name) > 0)
            benchmark.measure(report);
    return report.passed() ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 2;
}
