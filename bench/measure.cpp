/*
 * Collects times by step name, runs the contenders by turns and judges the results. Report divides
 * the best time of one Stopwatch by that of another and prints it beside a limit. Limits are
 * enforced in figure, which alone clears passed_; goal bypasses it. A broken precondition throws
 * instead.
 */
#include "measure.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fmt/core.h>
#include <numeric>
#include <stdexcept>

namespace korva::bench {

// The server's text must be in the "keyword=value" form, because dbname is appended here and
// callers may append more, such as the user.
std::string conninfoOf(const std::string& plant) {
    const char* server = std::getenv("KORVA_BENCH_SERVER");
    if (server == nullptr)
        throw std::runtime_error("The benchmarks need the database server that scripts/bench starts");
    return fmt::format("{} dbname={}", server, plant);
}

std::string headingStep(const std::string& heading) {
    std::string name = "by_";
    // A run of other characters gives one underscore, and the "by_" in front keeps back() valid:
    // "Qty (%)" grows to "by_qty_" and ends as "by_qty".
    for (const char letter : heading) {
        const auto byte = static_cast<unsigned char>(letter);
        if (std::isalnum(byte))
            name += static_cast<char>(std::tolower(byte));
        else if (name.back() != '_')
            name += '_';
    }
    if (name.back() == '_')
        name.pop_back();
    return name;
}

// main turns the exception into exit code 2, apart from the 1 of a missed limit.
void require(bool holds, const std::string& what) {
    if (!holds)
        throw std::runtime_error("The figure would mean nothing unless " + what);
}

void Stopwatch::time(const std::string& step, const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> taken = std::chrono::steady_clock::now() - start;

    // The clock has stopped, so this search costs the step nothing. If work throws, no time is
    // kept.
    const auto known = std::ranges::find(steps_, step, &Step::name);
    (known != steps_.end() ? *known : steps_.emplace_back(step)).times.push_back(taken.count());
}

std::vector<std::string> Stopwatch::steps() const {
    std::vector<std::string> names;
    for (const Step& step : steps_)
        names.push_back(step.name);
    return names;
}

double Stopwatch::best(const std::string& step) const {
    const auto found = std::ranges::find(steps_, step, &Step::name);
    require(found != steps_.end(), step + " is timed on both sides");
    // With fewer than four times none is skipped, so the range is not empty.
    return *std::min_element(found->times.begin() + found->times.size() / 4, found->times.end());
}

void Stopwatch::foldLast(int rounds) {
    for (Step& step : steps_) {
        require(step.times.size() >= static_cast<size_t>(rounds), step.name + " is timed in every round");
        // Folding 10 rounds puts one mean in place of the last ten times; means of earlier folds
        // stay in front.
        const auto first = step.times.end() - rounds;
        const double mean = std::accumulate(first, step.times.end(), 0.0) / rounds;
        step.times.erase(first, step.times.end());
        step.times.push_back(mean);
    }
}

// Two contenders run as 0 1, then 1 0, then 0 1, so neither always finds what the other left
// behind.
void interleave(int rounds, const std::vector<std::function<void()>>& contenders) {
    for (int round = 0; round < rounds; ++round)
        for (size_t turn = 0; turn < contenders.size(); ++turn)
            contenders[(round + turn) % contenders.size()]();
}

void Report::figure(const std::string& name, double value, double limit) {
    fmt::print("{:<44} {:>6.2f} {:>3.3g}\n", name, value, limit);
    std::fflush(stdout);
    // Written as a negation so that NaN, as from 0 / 0, counts as a miss too.
    if (!(value <= limit)) {
        fmt::print(stderr, "    MISSED: {}\n", name);
        passed_ = false;
    }
}

void Report::ratio(const std::string& name, double time, double baseline, double limit) {
    figure(name, time / baseline, limit);
    fmt::print(stderr, "    {:.2f} ms over {:.2f} ms\n", time, baseline);
}

void Report::goal(const std::string& name, double time, double baseline, double goal) {
    fmt::print("{:<44} {:>6.2f} {:>3.3g} goal\n", name, time / baseline, goal);
    std::fflush(stdout);
    fmt::print(stderr, "    {:.2f} ms over {:.2f} ms{}\n", time, baseline,
               time / baseline > goal ? ", above its goal" : "");
}

void Report::quickRatios(const std::string& subject, const Stopwatch& times, const Stopwatch& baselines) {
    // A move that a user cannot tell from an instant one, in milliseconds.
    constexpr double kUnnoticed = 50;
    for (const std::string& step : times.steps()) {
        // A step that one side had no occasion for compares nothing.
        if (std::ranges::count(baselines.steps(), step) == 0)
            continue;
        const double baseline = baselines.best(step);
        // A baseline of 5 ms allows a ratio of 10, which is 50 ms; from 25 ms upwards the limit is
        // 2.
        ratio(subject + "." + step, times.best(step), baseline, std::max(2.0, kUnnoticed / baseline));
    }
}

// Unlike quickRatios, a step that the baselines lack ends the run, through best.
void Report::ratios(const std::string& subject, const Stopwatch& times, const Stopwatch& baselines, double limit) {
    for (const std::string& step : times.steps())
        ratio(subject + "." + step, times.best(step), baselines.best(step), limit);
}

} // namespace korva::bench
