/*
 * Submit and Finished share running_ and waiting_ without a lock, which holds only while Submit is
 * called on the runner's own thread, where Finished also runs.
 */
#include "latest_only_runner.h"

#include <QtConcurrent/QtConcurrentRun>

namespace ohmpair {

LatestOnlyRunner::LatestOnlyRunner(QObject* parent) : QObject(parent) {
    connect(&watcher_, &QFutureWatcher<Show>::finished, this, &LatestOnlyRunner::Finished);
}

LatestOnlyRunner::~LatestOnlyRunner() {
    // The job holds only its own copies, but nothing of the window may outlive it unseen.
    watcher_.disconnect();
    watcher_.waitForFinished();
}

void LatestOnlyRunner::Submit(Job job) {
    if (running_) {
        waiting_ = std::move(job);
        return;
    }
    Start(std::move(job));
}

void LatestOnlyRunner::Start(Job job) {
    running_ = true;
    watcher_.setFuture(QtConcurrent::run(std::move(job)));
}

void LatestOnlyRunner::Finished() {
    running_ = false;
    if (waiting_) {
        // Moving the job out leaves the optional engaged, so without the reset the next finish
        // would start a spent job again.
        Job next = std::move(*waiting_);
        waiting_.reset();
        Start(std::move(next));
        return;
    }
    const Show show = watcher_.result();
    if (show)
        show();
    emit Settled();
}

} // namespace ohmpair
