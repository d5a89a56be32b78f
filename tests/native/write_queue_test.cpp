#include "lib/write_queue.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavorin {
namespace {

// A job holds the whole record: the queue must move it, never copy it.
struct Job {
  std::string text;
  explicit Job(std::string t) : text(std::move(t)) {}
  Job(Job&&) = default;
  Job& operator=(Job&&) = default;
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
};

// One call and what it must give: submit(job, waiter) -> the job to start ("" for none);
// finished() -> the waiters answered and the job to start next.
struct Step {
  enum { kSubmit, kFinish } op;
  std::string job;  // submit only
  int waiter;       // submit only
  std::string starts;
  std::vector<int> answered;  // finish only
  bool busy_after;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

Step submit(std::string job, int waiter, std::string starts) {
  return Step{Step::kSubmit, std::move(job), waiter, std::move(starts), {}, true};
}

Step finish(std::vector<int> answered, std::string starts, bool busy_after) {
  return Step{Step::kFinish, "", 0, std::move(starts), std::move(answered), busy_after};
}

TEST(WriteQueue, CoalescesPendingWritesAndAnswersEveryWaiter) {
  const Scenario scenarios[] = {
      {"idle: starts at once, then frees", {submit("A", 1, "A"), finish({1}, "", false)}},
      {"busy: waits, starts when the running job ends",
       {submit("A", 1, "A"), submit("B", 2, ""), finish({1}, "B", true), finish({2}, "", false)}},
      {"several waiting: only the newest runs, for all their waiters",
       {submit("A", 1, "A"), submit("B", 2, ""), submit("C", 3, ""), submit("D", 4, ""),
        finish({1}, "D", true), finish({2, 3, 4}, "", false)}},
      {"a submission during the second run waits for the third",
       {submit("A", 1, "A"), submit("B", 2, ""), finish({1}, "B", true), submit("C", 3, ""),
        submit("D", 4, ""), finish({2}, "D", true), finish({3, 4}, "", false)}},
      {"idle again after a chain: the next submission starts at once",
       {submit("A", 1, "A"), submit("B", 2, ""), finish({1}, "B", true), finish({2}, "", false),
        submit("C", 3, "C"), finish({3}, "", false)}},
      {"finished with nothing running answers nobody",
       {finish({}, "", false), submit("A", 1, "A"), finish({1}, "", false), finish({}, "", false)}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    WriteQueue<Job, int> queue;
    EXPECT_FALSE(queue.busy());
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& step = scenario.steps[i];
      if (step.op == Step::kSubmit) {
        const std::optional<Job> started = queue.submit(Job(step.job), step.waiter);
        EXPECT_EQ(started ? started->text : "", step.starts);
      } else {
        auto [answered, next] = queue.finished();
        EXPECT_EQ(answered, step.answered);
        EXPECT_EQ(next ? next->text : "", step.starts);
      }
      EXPECT_EQ(queue.busy(), step.busy_after);
    }
    EXPECT_FALSE(queue.has_pending());
  }
}

TEST(WriteQueue, HasPendingOnlyWhileAJobWaits) {
  WriteQueue<Job, int> queue;
  ASSERT_TRUE(queue.submit(Job("A"), 1));
  EXPECT_FALSE(queue.has_pending());
  EXPECT_FALSE(queue.submit(Job("B"), 2));
  EXPECT_TRUE(queue.has_pending());
  EXPECT_TRUE(queue.finished().second.has_value());
  EXPECT_FALSE(queue.has_pending());
  EXPECT_TRUE(queue.busy());
}

}  // namespace
}  // namespace tavorin
