#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korva::bench {

/// How to reach a plant on the server that scripts/bench names in KORVA_BENCH_SERVER. Without a user.
std::string conninfoOf(const std::string& plant);

/// "by_manual_ref" for the heading "Manual Ref.": the name of the steps that sort by it.
std::string headingStep(const std::string& heading);

/// Ends the run unless the work that was timed really was done.
void require(bool holds, const std::string& what);

/// Times named steps, each over many rounds.
class Stopwatch {
public:
    void time(const std::string& step, const std::function<void()>& work);

    /// In the order in which they were first timed.
    std::vector<std::string> steps() const;
    /// The least time in milliseconds, since a busy machine only ever adds to it. The first quarter of the rounds does
    /// not count: the server may settle on another plan, perhaps a worse one, once it has seen a statement a few times.
    double best(const std::string& step) const;
    /// Takes the last so many times of each step as one, their mean: so many rounds timed as one.
    void foldLast(int rounds);

private:
    struct Step {
        std::string name;
        std::vector<double> times;
    };
    std::vector<Step> steps_;
};

/// Runs so many rounds of each, in turns and each round begun by the next, so that all meet the same machine.
void interleave(int rounds, const std::vector<std::function<void()>>& contenders);

/// Prints figures as "name value limit". The times behind a ratio, and a note of each miss, go to standard error.
class Report {
public:
    void figure(const std::string& name, double value, double limit);
    void ratio(const std::string& name, double time, double baseline, double limit);
    /// A ratio that is only reported: one above its goal is noted, and passes.
    void goal(const std::string& name, double time, double baseline, double goal);
    /// A ratio for every step, named "subject.step".
    void ratios(const std::string& subject, const Stopwatch& times, const Stopwatch& baselines, double limit);
    /// The same for moves that must keep within twice their baseline, or within what a user cannot tell from an
    /// instant, whichever is more.
    void quickRatios(const std::string& subject, const Stopwatch& times, const Stopwatch& baselines);

    bool passed() const { return passed_; }

private:
    bool passed_ = true;
};

} // namespace korva::bench
