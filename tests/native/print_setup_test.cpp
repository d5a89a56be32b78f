// The paper of the page's next print.
#include "lib/print_setup.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace tavorin {
namespace {

TEST(PrintSetup, ThePageAsksForAKnownPaperAndOrientation) {
  struct Case {
    std::string_view paper;
    std::string_view orientation;
    std::optional<PrintSetup> setup;
  };
  const Case cases[] = {
      {"a4", "landscape", PrintSetup{"iso_a4", "a4", Orientation::kLandscape}},
      {"a4", "portrait", PrintSetup{"iso_a4", "a4", Orientation::kPortrait}},
      {"A4", "landscape", std::nullopt},
      {"letter", "landscape", std::nullopt},
      {"a4", "Landscape", std::nullopt},
      {"a4", "", std::nullopt},
      {"", "landscape", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(print_setup_of(c.paper, c.orientation), c.setup) << c.paper << " " << c.orientation;
  }
}

TEST(PrintSetup, AppliesToTheNextPrintOnly) {
  NextPrint next;
  EXPECT_EQ(next.take(), std::nullopt);  // a print the page did not prepare
  const PrintSetup landscape = *print_setup_of("a4", "landscape");
  const PrintSetup portrait = *print_setup_of("a4", "portrait");
  next.prepare(portrait);
  next.prepare(landscape);  // the later request wins
  EXPECT_EQ(next.take(), landscape);
  EXPECT_EQ(next.take(), std::nullopt);  // used up by that print
}

}  // namespace
}  // namespace tavorin
