#include "platform/backend.hpp"

#include "platform/gtk/shell.hpp"
#include "platform/posix/thread.hpp"

namespace tavorin {

std::unique_ptr<Platform> make_platform() {
  return std::make_unique<gtk::Shell>();
}

bool run_on_thread(std::size_t stack, const std::function<void()>& job) {
  return posix::run_on_thread(stack, job);
}

}  // namespace tavorin
