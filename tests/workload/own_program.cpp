// The workload's test, and the program in which some of its users work: "test-workload desk LOGIN".
//
// Such a program asks the test for the number of each operation, and for the errands that the run still wants, and
// tells it how the operation went, one field a line (see linesOf). It may tell the test to kill it, and then the test
// does so with SIGKILL.

#include "desk.h"
#include "errand.h"
#include "hands.h"

#include <csignal>
#include <cstdio>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace korva::test {
namespace {

int setting(const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::stoi(text) : 0;
}

int workInOwnProgram(const char* login) {
    // What the windows may print must not mix with what is said to the test.
    FILE* test = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    const auto say = [test](const std::string& line) {
        std::fputs((line + "\n").c_str(), test);
        std::fflush(test);
    };

    const std::string conninfo = std::getenv("KORVA_WORKLOAD_CONNINFO");
    const Mishaps mishaps{.seed = setting("KORVA_WORKLOAD_SEED"),
                          .operationsPerCut = setting("KORVA_WORKLOAD_CUTS"),
                          .operationsPerKill = setting("KORVA_WORKLOAD_KILLS")};
    // The operation that was going on when the last program of this login was killed.
    int killed = setting("KORVA_WORKLOAD_KILLED");

    std::string told;
    const Desk::Reports reports{
        .progress =
            [&](const Operation& operation) {
                const std::string now = fmt::format("{}\n{}\n{}", operation.verb, operation.kind, operation.sys);
                if (now == told)
                    return;
                told = now;
                for (const std::string& line : linesOf(operation))
                    if (line.starts_with("verb") || line.starts_with("kind") || line.starts_with("sys"))
                        say(line);
            },
        .die =
            [&](bool waits) {
                say("kill");
                while (waits)
                    pause();
            }};

    std::optional<Desk> desk;
    for (;;) {
        try {
            if (!desk)
                desk.emplace(conninfo, login);
            if (killed != 0 && desk->plant.run(leftUnfinished(killed)).empty())
                killed = 0;
        } catch (const ConnectionError&) {
            desk.reset();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        say("begin");
        std::string reply;
        if (!std::getline(std::cin, reply) || reply == "stop")
            return 0;
        Operation operation;
        std::istringstream numbers(reply);
        if (!(numbers >> operation.number >> operation.oldest))
            return 2;
        for (int errand = 0; numbers >> errand;)
            operation.wanted.push_back(errand);
        told.clear();

        const Desk::Script errand = [&](Operation& started, std::mt19937& dice) {
            if (killed == 0)
                return runErrand(started, dice, *desk);
            if (!carryOn(started, dice, *desk, std::exchange(killed, 0)))
                throw Hands::Stopped{"overtaken"};
        };
        const bool connected = desk->perform(operation, mishaps, errand, reports);
        for (const std::string& line : linesOf(operation))
            say(line);
        say("end");
        if (!connected)
            desk.reset();
    }
}

} // namespace
} // namespace korva::test

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "desk")
        return korva::test::workInOwnProgram(argv[2]);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
