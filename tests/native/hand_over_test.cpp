// The hand-over of a second start to the instance that owns the data folder, when there is no
// session bus: where the owner listens, what it does with what comes in, what the second start
// makes of the answer.
#include "lib/hand_over.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tavorin::hand_over {
namespace {

TEST(HandOverAddress, AFileInTheDataFolderWhileItsPathFitsASocketAddress) {
  EXPECT_EQ(
      address_for("/home/lea/.local/share/ch.tavorin.desktop", "ch.tavorin.desktop"),
      (Address{Address::Kind::kFile, "/home/lea/.local/share/ch.tavorin.desktop/instance.socket"}));
  EXPECT_EQ(address_for("/data/", "ch.tavorin.desktop").name, "/data/instance.socket");

  // "/aaa…a" + "/instance.socket": 107 bytes fit, 108 do not.
  const std::size_t suffix = std::string_view("/instance.socket").size();
  std::string fits(kMaxSocketPath - suffix, 'a');
  fits.front() = '/';
  std::string too_long = fits;
  too_long.push_back('a');
  EXPECT_EQ(address_for(fits, "id").kind, Address::Kind::kFile);
  EXPECT_EQ(address_for(fits, "id").name.size(), kMaxSocketPath);
  EXPECT_EQ(address_for(too_long, "id").kind, Address::Kind::kAbstract);
}

TEST(HandOverAddress, AnAbstractNamePerFolderBeyondThePathLimit) {
  const std::string deep = "/home/" + std::string(120, 'x');
  const Address first = address_for(deep + "/a", "ch.tavorin.desktop");
  const Address again = address_for(deep + "/a", "ch.tavorin.desktop");
  const Address other = address_for(deep + "/b", "ch.tavorin.desktop");
  EXPECT_EQ(first.kind, Address::Kind::kAbstract);
  EXPECT_EQ(first, again);  // both processes find the same name
  EXPECT_NE(first.name, other.name);
  EXPECT_EQ(first.name.rfind("ch.tavorin.desktop.instance.", 0), 0u) << first.name;
  EXPECT_LE(first.name.size() + 1, kMaxSocketPath);  // the leading NUL counts
}

TEST(HandOverRequest, IsOneShortLine) {
  const std::string request = raise_request();
  EXPECT_EQ(request.back(), '\n');
  EXPECT_LT(request.size(), kMaxLine);
  EXPECT_TRUE(line_complete(request));
  EXPECT_FALSE(line_complete(request.substr(0, request.size() - 1)));
  EXPECT_FALSE(line_complete(""));
  EXPECT_TRUE(line_complete(std::string(kMaxLine, 'x')));  // no line of ours is that long
}

TEST(HandOverDecision, OnlyTheOwnersUserRaisesTheWindowWithTheRequest) {
  const std::string request = raise_request();
  struct Case {
    std::string received;
    bool same_user;
    bool has_window;
    Decision decision;
  };
  const Case cases[] = {
      {request, true, true, {true, Reply::kRaised}},
      {request, true, false, {false, Reply::kNoWindow}},
      {request, false, true, {false, Reply::kRefused}},
      {request + "trailing", true, true, {true, Reply::kRaised}},
      {"raise 2\n", true, true, {false, Reply::kRefused}},
      {"RAISE 1\n", true, true, {false, Reply::kRefused}},
      {"raise 1", true, true, {false, Reply::kRefused}},  // cut short
      {"", true, true, {false, Reply::kRefused}},
      {" raise 1\n", true, true, {false, Reply::kRefused}},
      {std::string(kMaxLine, 'r'), true, true, {false, Reply::kRefused}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decide(c.received, c.same_user, c.has_window), c.decision)
        << '"' << c.received << "\" same user " << c.same_user << " window " << c.has_window;
  }
}

TEST(HandOverAnswer, EachReplyReadsBackAsItsOutcome) {
  const std::pair<Reply, Outcome> replies[] = {
      {Reply::kRaised, Outcome::kRaised},
      {Reply::kNoWindow, Outcome::kNoWindow},
      {Reply::kRefused, Outcome::kRefused},
  };
  for (const auto& [reply, outcome] : replies) {
    EXPECT_EQ(outcome_of(reply_line(reply)), outcome) << reply_line(reply);
  }
  const std::pair<std::string, Outcome> others[] = {
      {"", Outcome::kNoAnswer},
      {"raised", Outcome::kNoAnswer},  // the connection closed before the line ended
      {"raised!\n", Outcome::kNoAnswer},
      {"raised\nrefused\n", Outcome::kRaised},
  };
  for (const auto& [answer, outcome] : others) {
    EXPECT_EQ(outcome_of(answer), outcome) << answer;
  }
}

TEST(HandOverAnswer, EveryOutcomeIsLoggedInItsOwnWords) {
  const Outcome outcomes[] = {Outcome::kRaised, Outcome::kNoWindow, Outcome::kRefused,
                              Outcome::kNoAnswer};
  for (const Outcome a : outcomes) {
    EXPECT_FALSE(outcome_text(a).empty());
    for (const Outcome b : outcomes) {
      if (a != b) {
        EXPECT_NE(outcome_text(a), outcome_text(b));
      }
    }
  }
  EXPECT_NE(outcome_text(Outcome::kRaised).find("brought to the front"), std::string::npos);
}

}  // namespace
}  // namespace tavorin::hand_over
