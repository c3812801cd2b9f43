// The printer lists and the reply handlers over synthetic replies, with a
// recording fake of the requests (no network); the load watch's time-out on
// a fake clock; the status line, the sort and the host strings.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/quorlin_commandline.h"
#include "Programs/quorlin/core/restart.h"
#include "Programs/quorlin/core/start.h"
#include "datamodel/gengui_panel.h"
#include "datamodel/host.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/resolver.h"
#include "datamodel/status.h"
#include "protocol/qn_clock.h"
#include "protocol/qn_response.h"
#include "tests/support/in_child.h"

namespace {

// Journal of the requests the client made, oldest first. An entry is the request's name, "#" and
// the printer's number; a button press adds ":" and the button.
std::vector<std::string> calls;
// How many printers fakeList reports; 0 makes it hand out a null list.
uint16_t serverCount = 0;
int polls = 0;

// Reading empties the journal, so each expectation sees just the calls made since the one before.
// A test that does not care about its set-up calls takes them once and drops the result.
std::string take() {
  std::string joined;
  for (const std::string &call : calls) joined += (joined.empty() ? "" : ",") + call;
  calls.clear();
  return joined;
}

// The list and its addresses are allocated separately with calloc and no pointer is kept here, so
// they belong to the caller. Address i is 10.0.0.(i+1) with port '1', the same address byName
// gives for "pr1", "pr2" and so on.
int fakeList(NetAddress ***list, uint16_t *count) {
  calls.push_back("list");
  *count = serverCount;
  *list = nullptr;
  if (serverCount) {
    *list = static_cast<NetAddress **>(calloc(serverCount, sizeof(NetAddress *)));
    for (uint16_t i = 0; i < serverCount; ++i) {
      (*list)[i] = static_cast<NetAddress *>(calloc(1, sizeof(NetAddress)));
      (*list)[i]->kind = QN_ADDRESS_PORT_CHARACTER;
      (*list)[i]->ip = htonl(0x0A000001 + i);
      (*list)[i]->port = '1';
    }
  }
  return 1;
}
// No fake ever calls the callback it is given: a test plays the server by calling qnCallback or
// another handler itself. Marking the request as pending matters, because the error handler
// decides by that mark what to send again after a time-out.
void fakeGet(PrinterHost *printer, QnCallback) {
  calls.push_back("get#" + std::to_string(printer->number));
  printer->pendingRequest = REQUEST_ENTRY;
}
void fakeAdd(PrinterHost *printer, QnCallback) {
  calls.push_back("add#" + std::to_string(printer->number));
  printer->pendingRequest = REQUEST_ADD;
}
// Unlike fakeGet and fakeAdd this leaves the printer as it is, so a test that needs a registration
// under way sets the status record's fields by hand.
void fakeRegister(PrinterHost *printer, QnCallback) {
  calls.push_back("status#" + std::to_string(printer->number));
}
// The requests that take an address are told apart by the user value, which the tests expect to be
// the printer's number.
int fakeRefresh(const NetAddress *, QnCallback, int user) {
  calls.push_back("refresh#" + std::to_string(user));
  return 1;
}
int fakePanel(const NetAddress *, QnCallback, int user) {
  calls.push_back("panel#" + std::to_string(user));
  return 1;
}
// Returns at once with nothing ready, so loops that poll for replies cost no time and can be
// checked by their count.
int fakeSelect(int, int, int) {
  ++polls;
  return 0;
}
// The real unregistration clears the flag when it sends.
void fakeUnregisterStatus(PrinterHost *printer, QnCallback) {
  calls.push_back("unstatus#" + std::to_string(printer->number));
  if (PrinterStatus *status = findStatus(printer)) status->registered = 0;
}
// It receives an address and a number but no printer, so unlike fakeUnregisterStatus it changes no
// flag.
int fakeUnregisterPanel(const NetAddress *, QnCallback, int user) {
  calls.push_back("unpanel#" + std::to_string(user));
  return 1;
}
int fakeRemove(const NetAddress *, QnCallback, int user) {
  calls.push_back("remove#" + std::to_string(user));
  return 1;
}
int fakePress(const NetAddress *, int button, QnCallback, int user) {
  calls.push_back("press#" + std::to_string(user) + ":" + std::to_string(button));
  return 1;
}
// The order must match the members of PrinterRequests. Several fakes share one signature, such as
// fakeGet, fakeAdd and fakeRegister, so two swapped entries would still compile and show up merely
// as wrong names in the journal.
const PrinterRequests kFake = {fakeList,
                               fakeGet,
                               fakeAdd,
                               fakeRegister,
                               fakeRefresh,
                               fakePanel,
                               fakeSelect,
                               fakeUnregisterStatus,
                               fakeUnregisterPanel,
                               fakeRemove,
                               fakePress};

// Host names "pr<N>[.domain]" resolve to 10.0.0.N; dotted texts to
// themselves; anything else does not resolve.
std::optional<ResolvedHost> byName(const std::string &name) {
  in_addr address{};
  if (name.rfind("pr", 0) == 0) {
    address.s_addr = htonl(0x0A000000 + static_cast<uint32_t>(atoi(name.c_str() + 2)));
    return ResolvedHost{name, address.s_addr};
  }
  if (inet_pton(AF_INET, name.c_str(), &address) == 1) return ResolvedHost{name, address.s_addr};
  return std::nullopt;
}
std::optional<ResolvedHost> byAddress(uint32_t address) {
  return ResolvedHost{"pr" + std::to_string(ntohl(address) & 0xFF), address};
}

// Stands still until a test moves it, so a time limit is passed by adding seconds and not by
// waiting.
time_t fakeTime = 1000;
time_t fakeNow() { return fakeTime; }
// Behaves like a select that ran out of time: no descriptor is left in the set and the result is
// 0, without any delay.
int noWait(int, fd_set *readable, timeval *) {
  FD_ZERO(readable);
  return 0;
}
const QnClockSeam kFakeClock = {fakeNow, noWait};

class Printers : public ::testing::Test {
 protected:
  // The client's lists, counters and flags are process-wide, so each test starts from a reset. The
  // journal is cleared after the set-up calls, so that nothing they might record reaches the
  // test's first take().
  void SetUp() override {
    setResolverSeam({byName, byAddress});
    setPrinterRequests(&kFake);
    resetPrinterState();
    setToDisplayMode(DISPLAY_COMMAND);
    setTempDisplay(DISPLAY_COMMAND);
    asTool("quorlin");
    calls.clear();
    serverCount = 0;
    polls = 0;
    // A value left in the environment of whoever runs the tests would change the load's time
    // limit.
    unsetenv("QN_CLIENT_TIMEOUT");
  }
  // The reset comes before the fakes are taken out, the reverse of SetUp, so that no step of it
  // runs without them.
  void TearDown() override {
    resetPrinterState();
    setPrinterRequests(nullptr);
    qn_set_clock_seam(nullptr);
  }

  // The tool is chosen by the program name in argv[0], as at a real start. The name is copied
  // first because argv needs writable characters.
  static void asTool(const char *name) {
    std::string word = name;
    char *argv[] = {word.data(), nullptr};
    setupCharClient(argv);
  }

  // A known printer "pr<n>" with port '1' in AllPrinters (and viewed).
  static PrinterHost *known(int n, bool view = true) {
    // Builds the printer directly instead of through addPrinter, so no request is recorded and it
    // has no status record. Its number comes from newPrinterNumber in order of creation, not from
    // n: after a reset known(1), known(2) get 1 and 2, but a lone known(3) gets 1.
    const std::string name = "pr" + std::to_string(n);
    PrinterHost *printer = createPrinterFromHostEntry(
        createHostEntry(name.c_str(), htonl(0x0A000000 + static_cast<uint32_t>(n))),
        newPrinterNumber(), '1');
    // One node goes into both lists, so they share the record and a change seen through one is
    // seen through the other.
    NodePtr *node = create_node_ptr(NODE_PRINTER, printer, name.c_str());
    pushNodeArray(clientAllPrinters(), node);
    if (view) pushNodeArray(clientViewedPrinters(), node);
    return printer;
  }

  // The address carries no IP, since the handlers are told the printer by the number passed beside
  // the record. The texts are literals behind a const_cast, so whoever receives the reply may
  // neither write to them nor free them.
  static ResponseRecord entryReply(const char *nickname = "", uint16_t type = 4,
                                   uint16_t features = 0x20) {
    ResponseRecord record{};
    record.kind = QN_PRINTER_ENTRY;
    record.printer.address.kind = QN_ADDRESS_PORT_CHARACTER;
    record.printer.address.port = '1';
    record.printer.nickname = const_cast<char *>(nickname);
    record.printer.description = const_cast<char *>("Laser");
    record.printer.printer_type = type;
    record.printer.features = features;
    return record;
  }

  // A status with nothing but its type set, enough to count as a printer's answer during the load.
  static ResponseRecord statusReply() {
    ResponseRecord record{};
    record.kind = QN_STATUS_CODE;
    record.status.type = QN_STATUS_TYPE_CODE;
    return record;
  }

  // The record holds the pointer to the text and no copy, so the text must live as long as the
  // record is used.
  static ResponseRecord errorReply(uint16_t code, const char *text = "boom") {
    ResponseRecord record{};
    record.kind = QN_ERROR;
    record.code = code;
    record.text = text;
    return record;
  }
};

// Counting from 1 relies on the reset in SetUp. Replies are matched to printers by these numbers,
// so two printers must never share one.
TEST_F(Printers, NumbersAreNeverReused) {
  EXPECT_EQ(newPrinterNumber(), 1);
  EXPECT_EQ(newPrinterNumber(), 2);
  EXPECT_EQ(newPrinterNumber(), 3);
}

// addPrinter returns null for a new printer too, because its node joins the client's lists when
// the entry arrives; until then it waits among the response printers. Null therefore does not tell
// a sent request from a refused one: the journal and the message do.
TEST_F(Printers, AddingSendsOnceAndAPendingOrKnownPrinterSendsNothing) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(addPrinter("pr7:1", "r", "w", ""), nullptr);
  EXPECT_EQ(take(), "add#1");
  EXPECT_EQ(getResponsePrinters()->last, 0);
  // Until the entry brings a nickname, the host name without its port stands in for it.
  EXPECT_STREQ(getNickName(static_cast<PrinterHost *>(getResponsePrinters()->items[0]->record)),
               "pr7");
  EXPECT_EQ(addPrinter("pr7:1", "r", "w", ""), nullptr);
  EXPECT_EQ(take(), "");
  EXPECT_EQ(addPrinter("nowhere:1", "r", "w", ""), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("already registered for printer host pr7:1"), std::string::npos) << err;
  EXPECT_NE(err.find("Unknown hostname nowhere:1"), std::string::npos) << err;
  PrinterHost *printer = known(3);
  // Without a port the text means port 1, so "pr3" finds the printer known at '1' and its existing
  // node is returned.
  NodePtr *node = addPrinter("pr3", "r", "w", "");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->record, printer);
  EXPECT_EQ(take(), "");
}

// Labels are compared in pairs as far as the shorter name reaches: "pr1" matches "pr1.example" on
// its one label, while "a.x" and "a.y" part at the second. Whole labels count, so "pr1" does not
// match "pr10".
TEST_F(Printers, HostNamesMatchLabelByLabel) {
  struct Case {
    const char *label, *a, *b;
    bool match;
  } cases[] = {
      {"one label and a domain", "pr1", "pr1.example", true},
      {"same full names", "a.x", "a.x", true},
      {"second labels differ", "a.x", "a.y", false},
      {"first labels differ", "pr1", "pr2", false},
      {"a prefix is no label", "pr1", "pr10", false},
  };
  for (const Case &c : cases) EXPECT_EQ(sameHostLabels(c.a, c.b), c.match) << c.label;
}

TEST_F(Printers, FirstEntryMovesAPendingAddIntoBothLists) {
  addPrinter("pr7:1", "r", "w", "");
  take();
  ResponseRecord record = entryReply("seven");
  testing::internal::CaptureStderr();
  // The number 1 is the one addPrinter gave out, and it leads the reply to the waiting printer.
  // The message already uses the nickname from the reply, and the status registration follows
  // because an added printer is also viewed.
  qnCallback(&record, 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Printer seven Port 1 Was Added Successfully."), std::string::npos) << err;
  EXPECT_EQ(getResponsePrinters()->last, -1);
  ASSERT_EQ(clientAllPrinters()->last, 0);
  ASSERT_EQ(clientViewedPrinters()->last, 0);
  auto *printer = static_cast<PrinterHost *>(clientAllPrinters()->items[0]->record);
  EXPECT_EQ(printer->pendingRequest, REQUEST_NONE);
  EXPECT_STREQ(getNickName(printer), "seven");
  ASSERT_NE(findStatus(printer), nullptr);
  EXPECT_TRUE(findStatus(printer)->changed);
  EXPECT_EQ(take(), "status#1");
  EXPECT_EQ(getDataBackYet(), 1);
}

// Kinds that ask for no follow-up must leave the journal empty even for a known and viewed
// printer. The reset in each pass gives the printer number 1 again, which the callback's second
// argument depends on.
TEST_F(Printers, ReplyKindsReachTheirHandlers) {
  struct Case {
    const char *label;
    uint16_t kind;
    std::string calls;
  } cases[] = {
      {"success", QN_SUCCESS, ""},
      {"old status", QN_OLD_STATUS, ""},
      {"oem variables", QN_OEM_VARS, ""},
      {"undecoded", QN_UNDECODED, ""},
      {"tag variables", QN_TAG_VARS, ""},
      {"printer entry of a viewed printer", QN_PRINTER_ENTRY, "status#1"},
  };
  for (const Case &c : cases) {
    resetPrinterState();
    known(1);
    ResponseRecord record = entryReply();
    record.kind = c.kind;
    qnCallback(&record, 1);
    EXPECT_EQ(take(), c.calls) << c.label;
  }
  // A printer that is not viewed gets no status registration.
  resetPrinterState();
  // Same entry, but the printer is in the list of all printers alone: its entry is taken in
  // without asking for its status.
  known(1, false);
  ResponseRecord record = entryReply();
  qnCallback(&record, 1);
  EXPECT_EQ(take(), "");
  // A panel record makes the printer's panel part.
  ResponseRecord panel{};
  panel.kind = QN_OP_PANEL;
  qnCallback(&panel, 1);
  EXPECT_NE(findPanel(static_cast<PrinterHost *>(clientAllPrinters()->items[0]->record)), nullptr);
}

TEST_F(Printers, EntryFlagsAndGeneralInformationRetypeAndWarn) {
  PrinterHost *printer = known(1);
  ResponseRecord record = entryReply("", 4, 0x400);
  testing::internal::CaptureStderr();
  qnCallback(&record, 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Adapter pr1 firmware needs updating."),
            std::string::npos);

  // Kind, index and capacity have to fit together with the type: type 2 with (1,2,200) becomes
  // 250, but with index 3 it stays 2. Type 4 is given the very input that retypes type 2 and keeps
  // its type, so the input alone does not decide.
  struct Case {
    const char *label;
    uint16_t type;
    uint8_t kind, index;
    uint16_t capacity, expected;
  } cases[] = {
      {"type 2 with (1,2,200)", 2, 1, 2, 200, 250},
      {"type 7 with (1,3,2000)", 7, 1, 3, 2000, 251},
      {"type 2 with another input", 2, 1, 3, 200, 2},
      {"type 4 is never retyped", 4, 1, 2, 200, 4},
  };
  for (const Case &c : cases) {
    // The reply reaches this one row through info and inputs, and count has to agree with the
    // number of rows filled in.
    GeneralInput input{c.kind, c.index, 0, 0, 0, c.capacity, const_cast<char *>("tray")};
    GeneralInputTable inputs{};
    inputs.count = 1;
    inputs.rows[0] = &input;
    GeneralInfo info{};
    info.inputs = &inputs;
    ResponseRecord entry = entryReply("", c.type, 0x20);
    entry.printer.general_info = &info;
    qnCallback(&entry, 1);
    EXPECT_EQ(printer->entry->printer_type, c.expected) << c.label;
  }
}

// qnErrors is called directly, so the counting of the load plays no part. For code 0 the
// outstanding request decides: a pending get or add is sent again, as is a status registration
// still being retrieved, and with none of these the user gets a message. Code 12 also repeats a
// registration under way, and is reported when retrieving is 0.
TEST_F(Printers, ErrorCodesByTheTable) {
  struct Case {
    const char *label;
    int pending;     // -1: the printer is in no list
    int retrieving;  // -1: no status record
    uint16_t code;
    std::string calls;
    const char *text;  // in the message, or null for none
  } cases[] = {
      {"time-out of a pending get", REQUEST_ENTRY, -1, 0, "get#1", nullptr},
      {"time-out of a pending add", REQUEST_ADD, -1, 0, "add#1", nullptr},
      {"time-out of a status registration", REQUEST_NONE, 3, 0, "status#1", nullptr},
      {"time-out with nothing pending", REQUEST_NONE, -1, 0, "", "The command has timed out"},
      {"time-out for no printer", -1, -1, 0, "", "The command has timed out"},
      {"server restarted", REQUEST_NONE, -1, 2, "", nullptr},
      {"printer exists", REQUEST_NONE, -1, 7, "get#1", nullptr},
      {"status unregistered, re-registered", REQUEST_NONE, 3, 12, "status#1", nullptr},
      {"status unregistered, nothing to retry", REQUEST_NONE, 0, 12, "",
       "ERROR(12) occurred for host pr1 port 1: boom"},
      {"a host error", REQUEST_NONE, -1, 9, "", "ERROR(9) occurred for host pr1 port 1: boom"},
      {"an internal error", REQUEST_NONE, -1, 20, "", "ERROR(20): boom"},
      {"beyond the codes", REQUEST_NONE, -1, 25, "", "ERROR(25): boom"},
      {"a printer in no list", -1, -1, 9, "", "ERROR(9): boom"},
  };
  for (const Case &c : cases) {
    resetPrinterState();
    if (c.pending >= 0) {
      PrinterHost *printer = known(1);
      printer->pendingRequest = c.pending;
      if (c.retrieving >= 0) createPrinterStatus(printer);
      // Without a status record findStatus gives null and nothing is set, which covers the rows
      // with -1.
      if (PrinterStatus *status = findStatus(printer)) status->retrieving = c.retrieving;
    }
    ResponseRecord record = errorReply(c.code);
    testing::internal::CaptureStderr();
    qnErrors(&record, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(take(), c.calls) << c.label;
    if (c.text)
      EXPECT_NE(err.find(c.text), std::string::npos) << c.label << ": " << err;
    else
      EXPECT_EQ(err, "") << c.label;
  }
}

// Unlike a time-out, which repeats a pending add, a real error ends it: the printer leaves the
// waiting list, so the same host could be added afresh. The message can still name the host, so it
// is built before the printer is gone.
TEST_F(Printers, AnErrorForAPendingAddDropsIt) {
  addPrinter("pr7:1", "r", "w", "");
  ResponseRecord record = errorReply(14, "no answer");
  testing::internal::CaptureStderr();
  qnErrors(&record, 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR(14) occurred for host pr7 port 1"),
            std::string::npos);
  EXPECT_EQ(getResponsePrinters()->last, -1);
}

// The fakes never answer, yet FLAG is set on return: a single printer has last index 0, so there
// is no reply to wait for. The polls are counted and not waited through.
TEST_F(Printers, OnePrinterEndsTheLoadAtOnce) {
  known(1);
  setupPrinters();
  EXPECT_EQ(FLAG, 1);
  EXPECT_EQ(take(), "get#1");
  EXPECT_EQ(polls, 5 + 50);
}

// The load is over when the count of answered printers reaches the last index, one less than their
// number. With three printers, two replies from printer 1 count as one and FLAG stays 0; the first
// from printer 2 makes it two and ends the load.
TEST_F(Printers, TheLoadEndsWhenTheLastIndexIsCounted) {
  struct Case {
    const char *label;
    int printers;
    int repliesBeforeEnd;
  } cases[] = {
      {"two printers: the first counted reply", 2, 1},
      {"three printers", 3, 2},
      {"3,000 printers", 3000, 2999},
  };
  for (const Case &c : cases) {
    resetPrinterState();
    // The host number stays between 1 and 250 so that it fits the last byte of the address. With
    // 3,000 printers hosts repeat, but each printer still has its own number, and the replies are
    // counted by that.
    for (int i = 1; i <= c.printers; ++i) known(i % 250 + 1);
    ResponseRecord record = statusReply();
    for (int i = 1; i < c.repliesBeforeEnd; ++i) {
      qnCallback(&record, i);
      qnCallback(&record, i);  // a second reply for one printer counts nothing
    }
    EXPECT_EQ(FLAG, 0) << c.label;
    qnCallback(&record, c.repliesBeforeEnd);
    EXPECT_EQ(FLAG, 1) << c.label;
  }
}

// Number 99 belongs to no printer, so its error counts nothing and FLAG stays 0. The error for
// printer 2 makes the count 1 and ends the load at once, where status replies would have needed
// two of the three printers.
TEST_F(Printers, AnErrorReplyEndsTheLoadOnceOnePrinterIsCounted) {
  known(1);
  known(2);
  known(3);
  ResponseRecord record = errorReply(9);
  testing::internal::CaptureStderr();
  qnCallback(&record, 99);  // in no list
  EXPECT_EQ(FLAG, 0);
  qnCallback(&record, 2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(FLAG, 1);
}

TEST_F(Printers, HostsFewerThanTheServerCountStayInsideTheList) {
  // "-h": the server counts 12 printers, the list holds the two named.
  hFlag = 1;
  // Waiting for 12 printers would never end, since just two are asked. The first reply fetches the
  // server's count and leaves FLAG at 0; the second ends the load by the list's own size, without
  // asking for the count again.
  serverCount = 12;
  known(1);
  known(2);
  ResponseRecord record = statusReply();
  qnCallback(&record, 2);
  EXPECT_EQ(take(), "list");
  EXPECT_EQ(FLAG, 0);
  qnCallback(&record, 1);  // later calls see a count of 0
  EXPECT_EQ(FLAG, 1);
  EXPECT_EQ(take(), "");
}

// The time-out ends the process, hence the child; reaching its return would give status 0 and fail
// the test. There are three printers because with two the first reply would already end the load,
// and the clock would not be looked at again.
TEST_F(Printers, TheLoadTimesOutOnTheClock) {
  const testsupport::ChildResult result = testsupport::in_child([] {
    qn_set_clock_seam(&kFakeClock);
    setenv("QN_CLIENT_TIMEOUT", "400", 1);
    known(1);
    known(2);
    known(3);
    ResponseRecord record = statusReply();
    qnCallback(&record, 1);  // the time base
    // The first reply set the base at 1000, so the second comes 401 seconds later, one past the
    // limit of 400. That limit lies within the allowed range and is used as given.
    fakeTime += 401;
    qnCallback(&record, 2);
    return 0;
  });
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err,
            "(Timeout) Loading printers failed, please try again\n or check if the server is "
            "running! \n");
}

// The value is held between 360 and 1800 seconds: 10 becomes 360, 5000 becomes 1800 and 900 stays.
// Text that is no number and an unset variable both end at the lower bound.
TEST_F(Printers, LoadTimeoutFromTheEnvironment) {
  struct Case {
    const char *label;
    const char *value;
    int seconds;
  } cases[] = {
      {"raised", "10", 360},     {"lowered", "5000", 1800}, {"kept", "900", 900},
      {"no number", "abc", 360}, {"unset", nullptr, 360},
  };
  for (const Case &c : cases) EXPECT_EQ(loadTimeoutFrom(c.value), c.seconds) << c.label;
}

// Under its own name the client polls less than asked for larger numbers: 30 gives 5 and 500 gives
// 50, while 3 stays 3. Another tool polls the full 30. Asking for none still polls 5 times in
// both.
TEST_F(Printers, WarmUpPollsByTool) {
  struct Case {
    const char *label;
    const char *tool;
    int n, polls;
  } cases[] = {
      {"none asked", "quorlin", 0, 5},          {"quorlin, 30", "quorlin", 30, 5},
      {"quorlin, 500", "quorlin", 500, 50},     {"quorlin, 3", "quorlin", 3, 3},
      {"another tool, 30", "lsztkprt", 30, 30}, {"another tool, none asked", "lsztkprt", 0, 5},
  };
  for (const Case &c : cases) {
    asTool(c.tool);
    polls = 0;
    warmUpQuorlin(c.n);
    EXPECT_EQ(polls, c.polls) << c.label;
  }
}

TEST_F(Printers, SortByNameThenPort) {
  for (auto [name, port] : {std::pair{"b", '2'}, {"a", '9'}, {"a", '1'}}) {
    PrinterHost *printer =
        createPrinterFromHostEntry(createHostEntry(name, 1), newPrinterNumber(), port);
    printer->entry->nickname = strdup(name);
    pushNodeArray(clientAllPrinters(), create_node_ptr(NODE_PRINTER, printer, name));
  }
  auto order = [] {
    std::string text;
    NodeArray *all = clientAllPrinters();
    for (int i = 0; i <= all->last; ++i) {
      auto *printer = static_cast<PrinterHost *>(all->items[i]->record);
      text += std::string(getNickName(printer)) + static_cast<char>(getPort(printer->entry)) + " ";
    }
    return text;
  };
  // With sorting switched off the call must leave the order of insertion alone. Both checks use
  // one list, so this one has to come before the real sort.
  setDoNotSort(1);
  sortNodeArray(clientAllPrinters(), 0);
  EXPECT_EQ(order(), "b2 a9 a1 ");
  setDoNotSort(0);
  sortNodeArray(clientAllPrinters(), 0);
  EXPECT_EQ(order(), "a1 a9 b2 ");
}

TEST_F(Printers, StatusLineOfADownPrinterUsesTheAlertsFirstLine) {
  PrinterHost *printer = known(1);
  // Without a status record there is nothing to show and the label is empty.
  EXPECT_EQ(buildPrinterStatusLabel(printer), "");
  createPrinterStatus(printer);
  printer->entry->nickname = strdup("front-desk");
  printer->entry->description = strdup("Laser");
  printer->alertText = strdup("Paper jam\nopen door 2");
  findStatus(printer)->changed = 1;
  // The alert is shown up to its line break, so "open door 2" is missing from the line, yet the
  // stored text must stay whole for other uses. Building the label also clears the changed mark,
  // so a caller that needs the mark has to read it first.
  const std::string line = buildPrinterStatusLabel(printer);
  EXPECT_EQ(line, std::string("front-desk           ") + "      1   " +
                      "Laser                  Paper jam");
  EXPECT_STREQ(printer->alertText, "Paper jam\nopen door 2");
  EXPECT_FALSE(findStatus(printer)->changed);
}

// The fields are host, port, read community, write community and name. The port stays part of the
// host text, and an empty port drops its colon as well: "h::r" gives "h". Missing or empty
// communities become "public", whereas a missing name stays unset.
TEST_F(Printers, HostStringsSplitIntoCommunitiesAndName) {
  struct Case {
    const char *label, *text, *host, *read, *write;
    const char *name;  // null: none
  } cases[] = {
      {"everything", "h:2:r:w:n", "h:2", "r", "w", "n"},
      {"empty port", "h::r", "h", "r", "public", nullptr},
      {"host alone", "h", "h", "public", "public", nullptr},
      {"empty read community", "h:9::w", "h:9", "public", "w", nullptr},
      {"port alone", "h:2", "h:2", "public", "public", nullptr},
  };
  for (const Case &c : cases) {
    const HostString parsed = findCommunityAndPrinterServerName(c.text);
    EXPECT_EQ(parsed.host, c.host) << c.label;
    EXPECT_EQ(parsed.readCommunity, c.read) << c.label;
    EXPECT_EQ(parsed.writeCommunity, c.write) << c.label;
    EXPECT_EQ(parsed.name.has_value(), c.name != nullptr) << c.label;
    if (c.name && parsed.name) EXPECT_EQ(*parsed.name, c.name) << c.label;
  }
  // A community is cut to 80 characters: of the 81 given, the last is lost without an error.
  const HostString longOne = findCommunityAndPrinterServerName("h:1:" + std::string(81, 'x'));
  EXPECT_EQ(longOne.readCommunity, std::string(80, 'x'));
}

// With false as the second argument the tools differ in the word after -C alone. With true there
// is no -C, and the display is passed on after -display.
TEST_F(Printers, RestartArgumentsByTool) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(restartArguments(TOOL_QUORLIN, false, "srv", ""), (Words{"-C", "", "-S", "srv"}));
  EXPECT_EQ(restartArguments(TOOL_ZTKPRT, false, "srv", ""), (Words{"-C", "", "-S", "srv"}));
  EXPECT_EQ(restartArguments(TOOL_LSZTKPRT, false, "srv", ""), (Words{"-C", "-D", "-S", "srv"}));
  EXPECT_EQ(restartArguments(TOOL_CHZTKPRT, false, "srv", ""), (Words{"-C", "-D", "-S", "srv"}));
  EXPECT_EQ(restartArguments(TOOL_QUORLIN, true, "srv", ":1"),
            (Words{"", "-S", "srv", "-display", ":1"}));
}

TEST_F(Printers, CommandLineHostsAreViewedOnce) {
  char *argv[] = {const_cast<char *>("quorlin"), const_cast<char *>("-h"),
                  const_cast<char *>("pr1"), const_cast<char *>("pr1"), nullptr};
  // The printer is known but not viewed, so the first "pr1" makes it viewed and the second finds
  // it there already and gives the notice.
  known(1, false);
  int argc = 4;
  testing::internal::CaptureStderr();
  parseQuorlinCommandline(&argc, argv);
  const std::string err = testing::internal::GetCapturedStderr();
  // The option and both hosts are taken out of the arguments, leaving the program name.
  EXPECT_EQ(argc, 1);
  EXPECT_EQ(hFlag, 1);
  EXPECT_EQ(clientViewedPrinters()->last, 0);
  size_t first = err.find("already registered for printer host pr1:1");
  EXPECT_NE(first, std::string::npos) << err;
  // The search goes on just behind the first hit, so it finds a second notice and not the same one
  // again.
  EXPECT_EQ(err.find("already registered", first + 1), std::string::npos) << err;
}

// Removal: a printer with its status and panel registered sends both
// unregistrations, and the remove only once both are answered, in either
// order; the answer of the remove frees it.
TEST_F(Printers, RemovalWaitsForBothUnregistrations) {
  struct Case {
    const char *label;
    uint16_t first, second;
  } cases[] = {{"status first", 12, 5}, {"panel first", 5, 12}};
  for (const Case &c : cases) {
    resetPrinterState();
    known(1);
    // The first printer stays, so a last index of 0 after the removal shows that exactly this one
    // left the lists.
    PrinterHost *printer = known(2);
    // The registered marks on the status and the panel are what make the removal send its two
    // unregistrations first; without them the remove would go out directly.
    static_cast<PrinterStatus *>(createPrinterStatus(printer)->record)->registered = 1;
    NodePtr *part = CreatePrinterOpPanel(4);
    pushNodeArray(printer->parts, part);
    static_cast<PrinterOpPanel *>(part->record)->registered = 1;
    removePrinter(printer);
    EXPECT_EQ(take(), "unstatus#2,unpanel#2") << c.label;
    EXPECT_EQ(clientAllPrinters()->last, 0) << c.label;
    EXPECT_EQ(clientViewedPrinters()->last, 0) << c.label;
    // The printer leaves the client's lists at once but is kept in this list, where the answers
    // still to come find it by its number.
    EXPECT_EQ(findPrinter(2, getRemoveFromServer()), printer) << c.label;
    ResponseRecord ack{};
    ack.kind = QN_SUCCESS;
    // Code 12 answers the status unregistration and code 5 the panel's. Neither alone may release
    // the remove, so the journal is still empty after the first.
    ack.code = c.first;
    checkSuccessCallback(&ack, 2);
    EXPECT_EQ(take(), "") << c.label;
    ack.code = c.second;
    checkSuccessCallback(&ack, 2);
    EXPECT_EQ(take(), "remove#2") << c.label;
    testing::internal::CaptureStderr();
    // Code 1 answers the remove itself. The printer is freed by this call, so the pointer must not
    // be used after it; the checks look at the message and the list.
    ack.code = 1;
    checkSuccessCallback(&ack, 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Printer pr2 Port 1 Was Removed Successfully."), std::string::npos)
        << c.label << err;
    EXPECT_EQ(getRemoveFromServer()->last, -1) << c.label;
  }
}

// With neither status nor panel registered there is no answer to wait for. If the server refuses
// the remove, the error is reported and the printer is dropped all the same, so it does not stay
// in the list for good.
TEST_F(Printers, AnUnregisteredPrinterIsRemovedAtOnceAndAnErrorFreesItToo) {
  PrinterHost *printer = known(1);
  removePrinter(printer);
  EXPECT_EQ(take(), "remove#1");
  EXPECT_EQ(clientAllPrinters()->last, -1);
  testing::internal::CaptureStderr();
  ResponseRecord error = errorReply(9, "no such printer");
  checkSuccessCallback(&error, 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(getRemoveFromServer()->last, -1);
  EXPECT_NE(err.find("ERROR(9): no such printer"), std::string::npos) << err;
}

// The refresh request brings no message of its own; the next status reply for the printer reports
// the success and ends the refresh. A later status is an ordinary one and must stay silent.
TEST_F(Printers, ARefreshEndsWithTheNextStatus) {
  PrinterHost *printer = known(1);
  createPrinterStatus(printer);
  refreshPrinter(printer);
  EXPECT_EQ(take(), "refresh#1");
  testing::internal::CaptureStderr();
  ResponseRecord status = statusReply();
  qnCallback(&status, 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Printer pr1 Port 1 Was Refreshed Successfully."), std::string::npos) << err;
  // Only once.
  testing::internal::CaptureStderr();
  qnCallback(&status, 1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("Refreshed"), std::string::npos) << err;
}

// One callback serves lock and unlock and tells them apart by code: 2 is locked, 3 unlocked, and
// another success such as 4 says nothing. The print server's messages name the host without a
// port, since the reset concerns the whole server.
TEST_F(Printers, PanelLockAndResetCallbacksTellTheOutcome) {
  struct Case {
    const char *label;
    void (*callback)(ResponseRecord *, int);
    uint16_t kind, code;
    const char *message;
  } cases[] = {
      {"locked", lockOppanelCallback, QN_SUCCESS, 2, "pr1:1 Operator panel successfully locked."},
      {"unlocked", lockOppanelCallback, QN_SUCCESS, 3,
       "pr1:1 Operator panel successfully unlocked."},
      {"lock refused", lockOppanelCallback, QN_ERROR, 7,
       "pr1:1 Error while locking or unlocking panel."},
      {"another success", lockOppanelCallback, QN_SUCCESS, 4, ""},
      {"printer reset", resetPrintersCallback, QN_SUCCESS, 8, "pr1:1 Printer successfully reset."},
      {"printer reset refused", resetPrintersCallback, QN_ERROR, 7,
       "pr1:1 Error while resetting printer."},
      {"server reset", resetAdaptersCallback, QN_SUCCESS, 10,
       "pr1 Print server successfully reset."},
      {"server reset refused", resetAdaptersCallback, QN_ERROR, 7,
       "pr1 Error while resetting print server."},
  };
  known(1);
  for (const Case &c : cases) {
    ResponseRecord record{};
    record.kind = c.kind;
    record.code = c.code;
    record.text = "";
    // Cleared for each row, so that a 1 left by the row before cannot pass the check below. The
    // print server's callback has to set it after a refusal too, or code waiting for the answer
    // would not learn that it came.
    setDataBackYet(0);
    testing::internal::CaptureStderr();
    c.callback(&record, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    if (*c.message) {
      EXPECT_NE(err.find(c.message), std::string::npos) << c.label << ": " << err;
    } else {
      EXPECT_EQ(err, "") << c.label;
    }
    if (c.callback == resetAdaptersCallback) {
      EXPECT_EQ(getDataBackYet(), 1) << c.label;
    }
  }
  // A printer in no list: nothing.
  testing::internal::CaptureStderr();
  ResponseRecord record{};
  record.kind = QN_SUCCESS;
  record.code = 2;
  lockOppanelCallback(&record, 99);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The button's number is passed on unchanged, and the printer is identified by its own number.
TEST_F(Printers, AButtonPressGoesToThePrinter) {
  PrinterHost *printer = known(1);
  EXPECT_EQ(pressButton(printer, 18), 1);
  EXPECT_EQ(take(), "press#1:18");
}

}  // namespace
