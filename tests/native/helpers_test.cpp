// Download naming, preferred languages and /proc parsing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "lib/downloads.hpp"
#include "lib/languages.hpp"
#ifndef _WIN32
#include "platform/posix/process_stat.hpp"
#endif

namespace tavorin {
namespace {

TEST(Downloads, FirstFreeNameNumbersBeforeTheExtension) {
  struct Case {
    const char* name;
    std::set<std::string> existing;
    const char* expected;
  };
  const Case cases[] = {
      {"Tavorin_sauvegarde.json", {}, "Tavorin_sauvegarde.json"},
      {"Tavorin_sauvegarde.json", {"Tavorin_sauvegarde.json"}, "Tavorin_sauvegarde (1).json"},
      {"Tavorin_sauvegarde.json",
       {"Tavorin_sauvegarde.json", "Tavorin_sauvegarde (1).json"},
       "Tavorin_sauvegarde (2).json"},
      {"a.json", {"a.json", "a (2).json"}, "a (1).json"},
      {"rapport", {"rapport"}, "rapport (1)"},
      {".profile", {".profile"}, ".profile (1)"},
      {"archive.tar.gz", {"archive.tar.gz"}, "archive.tar (1).gz"},
      {"Tavorin_heures.csv", {"tavorin_heures.csv"}, "Tavorin_heures.csv"},
  };
  for (const Case& c : cases) {
    const std::string chosen = free_download_name(
        c.name, [&](const std::string& candidate) { return c.existing.contains(candidate); });
    EXPECT_EQ(chosen, c.expected) << c.name;
  }
}

TEST(Downloads, SuggestedNamesLoseDirectoriesAndControlCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../etc/passwd", "passwd"},
      {"a\\b\\c.txt", "c.txt"},
      {"dir/", "download"},
      {"", "download"},
      {"..", "download"},
      {".", "download"},
      {"new\nline\t.csv", "newline.csv"},
      {"semaine 35.pdf", "semaine 35.pdf"},
  };
  for (const auto& [suggested, expected] : cases) {
    EXPECT_EQ(safe_download_name(suggested), expected) << suggested;
  }
}

// Two downloads under way at once, in one folder, must not be given the same free name: the
// second file would replace the first.
TEST(Downloads, ClaimedNamesAreNotGivenAgainUntilReleased) {
  using std::filesystem::path;
  const std::set<path> files{"/home/u/Downloads/rapport.pdf"};
  const auto exists = [&](const path& p) { return files.contains(p); };
  DownloadNames names;
  struct Step {
    const char* folder;
    const char* suggested;
    const char* release;  // released before the claim, or nullptr
    const char* expected;
  };
  const Step steps[] = {
      {"/home/u/Downloads", "rapport.pdf", nullptr, "/home/u/Downloads/rapport (1).pdf"},
      {"/home/u/Downloads", "rapport.pdf", nullptr, "/home/u/Downloads/rapport (2).pdf"},
      // Another folder has its own names.
      {"/tmp/out", "rapport.pdf", nullptr, "/tmp/out/rapport.pdf"},
      // The suggested name is cleaned first: no way out of the folder.
      {"/home/u/Downloads", "../../etc/rapport.pdf", nullptr, "/home/u/Downloads/rapport (3).pdf"},
      // A finished download gives its name back; a file on disk still holds its own.
      {"/home/u/Downloads", "rapport.pdf", "/home/u/Downloads/rapport (1).pdf",
       "/home/u/Downloads/rapport (1).pdf"},
  };
  for (const Step& step : steps) {
    if (step.release != nullptr) {
      EXPECT_TRUE(names.claimed(step.release)) << step.release;
      names.release(step.release);
      EXPECT_FALSE(names.claimed(step.release)) << step.release;
    }
    const path chosen = names.claim(step.folder, step.suggested, exists);
    EXPECT_EQ(chosen, path(step.expected)) << step.suggested;
    EXPECT_TRUE(names.claimed(chosen)) << step.suggested;
  }
  EXPECT_FALSE(names.claimed("/home/u/Downloads/rapport.pdf"));
}

TEST(Languages, LocaleNamesBecomeLanguageTags) {
  struct Case {
    std::vector<const char*> names;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      {{"de_CH.UTF-8", "de_CH", "de.UTF-8", "de", "C"}, {"de-CH", "de"}},
      {{"it_CH.utf8", "it_CH", "it", "en_GB", "en", "C"}, {"it-CH", "it", "en-GB", "en"}},
      {{"C.UTF-8", "C"}, {"en-US"}},
      {{"POSIX"}, {"en-US"}},
      {{"sr_RS@latin", "sr_RS", "sr"}, {"sr-RS", "sr"}},
      {{"fr", "fr", "fr_CH"}, {"fr", "fr-CH"}},
      {{}, {"en-US"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(web_languages(c.names), c.tags) << (c.names.empty() ? "(none)" : c.names.front());
  }
}

#ifndef _WIN32  // /proc is Linux only
TEST(ProcessStat, ParsesCommandStateAndParent) {
  const auto plain =
      posix::parse_process_stat("4242 (WebKitNetworkPr) S 4200 4242 4200 0 -1 4194560");
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->pid, 4242);
  EXPECT_EQ(plain->command, "WebKitNetworkPr");
  EXPECT_EQ(plain->state, 'S');
  EXPECT_EQ(plain->parent, 4200);

  const auto tricky = posix::parse_process_stat("7 (a) b (c)) Z 1 7 7 0");
  ASSERT_TRUE(tricky.has_value());
  EXPECT_EQ(tricky->command, "a) b (c)");
  EXPECT_EQ(tricky->state, 'Z');
  EXPECT_EQ(tricky->parent, 1);

  for (const char* bad : {"", "garbage", "12 (x)", "x (y) S 1", "12 (x) S", "12 (x) S abc"}) {
    EXPECT_FALSE(posix::parse_process_stat(bad).has_value()) << bad;
  }
}
#endif

}  // namespace
}  // namespace tavorin
