/*
 * Runs other programs for the tests and reads what they print through a pipe. The constructor
 * forks and executes the command by way of env; reading blocks until output comes or ends, while
 * exitCode only polls, so eventually can wait on it.
 */
#include "process.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace korva::test {

using namespace std::chrono_literals;

Process::Process(const std::vector<std::string>& command, const std::vector<std::string>& environment, bool talkedTo) {
    std::vector<const char*> arguments{"env"};
    for (const auto* words : {&environment, &command})
        for (const std::string& word : *words)
            arguments.push_back(word.c_str());
    // execvp finds the end of the arguments by this null.
    arguments.push_back(nullptr);

    int ends[2];
    int inputEnds[2] = {-1, -1};
    // Close-on-exec keeps these ends out of other children; a stray copy of the write end would
    // keep the output from ever ending. The copies that dup2 makes stay open.
    if (pipe2(ends, O_CLOEXEC) != 0 ||
        (talkedTo && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputEnds) != 0) || (id_ = fork()) < 0)
        throw std::system_error(errno, std::generic_category(), "Cannot start " + command.front());
    if (id_ == 0) {
        // A test that is killed leaves nothing running.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(ends[1], STDOUT_FILENO);
        if (talkedTo)
            dup2(inputEnds[0], STDIN_FILENO);
        execvp(arguments.front(), const_cast<char**>(arguments.data()));
        _exit(127);
    }
    // While the parent held this end, read would never report the end of the output.
    close(ends[1]);
    output_ = ends[0];
    if (talkedTo) {
        close(inputEnds[0]);
        input_ = inputEnds[1];
    }
}

Process::~Process() {
    // A process already reaped is not signalled, as its id may belong to another by now.
    if (!exitCode()) {
        kill(id_, SIGTERM);
        waitpid(id_, nullptr, 0);
    }
    close(output_);
    if (input_ >= 0)
        close(input_);
}

std::optional<std::string> Process::readLine() {
    std::string line;
    for (char letter = 0; read(output_, &letter, 1) == 1; line += letter)
        if (letter == '\n')
            return line;
    // A last line without a newline still counts; an empty line is "", not nothing.
    return line.empty() ? std::nullopt : std::optional(line);
}

std::string Process::readAll() {
    std::string text;
    while (const auto line = readLine())
        text += *line + "\n";
    return text;
}

bool Process::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    // A socket, so that a process that has gone does not take the test with it.
    return input_ >= 0 && send(input_, text.data(), text.size(), MSG_NOSIGNAL) == std::ssize(text);
}

std::optional<int> Process::exitCode() {
    // waitpid reports an end only once, so the code is kept. SIGKILL, 9, gives 137.
    if (int status = 0; !exitCode_ && waitpid(id_, &status, WNOHANG) == id_)
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitCode_;
}

void Process::signal(int number) const {
    kill(id_, number);
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the X's in place.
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
