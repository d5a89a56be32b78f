// The shell's log: one line on the standard error stream per event worth telling.
#pragma once

#include <iostream>
#include <string_view>

namespace tavorin {

inline void log_line(std::string_view text) {
  std::cerr << "tavorin: " << text << std::endl;
}

}  // namespace tavorin
