// The one place the backend is chosen: each platform folder defines these, and the build links
// exactly one of them (src/platform/gtk on Linux).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "lib/startup.hpp"

namespace tavorin {

std::unique_ptr<Platform> make_platform();

// The platform's way of running `job` on a thread with a `stack`-byte stack (see RunOnThread).
bool run_on_thread(std::size_t stack, const std::function<void()>& job);

}  // namespace tavorin
