#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/command_reply.hpp"
#include "lib/command_table.hpp"

namespace tavorin {
namespace {

// Collects what a command answered.
struct FakeReply {
  std::vector<std::string>* log;
  void fail(const std::string& message) const { log->push_back("fail: " + message); }
};

using Table = CommandTable<const std::string&, FakeReply>;

struct Fixture {
  Config config = assemble_config({opener_plugin()});
  std::vector<std::string> log;
  Table table;

  Fixture() {
    table.add(kOpenUrlCommand, [this](const std::string& args, const FakeReply&) {
      log.push_back("opener " + args);
    });
    // Has a handler but no permission set grants it.
    table.add("plugin:fs|read",
              [this](const std::string&, const FakeReply&) { log.push_back("fs read"); });
    // The shell's own commands, one of which it does not know.
    table.set_fallback([this](std::string_view name, const std::string& args, const FakeReply&) {
      if (name == commands::kShowDownload) {
        return false;
      }
      log.push_back(std::string(name) + " " + args);
      return true;
    });
  }
};

TEST(CommandTable, RunsGrantedCommandsAndRefusesTheRest) {
  struct Case {
    std::string_view name;
    Dispatch result;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases{
      {kOpenUrlCommand, Dispatch::kHandled, {"opener x"}},
      {commands::kRecordSave, Dispatch::kHandled, {"app|record_save x"}},
      {"plugin:fs|read", Dispatch::kNotGranted, {"fail: command not allowed"}},
      {"plugin:opener|open_path", Dispatch::kNotGranted, {"fail: command not allowed"}},
      {"", Dispatch::kNotGranted, {"fail: command not allowed"}},
      {commands::kShowDownload, Dispatch::kUnknown, {"fail: command not allowed"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    EXPECT_EQ(f.table.dispatch(f.config, c.name, "x", FakeReply{&f.log}), c.result) << c.name;
    EXPECT_EQ(f.log, c.log) << c.name;
  }
}

TEST(CommandTable, GrantedCommandWithoutAnyHandlerIsUnknown) {
  const Config config = assemble_config({opener_plugin()});
  std::vector<std::string> log;
  const Table empty;
  EXPECT_EQ(empty.dispatch(config, kOpenUrlCommand, "x", FakeReply{&log}), Dispatch::kUnknown);
  EXPECT_EQ(log, std::vector<std::string>{"fail: command not allowed"});
}

// Hands answers to a log, as the web engine's reply would.
struct LogChannel {
  explicit LogChannel(std::vector<std::string>* l) : log(l) {}
  void value(const std::string& v) { log->push_back("value " + v); }
  void error(const std::string& message) { log->push_back("error " + message); }
  std::vector<std::string>* log;
};
using OnceReply = CommandReply<LogChannel>;

TEST(CommandReply, AnswersOnceAndNeverLeavesThePageWaiting) {
  struct Case {
    const char* name;
    std::function<void(const OnceReply&)> act;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases{
      {"value, then anything else",
       [](const OnceReply& r) {
         r.send(std::string("a"));
         r.fail("late");
         r.send(std::string("b"));
       },
       {"value a"}},
      {"refusal, then a value",
       [](const OnceReply& r) {
         r.fail("url not allowed");
         r.send(std::string("a"));
       },
       {"error url not allowed"}},
      {"a copy answers for all",
       [](const OnceReply& r) {
         const OnceReply later = r;  // kept by a write that finishes on another turn
         later.send(std::string("saved"));
         r.fail("late");
       },
       {"value saved"}},
      {"no answer at all", [](const OnceReply&) {}, {"error no answer"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    c.act(OnceReply(&log));
    EXPECT_EQ(log, c.log) << c.name;
  }
}

TEST(CommandReply, TheMissingAnswerIsSentWhenTheLastCopyGoes) {
  std::vector<std::string> log;
  std::optional<OnceReply> kept;
  {
    const OnceReply reply(&log);
    kept = reply;
    EXPECT_FALSE(kept->answered());
  }
  EXPECT_TRUE(log.empty()) << "a copy still waits for its answer";
  kept.reset();
  EXPECT_EQ(log, std::vector<std::string>{"error no answer"});
}

}  // namespace
}  // namespace tavorin
