// The one place the backend is chosen: each platform folder defines make_platform(), and the
// build links exactly one of them (src/platform/gtk on Linux; see cmake/Shell.cmake).
#pragma once

#include <memory>

#include "lib/startup.hpp"

namespace tavorin {

std::unique_ptr<Platform> make_platform();

}  // namespace tavorin
