// One instance per data folder: a record lock on a file in the folder, held for the life of the
// process. The system drops it when the process ends, however it ends, so a crash never leaves a
// stale lock behind.
#pragma once

#include <sys/types.h>

#include <string>

namespace tavorin::gtk {

class InstanceLock {
 public:
  enum class State { kOwned, kHeldElsewhere, kUnavailable };

  // Takes the lock on `path` (created when missing), or finds it held.
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::kUnavailable;
  std::string problem_;
};

}  // namespace tavorin::gtk
