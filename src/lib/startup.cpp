#include "lib/startup.hpp"

#include <exception>
#include <utility>

namespace tavorin {
int report_launch_failure(std::ostream& err, const Failure& failure) {
  err << "Erreur au lancement de Tavorin: " << failure.description << '\n';
  return kStartupFailureStatus;
}

int start(Platform& platform, std::ostream& err, const StartupOptions& options) {
  if (Outcome failed = platform.create_application(identity())) {
    return report_launch_failure(err, *failed);
  }

  const std::vector<Plugin> plugins{opener_plugin()};
  for (const Plugin& plugin : plugins) {
    platform.register_plugin(plugin);
  }

  std::optional<Config> config;
  std::string failure;
  const auto assemble = [&] {
    try {
      config = options.assemble(plugins);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
  };
  if (!platform.run_on_thread(kConfigThreadStack, assemble)) {
    err << "unable to create thread with 8MiB stack\n";
    return kStartupFailureStatus;
  }
  if (!config) {
    err << "the configuration failed during creation: " << failure << '\n';
    return kStartupFailureStatus;
  }

  if (Outcome failed = platform.build(*config)) {
    return report_launch_failure(err, *failed);
  }
  return platform.run();
}

}  // namespace tavorin
