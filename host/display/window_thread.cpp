/*
 * Lets a thread of its own run windows with calls that can block, while the Qt thread does the
 * work on the widgets. The calls put requests in a queue guarded by mutex_ and ring an eventfd,
 * and the Qt thread runs them in order. await() sleeps until giveAnswer() brings the result, or
 * throws HangUp once hangUp() was called, which unwinds the work up to run().
 */
#include "window_thread.h"

#include "message_screen.h"
#include "preview_screen.h"
#include "window_screen.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace korva::host {
namespace {

int makeBell() {
    const int bell = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (bell < 0)
        throw std::system_error(errno, std::generic_category(), "Cannot start another window");
    return bell;
}

} // namespace

WindowThread::WindowThread(QWidget* launcher, std::function<void(Display&)> work, std::function<void()> ended)
    : bell_(makeBell()), bellRung_(bell_, QSocketNotifier::Read),
      chain_(launcher, [this](Answer answer) { giveAnswer(std::move(answer)); }) {
    QObject::connect(&bellRung_, &QSocketNotifier::activated, &chain_, [this] { serveRequests(); });
    // Started last, since the new thread may post at once and needs the other members ready.
    thread_ = std::thread([this, work = std::move(work), ended = std::move(ended)] {
        run(work);
        // The timer lets serveRequests() finish first, as the callback may destroy this object.
        post([ended] { QTimer::singleShot(0, ended); });
    });
}

WindowThread::~WindowThread() {
    // Without this, join() could wait for ever for a user's answer.
    hangUp();
    thread_.join();
    bellRung_.setEnabled(false);
    ::close(bell_);
}

// The outer try also catches a HangUp thrown by tell(), as the message waits for the user too.
void WindowThread::run(const std::function<void(Display&)>& work) {
    try {
        try {
            work(*this);
        } catch (const std::exception& error) {
            // Whatever went wrong here, the forms of the other threads go on.
            tell({error.what(), "KORVA", MessageIcon::Stop});
        }
    } catch (const HangUp&) {
    }
}

void WindowThread::open(WindowView window) {
    post([this, window = std::move(window)]() mutable {
        chain_.push(std::make_unique<WindowScreen>(chain_, std::move(window)));
    });
}

void WindowThread::show(WindowView window) {
    post([this, window = std::move(window)]() mutable {
        dynamic_cast<WindowScreen&>(chain_.innermost()).display(std::move(window));
        chain_.present();
    });
}

Input WindowThread::next(WindowView window) {
    show(std::move(window));
    return std::get<Input>(await());
}

void WindowThread::close() {
    post([this] { chain_.pop(); });
}

void WindowThread::tell(const Message& message) {
    converse([this, message] { return std::make_unique<MessageScreen>(chain_, message, MessageScreen::Buttons::Ok); });
}

bool WindowThread::ask(const Message& question) {
    return converse(
        [this, question] { return std::make_unique<MessageScreen>(chain_, question, MessageScreen::Buttons::YesNo); });
}

bool WindowThread::preview(const Printout& printout) {
    return converse([this, printout] { return std::make_unique<PreviewScreen>(chain_, printout); });
}

bool WindowThread::converse(const std::function<std::unique_ptr<Screen>()>& makeScreen) {
    // The screen is made within the request, so on the Qt thread, as widgets must be.
    post([this, makeScreen] { chain_.push(makeScreen()); });
    try {
        const bool outcome = std::get<bool>(await());
        close();
        return outcome;
    } catch (const HangUp&) {
        // Popped on this path too, so that the screen does not outlast the call.
        close();
        throw;
    }
}

Answer WindowThread::await() {
    post([this] { chain_.await(); });
    std::unique_lock lock(mutex_);
    // The condition also holds for an answer that came before the wait, and an answer already
    // there wins over a hang-up.
    answered_.wait(lock, [this] { return answer_ || hungUp_; });
    if (!answer_)
        throw HangUp();
    Answer answer = std::move(*answer_);
    answer_.reset();
    return answer;
}

void WindowThread::post(std::function<void()> request) {
    const std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    eventfd_write(bell_, 1);
}

void WindowThread::serveRequests() {
    std::unique_lock lock(mutex_);
    eventfd_t rings = 0;
    // Resets the count under the lock: three posts can make one pass over three requests, and a
    // later post rings again.
    eventfd_read(bell_, &rings);
    const auto requests = std::exchange(requests_, {});
    // Unlocked before they run, since a request that leads to giveAnswer() or post() locks mutex_
    // again.
    lock.unlock();
    for (const auto& request : requests)
        request();
}

void WindowThread::giveAnswer(Answer answer) {
    const std::lock_guard lock(mutex_);
    if (!hungUp_)
        answer_ = std::move(answer);
    answered_.notify_one();
}

void WindowThread::hangUp() {
    const std::lock_guard lock(mutex_);
    hungUp_ = true;
    answered_.notify_one();
}

} // namespace korva::host
