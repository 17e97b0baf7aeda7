#pragma once

#include "../program/process.h"

namespace korva::test {

/// A database server of the test's own, which writes through to the disk and can be killed.
class Server {
public:
    /// With the demo plant and the orders W1 to W`orders`.
    explicit Server(int orders);

    const std::string& conninfo() const { return conninfo_; }

    /// Kills all its processes with SIGKILL, and returns when it has recovered.
    void crash();

    /// What it has logged about the connections of this application_name.
    std::string logOf(const std::string& client) const;

private:
    void awaitReady();

    TemporaryFolder temporary_;
    std::filesystem::path folder_ = temporary_.path();
    Process keeper_;
    std::string conninfo_;
};

} // namespace korva::test
