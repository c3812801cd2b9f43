// Every request family end to end against the simulated management server:
// the bytes the server received, and what the callbacks got back.
#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "protocol/qn_clock.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "protocol/tag_table.h"
#include "protocol/tag_vars.h"
#include "protocol/tests/engine_fixture.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace enginetest {
namespace {

using testsupport::SimQuorlind;

// Leaves ip in network byte order, as inet_pton stores it, while port stays a plain host number.
// For kind 1 the port is the ASCII code of a digit, so '1' means 0x31 and not 1.
NetAddress address_of(uint8_t kind, const char *ip, uint16_t port) {
  NetAddress address{};
  address.kind = kind;
  inet_pton(AF_INET, ip, &address.ip);
  address.port = port;
  return address;
}

// The three cover the three encodings that the payloads below spell out in hex: ALPHA is 01, the
// four IP bytes and one port digit (010a01000131); BETA is 02, the IP and a two-byte port, 9100
// being 238c; GAMMA is 03 and the IP with no port at all.
const NetAddress ALPHA = address_of(1, "10.1.0.1", '1');  // the simulator's printers
const NetAddress BETA = address_of(2, "10.1.0.2", 9100);
const NetAddress GAMMA = address_of(3, "10.1.0.3", 0);

// Holds one simulated server and one engine per test. The engine keeps its tables, socket and
// server port in globals, so a test that left them set would change the next one; start() and the
// destructor put them back between them.
class RequestTest : public ::testing::Test {
 protected:
  // This body runs before the members are destroyed, so the engine drops its sessions and its
  // socket while the fake clock and the simulator still exist. A descriptor of -1 stands for no
  // socket, and the test for it keeps close() from being called when nothing was opened.
  ~RequestTest() override {
    qn_clear_tables();
    if (qn_cli_sd >= 0) close(qn_cli_sd);
    qn_cli_sd = -1;
    qn_set_server_port(0);
  }

  // Starts the server without registering. The loopback address is derived from the suite and test
  // name, so it is the same each time within one test. The new simulator is constructed before the
  // assignment destroys the old one; a test that starts twice must therefore call sim.reset()
  // first, as the unregistration test does.
  void start(const std::string &scenario = "{}") {
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    sim = std::make_unique<SimQuorlind>(
        root.dir(), SimQuorlind::loopback_for(std::string(info->test_suite_name()) + info->name()),
        scenario);
    qn_set_server_port(sim->port());
    qn_clear_tables();
    seen.clear();
  }
  // Registration blocks and adds nothing to seen, so the first request a test makes afterwards is
  // answer(1). A failing ASSERT here returns from this helper only; the test body goes on.
  void start_registered(const std::string &scenario = "{}") {
    start(scenario);
    char *version = nullptr;
    ASSERT_EQ(qn_reg_client(sim->address().c_str(), 0, &version), 1);
  }

  // Drives the engine until the condition holds or the fake clock has moved on by the given
  // seconds. The condition is tested before the first qn_select, so one that already holds costs
  // no engine round, and once more at the end, so one met in the last round still counts.
  bool run_until(const std::function<bool()> &done, int seconds = 60) {
    time_t until = clock.now() + seconds;
    while (!done() && clock.now() < until) qn_select(-1, 0, 0);
    return done();
  }
  // Waits for the n-th callback.
  const Seen &answer(size_t n = 1) {
    // The 200 seconds exceed the engine's 180-second command limit, so a request that nobody
    // answers still produces its time-out callback within the wait. If no callback comes, an empty
    // Seen is returned instead of indexing past the end. The reference is to the element in seen,
    // not to a copy, so read it before waiting for further callbacks.
    run_until([n] { return seen.size() >= n; }, 200);
    static const Seen none;
    return seen.size() >= n ? seen[n - 1] : none;
  }

  // The data of the last complete command the server received of cmd/sub.
  std::string received(int command, int subcommand) {
    // The marker tells a command that never arrived from one that arrived without data, which
    // gives "". The loop does not stop at a match: later commands overwrite earlier ones, so the
    // last one counts.
    std::string hex = "(none)";
    for (const SimQuorlind::Event &event : sim->commands())
      if (event.number("cmd") == command && event.number("sub") == subcommand)
        hex = event.fields.at("hex");
    return hex;
  }

  // Members are destroyed in reverse order: the simulator goes first, then the clock, and last the
  // directory the simulator was given. Moving root below sim would remove that directory under a
  // running server.
  testsupport::TempRoot root;
  FakeClock clock{100000, 200};
  std::unique_ptr<SimQuorlind> sim;
};

// ---- registration ----

TEST_F(RequestTest, RegistrationKeepsTheServersVersion) {
  // A list of answers is used up one per request, so the two registrations below get different
  // versions. The first is given as bare hex, 56 31 2e 30 for "V1.0" with no terminator; the
  // second is sent as a string with its NUL.
  start(R"({"answers": {"6/1": [{"reply": "6/3", "fields": [["hex", "56312e30"]]},
                                {"reply": "6/3", "fields": [["string_nul", "V2.0"]]}]}})");
  char *version = nullptr;
  ASSERT_EQ(qn_reg_client(sim->address().c_str(), 0, &version), 1);
  EXPECT_STREQ(version, "V1.0");  // the server's text had no NUL of its own
  EXPECT_EQ(client_registered, 1);
  EXPECT_EQ(received(6, 1), "00");
  ASSERT_EQ(qn_reg_client(sim->address().c_str(), 0, &version), 1);
  EXPECT_STREQ(version, "V2.0");
}

// The refusal makes the call return 0 but leaves client_registered at 1. That flag lets the
// unregistration still go out: the server receives a 6/2 whose data is empty, and the flag falls
// to 0 after its answer.
TEST_F(RequestTest, ARefusedRegistrationFailsButStaysRegisteredForTheUnregistration) {
  start(R"({"answers": {"6/1": {"reply": "6/3", "error": {"code": 3, "text": "Not now"}}}})");
  char *version = nullptr;
  EXPECT_EQ(qn_reg_client(sim->address().c_str(), 0, &version), 0);
  EXPECT_EQ(client_registered, 1);
  EXPECT_EQ(qn_unreg_client(), 1);
  EXPECT_EQ(client_registered, 0);
  EXPECT_EQ(received(6, 2), "");
}

// Time is measured on the fake clock. The wait may not end before the 180-second command limit and
// may overrun it by at most six seconds. As with a refusal, the client still counts as registered
// afterwards.
TEST_F(RequestTest, RegistrationWithoutAnAnswerFailsAfterTheCommandTimeOut) {
  start(R"({"answers": {"6/1": {"none": true}}})");
  time_t started = clock.now();
  char *version = nullptr;
  EXPECT_EQ(qn_reg_client(sim->address().c_str(), 0, &version), 0);
  EXPECT_GE(clock.now() - started, 180);
  EXPECT_LE(clock.now() - started, 186);
  EXPECT_EQ(client_registered, 1);
}

// A second run of a client starts its idents again from a port of its own;
// the server answers it as a new client.
TEST_F(RequestTest, TwoRunsWithTheSameIdentsAreBothAnswered) {
  start();
  for (int run = 1; run <= 2; run++) {
    SCOPED_TRACE(run);
    // Clearing the tables and setting the next ident back to 1 makes the second round send the
    // same ident as the first. The count of two commands at the end shows that the server did not
    // drop the second as a repeat.
    qn_clear_tables();
    qn_set_next_client_ident(1);
    char *version = nullptr;
    EXPECT_EQ(qn_reg_client(sim->address().c_str(), 0, &version), 1);
  }
  EXPECT_EQ(sim->commands().size(), 2u);
}

// The programs the client starts (companions, netscout, a restarted client)
// must not hold the registered client's socket.
TEST_F(RequestTest, TheClientsSocketIsNotHandedToPrograms) {
  start_registered();
  const int flags = fcntl(qn_cli_sd, F_GETFD);
  // On failure F_GETFD gives -1, in which every bit is set, so the FD_CLOEXEC check below would
  // pass for a closed descriptor. This assertion rules that out.
  ASSERT_GE(flags, 0);
  EXPECT_NE(flags & FD_CLOEXEC, 0);
}

// An answer the scenario numbers with too few sequence numbers is reported as
// the scenario's error, and not sent.
TEST_F(RequestTest, AScenarioWithTooFewSequenceNumbersIsReported) {
  // The answer has 20 data bytes. At 8 bytes per packet it needs three packets, 8 + 8 + 4, but the
  // scenario lists two sequence numbers. Since nothing is sent, the printer list call below fails
  // for want of an answer.
  start_registered(R"({"packet_size": 8, "answers": {"1/1": {"reply": "1/9",
      "fields": [["hex", "000102030405060708090a0b0c0d0e0f10111213"]],
      "sequence_numbers": [0, 1]}}})");
  NetAddress **list = nullptr;
  uint16_t count = 0;
  EXPECT_EQ(qn_get_printer_list(&list, &count), 0);
  std::vector<std::string> errors;
  // An error event carries its text in the peer field, with underscores where the words are
  // separated.
  for (const SimQuorlind::Event &event : sim->log())
    if (event.kind == "error") errors.push_back(event.peer);
  EXPECT_EQ(errors, std::vector<std::string>{
                        "scenario:_the_answer_1/9_gives_2_sequence_numbers_for_3_packets"});
}

// A host name is refused rather than looked up. The unchanged clock shows that the call did not
// wait, and the empty send queue that nothing was left behind to be resent.
TEST_F(RequestTest, RegistrationWithATextThatIsNoAddressFailsAtOnce) {
  start();
  time_t started = clock.now();
  char *version = nullptr;
  EXPECT_EQ(qn_reg_client("printserver.example", 0, &version), 0);
  EXPECT_EQ(clock.now(), started);
  EXPECT_EQ(get_sentq_size(), 0);
}

// The session must be gone as soon as the call returns, with no further engine round in between;
// that is what shows the call itself waited for the answer.
TEST_F(RequestTest, UnregistrationWaitsForItsAnswer) {
  start_registered();
  EXPECT_EQ(qn_unreg_client(), 1);
  EXPECT_EQ(client_registered, 0);
  EXPECT_EQ(get_session_count(), 0);
}

// ---- tag table and printer list ----

TEST_F(RequestTest, TheTagTableComesFromTheServersStream) {
  start_registered();
  ASSERT_EQ(qn_download_tags(), 1);
  ASSERT_EQ(no_of_tags, 18);
  // The simulator's table holds one tag for each type from 1 to 18, in order, so the tag at index
  // i has type i + 1. The tag numbers in the later scenarios are these indexes.
  for (int i = 0; i < 18; i++) EXPECT_EQ(tags_table_array[i].type, i + 1) << i;
  EXPECT_STREQ(tags_table_array[2].name, "NAME");
  EXPECT_STREQ(tags_table_array[3].enum_byte->next->text, "Two");
}

// The tags come in a 6/7 reply. A 6/6 is the request's own number sent back, so it must count as a
// failure and not as an empty table.
TEST_F(RequestTest, TheTagTableFailsOnAnEcho) {
  start_registered(R"({"answers": {"6/6": {"reply": "6/6"}}})");
  EXPECT_EQ(qn_download_tags(), 0);
}

TEST_F(RequestTest, TheTagTableFailsOnAStreamThatDoesNotDecode) {
  // Three tags announced, the data of none of them sent.
  start_registered(
      R"({"answers": {"6/6": {"reply": "6/7", "fields": [["word", 3], ["hex", "0001"]]}}})");
  // Besides the failed call, the tag count must read 0, so that code indexing the table does not
  // go by the three tags the stream announced.
  EXPECT_EQ(qn_download_tags(), 0);
  EXPECT_EQ(no_of_tags, 0);
}

TEST_F(RequestTest, ThePrinterListHoldsTheServersAddresses) {
  start_registered();
  NetAddress **list = nullptr;
  uint16_t count = 0;
  ASSERT_EQ(qn_get_printer_list(&list, &count), 1);
  ASSERT_EQ(count, 3);
  const NetAddress expected[] = {ALPHA, BETA, GAMMA};
  // The caller owns both levels of the list: each address is freed first and the array of pointers
  // after the loop. The port is compared just for kinds 1 and 2, because the encoding of kind 3
  // carries none.
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(list[i]->kind, expected[i].kind);
    EXPECT_EQ(list[i]->ip, expected[i].ip);
    if (list[i]->kind != 3) {
      EXPECT_EQ(list[i]->port, expected[i].port);
    }
    free(list[i]);
  }
  free(list);
}

TEST_F(RequestTest, ThePrinterListFailsWhenItIsNotWhole) {
  // One answer is used per call, in this order. A count of 0 is a whole, empty list and succeeds;
  // the other three fail, the last because it announces 65535 addresses and holds one.
  start_registered(R"({"answers": {"1/1": [
      {"reply": "1/9", "fields": [["word", 0]]},
      {"reply": "1/9", "error": {"code": 4, "text": "busy"}},
      {"reply": "1/1"},
      {"reply": "1/9", "fields": [["word", 65535], ["adapter", 3, "10.0.0.9", 0]]}]}})");
  NetAddress **list = nullptr;
  // Starts at 9 so that the 0 expected after the first call must have been written by that call.
  uint16_t count = 9;
  ASSERT_EQ(qn_get_printer_list(&list, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(qn_get_printer_list(&list, &count), 0);  // an error
  EXPECT_EQ(qn_get_printer_list(&list, &count), 0);  // the request echoed
  EXPECT_EQ(qn_get_printer_list(&list, &count), 0);  // a count the data does not hold
}

// ---- printers ----

TEST_F(RequestTest, GetPrinterSendsTheAddressAndGetsTheEntry) {
  start_registered();
  qn_get_printer(&BETA, record_decoded, 2);
  const Seen &entry = answer();
  EXPECT_EQ(entry.kind, QN_PRINTER_ENTRY);
  EXPECT_EQ(entry.user, 2);
  EXPECT_EQ(received(1, 2), "020a010002238c");
  NetAddress unknown = address_of(1, "10.9.9.9", '1');
  qn_get_printer(&unknown, record_decoded, 3);
  const Seen &error = answer(2);
  EXPECT_EQ(error.kind, QN_ERROR);
  EXPECT_EQ(error.text, "Printer not found");
}

// The printer entry of the reply, as the client's callback copies it.
std::string entry_name;
// The kind is tested before the printer entry is read, so an error reply leaves entry_name as it
// was.
void copy_entry_name(ResponseRecord *record, int user) {
  record_decoded(record, user);
  if (record->kind == QN_PRINTER_ENTRY) entry_name = record->printer.nickname;
}

TEST_F(RequestTest, AddPrinterSendsAddressAndThreeStrings) {
  start_registered(R"({"answers": {"1/3": [{"add": true, "reply": "1/8"},
      {"reply": "1/8", "error": {"code": 7, "text": "Printer already exists"}},
      {"reply": "1/8", "error": {"code": 14, "text": "Print server not answering"}}]}})");
  NetAddress added = address_of(1, "10.2.0.5", '9');
  qn_add_printer(&added, "lab", "public", "secret", copy_entry_name, 0);
  EXPECT_EQ(answer().kind, QN_PRINTER_ENTRY);
  EXPECT_EQ(entry_name, "lab");
  // After the address, whose last byte 39 is the digit '9', come name, read community and write
  // community. Each string is a length byte that leaves out the terminator, the text, and a NUL:
  // "lab" is 03 6c6162 00.
  EXPECT_EQ(received(1, 3),
            "010a020005"
            "39"
            "036c616200"
            "067075626c696300"
            "0673656372657400");
  qn_add_printer(&added, "lab", "public", "secret", record_decoded, 0);
  EXPECT_EQ(answer(2).code, 7);
  qn_add_printer(&added, "lab", "public", "secret", record_decoded, 0);
  EXPECT_EQ(answer(3).code, 14);
  EXPECT_EQ(answer(3).kind, QN_ERROR);
}

TEST_F(RequestTest, RequestsThatCannotBeEncodedSendNothing) {
  start_registered();
  // A string's length travels in one byte, so 256 characters cannot be encoded, while the 255
  // tried at the end still can. The failed calls return -1 before anything is queued, which the
  // empty send queue confirms.
  std::string long_name(256, 'n');
  EXPECT_EQ(qn_add_printer(&ALPHA, long_name.c_str(), "public", "private", record_decoded, 0), -1);
  EXPECT_EQ(qn_change_printer(&ALPHA, "x", long_name.c_str(), "private", record_decoded, 0), -1);
  NetAddress bad = address_of(4, "10.0.0.1", 0);
  // Kind 4 has no encoding, and the encoder says so on standard output. Capturing it checks the
  // message and keeps it out of the test's own output.
  testing::internal::CaptureStdout();
  EXPECT_EQ(qn_rm_printer(&bad, record_decoded, 0), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "UNKNOWN address type in qn_put_adapter\n");
  EXPECT_EQ(qn_get_printer(nullptr, record_decoded, 0), -1);
  EXPECT_EQ(get_sentq_size(), 0);
  std::string longest(255, 'n');
  EXPECT_EQ(qn_add_printer(&ALPHA, longest.c_str(), "public", "private", record_decoded, 0), 1);
}

// One row of the request table: send issues the request and returns 1 once it is queued; command,
// subcommand and payload are what the server must have received; kind and code are what the
// callback must get.
struct AckCase {
  const char *name;
  std::function<int()> send;
  int command, subcommand;
  const char *payload;
  uint16_t kind, code;
};

TEST_F(RequestTest, RequestsAnsweredWithAnAcknowledgement) {
  start_registered();
  const unsigned char oem[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // A reply that has no decoder still reaches the callback, as QN_UNDECODED with code 0. In the
  // payloads, the button value 0x10203 goes out as the three bytes 01 02 03 after the address, and
  // the OEM request is the 12 fixed bytes, a length word 0002 and "on" without a terminator.
  const AckCase cases[] = {
      {"remove printer", [] { return qn_rm_printer(&ALPHA, record_decoded, 0); }, 1, 4,
       "010a01000131", QN_SUCCESS, 1},
      {"change printer", [] { return qn_change_printer(&GAMMA, "n", "r", "w", record_decoded, 0); },
       1, 5, "030a010003016e00017200017700", QN_UNDECODED, 0},
      {"register printer", [] { return qn_reg_printer(&GAMMA, record_decoded, 0); }, 1, 6,
       "030a010003", QN_UNDECODED, 0},
      {"unregister printer", [] { return qn_unreg_printer(&GAMMA, record_decoded, 0); }, 1, 7,
       "030a010003", QN_UNDECODED, 0},
      {"refresh printer", [] { return qn_refresh_printer(&GAMMA, record_decoded, 0); }, 1, 10,
       "030a010003", QN_SUCCESS, 13},
      {"get panel", [] { return qn_get_panel(&ALPHA, record_decoded, 0); }, 2, 1, "010a01000131",
       QN_UNDECODED, 0},
      {"lock panel", [] { return qn_lock_panel(&ALPHA, record_decoded, 0); }, 2, 2, "010a01000131",
       QN_SUCCESS, 2},
      {"unlock panel", [] { return qn_unlock_panel(&ALPHA, record_decoded, 0); }, 2, 3,
       "010a01000131", QN_SUCCESS, 3},
      {"press button", [] { return qn_press_button(&ALPHA, 0x10203, record_decoded, 0); }, 2, 6,
       "010a010001310203", QN_SUCCESS, 4},
      {"set OEM variables", [&] { return qn_set_oem_vars(oem, "on", record_decoded, 0); }, 4, 2,
       "0102030405060708090a0b0c00026f6e", QN_SUCCESS, 7},
      {"reset printer", [] { return qn_reset_printer(&BETA, record_decoded, 0); }, 4, 4,
       "020a010002238c", QN_SUCCESS, 8},
      {"reset print server", [] { return qn_reset_adapter(&BETA, record_decoded, 0); }, 5, 1,
       "020a010002238c", QN_SUCCESS, 10},
      {"job notification", [] { return qn_send_packet(7, 1, 0, "job", 3, record_decoded, 0); }, 7,
       1, "6a6f62", QN_SUCCESS, 14},
  };
  size_t n = 0;
  for (const AckCase &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.send(), 1);
    // The count runs on over the whole table because seen is not emptied between rows. It relies
    // on one callback per request; a second one would shift the answers of the rows that follow.
    const Seen &got = answer(++n);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(received(c.command, c.subcommand), c.payload);
  }
}

TEST_F(RequestTest, OemAndAdapterVariables) {
  start_registered();
  const unsigned char oem[12] = {0};
  qn_get_oem_vars(oem, record_decoded, 0);
  EXPECT_EQ(answer().kind, QN_OEM_VARS);
  // For OEM variables the code is the number of data bytes returned, not an acknowledgement
  // number.
  EXPECT_EQ(answer().code, 2);
  EXPECT_EQ(received(4, 1), std::string(24, '0'));
  const unsigned char bytes[] = {0xAA, 0xBB};
  qn_send_vars_adapter(&GAMMA, bytes, 2, record_raw, 0);
  const Seen &raw = answer(2);
  ASSERT_TRUE(raw.raw);
  EXPECT_EQ(raw.data, (Bytes{3, 10, 1, 0, 3, 0xAA, 0xBB}));  // the simulator echoes it
}

// ---- tag variables ----

TEST_F(RequestTest, TagVariablesGoAndComeInTheTablesForms) {
  start_registered(R"({"tag_values": {"4/240": [[2, "lp7"], [3, 2], [8, "10.1.2.3"]],
                                      "5/240": [[5, 600], [17, 1], [18, null]]}})");
  // The table must be loaded before variables are read or set, since a value's form on the wire
  // depends on the type the table gives its tag.
  ASSERT_EQ(qn_download_tags(), 1);
  qn_get_tag_vars(&ALPHA, 4, 3, nullptr, record_decoded, 0);
  EXPECT_EQ(answer().kind, QN_TAG_VARS);
  EXPECT_EQ(received(4, 240),
            "010a01000131"
            "03"
            "00");
  // The index is optional: a null pointer is sent as the single byte 00, as above, and a given one
  // as 01 followed by the index as a word, 01 0102.
  uint16_t index = 0x0102;
  qn_get_tag_vars(&GAMMA, 5, 7, &index, record_decoded, 0);
  EXPECT_EQ(answer(2).kind, QN_TAG_VARS);
  EXPECT_EQ(received(5, 240),
            "030a010003"
            "07"
            "01"
            "0102");

  // The list is linked back to front, name pointing to timeout, and goes out in list order: the
  // count 0002, then tag 0002 with the string 02 6162 00, then tag 0005 with 300 as the word 012c.
  // The width of the number comes from the tag table, not from this structure.
  TagEntryType timeout{5, {}, nullptr};
  timeout.value.number = 300;
  TagEntryType name{2, {}, &timeout};
  name.value.string = const_cast<char *>("ab");
  qn_set_tag_vars(&ALPHA, 4, 3, nullptr, &name, record_decoded, 0);
  EXPECT_EQ(answer(3).code, 6);
  EXPECT_EQ(received(4, 241),
            "010a01000131"
            "03"
            "00"
            "0002"
            "0002"
            "02616200"
            "0005"
            "012c");
  // A null list is allowed and is sent as a count of 0000 with no entries.
  qn_set_tag_vars(&GAMMA, 5, 7, &index, nullptr, record_decoded, 0);
  EXPECT_EQ(answer(4).code, 9);
  EXPECT_EQ(received(5, 241),
            "030a010003"
            "07"
            "01"
            "0102"
            "0000");
}

std::vector<std::pair<int, std::string>> tag_values;
void copy_tags(ResponseRecord *record, int user) {
  record_decoded(record, user);
  for (const TagEntryType *t = record->tags; record->kind == QN_TAG_VARS && t; t = t->next) {
    uint8_t type = tags_table_array[t->tag].type;
    tag_values.push_back({t->tag, type == STRING_TYPE       ? std::string(t->value.string)
                                  : type == IP_ADDRESS_TYPE ? std::to_string(ntohl(t->value.number))
                                                            : std::to_string(t->value.number)});
  }
}

TEST_F(RequestTest, TagVariableRepliesAreDecodedByTheLoadedTable) {
  start_registered(
      R"({"tag_values": {"4/240": [[2, "lp7"], [3, 2], [8, "10.1.2.3"], [0, null]]}})");
  ASSERT_EQ(qn_download_tags(), 1);
  qn_get_tag_vars(&ALPHA, 4, 3, nullptr, copy_tags, 0);
  ASSERT_EQ(answer().kind, QN_TAG_VARS);
  // Tag 0 was given as null in the scenario and arrives as the number 0; the entries keep the
  // order in which the server listed them.
  EXPECT_EQ(tag_values, (std::vector<std::pair<int, std::string>>{
                            {2, "lp7"}, {3, "2"}, {8, std::to_string(0x0A010203)}, {0, "0"}}));
}

// ---- registrations for panels and status ----

const char *PANEL_UPDATES = R"("updates": {"2/4": [
    {"reply": "2/7", "unsolicited": true, "fields": [["panel", {"format": 100, "rows": 2, "columns": 16,
        "lines": ["READY", "Tray 1"], "lock_state": 3, "leds": [[0, 1], [1, 1]]}]]},
    {"reply": "2/7", "fields": [["panel", {"format": 7, "rows": 1, "columns": 4, "screen": "Busy",
        "attributes": "01010101"}]]}]})";

TEST_F(RequestTest, PanelRegistrationDeliversEveryUpdate) {
  start_registered(std::string("{") + PANEL_UPDATES + "}");
  qn_reg_panel(&ALPHA, record_decoded, 5);
  // Three callbacks are due: the answer to the registration and two panel updates, one flagged
  // unsolicited by the scenario and one not. Both updates must reach the callback and user value
  // given at registration, which is why the session has to stay open.
  ASSERT_TRUE(run_until([] { return seen.size() >= 3; }));
  EXPECT_EQ(seen[0].kind, QN_UNDECODED);  // the registration's own answer
  EXPECT_EQ(seen[1].kind, QN_OP_PANEL);
  EXPECT_EQ(seen[2].kind, QN_OP_PANEL);
  for (const Seen &one : seen) EXPECT_EQ(one.user, 5);
  EXPECT_EQ(get_session_count(), 1);  // the registration stays
}

// Runs four rounds, panel and status with each of two idents in the server's answer: the
// unregistration's own or that of the registration it ends. In each case the second callback must
// run once, with user 2, and both sessions must disappear.
TEST_F(RequestTest, UnregistrationEndsTheRegistrationWhicheverIdentTheAnswerCarries) {
  for (const char *mode : {"own", "registration"}) {
    for (bool panel : {true, false}) {
      SCOPED_TRACE(std::string(mode) + (panel ? " panel" : " status"));
      start_registered(std::string("{\"unregistration_ident\": \"") + mode + "\"}");
      if (panel)
        qn_reg_panel(&BETA, record_decoded, 1);
      else
        qn_reg_status(&BETA, record_decoded, 1);
      ASSERT_TRUE(run_until([] { return seen.size() == 1; }));
      ASSERT_EQ(get_session_count(), 1);
      if (panel)
        qn_unreg_panel(&BETA, record_decoded, 2);
      else
        qn_unreg_status(&BETA, record_decoded, 2);
      ASSERT_TRUE(run_until([] { return seen.size() == 2; }));
      EXPECT_EQ(seen[1].kind, QN_SUCCESS);
      EXPECT_EQ(seen[1].code, panel ? 5 : 12);
      EXPECT_EQ(seen[1].user, 2);  // the unregistration's own callback
      // The answer carried the ident the scenario asked for.
      int family = panel ? 2 : 3;
      // The starting values differ on purpose: had no reply been logged, answered would still be
      // -2 and could not equal either ident left at -1.
      long registration = -1, unregistration = -1, answered = -2;
      for (const SimQuorlind::Event &event : sim->log()) {
        // The conditional picks the variable to assign to. Subcommand 4 for panels or 5 for status
        // is the registration; any other command of the family is the unregistration.
        if (event.kind == "command" && event.number("cmd") == family)
          (event.number("sub") == (panel ? 4 : 5) ? registration : unregistration) =
              event.number("cli");
        // Flags of 0, read as hex, pick out the reply itself among the packets the server sent for
        // this subcommand.
        if (event.kind == "out" && event.number("cmd") == family &&
            event.number("sub") == (panel ? 5 : 6) && event.number("flags", 16) == 0)
          answered = event.number("cli");
      }
      EXPECT_EQ(answered, std::string(mode) == "own" ? unregistration : registration);
      // The condition is never true, so this lets 200 seconds pass, beyond the 180-second limit. A
      // session or packet left over from either request would time out in that span and add a
      // third callback.
      run_until([] { return false; }, 200);
      EXPECT_EQ(seen.size(), 2u);  // no late time-out for either
      EXPECT_EQ(get_session_count(), 0);
      EXPECT_EQ(get_sentq_size(), 0);
      EXPECT_EQ(get_active_count(), 0);
      // The next round starts a server on the same address, so the old one has to be gone before
      // start() constructs it. The socket is closed as well, and set to -1 so that it is not
      // closed a second time.
      sim.reset();
      close(qn_cli_sd);
      qn_cli_sd = -1;
    }
  }
}

TEST_F(RequestTest, StatusRegistrationDeliversEveryKindOfStatus) {
  start_registered(R"({"updates": {"3/5": [
      {"reply": "3/4", "fields": [["status", {"type": 5, "state": 4096, "code": 39}]]},
      {"reply": "3/4", "fields": [["status", {"type": 2, "state": 0,
          "blocks": [[5, 1, 255, 255, 0], [10, 8, 2, 1, 4, "cyan"]]}]]},
      {"reply": "3/4", "fields": [["status", {"type": 4, "state": 0, "rows": 1,
          "columns": [[6, [8]], [8, ["Paper jam"]]]}]]},
      {"reply": "3/1", "fields": [["word", 7], ["word", 8]]},
      {"reply": "3/4", "fields": [["status", {"type": 3, "state": 0, "blocks": []}]]}]}})");
  qn_reg_status(&ALPHA, record_decoded, 0);
  // Six callbacks: the registration's undecoded answer and the five updates. Types 5, 2 and 4 all
  // arrive as QN_STATUS_CODE, the two words of 3/1 as an old status whose code is the first word,
  // 7, and a type 3 status with no blocks as an error.
  ASSERT_TRUE(run_until([] { return seen.size() >= 6; }));
  std::vector<uint16_t> kinds;
  for (const Seen &one : seen) kinds.push_back(one.kind);
  EXPECT_EQ(kinds, (std::vector<uint16_t>{QN_UNDECODED, QN_STATUS_CODE, QN_STATUS_CODE,
                                          QN_STATUS_CODE, QN_OLD_STATUS, QN_ERROR}));
  EXPECT_EQ(seen[1].code, 39);
  EXPECT_EQ(seen[4].code, 7);
}

// ---- errors and time-outs ----

TEST_F(RequestTest, ErrorRepliesAndTimeOutsReachTheCallback) {
  start_registered(
      R"({"answers": {"4/4": {"reply": "4/4", "error": {"code": 2, "text": "Server restarted"}},
                                  "5/1": {"none": true}}})");
  qn_reset_printer(&ALPHA, record_decoded, 0);
  EXPECT_EQ(answer().kind, QN_ERROR);
  EXPECT_EQ(answer().code, 2);
  EXPECT_EQ(answer().text, "Server restarted");
  // Taken after the first answer has come, so the interval checked below covers the unanswered
  // request alone. A time-out looks like an error reply with code 0 and a fixed text.
  time_t sent = clock.now();
  qn_reset_adapter(&ALPHA, record_decoded, 0);
  const Seen &timeout = answer(2);
  EXPECT_EQ(timeout.kind, QN_ERROR);
  EXPECT_EQ(timeout.code, 0);
  EXPECT_EQ(timeout.text, "Transmit timeout");
  EXPECT_GE(timeout.at - sent, 180);
}

// The client's printer callback asks for the printer list inside the
// callback, waiting in the engine again.
uint16_t nested_count = 0;
// Records the outer reply before it starts the nested wait, so seen already holds the printer
// entry while the engine runs again inside this callback. The addresses are freed before the array
// that points to them.
void list_inside(ResponseRecord *record, int user) {
  record_decoded(record, user);
  NetAddress **list = nullptr;
  if (qn_get_printer_list(&list, &nested_count) == 1) {
    for (uint16_t i = 0; i < nested_count; i++) free(list[i]);
    free(list);
  }
}

TEST_F(RequestTest, ACallbackMayWaitForTheBlockingPrinterList) {
  start_registered();
  qn_get_printer(&ALPHA, list_inside, 0);
  ASSERT_TRUE(run_until([] { return !seen.empty(); }));
  EXPECT_EQ(seen[0].kind, QN_PRINTER_ENTRY);
  EXPECT_EQ(nested_count, 3);
  // Ten seconds is far below the 180-second limit, so the sessions of the outer and the nested
  // request must end by being answered, not by timing out.
  run_until([] { return get_session_count() == 0; }, 10);
  EXPECT_EQ(get_session_count(), 0);
}

}  // namespace
}  // namespace enginetest
