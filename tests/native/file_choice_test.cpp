// The restore's file chooser: where it starts, which files it offers, its words and its limit.
#include "lib/file_choice.hpp"

#ifndef _WIN32
#include <fnmatch.h>
#endif
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/downloads.hpp"

namespace tavorin {
namespace {

// The page's restore input: accept=".json,application/json".
const std::vector<std::string> kBackupAccept{".json", "application/json"};

TEST(FileChoice, AcceptListBecomesExtensionsAndTypes) {
  struct Case {
    std::vector<std::string> accept;
    std::vector<std::string> extensions;
    std::vector<std::string> mime_types;
  };
  const Case cases[] = {
      {kBackupAccept, {"json"}, {}},
      {{" APPLICATION/JSON ", ".JSON"}, {"json"}, {}},
      {{"text/csv", ".csv", ".txt"}, {"csv", "txt"}, {}},
      {{"image/*", ".png"}, {"png"}, {"image/*"}},
      // Neither an extension nor a type, or an extension that would be a pattern of its own.
      {{"", "json", ".", ".j*n", ".[a]", "./x"}, {}, {}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    const AcceptedFiles accepted = accepted_files(c.accept);
    EXPECT_EQ(accepted.extensions, c.extensions) << testing::PrintToString(c.accept);
    EXPECT_EQ(accepted.mime_types, c.mime_types) << testing::PrintToString(c.accept);
  }
}

TEST(FileChoice, PatternsMatchTheExtensionInAnyCase) {
  const std::string pattern = any_case_pattern("json");
  EXPECT_EQ(pattern, "*.[jJ][sS][oO][nN]");
#ifndef _WIN32  // the toolkit's glob patterns; Windows has no fnmatch
  for (const char* name :
       {"tavorin-sauvegarde.json", "ALTE-SICHERUNG.JSON", "Backup.Json", ".json"}) {
    EXPECT_EQ(fnmatch(pattern.c_str(), name, 0), 0) << name;
  }
  for (const char* name : {"notes.txt", "backup.json.txt", "json", "backup.jsonl"}) {
    EXPECT_NE(fnmatch(pattern.c_str(), name, 0), 0) << name;
  }
#endif
  EXPECT_EQ(any_case_pattern("mp3"), "*.[mM][pP]3");
}

TEST(FileChoice, BackupChooserInEachLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* accept;
    const char* cancel;
    const char* backups;
    const char* all;
  };
  const Case cases[] = {
      {"fr", "Choisir une sauvegarde", "Ouvrir", "Annuler", "Sauvegardes Tavorin (*.json)",
       "Tous les fichiers"},
      {"de", "Sicherung auswählen", "Öffnen", "Abbrechen", "Tavorin-Sicherungen (*.json)",
       "Alle Dateien"},
      {"it", "Scegli un backup", "Apri", "Annulla", "Backup di Tavorin (*.json)", "Tutti i file"},
  };
  for (const Case& c : cases) {
    const ChooserPlan plan = chooser_plan(*dialog_words(c.language), kBackupAccept);
    EXPECT_EQ(plan.title, c.title);
    EXPECT_EQ(plan.accept, c.accept);
    EXPECT_EQ(plan.cancel, c.cancel);
    ASSERT_EQ(plan.filters.size(), 2U) << c.language;
    // The backups first, chosen; every file second.
    EXPECT_EQ(plan.filters[0].name, c.backups);
    EXPECT_EQ(plan.filters[0].patterns, std::vector<std::string>{"*.[jJ][sS][oO][nN]"});
    EXPECT_TRUE(plan.filters[0].mime_types.empty());
    EXPECT_EQ(plan.filters[1].name, c.all);
    EXPECT_EQ(plan.filters[1].patterns, std::vector<std::string>{"*"});
  }
  // The German words are Swiss: no sharp s.
  const ChooserPlan de = chooser_plan(*dialog_words("de"), kBackupAccept);
  for (const std::string& word : {de.title, de.accept, de.filters[0].name, de.filters[1].name}) {
    EXPECT_EQ(word.find("\u00df"), std::string::npos) << word;
  }
}

TEST(FileChoice, OtherAcceptListsAreNamedByTheirPatterns) {
  const DialogWords& fr = *dialog_words("fr");
  const ChooserPlan csv = chooser_plan(fr, std::vector<std::string>{"text/csv", "image/*"});
  EXPECT_EQ(csv.title, "Choisir un fichier");
  ASSERT_EQ(csv.filters.size(), 2U);
  EXPECT_EQ(csv.filters[0].name, "*.csv, image/*");
  EXPECT_EQ(csv.filters[0].patterns, std::vector<std::string>{"*.[cC][sS][vV]"});
  EXPECT_EQ(csv.filters[0].mime_types, std::vector<std::string>{"image/*"});
  EXPECT_EQ(csv.filters[1].name, "Tous les fichiers");
  // Any file: nothing to filter.
  const ChooserPlan any = chooser_plan(fr, std::vector<std::string>{});
  EXPECT_EQ(any.title, "Choisir un fichier");
  EXPECT_TRUE(any.filters.empty());
}

TEST(FileChoice, StartsWhereTheDownloadsGo) {
  const std::filesystem::path home = "/home/lea";
  EXPECT_EQ(downloads_folder_of("/home/lea/Téléchargements", home), "/home/lea/Téléchargements");
  EXPECT_EQ(downloads_folder_of(nullptr, home), "/home/lea/Downloads");
  EXPECT_EQ(downloads_folder_of("", home), "/home/lea/Downloads");

  const std::filesystem::path downloads = downloads_folder_of(nullptr, home);
  EXPECT_EQ(chooser_folder(downloads, home, [](const auto&) { return true; }), downloads);
  // No download yet, so no folder: the home folder rather than the list of recent files.
  EXPECT_EQ(chooser_folder(downloads, home, [](const auto&) { return false; }), home);
}

TEST(FileChoice, LimitFitsInsideTheWindowWithItsTitleBar) {
  struct Case {
    Size parent;
    Size limit;
  };
  const Case cases[] = {
      {{800, 600}, {752, 512}},  // the smallest window
      {{1280, 820}, {1232, 732}},
      {{10, 10}, {1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooser_limit(c.parent), c.limit) << c.parent.width << "x" << c.parent.height;
  }
}

}  // namespace
}  // namespace tavorin
