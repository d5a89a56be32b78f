#include <gtest/gtest.h>

#include <array>
#include <string>

#include "lib/config.hpp"
#include "lib/scripts.hpp"
#include "test_support.hpp"
#include "version.hpp"

namespace tavorin {
namespace {

TEST(Config, IdentityIsFixed) {
  const Identity& id = identity();
  EXPECT_EQ(id.product_name, "Tavorin");
  // The version is CMake's project version, through the generated header.
  EXPECT_EQ(id.version, version::kText);
  EXPECT_EQ(id.version, std::to_string(id.version_major) + "." + std::to_string(id.version_minor) +
                            "." + std::to_string(id.version_patch));
  EXPECT_EQ((std::array{id.version_major, id.version_minor, id.version_patch}),
            (std::array{version::kMajor, version::kMinor, version::kPatch}));
  EXPECT_EQ(id.description, "Tavorin");
  EXPECT_EQ(id.code_unit, "tavorin_desktop");
  // Names the data folder: a change would lose every user's data.
  EXPECT_EQ(id.identifier, "ch.tavorin.desktop");
}

TEST(Config, MainWindowRecord) {
  const Config config = assemble_config({opener_plugin()});
  ASSERT_EQ(config.windows.size(), 1U);
  const WindowRecord& w = config.windows.front();
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.page, "index.html");
  EXPECT_EQ(w.title,
            "Tavorin V" + std::to_string(version::kMajor) + "." + std::to_string(version::kMinor));
  EXPECT_EQ(w.inner_size, (Size{1280, 820}));
  EXPECT_EQ(w.min_inner_size, (Size{800, 600}));
  EXPECT_FALSE(w.max_inner_size.has_value());
  EXPECT_FALSE(w.centered);
  EXPECT_TRUE(w.resizable && w.decorations);
  EXPECT_EQ(w.background, (Rgb{0x09, 0x18, 0x2C}));
  EXPECT_FALSE(w.drops_to_page);
  EXPECT_EQ(config.page_origin, "tavorin://localhost/");
  EXPECT_EQ(config.scheme, "tavorin");
  EXPECT_EQ(config.assets, &generated::page_assets);
}

TEST(Config, ScriptsInPlacementOrderAndPermissionsOfTheOpener) {
  const Config config = assemble_config({opener_plugin()});
  ASSERT_EQ(config.scripts.size(), 3U);
  EXPECT_EQ(config.scripts[0].source, scripts::bridge);
  EXPECT_EQ(config.scripts[1].source, scripts::global);
  EXPECT_EQ(config.scripts[2].source, scripts::opener);

  const PermissionSet* set = permission_for(config, "plugin:opener|open_url");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->name, "opener:default");
  EXPECT_EQ(set->url_scope,
            (std::vector<std::string_view>{"mailto:*", "tel:*", "http://*", "https://*"}));
  for (const char* other : {"plugin:opener|open_path", "plugin:fs|read", "open_url", ""}) {
    EXPECT_EQ(permission_for(config, other), nullptr) << other;
  }
  // Without the opener registered, open_url is granted to nobody.
  EXPECT_EQ(permission_for(assemble_config({}), "plugin:opener|open_url"), nullptr);
}

// The shell's own commands (durable copy, snapshots, downloads) are granted by one set, whatever
// components are registered; nothing else under their prefix is.
TEST(Config, AppCommandsAreGrantedByTheirOwnSet) {
  for (const Config& config : {assemble_config({}), assemble_config({opener_plugin()})}) {
    for (std::string_view command : app_commands()) {
      const PermissionSet* set = permission_for(config, command);
      ASSERT_NE(set, nullptr) << command;
      EXPECT_EQ(set->name, "app:default");
      EXPECT_TRUE(set->url_scope.empty());
    }
    for (const char* other : {"app|record_delete", "app|", "record_save", "app|open_path"}) {
      EXPECT_EQ(permission_for(config, other), nullptr) << other;
    }
  }
}

// The embedded scripts are the files under src/lib/scripts, byte for byte.
TEST(Config, EmbeddedScriptsMatchTheirSources) {
  const std::pair<std::string_view, const char*> cases[] = {{scripts::bridge, "bridge.js"},
                                                            {scripts::global, "global.js"},
                                                            {scripts::opener, "opener.js"}};
  for (const auto& [embedded, file] : cases) {
    const std::string source = test::read_file(std::string(TAVORIN_SCRIPT_DIR) + "/" + file);
    EXPECT_FALSE(source.empty()) << file;
    EXPECT_EQ(embedded, source) << file;
  }
}

}  // namespace
}  // namespace tavorin
