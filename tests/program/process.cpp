#include "process.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace korva::test {

using namespace std::chrono_literals;

Process::Process(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    std::vector<const char*> arguments{"env"};
    for (const auto* words : {&environment, &command})
        for (const std::string& word : *words)
            arguments.push_back(word.c_str());
    arguments.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0 || (id_ = fork()) < 0)
        throw std::system_error(errno, std::generic_category(), "Cannot start " + command.front());
    if (id_ == 0) {
        // A test that is killed leaves nothing running.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(ends[1], STDOUT_FILENO);
        execvp(arguments.front(), const_cast<char**>(arguments.data()));
        _exit(127);
    }
    close(ends[1]);
    output_ = ends[0];
}

Process::~Process() {
    if (!exitCode()) {
        kill(id_, SIGTERM);
        waitpid(id_, nullptr, 0);
    }
    close(output_);
}

std::optional<std::string> Process::readLine() {
    std::string line;
    for (char letter = 0; read(output_, &letter, 1) == 1; line += letter)
        if (letter == '\n')
            return line;
    return line.empty() ? std::nullopt : std::optional(line);
}

std::string Process::readAll() {
    std::string text;
    while (const auto line = readLine())
        text += *line + "\n";
    return text;
}

std::optional<int> Process::exitCode() {
    if (int status = 0; !exitCode_ && waitpid(id_, &status, WNOHANG) == id_)
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
}

void Process::signal(int number) const {
    kill(id_, number);
}

TemporaryFolder::TemporaryFolder() {
    std::string name = std::filesystem::temp_directory_path() / "korva-test.XXXXXX";
    if (mkdtemp(name.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "Cannot make " + name);
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

} // namespace korva::test
