#include "platform/posix/thread.hpp"

namespace tavorin::posix {
namespace {

class ThreadAttributes {
 public:
  ThreadAttributes() { pthread_attr_init(&attr_); }
  ~ThreadAttributes() { pthread_attr_destroy(&attr_); }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
  pthread_attr_t* get() { return &attr_; }

 private:
  pthread_attr_t attr_;
};

void* run_job(void* arg) {
  (*static_cast<const std::function<void()>*>(arg))();
  return nullptr;
}

}  // namespace

bool run_on_thread(std::size_t stack, const std::function<void()>& job, ThreadCreate create) {
  ThreadAttributes attributes;
  pthread_t thread{};
  if (pthread_attr_setstacksize(attributes.get(), stack) != 0 ||
      create(&thread, attributes.get(), &run_job, const_cast<std::function<void()>*>(&job)) != 0) {
    return false;
  }
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace tavorin::posix
