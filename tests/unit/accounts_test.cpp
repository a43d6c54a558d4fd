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

TEST(RemoveAccount, SelectionMovesToTheFirstRemainingOrToNothing) {
  Config config;
  config.accounts = {{"a", "A"}, {"b", "B"}, {"b", "B again"}, {"c", "C"}};
  config.selected = "b";
  remove_account(config, "b");
  ASSERT_EQ(config.accounts.size(), 2u);
  EXPECT_EQ(config.accounts[1].id, "c");
  EXPECT_EQ(config.selected, "a");

  remove_account(config, "c");
  EXPECT_EQ(config.selected, "a");  // another account's deletion keeps it
  remove_account(config, "a");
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

TEST(PlainFolderName, AnIdRepeatingAnEarlierOneInAnotherCaseHasNoFolder) {
  const std::vector<Account> accounts = {{"acc1", "A"}, {"ACC1", "B"}, {"b", "C"}, {"acc1", "A again"}, {"CON", "D"}};
  EXPECT_TRUE(has_own_folder(accounts, "acc1"));
  EXPECT_FALSE(has_own_folder(accounts, "ACC1"));
  EXPECT_TRUE(has_own_folder(accounts, "b"));
  EXPECT_FALSE(has_own_folder(accounts, "CON"));
  EXPECT_FALSE(has_own_folder(accounts, "Acc1"));  // not listed, but its folder is acc1's
  EXPECT_TRUE(has_own_folder(accounts, "c"));
}

}  // namespace
}  // namespace brivan
