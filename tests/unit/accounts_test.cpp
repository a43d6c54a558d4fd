#include "store/accounts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "state/app_core.h"

namespace brivan {
namespace {

TEST(AddAccount, ProposalAndScrollFollowTheAccountCount) {
  struct Case {
    std::size_t existing;
    const char* name;
    std::uint64_t colour;
    unsigned scroll;
  };
  for (const Case c :
       {Case{0, "Zalo 1", 0, 0}, Case{1, "Zalo 2", 1, 0}, Case{2, "Zalo 3", 2, 0}, Case{9, "Zalo 10", 1, 7}}) {
    SCOPED_TRACE(c.existing);
    const NewAccountProposal proposal = propose_new_account(c.existing);
    EXPECT_EQ(proposal.name, c.name);
    EXPECT_EQ(proposal.colour, c.colour);

    AppCore core;
    for (std::size_t i = 0; i < c.existing; ++i) core.config.accounts.push_back({"a" + std::to_string(i), "x"});
    EXPECT_EQ(append_account(core, "acc5", "Bán hàng", 3), c.existing);
    EXPECT_EQ(core.scroll, c.scroll);
    EXPECT_EQ(core.config.accounts.back(), (Account{"acc5", "Bán hàng", 3, true, false}));
  }
}

TEST(AddAccount, IdIsMillisecondsSince1970AndNeverRepeatsAFolder) {
  EXPECT_EQ(new_account_id(1765870000123, {}), "acc1765870000123");
  EXPECT_EQ(new_account_id(-5, {}), "acc0");
  // "ACC5" and "acc5" would share a folder on Windows.
  EXPECT_EQ(new_account_id(5, {{"ACC5", "x"}, {"acc5-2", "y"}}), "acc5-3");
  EXPECT_EQ(new_account_id(5, {{"acc50", "x"}}), "acc5");
}

// Exactly the row chosen goes, a copied twin of it included; the selection
// moves on only when no row of its id is left.
TEST(RemoveAccount, OnlyTheRowChosenGoesAndTheSelectionMovesToTheFirstRemainingOrToNothing) {
  Config config;
  config.accounts = {{"a", "A"}, {"b", "B"}, {"b", "B again"}, {"c", "C"}};
  config.selected = "b";
  remove_account_at(config, 2);
  EXPECT_EQ(config.accounts, (std::vector<Account>{{"a", "A"}, {"b", "B"}, {"c", "C"}}));
  EXPECT_EQ(config.selected, "b");
  remove_account_at(config, 1);
  ASSERT_EQ(config.accounts.size(), 2u);
  EXPECT_EQ(config.accounts[1].id, "c");
  EXPECT_EQ(config.selected, "a");

  remove_account_at(config, 1);
  EXPECT_EQ(config.selected, "a");  // another account's deletion keeps it
  remove_account_at(config, 5);     // no such row
  EXPECT_EQ(config.accounts.size(), 1u);
  remove_account_at(config, 0);
  EXPECT_TRUE(config.accounts.empty());
  EXPECT_EQ(config.selected, std::nullopt);
}

// The one rule for every use of an account's folder: launching, pictures,
// opening and deleting it.
TEST(PlainFolderName, RefusesAnythingThatCouldLeaveOrShareTheFolder) {
  const std::string longest(64, 'a');
  for (const std::string& ok :
       std::initializer_list<std::string>{"acc1765870000123", "x", "Bán hàng", "a.b", ".hidden", " a", "acc1-2",
                                          "COM10", "CONSOLE", "LPT", "nul_", longest}) {
    EXPECT_TRUE(is_plain_folder_name(ok)) << ok;
  }
  for (const std::string& bad : std::initializer_list<std::string>{
           "",          ".",           "..",       "...",     "acc1.",      "acc1 ",      "acc1. ",   "..\\x",
           "a/b",       "a\\b",        "C:",       "C:x",     "C:\\x",      "\\\\srv\\x", "a<b",      "a>b",
           "a\"b",      "a|b",         "a?b",      "a*b",     "a\tb",       "\x1f",       "CON",      "con",
           "Con.txt",   "NUL.tar.gz",  "nul .txt", "AUX",     "PRN",        "COM1",       "com9.log", "LPT0",
           "COM\u00B9", "LPT\u00B3.x", "CONIN$",   "conout$", longest + "a"}) {
    EXPECT_FALSE(is_plain_folder_name(bad)) << bad;
  }
}

// Rows that Windows would give one folder all go without, whatever their order,
// so that reordering never hands a running account's folder to another row.
TEST(PlainFolderName, RowsSharingAFolderHaveNoneWhateverTheOrder) {
  struct Case {
    std::vector<Account> accounts;
    std::string id;
    bool own;
  };
  const Case cases[] = {
      {{{"Acc1", "A"}, {"acc1", "B"}}, "Acc1", false},
      {{{"Acc1", "A"}, {"acc1", "B"}}, "acc1", false},
      {{{"acc1", "B"}, {"Acc1", "A"}}, "Acc1", false},
      {{{"acc1", "B"}, {"Acc1", "A"}}, "acc1", false},
      {{{"acc1", "A"}, {"b", "B"}, {"acc1", "A again"}}, "acc1", false},  // a copied row
      {{{"acc1", "A"}, {"b", "B"}, {"acc1", "A again"}}, "b", true},
      {{{"acc1", "A"}}, "acc1", true},
      {{{"acc1", "A"}}, "ACC1", false},  // not listed, but its folder is acc1's
      {{{"acc1", "A"}}, "c", true},      // not listed, and nobody's folder
      {{{"ACC176~1", "A"}, {"acc1765870000123", "B"}}, "ACC176~1", false},
      {{{"CON", "D"}}, "CON", false},
  };
  for (const Case& c : cases) {
    std::string rows;
    for (const Account& a : c.accounts) rows += a.id + " ";
    EXPECT_EQ(has_own_folder(c.accounts, c.id), c.own) << c.id << " among " << rows;
  }
  EXPECT_FALSE(is_plain_folder_name("ACC176~1"));
  EXPECT_TRUE(is_plain_folder_name("a~b"));
}

// A name is shown up to 256 characters, counted as characters, not bytes; the
// rest is cut with "…", and the name itself stays as written.
TEST(ShownName, LongNamesAreCutAt256Characters) {
  std::string vietnamese;
  for (int i = 0; i < 300; ++i) vietnamese += "ễ";  // three bytes each
  std::string expected;
  for (int i = 0; i < 256; ++i) expected += "ễ";
  EXPECT_EQ(shown_name("Kho Đà Nẵng"), "Kho Đà Nẵng");
  EXPECT_EQ(shown_name(std::string(256, 'a')), std::string(256, 'a'));
  EXPECT_EQ(shown_name(std::string(257, 'a')), std::string(256, 'a') + "…");
  EXPECT_EQ(shown_name(vietnamese), expected + "…");
  EXPECT_EQ(shown_name(std::string(8 << 20, 'a')).size(), 256u + std::string("…").size());
}

}  // namespace
}  // namespace brivan
