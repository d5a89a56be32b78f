// Coalescing of whole-record writes. Each write carries the whole record, so a write that has
// not started yet is worthless once a newer one arrives: at most one write runs, at most one
// waits, and a newer submission replaces the waiting one. Every submission still learns the
// outcome of the write that covered it (its own, or the later one that replaced it).
//
// Bookkeeping only, single-threaded: the platform runs the job on its worker thread and calls
// finished() back on the thread that submits.
#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace tavorin {

template <typename Job, typename Waiter>
class WriteQueue {
 public:
  // The job to start now when nothing runs; otherwise nullopt, and `job` waits in place of any
  // older waiting job, whose waiters now wait for `job`.
  std::optional<Job> submit(Job job, Waiter waiter) {
    if (!running_) {
      running_ = true;
      running_waiters_.push_back(std::move(waiter));
      return std::optional<Job>(std::move(job));
    }
    pending_.emplace(std::move(job));
    pending_waiters_.push_back(std::move(waiter));
    return std::nullopt;
  }

  // The running job ended: the waiters it answers, and the job to start next, if one waits.
  // Without a running job: no waiters, nothing to start.
  std::pair<std::vector<Waiter>, std::optional<Job>> finished() {
    std::vector<Waiter> done = std::exchange(running_waiters_, {});
    if (!running_ || !pending_) {
      running_ = false;
      return {std::move(done), std::nullopt};
    }
    std::optional<Job> next = std::exchange(pending_, std::nullopt);
    running_waiters_ = std::exchange(pending_waiters_, {});
    return {std::move(done), std::move(next)};
  }

  // A job runs (the one finished() will answer for).
  bool busy() const { return running_; }
  // A job waits for the running one; at close the platform waits until neither is left.
  bool has_pending() const { return pending_.has_value(); }

 private:
  bool running_ = false;
  std::vector<Waiter> running_waiters_;
  std::optional<Job> pending_;
  std::vector<Waiter> pending_waiters_;
};

}  // namespace tavorin
