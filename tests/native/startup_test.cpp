#include <gtest/gtest.h>

#include <pthread.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/startup.hpp"
#include "platform/posix/thread.hpp"

namespace tavorin {
namespace {

int refuse_thread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
  return EAGAIN;
}

// Records what the sequence asks of the platform; fails on request. Its threads are the POSIX
// runner's, as on the GTK backend.
class FakePlatform : public Platform {
 public:
  using ThreadRunner = std::function<bool(std::size_t, const std::function<void()>&)>;

  std::vector<std::string> calls;
  std::optional<Config> built;
  Outcome create_result;
  Outcome build_result;
  int run_status = 0;
  ThreadRunner thread_runner = [](std::size_t stack, const std::function<void()>& job) {
    return posix::run_on_thread(stack, job);
  };

  Outcome create_application(const Identity& identity) override {
    calls.push_back("create " + std::string(identity.identifier));
    return create_result;
  }
  void register_plugin(const Plugin& plugin) override {
    calls.push_back("register " + std::string(plugin.name));
  }
  bool run_on_thread(std::size_t stack, const std::function<void()>& job) override {
    calls.push_back("thread");
    return thread_runner && thread_runner(stack, job);
  }
  Outcome build(const Config& config) override {
    calls.push_back("build");
    built = config;
    return build_result;
  }
  int run() override {
    calls.push_back("run");
    return run_status;
  }
};

TEST(Startup, RunsTheStepsInOrderAndReturnsTheRunStatus) {
  FakePlatform platform;
  platform.run_status = 0;
  std::ostringstream err;
  EXPECT_EQ(start(platform, err), 0);
  EXPECT_EQ(platform.calls,
            (std::vector<std::string>{"create ch.tavorin.desktop", "register opener", "thread",
                                      "build", "run"}));
  EXPECT_EQ(err.str(), "");
  ASSERT_TRUE(platform.built.has_value());
  EXPECT_NE(platform.built->assets, nullptr);

  platform = FakePlatform{};
  platform.run_status = 3;
  EXPECT_EQ(start(platform, err), 3);
}

TEST(Startup, AssemblesTheConfigurationOnAThreadWithAnEightMebibyteStack) {
  FakePlatform platform;
  std::ostringstream err;
  std::size_t stack = 0;
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  StartupOptions options;
  options.assemble = [&](const std::vector<Plugin>& plugins) {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    other_thread = pthread_equal(pthread_self(), caller) == 0;
    return assemble_config(plugins);
  };
  EXPECT_EQ(start(platform, err, options), 0);
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(stack, 8U * 1024U * 1024U);
}

struct FailureCase {
  const char* name;
  std::function<void(FakePlatform&, StartupOptions&)> arrange;
  std::string message;
  std::vector<std::string> calls;
};

TEST(Startup, EveryFailureEndsWithStatus101AndItsMessageAndNoWindow) {
  const std::vector<FailureCase> cases{
      {"thread cannot be created",
       [](FakePlatform& p, StartupOptions&) {
         p.thread_runner = [](std::size_t stack, const std::function<void()>& job) {
           return posix::run_on_thread(stack, job, &refuse_thread);
         };
       },
       "unable to create thread with 8MiB stack\n",
       {"create ch.tavorin.desktop", "register opener", "thread"}},
      {"platform runs no threads",
       [](FakePlatform& p, StartupOptions&) { p.thread_runner = nullptr; },
       "unable to create thread with 8MiB stack\n",
       {"create ch.tavorin.desktop", "register opener", "thread"}},
      {"configuration throws",
       [](FakePlatform&, StartupOptions& o) {
         o.assemble = [](const std::vector<Plugin>&) -> Config {
           throw std::runtime_error("asset table missing");
         };
       },
       "the configuration failed during creation: asset table missing\n",
       {"create ch.tavorin.desktop", "register opener", "thread"}},
      {"build fails",
       [](FakePlatform& p, StartupOptions&) {
         p.build_result = Failure{"cannot open display :99"};
       },
       "Erreur au lancement de Tavorin: cannot open display :99\n",
       {"create ch.tavorin.desktop", "register opener", "thread", "build"}},
      {"application cannot be created",
       [](FakePlatform& p, StartupOptions&) { p.create_result = Failure{"no application"}; },
       "Erreur au lancement de Tavorin: no application\n",
       {"create ch.tavorin.desktop"}},
  };
  for (const FailureCase& c : cases) {
    FakePlatform platform;
    StartupOptions options;
    c.arrange(platform, options);
    std::ostringstream err;
    EXPECT_EQ(start(platform, err, options), 101) << c.name;
    EXPECT_EQ(err.str(), c.message) << c.name;
    EXPECT_EQ(platform.calls, c.calls) << c.name;
  }
}

}  // namespace
}  // namespace tavorin
