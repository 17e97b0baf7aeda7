#include "server.h"

#include <csignal>
#include <fmt/core.h>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace korva::test {
namespace {

std::vector<int> childrenOf(int parent) {
    std::vector<int> children;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        // "id (name) state parent ...", or nothing if the process has just ended.
        std::ostringstream status;
        status << std::ifstream(process.path() / "stat").rdbuf();
        std::istringstream afterName(status.str().substr(status.str().rfind(')') + 1));
        std::string state;
        if (int itsParent = 0; afterName >> state >> itsParent && itsParent == parent)
            children.push_back(std::stoi(status.str()));
    }
    return children;
}

} // namespace

Server::Server(int orders) : keeper_({KORVA_WORKLOAD "/server.sh", folder_, std::to_string(orders)}) {
    // The server will not start again while a process of the old one lingers, and a container may have nobody else
    // who clears orphans away.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    awaitReady();
    conninfo_ = fmt::format("host={} dbname=korva", std::filesystem::read_symlink(folder_ / "socket").string());
}

void Server::crash() {
    int postmaster = 0;
    if (!(std::ifstream(folder_ / "data/postmaster.pid") >> postmaster) || postmaster <= 1)
        throw std::runtime_error("The server is not running");
    // Stopped, it starts no further processes while they are counted.
    kill(postmaster, SIGSTOP);
    waitpid(postmaster, nullptr, WUNTRACED);
    std::vector<int> processes = childrenOf(postmaster);
    processes.insert(processes.begin(), postmaster);
    for (const int process : processes)
        kill(process, SIGKILL);
    for (const int process : processes)
        waitpid(process, nullptr, 0);

    keeper_.signal(SIGUSR1);
    awaitReady();
}

std::string Server::logOf(const std::string& client) const {
    std::ifstream log(folder_ / "data/server.log");
    std::string entries;
    bool wanted = false;
    for (std::string line; std::getline(log, line);) {
        wanted = line.starts_with(client + " ") || (wanted && line.starts_with('\t'));
        if (wanted)
            entries += line + "\n";
    }
    return entries;
}

void Server::awaitReady() {
    if (keeper_.readLine() != "ready")
        throw std::runtime_error("The server did not start");
}

} // namespace korva::test
