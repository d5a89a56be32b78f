// JSON of the WebView2 bridge: the page's messages parsed strictly, the answers written so the
// page reads back exactly what was sent.
#include "lib/json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavorin {
namespace {

TEST(Json, ParsesThePagesMessages) {
  const auto message = parse_json(
      R"({"id":7,"cmd":"app|record_save","args":{"text":"{\"a\":1}","savedAt":1767225600000,)"
      R"("revision":3,"localDay":"2026-01-01","flags":[true,false,null],"nested":{"x":-1.5e2}}})");
  ASSERT_TRUE(message);
  EXPECT_EQ(number_field(*message, "id"), 7.0);
  EXPECT_EQ(text_field(*message, "cmd"), "app|record_save");
  const Json* args = message->field("args");
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(text_field(*args, "text"), R"({"a":1})");
  EXPECT_EQ(number_field(*args, "savedAt"), 1767225600000.0);
  EXPECT_EQ(*args->field("flags"), Json(JsonArray{true, false, nullptr}));
  EXPECT_EQ(number_field(*args->field("nested"), "x"), -150.0);
  // Fields of the wrong type are absent for the readers.
  EXPECT_FALSE(text_field(*args, "revision"));
  EXPECT_FALSE(number_field(*args, "text"));
  EXPECT_FALSE(text_field(*args, "missing"));
  EXPECT_EQ(Json(1.0).field("x"), nullptr);
}

TEST(Json, EscapesDecodeToUtf8) {
  struct Case {
    const char* json;
    std::string text;
  };
  const Case cases[] = {
      {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {R"("Z\u00fcrich")", "Z\xc3\xbcrich"},
      {"\"Z\xc3\xbcrich\"", "Z\xc3\xbcrich"},  // UTF-8 as it came
      {R"("\u20ac")", "\xe2\x82\xac"},
      {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},  // a surrogate pair
  };
  for (const Case& c : cases) {
    const auto value = parse_json(c.json);
    ASSERT_TRUE(value) << c.json;
    ASSERT_NE(value->text(), nullptr) << c.json;
    EXPECT_EQ(*value->text(), c.text) << c.json;
  }
}

TEST(Json, RefusesWhatIsNotOneValue) {
  for (const char* bad :
       {"",    " ",      "{",       "[1,]",      "{\"a\":1,}",  "{a:1}",       "'x'",
        "01",  "1.",     ".5",      "-",         "1e",          "+1",          "tru",
        "nul", "\"open", "\"\\x\"", "\"\\u12\"", "\"\\ud83d\"", "\"\\ude00\"", "\"tab\there\"",
        "1 2", "{} x",   "NaN",     "1e999",     "[[[[1]]]]x"}) {
    EXPECT_FALSE(parse_json(bad)) << bad;
  }
  EXPECT_TRUE(parse_json("[[[1]]]", 3));
  EXPECT_FALSE(parse_json("[[[[1]]]]", 3)) << "deeper than allowed";
}

TEST(Json, WritesWhatParsesBackTheSame) {
  const Json value = JsonObject{
      {"id", 12.0},
      {"value",
       JsonObject{{"ok", true},
                  {"text", "line\nnext \"quoted\" back\\slash \x01 Z\xc3\xbcrich \xe2\x80\xa8"},
                  {"list", JsonArray{1, 2.5, nullptr, "x"}},
                  {"empty", JsonObject{}}}}};
  const std::string text = to_json(value);
  EXPECT_EQ(parse_json(text), value);
  // Control characters and the two line separators are escaped; other text stays UTF-8.
  EXPECT_NE(text.find("\\u0001"), std::string::npos);
  EXPECT_NE(text.find("\\u2028"), std::string::npos);
  EXPECT_NE(text.find("Z\xc3\xbcrich"), std::string::npos);
  EXPECT_EQ(to_json(Json(1767225600000.0)), "1767225600000");
  EXPECT_EQ(to_json(JsonObject{{"b", 1}, {"a", false}}), R"({"a":false,"b":1})");
}

}  // namespace
}  // namespace tavorin
