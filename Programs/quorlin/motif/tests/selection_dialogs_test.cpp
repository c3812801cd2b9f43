// The printer-selection dialogs of the menu bar against the simulated
// server: what each lists and how, the one dialog per id, the entry fields
// with their checks and presets, and what OK sends.
#include <gtest/gtest.h>

#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/printer_actions.h"
#include "Programs/quorlin/motif/printer_selection.h"
#include "Programs/quorlin/motif/status_rows.h"
#include "Programs/quorlin/motif/tests/selection_fixture.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/xzthelp.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/printer_view.h"
#include "datamodel/privilege.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "tests/support/temp_root.h"

namespace selection {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The tests open the printer dialogs by id, fill their lists and fields as a user would, press a
// button, and check the dialog, the shared variables behind it and the commands that reach the
// simulated server. Most begin with addFixtureList(), whose eight printers differ in flags, type,
// names and ports so that the dialogs' filters give different lists. Rows are addressed by
// position, so the order in which the fixture adds printers is part of the expectations. The
// privilege test also starts this binary a second time under another user.
constexpr uint16_t kLaser = oppanel::kLaser;
// gamma has this type. It carries the panel and status page flags yet is expected in neither the
// graphic nor the operator panel list, which shows that the flags alone do not admit a printer.
constexpr uint16_t kUnknownType = 4242;
// Capability flags.
constexpr uint16_t kPrinterReset = 0x4;
// Selects the rows of the print server reset dialog. The fixture sets it on four printers, but the
// two named beta share one row, which leaves beta, twin and alpha2.
constexpr uint16_t kAdapterReset = 0x8;
constexpr uint16_t kPanel = 0x20;
// Set on alpha alone, so the lock and unlock dialogs list a single row.
constexpr uint16_t kPanelLock = 0x100;
constexpr uint16_t kStatusPages = 0x1000;

// Environment variable that marks the second, unprivileged run of this binary; its presence is
// what counts, not its value.
constexpr const char *kRunAsVariable = "SELECTION_TEST_AS_NOBODY";

using oppanel::hexOf;

class SelectionDialogs : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    // The unprivileged run does without the simulated server, as its one test checks the list and
    // its choice and sends no command.
    if (!getenv(kRunAsVariable)) startServer("{}");
    // Removal must be enabled for the dialogs' requests to take effect; TearDown switches it off
    // again so that the global does not carry over into the next test.
    CanRemove = 1;
  }
  void TearDown() override {
    CanRemove = 0;
    SelectionTest::TearDown();
  }

  // The fixture list: flags, a printer without bidirectional status, an
  // unknown type, two printers with one display name and port, two ports on
  // one host, two printers with one display name, an address without port
  // character (not viewed).
  void addFixtureList() {
    // The order of these calls fixes the row numbers used below: alpha 1, beta 2, gamma 3, twin 4,
    // alpha2 5, the second beta 6 and eta 7.
    alpha = addHostPrinter("alpha.lab", "alpha", '1', kLaser,
                           kPanel | kStatusPages | kPrinterReset | kPanelLock);
    NodePtr *status = createPrinterStatus(alpha);
    ASSERT_NE(status, nullptr);
    static_cast<PrinterStatus *>(status->record)->down = 0;  // its status has come
    beta = addHostPrinter("beta.lab", "beta", '2', kLaser, kAdapterReset | kPanel);
    addHostPrinter("gamma.lab", "gamma", '1', kUnknownType, kPanel | kStatusPages);
    twin = addHostPrinter("delta.lab", "twin", '1', kLaser, kPrinterReset);
    // Display name and port equal those of the printer before it, so the two share one row in the
    // port lists. Their flags differ: this one alone brings twin into the print server reset list.
    addHostPrinter("epsilon.lab", "twin", '1', kLaser, kPrinterReset | kAdapterReset);
    addHostPrinter("alpha.lab", "alpha2", '2', kLaser, kAdapterReset);
    addHostPrinter("zeta.lab", "beta", '3', kLaser, kAdapterReset);
    // Without a port character the port column stays blank, and the printer is absent from kViewed
    // though present in kAll.
    addHostPrinter("eta.lab", "eta", 0, kLaser, 0, false);
  }

  int count(const std::string &command) const {
    int n = 0;
    for (const std::string &seen : commands()) n += seen == command;
    return n;
  }

  // Null until addFixtureList() has run; tests use these for the printer numbers behind the rows.
  PrinterHost *alpha = nullptr;
  PrinterHost *beta = nullptr;
  PrinterHost *twin = nullptr;
};

// Seven rows for eight printers, because the two called twin on port 1 fall together. The two
// called beta stay apart, as their ports are 2 and 3.
const Entries kAll = {" 1    alpha",  " 2    beta", " 1    gamma", " 1    twin",
                      " 2    alpha2", " 3    beta", "      eta"};
const Entries kViewed = {" 1    alpha", " 2    beta",   " 1    gamma",
                         " 1    twin",  " 2    alpha2", " 3    beta"};
const char *const kPortHost = "Port   Printer host";
const char *const kHostLabel = "Host print server";
const Fields kNoFields = {};
// Negative, so it cannot equal a policy read into the unsigned char below.
constexpr int kNoChoice = -1;

TEST_F(SelectionDialogs, EachDialogListsItsPrintersWithItsPolicyAndFields) {
  addFixtureList();
  const Fields addFields = {{"Enter new printer host:port", ""},
                            {"Read community name", "public"},
                            {"Write community name", "******"}};
  // The six stars mask the six characters of the preset, so an expectation for this field gives
  // its length and not its text.
  const Fields communityFields = {{"Read community name", "public"},
                                  {"Write community name", "******"}};
  struct Case {
    int id;
    const char *title;
    const char *label;
    Entries entries;
    int policy;  // kNoChoice: the list takes no choice
    Fields fields;
  } cases[] = {
      {kSelectAddPrinter, "Add printer", kPortHost, kAll, kNoChoice, addFields},
      {kSelectRemovePrinter, "Remove Printer", kPortHost, kAll, XmEXTENDED_SELECT, kNoFields},
      {kSelectPrinterName,
       "Change printer name",
       kPortHost,
       kAll,
       XmSINGLE_SELECT,
       {{"Enter the new name for the printer", ""}}},
      {kSelectCommunityName,
       "Print Server community name",
       kHostLabel,
       {"alpha.lab", "beta.lab", "gamma.lab", "delta.lab", "epsilon.lab", "zeta.lab", "eta.lab"},
       XmEXTENDED_SELECT,
       communityFields},
      {kSelectRefreshPrinters, "Refresh Printer", kPortHost, kAll, XmEXTENDED_SELECT, kNoFields},
      {kSelectExtendedStatus, "Extended Status", kPortHost, kViewed, XmEXTENDED_SELECT, kNoFields},
      {kSelectPrinterGraphic,
       "Printer Graphic",
       kPortHost,
       {" 1    alpha"},
       XmEXTENDED_SELECT,
       kNoFields},
      {kSelectOperatorPanel,
       "Printer Operator Panel",
       kPortHost,
       {" 1    alpha", " 2    beta"},
       XmEXTENDED_SELECT,
       kNoFields},
      {kSelectOnlyThesePrinters, "Select printer hosts to monitor", kPortHost, kAll,
       XmEXTENDED_SELECT, kNoFields},
      {kSelectResetPrintServers,
       "Reset Print Server",
       kHostLabel,
       {"beta", "twin", "alpha2"},
       XmEXTENDED_SELECT,
       kNoFields},
      {kSelectResetPrinters,
       "Reset Printer",
       kPortHost,
       {" 1    alpha", " 1    twin"},
       XmEXTENDED_SELECT,
       kNoFields},
      {kSelectLockPanels, "Lock Panel", kPortHost, {" 1    alpha"}, XmEXTENDED_SELECT, kNoFields},
      {kSelectUnlockPanels,
       "Unlock Panel",
       kPortHost,
       {" 1    alpha"},
       XmEXTENDED_SELECT,
       kNoFields},
      {kSelectSavePrinterView,
       "Select printer hosts to place in list",
       kPortHost,
       kAll,
       XmEXTENDED_SELECT,
       {{"Enter the name for the view list file.", ""}}},
  };
  // Each round ends with Cancel, so a dialog left over from one id cannot hide a failure in the
  // next, and the count after the loop must be zero.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    Widget dialog = choose(c.id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(title(dialog), c.title);
    EXPECT_EQ(widgetkit::labelText(XmSelectionBoxGetChild(dialog, XmDIALOG_LIST_LABEL)), c.label);
    EXPECT_EQ(entries(listOf(dialog)), c.entries);
    EXPECT_EQ(fields(dialog), c.fields);
    // The selection box brings its own text field and Apply button; the dialogs leave both
    // unmanaged and use separate entry fields.
    EXPECT_FALSE(XtIsManaged(XmSelectionBoxGetChild(dialog, XmDIALOG_TEXT)));
    EXPECT_FALSE(XtIsManaged(XmSelectionBoxGetChild(dialog, XmDIALOG_APPLY_BUTTON)));
    // The type must match the resource, which Motif stores as an unsigned char; XtVaGetValues
    // writes through the pointer without checking its size.
    unsigned char policy = 0;
    XtVaGetValues(listOf(dialog), XmNselectionPolicy, &policy, nullptr);
    // The community name row expects extended selection, which holds for a privileged process; an
    // ordinary user gets single selection there, as the last test shows.
    if (c.policy != kNoChoice) {
      EXPECT_EQ(policy, c.policy);
      EXPECT_TRUE(XtIsSensitive(listOf(dialog)));
    } else {
      EXPECT_FALSE(XtIsSensitive(listOf(dialog))) << "the list takes no choice";
    }
    pressCancel(dialog);
    EXPECT_EQ(dialogOf(c.id), nullptr) << "Cancel ends the dialog";
  }
  EXPECT_EQ(openDialogs(), 0);
}

TEST_F(SelectionDialogs, ChoosingAnOpenDialogsEntryAgainRaisesTheSameDialog) {
  addFixtureList();
  Widget first = choose(kSelectRemovePrinter);
  ASSERT_NE(first, nullptr);
  // The same widget must come back, and the count stays at one, so no second dialog was made
  // behind the first.
  EXPECT_EQ(choose(kSelectRemovePrinter), first);
  EXPECT_EQ(openDialogs(), 1);
  Widget other = choose(kSelectRefreshPrinters);
  EXPECT_NE(other, first);
  EXPECT_EQ(openDialogs(), 2);
}

TEST_F(SelectionDialogs, TheActivePrinterIsChosenWhenTheDialogOpens) {
  addFixtureList();
  // Must come before the dialog opens, since the preselection is made at that moment.
  setActivePrinterNumber(twin->number);
  Widget dialog = choose(kSelectRemovePrinter);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(selectionOf(kSelectRemovePrinter).chosen, std::vector<int>{twin->number});
  int *positions = nullptr;
  int n = 0;
  ASSERT_TRUE(XmListGetSelectedPos(listOf(dialog), &positions, &n));
  EXPECT_EQ(n, 1);
  // List positions count from 1, so twin, the fourth row, is 4. The record holds the printer
  // number instead, which is why both are checked.
  EXPECT_EQ(positions[0], 4);
  // Motif allocates the position array and leaves it to the caller to free.
  XtFree(reinterpret_cast<char *>(positions));
  // OK then asks about it.
  pressOk(dialog);
  const std::vector<Widget> open = oppanel::questions();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(oppanel::screenText(XmMessageBoxGetChild(open[0], XmDIALOG_MESSAGE_LABEL)),
            "Remove printer?\n\n twin\n\nPort 1 ?\n");
}

TEST_F(SelectionDialogs, RemoveAsksOncePerChosenPrinter) {
  addFixtureList();
  Widget dialog = choose(kSelectRemovePrinter);
  // Rows 1, 3 and 5 are alpha, gamma and alpha2; the questions must come in that order.
  select(dialog, {1, 3, 5});
  pressOk(dialog);
  EXPECT_EQ(dialogOf(kSelectRemovePrinter), nullptr) << "OK ends the dialog";
  std::vector<std::string> asked;
  for (Widget question : oppanel::questions())
    asked.push_back(oppanel::screenText(XmMessageBoxGetChild(question, XmDIALOG_MESSAGE_LABEL)));
  EXPECT_EQ(asked, (std::vector<std::string>{"Remove printer?\n\n alpha\n\nPort 1 ?\n",
                                             "Remove printer?\n\n gamma\n\nPort 1 ?\n",
                                             "Remove printer?\n\n alpha2\n\nPort 2 ?\n"}));
  flushToServer();
  EXPECT_EQ(count("1/4"), 0) << "nothing goes before the questions are answered";
}

TEST_F(SelectionDialogs, AddPrinterStartsFromThePresetsAndSendsANewHostOnce) {
  addFixtureList();
  // The second opening proves that the presets are set anew: without that, the fields would still
  // hold alpha.lab:1 and publicx from the first.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    Widget dialog = choose(kSelectAddPrinter);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(fields(dialog)[0].second, "");
    EXPECT_EQ(fields(dialog)[1].second, "public");
    EXPECT_EQ(newHostText, "");
    EXPECT_EQ(newReadCommunity, "public");
    EXPECT_EQ(newWriteCommunity, "public");
    type(field(dialog, 0), "alpha.lab:1");
    // Typing adds to the preset instead of replacing it, so public becomes publicx, and the
    // variable follows without waiting for OK.
    type(field(dialog, 1), "x");
    EXPECT_EQ(newHostText, "alpha.lab:1");
    EXPECT_EQ(newReadCommunity, "publicx");
    pressOk(dialog);
  }
  // alpha.lab with port 1 is the fixture's first printer, so OK reports it in the message window
  // and sends no request.
  EXPECT_NE(oppanel::messageWindowText().find(
                "The Quorlin Client is already registered for printer host alpha.lab:1."),
            std::string::npos)
      << oppanel::messageWindowText();
  flushToServer();
  EXPECT_EQ(count("1/3"), 0) << "a listed host is not sent";

  // This host is not in the list, so the same steps now lead to exactly one request.
  knowHost("newhost.lab", 0x63001E0A);
  Widget dialog = choose(kSelectAddPrinter);
  type(field(dialog, 0), "newhost.lab:2");
  pressOk(dialog);
  ASSERT_TRUE(awaitCommand("1/3"));
  flushToServer();
  EXPECT_EQ(count("1/3"), 1);
  EXPECT_EQ(newHostText, "") << "the slots are emptied";
}

TEST_F(SelectionDialogs, EmptyRequiredFieldsMakeOkDoNothing) {
  addFixtureList();
  Widget add = choose(kSelectAddPrinter);
  pressOk(add);
  Widget rename = choose(kSelectPrinterName);
  select(rename, {1});
  pressOk(rename);
  Widget communities = choose(kSelectCommunityName);
  select(communities, {1});
  // The field opens with a preset, so it has to be cleared by hand to count as empty.
  XmTextSetString(field(communities, 0), const_cast<char *>(""));
  pressOk(communities);
  flushToServer();
  EXPECT_EQ(count("1/3") + count("1/5"), 0);
}

TEST_F(SelectionDialogs, TheAddressAndNameFieldsRefuseOtherCharacters) {
  addFixtureList();
  for (int id : {kSelectAddPrinter, kSelectPrinterName, kSelectSavePrinterView}) {
    SCOPED_TRACE(id);
    Widget dialog = choose(id);
    // The message is compared as a whole, so text from the previous round would make the
    // comparison fail.
    clearErrorWindow();
    // Just the blank is refused and the characters around it stay, giving ab. The next input is
    // accepted whole and appended to that.
    type(field(dialog, 0), "a b");
    EXPECT_EQ(fields(dialog)[0].second, "ab");
    EXPECT_EQ(oppanel::messageWindowText(), "ERROR: \" \" is not a valid character.\n");
    type(field(dialog, 0), ":-_/,.9Z");
    EXPECT_EQ(fields(dialog)[0].second, "ab:-_/,.9Z");
    pressCancel(dialog);
  }
}

TEST_F(SelectionDialogs, RenameSendsTheNewNameWithThePrintersOwnCommunities) {
  addFixtureList();
  Widget dialog = choose(kSelectPrinterName);
  select(dialog, {2});
  type(field(dialog, 0), "renamed");
  pressOk(dialog);
  ASSERT_TRUE(awaitCommand("1/5"));
  const std::string data = lastCommandData("1/5");
  // The command data is hexadecimal text, so the expected strings are converted before the search.
  // The dialog has no community fields; public and private come from the printer itself.
  for (const char *text : {"renamed", "public", "private"})
    EXPECT_NE(data.find(hexOf(text)), std::string::npos) << text;
  EXPECT_EQ(changePrinter, 1);
  EXPECT_EQ(changePrinterNumber, beta->number);
  // Cleared so that the zero checked at the end shows that the second OK did not set it again.
  changePrinter = changePrinterNumber = 0;

  // A printer that went after it was chosen is passed over.
  dialog = choose(kSelectPrinterName);
  select(dialog, {3});
  type(field(dialog, 0), "again");
  NodePtr *gone = nullptr;
  // last is the index of the final item, hence the inclusive bound; an empty list has -1 and the
  // loop does not run. at(0) throws if the choice was not recorded, instead of reading past the
  // end.
  for (int i = 0; i <= clientAllPrinters()->last; ++i)
    if (static_cast<PrinterHost *>(clientAllPrinters()->items[i]->record)->number ==
        selectionOf(kSelectPrinterName).chosen.at(0))
      gone = clientAllPrinters()->items[i];
  ASSERT_NE(gone, nullptr);
  // Takes gamma out of the list while the dialog still holds its number. The node was looked up
  // beforehand because it can no longer be found through the list, and it is freed at the end of
  // the test.
  compactPrinterList(static_cast<PrinterHost *>(gone->record));
  widgetkit::StandardOutputCapture output;
  pressOk(dialog);
  EXPECT_NE(output.finish().find("no longer in the list"), std::string::npos);
  flushToServer();
  // The one request is the rename of beta from above; the vanished printer adds none.
  EXPECT_EQ(count("1/5"), 1);
  EXPECT_EQ(changePrinter, 0);
  freeNodePtr(gone, 0);
}

TEST_F(SelectionDialogs, OnlyTheseAndSaveViewWithNothingChosenViewAndWriteNothing) {
  addFixtureList();
  // The directory has to exist before a view is saved, or the missing file below would prove
  // nothing about the empty choice.
  fs::create_directories(paths::fixed_path(getpwuid(getuid())->pw_dir));
  Widget view = choose(kSelectOnlyThesePrinters);
  pressOk(view);
  EXPECT_EQ(clientViewedPrinters()->last, -1) << "no printer is viewed";

  Widget save = choose(kSelectSavePrinterView);
  type(field(save, 0), "empty.view");
  pressOk(save);
  // A name without chosen printers leaves no file behind, whereas the next save, with two rows
  // chosen, does.
  EXPECT_EQ(findPrtViewFile("empty.view"), nullptr);

  save = choose(kSelectSavePrinterView);
  type(field(save, 0), "two.view");
  select(save, {2, 4});
  pressOk(save);
  FILE *file = findPrtViewFile("two.view");
  ASSERT_NE(file, nullptr) << oppanel::messageWindowText();
  std::fclose(file);
  // The array has room for four addresses, the limit passed to the reader. The strings it stores
  // are allocated, and the caller frees the n entries that were filled.
  char *addresses[4] = {};
  int n = 0;
  char server[64] = {};
  ASSERT_EQ(readPrinterViewListFile("two.view", addresses, 4, &n, server, sizeof server, 0), 1);
  EXPECT_EQ(n, 2);
  EXPECT_STREQ(server, "") << "no server was chosen at start-up, as in print-only mode";
  for (int i = 0; i < n; ++i) free(addresses[i]);

  view = choose(kSelectOnlyThesePrinters);
  EXPECT_TRUE(selectionOf(kSelectOnlyThesePrinters).chosen.empty())
      << "the two dialogs share one record, emptied by OK";
  // No printer is viewed at this point, yet rows 1 and 4 can be chosen because this dialog lists
  // all printers and not the viewed ones.
  select(view, {1, 4});
  pressOk(view);
  // An index of 1 means two viewed printers. Row 4 thus brings in one printer, although two share
  // its name and port.
  ASSERT_EQ(clientViewedPrinters()->last, 1);
}

// The write community is a credential: its field shows one "*" per
// character while the request carries what was typed, and neither the
// message window nor standard output ever holds it.
TEST_F(SelectionDialogs, TheWriteCommunityIsMaskedAndNeverShown) {
  addFixtureList();
  clearErrorWindow();
  // Capture starts before the dialog opens so that output from opening, typing and sending is
  // covered.
  widgetkit::StandardOutputCapture output;
  Widget dialog = choose(kSelectCommunityName);
  select(dialog, {2});
  XmTextSetString(field(dialog, 0), const_cast<char *>(""));
  type(field(dialog, 0), "rdSecret");
  XmTextSetString(field(dialog, 1), const_cast<char *>(""));
  type(field(dialog, 1), "wrSecreX");
  // An edit inside the text: the last character replaced.
  XmTextReplace(field(dialog, 1), 7, 8, const_cast<char *>("t"));
  EXPECT_EQ(fields(dialog)[1].second, "********");
  EXPECT_EQ(changeWriteCommunity, "wrSecret");
  pressOk(dialog);
  ASSERT_TRUE(awaitCommand("1/5"));
  const std::string data = lastCommandData("1/5");
  EXPECT_NE(data.find(hexOf("rdSecret")), std::string::npos);
  EXPECT_NE(data.find(hexOf("wrSecret")), std::string::npos);
  EXPECT_NE(data.find(hexOf("beta")), std::string::npos) << "its display name";

  Widget add = choose(kSelectAddPrinter);
  knowHost("masked.lab", 0x64001E0A);
  type(field(add, 0), "masked.lab:1");
  // Typed after the masked preset: six characters plus two give eight stars, while the request
  // must carry publicZ9.
  type(field(add, 2), "Z9");
  EXPECT_EQ(fields(add)[2].second, "********");
  pressOk(add);
  ASSERT_TRUE(awaitCommand("1/3"));
  EXPECT_NE(lastCommandData("1/3").find(hexOf("publicZ9")), std::string::npos);
  // The condition is never true, so this handles events until the time limit; messages caused by
  // late answers are then included in the checks below.
  pumpUntil([] { return false; }, 300);  // the server's answers are in
  const std::string printed = output.finish();
  for (const char *secret : {"wrSecret", "publicZ9", "private"}) {
    EXPECT_EQ(oppanel::messageWindowText().find(secret), std::string::npos) << secret;
    EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
  }
}

// The tree has no help file: the help window names the topic it looked for.
TEST_F(SelectionDialogs, HelpShowsTheDialogsTopic) {
  addFixtureList();
  const struct {
    int id;
    const char *topic;
  } cases[] = {
      {kSelectAddPrinter, "Add_Printer_Help"},
      {kSelectLockPanels, "Lock_Panel_Help"},
      {kSelectSavePrinterView, "Save_Printer_View_Help"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.topic);
    Widget dialog = choose(c.id);
    pressHelp(dialog);
    EXPECT_EQ(dialogOf(c.id), dialog) << "Help leaves the dialog open";
    ASSERT_NE(getHelpText(), nullptr);
    // XmTextGetString returns a copy that the caller releases with XtFree.
    char *text = XmTextGetString(getHelpText());
    EXPECT_NE(std::string(text).find(std::string("Help Topic ID: ") + c.topic), std::string::npos)
        << text;
    XtFree(text);
  }
}

// The privilege decision is made once per process: as root the cases run
// here, and this binary runs the unprivileged case again as nobody.
TEST_F(SelectionDialogs, CommunityNameTakesOnePrintServerForAnOrdinaryUser) {
  const bool asNobody = getenv(kRunAsVariable) != nullptr;
  // Without root the program cannot switch to another user, so a direct run by an ordinary user
  // skips the test; the child run is exempt through the variable.
  if (!asNobody && getuid() != 0) GTEST_SKIP() << "needs root";
  EXPECT_EQ(isPrivilidged(), asNobody ? 0 : 1);
  addFixtureList();
  Widget dialog = choose(kSelectCommunityName);
  unsigned char policy = 0;
  XtVaGetValues(listOf(dialog), XmNselectionPolicy, &policy, nullptr);
  EXPECT_EQ(policy, asNobody ? XmSINGLE_SELECT : XmEXTENDED_SELECT);
  // Three rows are picked one after another: with single selection one choice remains, with
  // extended selection this helper leaves all three.
  select(dialog, {1, 2, 3});
  EXPECT_EQ(selectionOf(kSelectCommunityName).chosen.size(), asNobody ? 1u : 3u);
  // The child ends here; going on would make it start yet another run.
  if (asNobody) return;
  const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
  // The link is resolved here, in the parent, because inside the new process /proc/self/exe would
  // first name setpriv. The filter limits the child to this very test, built from its suite and
  // name so that renaming it needs no change here.
  const testsupport::RunResult result = testsupport::run(
      {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--",
       fs::read_symlink("/proc/self/exe").string(),
       std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()},
      "", {std::string(kRunAsVariable) + "=1"});
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  // Exit status 0 is not enough, since a skipped test or a filter that matches nothing also gives
  // it; this line shows that one test really passed.
  EXPECT_NE(result.out.find("[  PASSED  ] 1 test."), std::string::npos) << result.out;
}

}  // namespace
}  // namespace selection
