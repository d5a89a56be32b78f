// The shell's page commands over JSON (WebView2): the same arguments and answers as the page
// gets on WebKitGTK, on a real record folder and a real Downloads folder.
#include "lib/json_commands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_support.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;

Json args_of(const char* json) {
  const auto parsed = parse_json(json);
  EXPECT_TRUE(parsed) << json;
  return parsed.value_or(Json());
}

TEST(JsonCommands, SaveMetadataNeedsEveryField) {
  const Json full = args_of(
      R"({"savedAt":1767225600000,"revision":4,"contracts":2,"days":31,"localDay":"2026-01-01"})");
  EXPECT_EQ(json_commands::save_meta_of(full), (SaveMeta{1767225600000, 4, 2, 31, "2026-01-01"}));
  for (const char* field : {"savedAt", "revision", "contracts", "days", "localDay"}) {
    JsonObject partial = *full.object();
    partial.erase(field);
    EXPECT_FALSE(json_commands::save_meta_of(Json(partial))) << field;
  }
  EXPECT_FALSE(json_commands::save_meta_of(
      args_of(R"({"savedAt":"1","revision":4,"contracts":2,"days":31,"localDay":"2026-01-01"})")));
}

TEST(JsonCommands, LoadListAndReadTheDurableCopy) {
  test::TempFolder tmp("tavorin-json-commands-");
  RecordStore store(tmp.path() / "record");
  Json loaded = json_commands::load(store);
  EXPECT_EQ(*loaded.field("ok"), Json(true));
  EXPECT_EQ(*loaded.field("text"), Json(nullptr));
  EXPECT_EQ(loaded.field("meta"), nullptr);
  EXPECT_EQ(loaded.field("problem"), nullptr) << to_json(loaded);

  ASSERT_FALSE(store.write(R"({"r":1})", SaveMeta{1767225600000, 1, 1, 2, "2026-01-01"}).error);
  loaded = json_commands::load(store);
  EXPECT_EQ(text_field(loaded, "text"), R"({"r":1})");
  EXPECT_EQ(*loaded.field("meta"),
            Json(JsonObject{
                {"savedAt", 1767225600000.0}, {"revision", 1}, {"contracts", 1}, {"days", 2}}));
  EXPECT_FALSE(fs::exists(store.folder() / ".write-test"));

  const Json list = json_commands::snapshots(store);
  const JsonArray& items = std::get<JsonArray>(list.field("list")->value());
  ASSERT_EQ(items.size(), 2U);  // the save and the day
  for (const Json& item : items) {
    const auto id = text_field(item, "id");
    ASSERT_TRUE(id);
    const Json read = json_commands::snapshot_read(store, JsonObject{{"id", *id}});
    EXPECT_EQ(text_field(read, "text"), R"({"r":1})") << *id;
  }
  for (const char* id : {"record.json", "../record/record.json", ""}) {
    const Json refused = json_commands::snapshot_read(store, JsonObject{{"id", id}});
    EXPECT_EQ(*refused.field("ok"), Json(false)) << id;
    EXPECT_EQ(text_field(refused, "code"), "no-folder") << id;
  }
}

TEST(JsonCommands, LoadReportsAFolderThatTakesNoWrites) {
  test::TempFolder tmp("tavorin-json-commands-");
  const fs::path plain = tmp.path() / "plain";
  std::ofstream(plain) << "not a folder";
  RecordStore store(plain / "record");
  const Json loaded = json_commands::load(store);
  ASSERT_NE(loaded.field("problem"), nullptr);
  EXPECT_EQ(*loaded.field("problem")->field("ok"), Json(false));
  EXPECT_TRUE(text_field(*loaded.field("problem"), "code"));
}

TEST(JsonCommands, Base64DecodesStandardTextOnly) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"", std::string()},
      {"TQ==", std::string("M")},
      {"TWE=", std::string("Ma")},
      {"TWFu", std::string("Man")},
      {"TWE", std::string("Ma")},  // padding optional
      {"AP8=", std::string("\x00\xff", 2)},
      {"TW E=", std::nullopt},
      {"TWE=x", std::nullopt},
      {"T", std::nullopt},
      {"TQ===", std::nullopt},
      {"-_8=", std::nullopt},  // the URL alphabet is not this one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_commands::base64_decode(c.text), c.bytes) << c.text;
  }
}

TEST(JsonCommands, SavedDownloadsGetFreeNamesAndAreRemembered) {
  test::TempFolder tmp("tavorin-json-commands-");
  const fs::path folder = tmp.path() / "Downloads";  // created by the first save
  DownloadNames names;
  std::set<fs::path> saved;
  const auto request = json_commands::download_request_of(
      args_of(R"({"name":"Rapport-M\u00e4rz.pdf","base64":"JVBERg=="})"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->content, "%PDF");

  const Json first = json_commands::save_download(*request, folder, names, saved);
  const Json second = json_commands::save_download(*request, folder, names, saved);
  EXPECT_EQ(text_field(first, "name"), "Rapport-M\xc3\xa4rz.pdf") << to_json(first);
  EXPECT_EQ(text_field(second, "name"), "Rapport-M\xc3\xa4rz (1).pdf");
  EXPECT_EQ(text_field(first, "folderName"), "Downloads");
  const fs::path written(std::u8string(u8"Rapport-M\u00e4rz (1).pdf"));
  EXPECT_EQ(test::read_file(folder / written), "%PDF");
  EXPECT_TRUE(saved.contains(folder / written));
  EXPECT_EQ(saved.size(), 2U);

  EXPECT_FALSE(json_commands::download_request_of(args_of(R"({"name":"x.json"})")));
  EXPECT_FALSE(json_commands::download_request_of(args_of(R"({"name":"x","base64":"*"})")));
  const auto text = json_commands::download_request_of(args_of(R"({"name":"a.json","text":"{}"})"));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->content, "{}");
}

}  // namespace
}  // namespace tavorin
