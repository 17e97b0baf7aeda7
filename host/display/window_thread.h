#pragma once

#include "chain.h"

#include <QSocketNotifier>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace korva::host {

/// A thread that runs windows, and the Display that shows them through Qt. Made and destroyed on the Qt thread.
class WindowThread : private Display {
public:
    /// Runs `work` on the new thread. Once that is over, `ended` runs on the Qt thread, and may destroy this object.
    WindowThread(QWidget* launcher, std::function<void(Display&)> work, std::function<void()> ended);
    ~WindowThread() override;

    /// Ends the thread's windows as soon as one of them waits for the user.
    void hangUp();
    bool holdsEntry() const { return chain_.holdsEntry(); }

private:
    // On the windows' thread.
    void open(WindowView window) override;
    void show(WindowView window) override;
    Input next(WindowView window) override;
    void close() override;
    void tell(const Message& message) override;
    bool ask(const Message& question) override;
    bool preview(const Printout& printout) override;
    void run(const std::function<void(Display&)>& work);
    bool converse(const std::function<std::unique_ptr<Screen>()>& makeScreen);
    Answer await();
    void post(std::function<void()> request);

    // On the Qt thread.
    void serveRequests();
    void giveAnswer(Answer answer);

    std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<std::function<void()>> requests_;
    std::optional<Answer> answer_;
    bool hungUp_ = false;

    /// Wakes the Qt thread. With it the windows' thread never calls into Qt at all.
    const int bell_;
    QSocketNotifier bellRung_;
    Chain chain_;
    std::thread thread_;
};

} // namespace korva::host
