// The command bridge's table: which handler answers a command name, and the refusal of every
// command the window was not granted or that nothing handles. The platform supplies the argument
// and reply types (the web engine's values); a Reply needs `fail(const std::string&)`.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "lib/config.hpp"

namespace tavorin {

inline constexpr std::string_view kCommandRefusal = "command not allowed";

enum class Dispatch {
  kHandled,
  kNotGranted,  // no permission set of the window grants it
  kUnknown,     // granted, but no handler answers it
};

template <typename Args, typename Reply>
class CommandTable {
 public:
  using Handler = std::function<void(Args args, const Reply& reply)>;
  // Asked for granted names without a handler of their own; false: not one of its commands.
  using Fallback = std::function<bool(std::string_view name, Args args, const Reply& reply)>;

  void add(std::string_view name, Handler handler) {
    handlers_.insert_or_assign(std::string(name), std::move(handler));
  }
  void set_fallback(Fallback fallback) { fallback_ = std::move(fallback); }

  // Runs the handler of a granted command; otherwise answers kCommandRefusal through `reply`.
  Dispatch dispatch(const Config& config, std::string_view name, Args args,
                    const Reply& reply) const {
    Dispatch result = Dispatch::kHandled;
    if (permission_for(config, name) == nullptr) {
      result = Dispatch::kNotGranted;
    } else if (const auto handler = handlers_.find(name); handler != handlers_.end()) {
      handler->second(args, reply);
    } else if (!fallback_ || !fallback_(name, args, reply)) {
      result = Dispatch::kUnknown;
    }
    if (result != Dispatch::kHandled) {
      reply.fail(std::string(kCommandRefusal));
    }
    return result;
  }

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  Fallback fallback_;
};

}  // namespace tavorin
