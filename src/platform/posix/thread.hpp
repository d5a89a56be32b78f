// A thread with a chosen stack size, on POSIX threads.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace tavorin::posix {

using ThreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// Runs `job` on a new thread with a `stack`-byte stack and waits for it; false when the thread
// could not be created. `create` is pthread_create except in tests of that failure.
bool run_on_thread(std::size_t stack, const std::function<void()>& job,
                   ThreadCreate create = &pthread_create);

}  // namespace tavorin::posix
