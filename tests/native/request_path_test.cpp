#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "lib/request_path.hpp"
#include "test_support.hpp"

namespace tavorin {
namespace {

struct PathCase {
  const char* request;
  const char* expected;  // resolved path, nullptr: no answer
  const char* content_type;
};

void expect_cases(const AssetTable& table, std::initializer_list<PathCase> cases) {
  for (const PathCase& c : cases) {
    const std::optional<ResolvedAsset> resolved = resolve_request(table, c.request);
    if (c.expected == nullptr) {
      EXPECT_FALSE(resolved.has_value()) << '"' << c.request << '"';
      continue;
    }
    ASSERT_TRUE(resolved.has_value()) << '"' << c.request << '"';
    EXPECT_EQ(resolved->path, c.expected) << '"' << c.request << '"';
    std::string key = "/";
    key += c.expected;
    EXPECT_EQ(resolved->entry->key, key) << '"' << c.request << '"';
    EXPECT_EQ(resolved->content_type, c.content_type) << '"' << c.request << '"';
  }
}

// The shipped table has one entry: every path under the origin is the page.
TEST(ResolveRequest, EveryPathYieldsThePageOfTheShippedTable) {
  expect_cases(generated::page_assets, {
                                           {"/", "index.html", "text/html"},
                                           {"", "index.html", "text/html"},
                                           {"/index.html", "index.html", "text/html"},
                                           {"/index", "index.html", "text/html"},
                                           {"/reports/2025", "index.html", "text/html"},
                                           {"/index%2Ehtml", "index.html", "text/html"},
                                           {"/index%2ehtml", "index.html", "text/html"},
                                           {"/nope.css", "index.html", "text/html"},
                                       });
}

TEST(ResolveRequest, FallbacksOfATableWithSeveralEntries) {
  expect_cases(generated::test_assets, {
                                           {"/about", "about.html", "text/html"},
                                           {"/about/", "about.html", "text/html"},
                                           {"/guide", "guide/index.html", "text/html"},
                                           {"/guide/", "guide/index.html", "text/html"},
                                           {"/guide/index.html", "guide/index.html", "text/html"},
                                           {"/app.css", "app.css", "text/css"},
                                           {"/logo.svg", "logo.svg", "image/svg+xml"},
                                           {"/%61pp.css", "app.css", "text/css"},
                                           {"/guide%2Findex.html", "guide/index.html", "text/html"},
                                           {"/app.css/", "app.css", "text/css"},
                                           {"/missing.js", "index.html", "text/html"},
                                           {"//", "index.html", "text/html"},
                                       });
}

// Only one trailing slash is dropped, and only one leading slash.
TEST(ResolveRequest, DropsOneSlashAtEachEnd) {
  const test::MemoryTable memory({"/index.html", "/a.html", "/a/index.html"});
  expect_cases(memory.table(), {
                                   {"/a/", "a.html", "text/html"},
                                   {"/a//", "index.html", "text/html"},
                                   {"//a", "index.html", "text/html"},
                               });
}

TEST(ResolveRequest, NoAnswerWithoutAnIndexEntry) {
  const test::MemoryTable memory({"/about.html", "/app.css"});
  expect_cases(memory.table(), {
                                   {"/", nullptr, nullptr},
                                   {"/index.html", nullptr, nullptr},
                                   {"/reports/2025", nullptr, nullptr},
                                   {"/about", "about.html", "text/html"},
                               });
  const AssetTable empty{};
  EXPECT_FALSE(resolve_request(empty, "/").has_value());
}

TEST(PercentDecode, DecodesValidEscapesAndKeepsTheRest) {
  const std::pair<const char*, std::string> cases[] = {
      {"", ""},
      {"plain/path", "plain/path"},
      {"%2E%2e", ".."},
      {"a%20b", "a b"},
      {"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
      {"%00x", std::string("\0x", 2)},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(percent_decode(input), expected) << input;
  }
}

TEST(ContentType, ByExtensionCaseInsensitive) {
  const std::pair<const char*, const char*> cases[] = {
      {"index.html", "text/html"},
      {"INDEX.HTML", "text/html"},
      {"a/b/app.js", "text/javascript"},
      {"style.css", "text/css"},
      {"data.json", "application/json"},
      {"logo.svg", "image/svg+xml"},
      {"img.png", "image/png"},
      {"dir.html/file", "application/octet-stream"},
      {"README", "application/octet-stream"},
      {"archive.html.gz", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) {
    EXPECT_EQ(content_type_for(path), type) << path;
  }
}

}  // namespace
}  // namespace tavorin
