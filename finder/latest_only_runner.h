// Runs searches off the window's thread, one at a time, and shows only the newest: while a
// search runs, a newer request replaces any that waits, and a finished search whose input has
// been overtaken is dropped unseen. A search itself cannot be stopped midway, so typing five
// characters quickly costs at most the running search and the newest one, never five.
#pragma once

#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <optional>

namespace ohmpair {

class LatestOnlyRunner final : public QObject {
    Q_OBJECT
public:
    // What runs on the window's thread once a search is done: it shows the results.
    using Show = std::function<void()>;
    // The search, run on a pool thread; it must only touch what it holds by value.
    using Job = std::function<Show()>;

    explicit LatestOnlyRunner(QObject* parent = nullptr);
    ~LatestOnlyRunner() override;

    void Submit(Job job);
    bool Busy() const { return running_; }

signals:
    // The newest request's results are on view and nothing waits.
    void Settled();

private:
    void Start(Job job);
    void Finished();

    QFutureWatcher<Show> watcher_;
    std::optional<Job> waiting_;
    bool running_ = false;
};

} // namespace ohmpair
