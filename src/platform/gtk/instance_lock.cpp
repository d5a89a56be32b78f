#include "platform/gtk/instance_lock.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavorin::gtk {

InstanceLock::InstanceLock(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    problem_ = std::string("cannot open ") + path + ": " + std::strerror(errno);
    return;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd_, F_SETLK, &lock) == 0) {
    state_ = State::kOwned;
    return;
  }
  const int error = errno;
  if (error != EACCES && error != EAGAIN) {
    problem_ = std::string("cannot lock ") + path + ": " + std::strerror(error);
    return;
  }
  state_ = State::kHeldElsewhere;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

}  // namespace tavorin::gtk
