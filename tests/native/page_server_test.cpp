#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "lib/page_server.hpp"
#include "test_support.hpp"

namespace tavorin {
namespace {

Config config_with(const AssetTable& assets) {
  Config config = assemble_config({opener_plugin()});
  config.assets = &assets;
  return config;
}

std::string reason_of(const std::variant<PageResource, Refusal>& answer) {
  const Refusal* refusal = std::get_if<Refusal>(&answer);
  return refusal != nullptr ? refusal->reason
                            : "(served " + std::get<PageResource>(answer).path + ")";
}

TEST(ServePageRequest, RefusesEverythingOutsideThePageOrigin) {
  const Config config = config_with(generated::test_assets);
  for (const char* uri : {
           "tavorin://example.com/index.html",     // other host
           "tavorin://localhost.example/",         // other host, same prefix
           "tavorin://127.0.0.1/index.html",       // the same machine, another name
           "tavorin://localhost:8080/index.html",  // other port
           "tavorin://localhost:0/",               // a port where the origin has none
           "http://localhost/index.html",          // other scheme
           "https://localhost/",                   // other scheme
           "tavorin:index.html",                   // no authority
           "tavorin://localhost:http/",            // port not a number
           "tavorin://localhost:70000/",           // port out of range
           "tavorin://localhost/%zz",              // malformed escape
           "",
       }) {
    EXPECT_EQ(reason_of(serve_page_request(config, uri)), "not the page origin") << uri;
  }
}

TEST(ServePageRequest, ServesTheResolvedAssetDecodedWithItsContentType) {
  const Config config = config_with(generated::test_assets);
  const std::string dir = TAVORIN_TEST_ASSET_DIR;
  struct Case {
    const char* uri;
    const char* path;
    const char* content_type;
  };
  for (const Case& c : {
           Case{"tavorin://localhost/guide/", "guide/index.html", "text/html"},
           Case{"tavorin://localhost/app.css?v=2#top", "app.css", "text/css"},
           Case{"tavorin://localhost/guide/../logo.svg", "logo.svg", "image/svg+xml"},
           Case{"tavorin://user@localhost/about", "about.html", "text/html"},
           Case{"TAVORIN://localhost/empty.txt", "empty.txt", "text/plain"},
           Case{"tavorin://localhost", "index.html", "text/html"},
           Case{"tavorin://localhost/no/such/file", "index.html", "text/html"},
       }) {
    const auto answer = serve_page_request(config, c.uri);
    const PageResource* page = std::get_if<PageResource>(&answer);
    ASSERT_NE(page, nullptr) << c.uri << ": " << reason_of(answer);
    EXPECT_EQ(page->path, c.path) << c.uri;
    EXPECT_EQ(page->content_type, c.content_type) << c.uri;
    const std::string expected = test::read_file(dir + "/" + c.path);
    EXPECT_EQ(std::string(page->bytes.begin(), page->bytes.end()), expected) << c.uri;
  }
}

TEST(ServePageRequest, ServesTheShippedPageAtTheOrigin) {
  const Config config = assemble_config({opener_plugin()});
  const auto answer = serve_page_request(config, std::string(config.page_origin) + "index.html");
  const PageResource* page = std::get_if<PageResource>(&answer);
  ASSERT_NE(page, nullptr) << reason_of(answer);
  EXPECT_EQ(std::string(page->bytes.begin(), page->bytes.end()),
            test::read_file(TAVORIN_PAGE_FILE));
}

TEST(ServePageRequest, UnknownOrDamagedAssetsAreRefused) {
  // Without an index.html there is nothing to fall back on.
  const test::MemoryTable without_index({"/about.html"});
  const AssetTable unknown = without_index.table();
  EXPECT_EQ(reason_of(serve_page_request(config_with(unknown), "tavorin://localhost/missing")),
            "no such page asset");

  test::MemoryTable damaged({"/index.html"});
  damaged.slots[0].compressed = "not a brotli stream";
  damaged.slots[0].size = 40;
  const AssetTable table = damaged.table();
  const auto answer = serve_page_request(config_with(table), "tavorin://localhost/");
  const Refusal* refusal = std::get_if<Refusal>(&answer);
  ASSERT_NE(refusal, nullptr);
  EXPECT_EQ(refusal->reason, "damaged page asset");
  EXPECT_TRUE(refusal->detail.starts_with("cannot serve index.html: ")) << refusal->detail;
}

}  // namespace
}  // namespace tavorin
