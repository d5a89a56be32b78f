// The notice of a failed start-up, for a user who sees no error stream: the user's language among
// the page's three, the missing web view explained, the error itself after it.
#include "lib/startup_notice.hpp"

#include <gtest/gtest.h>

namespace tavorin {
namespace {

TEST(StartupNotice, PicksTheLanguageOfTheUser) {
  const std::pair<const char*, const char*> cases[] = {
      {"de-CH", "de"}, {"DE_de", "de"}, {"it-CH", "it"}, {"it", "it"},  {"fr-CH", "fr"},
      {"en-US", "fr"}, {"rm-CH", "fr"}, {"", "fr"},      {"deu", "fr"}, {"i", "fr"},
  };
  for (const auto& [tag, language] : cases) {
    EXPECT_EQ(notice_language(tag), language) << tag;
  }
}

TEST(StartupNotice, ExplainsTheMissingWebViewInEachLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr", "n\u2019est pas install\u00e9"},
      {"de", "nicht installiert"},
      {"it", "non \u00e8 installato"},
  };
  for (const auto& [language, phrase] : cases) {
    const StartupNotice notice =
        startup_notice(language, StartupProblem::kNoWebView, "no runtime here");
    EXPECT_EQ(notice.title, "Tavorin");
    EXPECT_NE(notice.text.find("WebView2"), std::string::npos) << language;
    EXPECT_NE(notice.text.find(phrase), std::string::npos) << language;
    EXPECT_TRUE(notice.text.ends_with("no runtime here")) << language;
    // Another failure says it could not start, not that the web view is missing.
    const StartupNotice other = startup_notice(language, StartupProblem::kOther, "disk");
    EXPECT_EQ(other.text.find("WebView2"), std::string::npos) << language;
    EXPECT_TRUE(other.text.ends_with("disk")) << language;
  }
  EXPECT_EQ(startup_notice("en", StartupProblem::kOther, "").text,
            startup_notice("fr", StartupProblem::kOther, "").text);
}

}  // namespace
}  // namespace tavorin
