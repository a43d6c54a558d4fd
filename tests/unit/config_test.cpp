/*
 * Pins down how the text of config.json becomes a Config and how a Config is written back.
 * parse_config gives either a config, perhaps with notes on values it could not use, or an error
 * that tells the user where the problem is; serialize_config must give back the same bytes for a
 * file in its own form. A wrong value in an older key refuses the whole file, while the newer keys
 * fall back to their defaults. The last tests cover dated file names and the choice of old copies
 * to remove, working on lists of names without touching the disk.
 */
#include "store/config.h"
#include "store/config_copies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivan {
namespace {

using ::testing::HasSubstr;

// A text that should have been read but was not is reported with the parser's own error. The test
// then goes on with a default Config, whose account list is empty.
Config parsed(std::string_view text) {
  ConfigParse p = parse_config(text);
  EXPECT_TRUE(p.config) << p.error;
  return p.config.value_or(Config{});
}

// The reverse of parsed(): reading must fail. The text is printed if it succeeds, as the error
// would then say nothing.
std::string error_of(std::string_view text) {
  ConfigParse p = parse_config(text);
  EXPECT_FALSE(p.config) << text;
  return p.error;
}

// Every setting that has a default differs from it here (colour 11 and not 0, autostart false and
// not true, and so on), so a field the reader passed over would show up as a wrong value. The text
// ends at the brace with no newline, just as it is written.
const char kOneAccount[] =
    "{\n"
    "  \"accounts\": [\n"
    "    {\n"
    "      \"id\": \"acc1718000000000\",\n"
    "      \"name\": \"Shop Hoa Mai\",\n"
    "      \"color\": 11,\n"
    "      \"autostart\": false,\n"
    "      \"muted\": true\n"
    "    }\n"
    "  ],\n"
    "  \"zalo_path\": \"C:\\\\Zalo\\\\Zalo.exe\",\n"
    "  \"embed\": false,\n"
    "  \"selected\": \"acc1718000000000\",\n"
    "  \"notify\": false,\n"
    "  \"hide_content\": true,\n"
    "  \"close_to_tray\": false,\n"
    "  \"tray_hint_shown\": true,\n"
    "  \"sidebar_collapsed\": true\n"
    "}";

TEST(ConfigFile, ReadsEveryFieldAndWritesTheSameBytesBack) {
  const Config c = parsed(kOneAccount);
  ASSERT_EQ(c.accounts.size(), 1u);
  EXPECT_EQ(c.accounts[0], (Account{"acc1718000000000", "Shop Hoa Mai", 11, false, true}));
  EXPECT_EQ(c.zalo_path, R"(C:\Zalo\Zalo.exe)");
  EXPECT_FALSE(c.embed);
  EXPECT_EQ(c.selected, "acc1718000000000");
  EXPECT_FALSE(c.notify);
  EXPECT_TRUE(c.hide_content);
  EXPECT_FALSE(c.close_to_tray);
  EXPECT_TRUE(c.tray_hint_shown);
  EXPECT_TRUE(c.sidebar_collapsed);
  const std::string written = serialize_config(c);
  EXPECT_EQ(written, kOneAccount);
  // There are 18 newlines, and the last line has none of its own, hence the one added.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n') + 1, 19);
}

// The optional keys have fixed places: the snooze follows "muted" in its account, and the quiet
// hours and profiles folder come last in the file. "6:00" must come back without a leading zero,
// so times are kept as the text the user wrote.
TEST(ConfigFile, SnoozeQuietHoursAndTheProfilesFolderAreWrittenBackByteForByteWhileSet) {
  const std::string text =
      "{\n"
      "  \"accounts\": [\n"
      "    {\n"
      "      \"id\": \"a\",\n"
      "      \"name\": \"Bán hàng\",\n"
      "      \"color\": 0,\n"
      "      \"autostart\": true,\n"
      "      \"muted\": false,\n"
      "      \"snooze_until\": 1766000000000\n"
      "    }\n"
      "  ],\n"
      "  \"zalo_path\": null,\n"
      "  \"embed\": true,\n"
      "  \"selected\": null,\n"
      "  \"notify\": true,\n"
      "  \"hide_content\": false,\n"
      "  \"close_to_tray\": true,\n"
      "  \"tray_hint_shown\": false,\n"
      "  \"sidebar_collapsed\": false,\n"
      "  \"quiet_hours\": {\n"
      "    \"enabled\": true,\n"
      "    \"from\": \"23:30\",\n"
      "    \"to\": \"6:00\"\n"
      "  },\n"
      "  \"profiles_dir\": \"D:\\\\Zalo\\\\Tài khoản\"\n"
      "}";
  const ConfigParse p = parse_config(text);
  ASSERT_TRUE(p.config) << p.error;
  // Values that can be used leave no notes; a note here would mean that one had been replaced by a
  // default.
  EXPECT_TRUE(p.notes.empty());
  EXPECT_EQ(p.config->accounts[0].snooze_until, 1766000000000u);
  EXPECT_EQ(p.config->quiet_hours, (QuietHours{true, "23:30", "6:00"}));
  EXPECT_EQ(p.config->profiles_dir, "D:\\Zalo\\Tài khoản");
  EXPECT_EQ(serialize_config(*p.config), text);
}

// The settings of resting, written after the snooze and only while set.
TEST(ConfigFile, RestSettingsAreWrittenBackByteForByteWhileSet) {
  const std::string text =
      "{\n"
      "  \"accounts\": [\n"
      "    {\n"
      "      \"id\": \"a\",\n"
      "      \"name\": \"Bán hàng\",\n"
      "      \"color\": 0,\n"
      "      \"autostart\": true,\n"
      "      \"muted\": false,\n"
      "      \"snooze_until\": 1766000000000,\n"
      "      \"rest_after_minutes\": 30,\n"
      "      \"check_every_minutes\": 15,\n"
      "      \"never_rest\": true\n"
      "    }\n"
      "  ],\n"
      "  \"zalo_path\": null,\n"
      "  \"embed\": true,\n"
      "  \"selected\": null,\n"
      "  \"notify\": true,\n"
      "  \"hide_content\": false,\n"
      "  \"close_to_tray\": true,\n"
      "  \"tray_hint_shown\": false,\n"
      "  \"sidebar_collapsed\": false\n"
      "}";
  const ConfigParse p = parse_config(text);
  ASSERT_TRUE(p.config) << p.error;
  EXPECT_TRUE(p.notes.empty());
  EXPECT_EQ(p.config->accounts[0].rest_after_minutes, 30u);
  EXPECT_EQ(p.config->accounts[0].check_every_minutes, 15u);
  EXPECT_TRUE(p.config->accounts[0].never_rest);
  EXPECT_EQ(serialize_config(*p.config), text);
}

// Newer keys forgive what they cannot use: a mistake in them must not cost the
// user every account, as a broken file would.
TEST(ConfigFile, UnusableSnoozeQuietHourAndProfilesFolderValuesTakeDefaultsWithANote) {
  // The text to read, then the snooze and quiet hours expected from it. The profiles folder has no
  // column because no row gives a usable one.
  struct Case {
    const char* label;
    std::string text;
    std::optional<std::uint64_t> snooze;
    std::optional<QuietHours> quiet;
    const char* note;  // empty: none
  };
  // Breaks off just before the snooze value, so each row adds its value and the closing brackets:
  // with "-5}]}" the text becomes a whole file with one account.
  const std::string account = R"({"accounts":[{"id":"a","name":"A","snooze_until":)";
  // A bad snooze is dropped without a word, while bad quiet hours or a bad folder leave a note.
  // Each field of the quiet hours falls back by itself: with "enabled" as 1 and "from" as "21:00",
  // the result is off, 21:00 to 07:00. An hour of "25:00" stays in the config as written, and the
  // note names the 22:00 used in its place.
  const Case cases[] = {
      {"snooze as text", account + R"("1766000000000"}]})", std::nullopt, std::nullopt, ""},
      {"negative snooze", account + "-5}]}", std::nullopt, std::nullopt, ""},
      {"fractional snooze", account + "1.5}]}", std::nullopt, std::nullopt, ""},
      {"snooze null", account + "null}]}", std::nullopt, std::nullopt, ""},
      {"quiet hours not an object", R"({"quiet_hours":true})", std::nullopt, QuietHours{},
       "\"quiet_hours\" phải là một đối tượng JSON"},
      {"enabled as a number", R"({"quiet_hours":{"enabled":1,"from":"21:00"}})", std::nullopt,
       QuietHours{false, "21:00", "07:00"}, "\"enabled\" phải là true hoặc false"},
      {"an hour past 23 is kept as written", R"({"quiet_hours":{"enabled":true,"from":"25:00"}})", std::nullopt,
       QuietHours{true, "25:00", "07:00"}, "\"from\" không phải giờ dạng HH:MM, dùng 22:00"},
      {"a number for a time", R"({"quiet_hours":{"to":7}})", std::nullopt, QuietHours{false, "22:00", "07:00"},
       "\"to\" không phải giờ dạng HH:MM, dùng 07:00"},
      {"a number for the profiles' folder", R"({"profiles_dir":7})", std::nullopt, std::nullopt,
       "\"profiles_dir\" phải là đường dẫn một thư mục, dùng thư mục mặc định"},
      {"an empty profiles' folder", R"({"profiles_dir":""})", std::nullopt, std::nullopt, "\"profiles_dir\""},
      {"no profiles' folder", R"({"profiles_dir":null})", std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ConfigParse p = parse_config(c.text);
    ASSERT_TRUE(p.config) << p.error;
    // The rows about quiet hours and the folder have no accounts, so there is no snooze to look
    // at.
    if (!p.config->accounts.empty()) {
      EXPECT_EQ(p.config->accounts[0].snooze_until, c.snooze);
    }
    EXPECT_EQ(p.config->quiet_hours, c.quiet);
    EXPECT_EQ(p.config->profiles_dir, std::nullopt);
    // Looks at the first character of the text: an empty one expects no notes at all, any other
    // exactly one note.
    if (*c.note) {
      ASSERT_EQ(p.notes.size(), 1u);
      EXPECT_THAT(p.notes[0], HasSubstr(c.note));
    } else {
      EXPECT_TRUE(p.notes.empty());
    }
  }
}

// Minutes from one to a week, and a pin that is true or false; anything else is
// read as never set, quietly.
TEST(ConfigFile, RestMinutesOutsideOneMinuteToAWeekAndAPinThatIsNoBooleanAreAsIfAbsent) {
  // Puts the key and its value into the text of a file with one account, so "rest_after_minutes"
  // and "30" give "rest_after_minutes":30 after the name. If the account is missing from the
  // result, a default one lets the remaining rows run.
  const auto account = [](const std::string& key, const char* value) {
    const Config c = parsed(R"({"accounts":[{"id":"a","name":"A",")" + key + "\":" + value + "}]}");
    return c.accounts.empty() ? Account{} : c.accounts[0];
  };
  // The largest value is 7 * 24 * 60 = 10080 minutes; 0 and 10081 lie just outside the range.
  // Text, fractions, null and true are not turned into numbers.
  const std::pair<const char*, std::optional<std::uint32_t>> minutes[] = {
      {"1", 1u},
      {"10080", 10080u},
      {"0", std::nullopt},
      {"10081", std::nullopt},
      {"-30", std::nullopt},
      {"1.5", std::nullopt},
      {"\"30\"", std::nullopt},
      {"null", std::nullopt},
      {"true", std::nullopt},
  };
  for (const auto& [value, expected] : minutes) {
    EXPECT_EQ(account("rest_after_minutes", value).rest_after_minutes, expected) << value;
    EXPECT_EQ(account("check_every_minutes", value).check_every_minutes, expected) << value;
  }
  // No conversion here either: 1 and the text "true" give false, the same as a missing key.
  const std::pair<const char*, bool> pins[] = {{"true", true}, {"false", false}, {"1", false}, {"\"true\"", false}};
  for (const auto& [value, expected] : pins) EXPECT_EQ(account("never_rest", value).never_rest, expected) << value;
}

TEST(ConfigFile, ClockTimesAreTwentyFourHourHoursAndMinutes) {
  // The hour may have one or two digits but the minutes must have two, so "7:05" is 7 * 60 + 5 =
  // 425 while "07:5" is refused. The last minute of a day is 23:59, or 1439; "24:00" is no time.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"00:00", 0},
      {"7:05", 7 * 60 + 5},
      {"23:59", 23 * 60 + 59},
      {"24:00", std::nullopt},
      {"12:60", std::nullopt},
      {"7", std::nullopt},
      {"07:5", std::nullopt},
      {"123:00", std::nullopt},
      {":30", std::nullopt},
      {"0a:00", std::nullopt},
      {"", std::nullopt},
      {"-1:00", std::nullopt},
  };
  for (const auto& [text, minutes] : cases) EXPECT_EQ(minutes_of_day(text), minutes) << text;
}

// The optional keys (snooze, resting, quiet hours, profiles folder) must not appear while unset,
// and an empty account list stays on one line.
TEST(ConfigFile, DefaultsAreWrittenInElevenLines) {
  EXPECT_EQ(serialize_config(Config{}),
            "{\n"
            "  \"accounts\": [],\n"
            "  \"zalo_path\": null,\n"
            "  \"embed\": true,\n"
            "  \"selected\": null,\n"
            "  \"notify\": true,\n"
            "  \"hide_content\": false,\n"
            "  \"close_to_tray\": true,\n"
            "  \"tray_hint_shown\": false,\n"
            "  \"sidebar_collapsed\": false\n"
            "}");
}

TEST(ConfigFile, EscapesTextsAndKeepsVietnameseUnescaped) {
  Config c;
  c.accounts.push_back({"a\x01", "Nguyễn \"Tí\" \\ \t\b\f\r\n\x1f", 0, true, false});
  const std::string written = serialize_config(c);
  EXPECT_THAT(written, HasSubstr(R"("id": "a\u0001")"));
  EXPECT_THAT(written, HasSubstr(R"("name": "Nguyễn \"Tí\" \\ \t\b\f\r\n\u001f")"));
  EXPECT_EQ(parsed(written), c);
}

TEST(ConfigFile, MissingKeysTakeTheirDefaultsAndUnknownKeysAreSkipped) {
  // Unknown keys stand both inside an account and at the top level, with nested values that must
  // be skipped whole. "a" within "a" is no repeated key, since the two belong to different
  // objects, and "name" before "id" shows that the order of keys is free.
  const Config c = parsed(R"({"accounts":[{"name":"Zalo 1","id":"a","future":{"x":[1,2,{"y":null}]}}],
                              "zalo_path":null,"newer_setting":[true,-1.5e3,"x"],"theme":{"a":{"a":1}}})");
  ASSERT_EQ(c.accounts.size(), 1u);
  EXPECT_EQ(c.accounts[0], (Account{"a", "Zalo 1", 0, true, false}));
  // Only the accounts are copied into a default config, so the comparison covers every other
  // setting at its default.
  Config expected;
  expected.accounts = c.accounts;
  EXPECT_EQ(c, expected);
  EXPECT_EQ(parsed("{}"), Config{});
  EXPECT_EQ(parsed(" \t\r\n{}\r\n "), Config{});
}

// In this form the position alone tells the field: an account is id, name, colour, autostart,
// muted and so on, and the file starts with accounts, zalo_path and embed. A shorter array leaves
// the rest at their defaults. A field added anywhere but at the end would shift the meaning of
// every value after it.
TEST(ConfigFile, ArrayFormFillsFieldsInDeclaredOrder) {
  const Config c = parsed(R"([[["a","A",3],["b","B",1,false,true]],"C:\\z.exe",false])");
  ASSERT_EQ(c.accounts.size(), 2u);
  EXPECT_EQ(c.accounts[0], (Account{"a", "A", 3, true, false}));
  EXPECT_EQ(c.accounts[1], (Account{"b", "B", 1, false, true}));
  EXPECT_EQ(c.zalo_path, R"(C:\z.exe)");
  EXPECT_FALSE(c.embed);
  EXPECT_TRUE(c.notify);
}

TEST(ConfigFile, StringEscapesAndLargestColour) {
  const Config c =
      parsed(R"({"accounts":[{"id":"\u0041\ud83d\ude00","name":"\u1ec7\/","color":18446744073709551615}]})");
  EXPECT_EQ(c.accounts[0].id, "A😀");
  EXPECT_EQ(c.accounts[0].name, "ệ/");
  EXPECT_EQ(c.accounts[0].color, 18446744073709551615ull);
}

TEST(ConfigFile, BrokenFilesNameTheProblemWithLineAndColumn) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Positions count from 1. A wrong value is reported at its key, so "embed" after two spaces on
  // the second line is column 3, and a missing "id" at the start of the account that lacks it. A
  // repeated key is refused even with the same value, and 1.0 and 1e2 are refused as colours
  // although they are whole numbers. The array limits are the counts of fields, 9 for an account
  // and 11 for the file, and each of those rows has one element more.
  const Case cases[] = {
      {"", "dòng 1, cột 1: tệp rỗng"},
      {"\xEF\xBB\xBF{}", "dòng 1, cột 1: tệp bắt đầu bằng dấu BOM"},
      {"{\n  \"embed\": tru\n}", "dòng 2, cột "},
      {"{} x", "dòng 1, cột 4: JSON sai cú pháp"},
      {"{\"notify\": true", "JSON kết thúc giữa chừng"},
      {"{\n  \"embed\": null\n}", "dòng 2, cột 3: \"embed\" phải là true hoặc false"},
      {"{\"notify\": 1}", "\"notify\" phải là true hoặc false"},
      {"{\"notify\": \"true\"}", "\"notify\" phải là true hoặc false"},
      {"{\n\"notify\": true,\n  \"notify\": true}", "dòng 3, cột 3: khóa \"notify\" xuất hiện hai lần"},
      {"{\"zalo_path\": 5}", "\"zalo_path\" phải là một chuỗi hoặc null"},
      {"{\"accounts\": {}}", "\"accounts\" phải là một mảng"},
      {"{\"accounts\": [1]}", "tài khoản phải là một đối tượng JSON"},
      {"{\"accounts\": [\n  {\"name\": \"x\"}]}", "dòng 2, cột 3: tài khoản thiếu \"id\""},
      {"{\"accounts\": [{\"id\": \"x\"}]}", "tài khoản thiếu \"name\""},
      {"{\"accounts\": [{\"id\": null, \"name\": \"x\"}]}", "\"id\" phải là một chuỗi"},
      {"{\"accounts\": [{\"id\": \"a\", \"name\": \"x\", \"color\": -1}]}", "\"color\" phải là số nguyên không âm"},
      {"{\"accounts\": [{\"id\": \"a\", \"name\": \"x\", \"color\": 1.0}]}", "\"color\" phải là số nguyên không âm"},
      {"{\"accounts\": [{\"id\": \"a\", \"name\": \"x\", \"color\": 1e2}]}", "\"color\" phải là số nguyên không âm"},
      {"{\"accounts\": [{\"id\": \"a\", \"name\": \"x\", \"color\": 18446744073709551616}]}",
       "\"color\" phải là số nguyên không âm"},
      {"{\"accounts\": [{\"id\": \"a\", \"name\": \"x\", \"id\": \"b\"}]}", "khóa \"id\" xuất hiện hai lần"},
      {"{\"accounts\": [[\"a\"]]}", "tài khoản thiếu \"name\""},
      {"{\"accounts\": [[\"a\",\"b\",0,true,false,1,30,15,true,2]]}", "tài khoản dạng mảng có hơn 9 phần tử"},
      {"[[],null,true,null,true,false,true,false,false,{},null,0]", "cấu hình dạng mảng có hơn 11 phần tử"},
      {"[[],null,null]", "\"embed\" phải là true hoặc false"},
      {"\"text\"", "cấu hình phải là một đối tượng JSON"},
      {"{/*c*/}", "JSON sai cú pháp"},
      {"{\"a\":1,}", "JSON sai cú pháp"},
  };
  // Only a part of the message is compared, so rows about the wording can leave out the position.
  for (const Case& c : cases) EXPECT_THAT(error_of(c.text), HasSubstr(c.error)) << c.text;
}

// Texts that could hurt the reader rather than describe settings: each is read or
// refused, never a crash (these run under AddressSanitizer too).
TEST(ConfigFile, PathologicalTextsGiveAConfigOrAnError) {
  // The object around the key is a level too: 127 arrays inside it make exactly the 128 allowed.
  const auto nested = [](const std::string& key, std::size_t depth) {
    return "{\"" + key + "\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  // Objects get a text of their own, so that the depth is shown to be counted for them as well as
  // for arrays.
  std::string objects_nested;
  for (int i = 0; i < 100000; ++i) objects_nested += "{\"a\": ";
  objects_nested += "1" + std::string(100000, '}');
  const std::string huge_string = "{\"zalo_path\": \"" + std::string(7u << 20, 'x') + "\"}";
  struct Case {
    std::string label, text, error;  // no error: the text reads as a config
  };
  // The column of the depth error is that of the first bracket too many: six characters come
  // before the arrays, so the 128th bracket is at 6 + 128 = 134. Likewise 48 characters stand
  // before the long number, whose last digit is at 100048. The size limit counts bytes and
  // includes the limit itself. A number too large for a double is refused even under an unknown
  // key, since skipped values are still checked.
  const Case cases[] = {
      {"127 levels under an unknown key", nested("x", 127), ""},
      {"128 levels under an unknown key", nested("x", 128), "dòng 1, cột 134: JSON lồng quá 128 tầng"},
      {"100,000 levels under an unknown key", nested("x", 100000), "JSON lồng quá 128 tầng"},
      {"100,000 levels under accounts", nested("accounts", 100000), "JSON lồng quá 128 tầng"},
      {"objects nested 100,000 deep", objects_nested, "JSON lồng quá 128 tầng"},
      {"a 7 MB string", huge_string, ""},
      {"exactly 8 MB", std::string(kMaxConfigBytes - 2, ' ') + "{}", ""},
      {"one byte over 8 MB", std::string(kMaxConfigBytes - 1, ' ') + "{}", "tệp lớn hơn 8 MB"},
      {"a number of 100,000 digits",
       "{\"accounts\": [{\"id\": \"a\", \"name\": \"b\", \"color\": " + std::string(100000, '9') + "}]}",
       "dòng 1, cột 100048: JSON sai cú pháp"},
      {"a float beyond double", "{\"x\": 1e999999}", "JSON sai cú pháp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ConfigParse p = parse_config(c.text);
    // No expected error means that the text must be read.
    if (c.error.empty()) {
      EXPECT_TRUE(p.config) << p.error;
    } else {
      EXPECT_FALSE(p.config);
      EXPECT_THAT(p.error, HasSubstr(c.error));
    }
  }
}

TEST(ConfigFile, ColumnsCountCharactersNotBytes) {
  // The quote that opens "embed" is the 12th character but the 13th byte, because "ê" takes two
  // bytes in UTF-8.
  EXPECT_THAT(error_of("{\"tên\": 1, \"embed\": 0}"), HasSubstr("dòng 1, cột 12:"));
}

// Every failure keeps its own dated copy; the newest ten stay, and nothing else
// in the folder is ever among the ones to remove.
TEST(BrokenCopies, DatedNamesAndTheNewestTenKept) {
  // Every part is padded with zeros to a fixed width, so sorting the names as text also sorts them
  // by time.
  EXPECT_EQ(broken_copy_name(2026, 12, 7, 3, 5, 9), "config.broken-20261207-030509.json");
  // Near misses that must never be listed for removal: no date, a year alone, a letter among the
  // digits, and something after the ending.
  std::vector<std::string> names = {"config.json", "config.broken.json", "config.broken-2026.json",
                                    "config.broken-20261207-03050x.json", "config.broken-20261207-030509.json.tmp"};
  // Twelve copies are added with the newest first, so days 12 to 3 are the ten to keep and days 1
  // and 2 are left over. They come back with the oldest first, which shows that the order of the
  // list given does not decide.
  for (int day = 12; day >= 1; --day) names.push_back(broken_copy_name(2026, 11, day, 8, 0, 0));
  EXPECT_EQ(copies_beyond(names),
            (std::vector<std::string>{broken_copy_name(2026, 11, 1, 8, 0, 0), broken_copy_name(2026, 11, 2, 8, 0, 0)}));
  // Keeps the five other names and the ten newest copies. If the other names counted towards the
  // ten, some copies would now be listed for removal.
  names.resize(5 + 10);
  EXPECT_TRUE(copies_beyond(names).empty());
}

// Crash dumps are named and kept the same way, the newest five, and the broken
// copies beside them are not theirs to remove.
TEST(BrokenCopies, CrashDumpsKeepTheNewestFive) {
  // Two names that are no dumps are put among them. Of the seven dumps, from minutes 0 to 6, the
  // newest five are 2 to 6, so only minutes 0 and 1 are to go, and the broken copy is not listed
  // although it is older than all of them.
  std::vector<std::string> names = {broken_copy_name(2026, 11, 1, 8, 0, 0), "last-restart.txt"};
  for (int minute = 0; minute < 7; ++minute) names.push_back(dated_name("Brivan-", ".dmp", 2026, 12, 17, 6, minute, 0));
  EXPECT_EQ(names.back(), "Brivan-20261217-060600.dmp");
  EXPECT_EQ(dated_beyond(names, "Brivan-", ".dmp", 5),
            (std::vector<std::string>{"Brivan-20261217-060000.dmp", "Brivan-20261217-060100.dmp"}));
}

}  // namespace
}  // namespace brivan
