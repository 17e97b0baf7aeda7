#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korva::test {

/// Another program, which ends with this object at the latest. What it prints on standard error goes to the test's.
class Process {
public:
    /// `environment` holds NAME=VALUE, in addition to the test's own. Unless `talkedTo`, its input is the test's.
    explicit Process(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
                     bool talkedTo = false);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    /// The next line of its output; nothing once that has ended.
    std::optional<std::string> readLine();
    /// The rest of its output.
    std::string readAll();
    /// Writes to the input of a process that is talked to. False once it has gone.
    bool writeLine(const std::string& line);
    /// Its exit code, or 128 plus the signal that ended it; nothing while it runs.
    std::optional<int> exitCode();
    void signal(int number) const;

private:
    int id_;
    int output_;
    int input_ = -1;
    std::optional<int> exitCode_;
};

/// A folder that goes with this object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Waits for a condition. False when it has not come about in far longer than the slowest machine needs.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

} // namespace korva::test
