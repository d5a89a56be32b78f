#include "lib/startup.hpp"

#include <exception>
#include <utility>

namespace tavorin {
namespace {

struct ConfigJob {
  const StartupOptions* options;
  const std::vector<Plugin>* plugins;
  std::optional<Config> config;
  std::string failure;
};

void* assemble_on_thread(void* arg) {
  auto* job = static_cast<ConfigJob*>(arg);
  try {
    job->config = job->options->assemble(*job->plugins);
  } catch (const std::exception& e) {
    job->failure = e.what();
  } catch (...) {
    job->failure = "unknown error";
  }
  return nullptr;
}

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

int launch_failure(std::ostream& err, const Failure& failure) {
  err << "Erreur au lancement de Tavorin: " << failure.description << '\n';
  return kStartupFailureStatus;
}

}  // namespace

int start(Platform& platform, std::ostream& err, const StartupOptions& options) {
  if (Outcome failed = platform.create_application(identity())) {
    return launch_failure(err, *failed);
  }

  const std::vector<Plugin> plugins{opener_plugin()};
  for (const Plugin& plugin : plugins) {
    platform.register_plugin(plugin);
  }

  ConfigJob job{&options, &plugins, std::nullopt, {}};
  {
    ThreadAttributes attributes;
    pthread_t thread{};
    if (pthread_attr_setstacksize(attributes.get(), kConfigThreadStack) != 0 ||
        options.create_thread(&thread, attributes.get(), &assemble_on_thread, &job) != 0) {
      err << "unable to create thread with 8MiB stack\n";
      return kStartupFailureStatus;
    }
    pthread_join(thread, nullptr);
  }
  if (!job.config) {
    err << "the configuration failed during creation: " << job.failure << '\n';
    return kStartupFailureStatus;
  }

  if (Outcome failed = platform.build(*job.config)) {
    return launch_failure(err, *failed);
  }
  return platform.run();
}

}  // namespace tavorin
