// Normalization Form C and grapheme clusters, from the Unicode data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/grapheme.h"
#include "base/normalize.h"
#include "base/utf.h"

namespace brivan {
namespace {

TEST(Nfc, ComposesReordersAndKeepsExclusions) {
  const std::pair<const char*, const char*> cases[] = {
      {"A\u0301nh", "\u00C1nh"},                      // "Ánh" typed with a combining acute
      {"Nguye\u0302\u0303n", "Nguy\u1EC5n"},          // two marks on one letter: ễ
      {"a\u0302\u0323", "\u1EAD"},                    // dot below (220) sorts before circumflex (230): ậ
      {"\u1EA1\u0302", "\u1EAD"},                     // a precomposed part still composes further
      {"\u00C1nh", "\u00C1nh"},                       // already composed
      {"\u212B", "\u00C5"},                           // the Ångström sign is a singleton
      {"\u0958", "\u0915\u093C"},                     // excluded from composition
      {"\u1100\u1161\u11A8", "\uAC01"},               // Hangul jamo make a syllable
      {"\uAC00\u11A8", "\uAC01"},                     // an LV syllable takes a final
      {"\u0301a", "\u0301a"},                         // a mark with nothing before it stays
      {"a\u0323\u0301\u0302", "\u1EA1\u0301\u0302"},  // two marks of class 230: the second is blocked
      {"e\u0301\u0327", "\u0229\u0301"},              // cedilla (202) first: ȩ then the acute
      {"", ""},
  };
  for (const auto& [text, composed] : cases) EXPECT_EQ(utf32_to_utf8(nfc(utf8_to_utf32(text))), composed) << text;
}

// A name of a hundred thousand alternating marks (config.json allows 8 MB) is
// ordered in one pass, not in one per mark: it finishes well within the test's
// time, sanitizers included, and comes out ordered.
TEST(Nfc, AHundredThousandMarksAreOrderedWithoutStalling) {
  std::u32string text = U"x";
  for (int i = 0; i < 50000; ++i) text += U"\u0301\u0323";  // acute (230), dot below (220)
  const std::u32string result = nfc(text);
  ASSERT_EQ(result.size(), text.size());
  EXPECT_EQ(result.substr(0, 3), U"x\u0323\u0323");
  EXPECT_EQ(result.find(U'\u0301'), 50001u);  // every dot below before every acute
  EXPECT_EQ(result.back(), U'\u0301');
}

std::vector<std::string> clusters(const char* utf8) {
  std::vector<std::string> out;
  for (const std::u32string& g : graphemes(utf8_to_utf32(utf8))) out.push_back(utf32_to_utf8(g));
  return out;
}

TEST(Graphemes, LettersWithMarksFlagsAndJoinedEmojiAreOneCharacterEach) {
  using V = std::vector<std::string>;
  EXPECT_EQ(clusters("A\u0301n"), (V{"A\u0301", "n"}));
  EXPECT_EQ(clusters("\U0001F1FB\U0001F1F3 Shop"), (V{"\U0001F1FB\U0001F1F3", " ", "S", "h", "o", "p"}));
  EXPECT_EQ(clusters("\U0001F1FB\U0001F1F3\U0001F1FA"), (V{"\U0001F1FB\U0001F1F3", "\U0001F1FA"}));
  EXPECT_EQ(clusters("\U0001F468\u200D\U0001F469\u200D\U0001F467!"),
            (V{"\U0001F468\u200D\U0001F469\u200D\U0001F467", "!"}));
  EXPECT_EQ(clusters("\U0001F44D\U0001F3FDx"), (V{"\U0001F44D\U0001F3FD", "x"}));
  EXPECT_EQ(clusters("\u1100\u1161\u11A8\uAC00"), (V{"\u1100\u1161\u11A8", "\uAC00"}));
  EXPECT_EQ(clusters("\r\n\n"), (V{"\r\n", "\n"}));
  EXPECT_EQ(clusters("\u0E01\u0E33"), (V{"\u0E01\u0E33"}));  // Thai: a spacing mark joins
  EXPECT_TRUE(clusters("").empty());
}

// Every case of the Unicode Consortium's own test file (Debian's unicode-data).
TEST(Graphemes, PassTheUnicodeConformanceTest) {
  std::ifstream file("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt");
  ASSERT_TRUE(file) << "the unicode-data package is missing; scripts/setup.sh installs it";
  std::string line;
  int cases = 0;
  while (std::getline(file, line)) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::u32string text;
    std::vector<std::size_t> breaks;  // offsets where a cluster ends
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      if (word == "\u00F7") {
        if (!text.empty()) breaks.push_back(text.size());
      } else if (word != "\u00D7") {
        text.push_back(static_cast<char32_t>(std::stoul(word, nullptr, 16)));
      }
    }
    std::vector<std::size_t> found;
    for (std::size_t at = 0; at < text.size();) found.push_back(at = grapheme_end(text, at));
    EXPECT_EQ(found, breaks) << line;
    ++cases;
  }
  EXPECT_GT(cases, 600);
}

}  // namespace
}  // namespace brivan
