// Printer records, hosts, graphic-view records and tag-value chains; run
// under AddressSanitizer and LeakSanitizer.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "datamodel/printer.h"
#include "datamodel/resolver.h"
#include "datamodel/tag_entries.h"
#include "datamodel/tests/message_spy.h"
#include "protocol/tag_table.h"

namespace {

// Checks host entries, printer records, graphic-view records and tag-value chains against fixed
// expectations. The two fixtures install a pair of fake lookups through the resolver seam, so
// names and addresses resolve from a small fixed table rather than the machine's configuration,
// and take the pair out again afterwards. The tests build records with the data model's own
// creators, look at the fields and hand them to the matching free function, so the sanitizers turn
// a wrong owner into a failure as well. IPv4 addresses stay in network byte order throughout, as
// inet_addr gives them.
uint32_t ip(const char *dotted) { return inet_addr(dotted); }

// A resolver that knows a few names and nothing else.
std::optional<ResolvedHost> fakeByName(const std::string &name) {
  static const std::map<std::string, std::string> known = {{"localhost", "127.0.0.1"},
                                                           {"printer1", "10.0.0.7"}};
  auto found = known.find(name);
  if (found == known.end()) return std::nullopt;
  // The added ".example" shows that a name went through this lookup: "printer1" comes back as
  // "printer1.example", whereas the by-address lookup gives plain "printer1".
  return ResolvedHost{found->first + ".example", ip(found->second.c_str())};
}

// An address outside these two has no answer, which drives the fallback where a host entry takes
// its dotted text as its name, as for 10.9.9.9.
std::optional<ResolvedHost> fakeByAddress(uint32_t address) {
  if (address == ip("127.0.0.1")) return ResolvedHost{"localhost", address};
  if (address == ip("10.0.0.7")) return ResolvedHost{"printer1", address};
  return std::nullopt;
}

class FakeResolver : public ::testing::Test {
 protected:
  void SetUp() override { setResolverSeam({fakeByName, fakeByAddress}); }
  // The seam outlasts a test, so it must be emptied here; SystemResolver below needs the machine's
  // own lookup and would otherwise still get the fakes.
  void TearDown() override { setResolverSeam({}); }
};

// A dotted address goes through the by-address lookup and needs no known name to succeed, while
// other text must be found by name. An out-of-range part, trailing junk or empty text gives null
// rather than a partly filled entry.
TEST_F(FakeResolver, HostEntryFromTextTable) {
  struct Case {
    const char *text;
    const char *name;  // null: no host
    const char *address;
  };
  for (const Case &c :
       {Case{"127.0.0.1", "localhost", "127.0.0.1"}, Case{"10.9.9.9", "10.9.9.9", "10.9.9.9"},
        Case{"localhost", "localhost.example", "127.0.0.1"},
        Case{"printer1", "printer1.example", "10.0.0.7"},
        Case{"255.255.255.255", "255.255.255.255", "255.255.255.255"},
        Case{"nohost", nullptr, nullptr}, Case{"999.1.1.1", nullptr, nullptr},
        Case{"1abc", nullptr, nullptr}, Case{".x", nullptr, nullptr},
        Case{"10.0.0.7 junk", nullptr, nullptr}, Case{"", nullptr, nullptr}}) {
    SCOPED_TRACE(c.text);
    HostEntry *host = createHostEntryFromString(c.text);
    // Rows without a host have a null address too, so they must leave the loop before
    // ip(c.address) is reached.
    if (!c.name) {
      EXPECT_EQ(host, nullptr);
      continue;
    }
    ASSERT_NE(host, nullptr);
    EXPECT_STREQ(host->h_name, c.name);
    EXPECT_EQ(hostAddress(host), ip(c.address));
    EXPECT_EQ(host->h_addrtype, AF_INET);
    EXPECT_EQ(host->h_length, 4);
    // A created entry has no alias list at all, not an empty one, so code that walks h_aliases has
    // to test the pointer first. The address list holds one address and a closing null.
    EXPECT_EQ(host->h_aliases, nullptr);
    EXPECT_EQ(host->h_addr_list[1], nullptr);
    freeHostEntry(host);
  }
}

// No fake is installed here. Just the address is compared, because the name depends on the hosts
// file of the machine.
TEST(SystemResolver, LoopbackThroughTheHostsFile) {
  HostEntry *host = createHostEntryFromString("127.0.0.1");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(hostAddress(host), ip("127.0.0.1"));
  freeHostEntry(host);
}

// The source lives on the stack, as a resolver's result lives in storage the caller does not own.
// The copy therefore needs its own name and address, or freeHostEntry at the end would release
// memory that never came from the heap.
TEST(Hosts, CopyFromAResolverResult) {
  char name[] = "host";
  char address[] = {10, 0, 0, 1};
  char *list[] = {address, nullptr};
  hostent from = {};
  from.h_name = name;
  from.h_addrtype = AF_INET;
  from.h_length = 4;
  from.h_addr_list = list;
  HostEntry *to = static_cast<HostEntry *>(Malloc(sizeof(HostEntry)));
  // Zero means success; the target struct itself is allocated by the caller and is released
  // together with its contents by freeHostEntry.
  ASSERT_EQ(copyHostEntry(to, &from), 0);
  EXPECT_STREQ(to->h_name, "host");
  EXPECT_NE(to->h_name, name);
  EXPECT_EQ(hostAddress(to), ip("10.0.0.1"));
  freeHostEntry(to);
}

TEST_F(FakeResolver, PrinterFromAnAddress) {
  // For kind 1 the port is a character, not a number: '2' is stored as code 50 and must come out
  // unchanged.
  NetAddress address = {1, ip("10.0.0.7"), '2'};
  PrinterHost *printer = createPrinterFromAddr(&address, 12);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->number, 12);
  EXPECT_EQ(printer->pendingRequest, REQUEST_NONE);
  EXPECT_EQ(printer->entry->address.kind, 1);
  EXPECT_EQ(printer->entry->address.ip, address.ip);
  EXPECT_EQ(printer->entry->address.port, '2');
  ASSERT_NE(printer->host, nullptr);
  // The name comes from the by-address lookup, since a NetAddress carries none; hence no
  // ".example" here.
  EXPECT_STREQ(printer->host->h_name, "printer1");
  EXPECT_EQ(printer->parts->capacity, 10);
  freePhnp(printer);
}

TEST_F(FakeResolver, PrinterFromAHostEntry) {
  // Ownership of the new host entry passes to the printer with this call. The test keeps no
  // pointer to it, and freePhnp is its only release.
  PrinterHost *printer = createPrinterFromHostEntry(createHostEntry("h", ip("10.1.1.1")), 3, '9');
  EXPECT_EQ(printer->entry->address.kind, 1);
  EXPECT_EQ(printer->entry->address.ip, ip("10.1.1.1"));
  EXPECT_EQ(printer->entry->address.port, '9');
  EXPECT_STREQ(printer->host->h_name, "h");
  freePhnp(printer);
}

// The kind decides which fields are copied: 1 and 2 take address and port, 3 takes the address
// alone, and an unknown kind such as 7 takes neither but is still recorded. So {3, 0x01020304, 77}
// arrives with port 0.
TEST(Printers, AddressCopyByKind) {
  struct Case {
    NetAddress from;
    NetAddress expected;
  };
  const Case cases[] = {
      {{1, 0x01020304, '9'}, {1, 0x01020304, '9'}},
      {{2, 0x01020304, 9100}, {2, 0x01020304, 9100}},
      {{3, 0x01020304, 77}, {3, 0x01020304, 0}},
      {{7, 0x01020304, 77}, {7, 0, 0}},
  };
  for (const Case &c : cases) {
    // The target starts zeroed, so an expected 0 shows that the source value was not copied, not
    // that an older value would be cleared.
    PrinterEntry to = {};
    copyAddress(&to, &c.from);
    EXPECT_EQ(to.address.kind, c.expected.kind);
    EXPECT_EQ(to.address.ip, c.expected.ip) << int(c.from.kind);
    EXPECT_EQ(to.address.port, c.expected.port) << int(c.from.kind);
  }
}

// A null or empty description and the spelling "Unknown Printer" all become "Unknown printer";
// other text is kept as it is.
TEST(Printers, EntryCopyAndTheDescriptionRule) {
  struct Case {
    const char *description;
    const char *expected;
  };
  for (const Case &c : {Case{"Laser 5", "Laser 5"}, Case{nullptr, "Unknown printer"},
                        Case{"", "Unknown printer"}, Case{"Unknown Printer", "Unknown printer"}}) {
    GeneralInfo info = {};
    PrinterEntry from = {};
    from.address = {1, ip("10.0.0.1"), '1'};
    // The source record borrows string literals and is never freed, so the copy has to duplicate
    // each string. A shared pointer would reach freePhnp and be released as if it were heap
    // memory.
    from.nickname = const_cast<char *>("nick");
    from.description = const_cast<char *>(c.description);
    from.read_community = const_cast<char *>("public");
    from.write_community = const_cast<char *>("private");
    from.printer_type = 2001;
    from.adapter_type = 5;
    from.features = 0x22;
    from.general_info = &info;
    PrinterHost *printer = createPrinterHost();
    // Gives the target a string of its own before the copy, so that copyPrinterEntry has to
    // release the old value; otherwise the leak check reports it.
    printer->entry->nickname = dupstr("old");
    copyPrinterEntry(printer->entry, &from);
    PrinterEntry *to = printer->entry;
    EXPECT_STREQ(to->description, c.expected);
    EXPECT_STREQ(to->nickname, "nick");
    EXPECT_NE(to->nickname, from.nickname);
    EXPECT_STREQ(to->write_community, "private");
    EXPECT_EQ(to->printer_type, 2001);
    EXPECT_EQ(to->adapter_type, 5);
    EXPECT_EQ(to->features, 0x22);
    // The general information is not carried over. Here it points at a local variable, which
    // freePhnp must not receive.
    EXPECT_EQ(to->general_info, nullptr);
    freePhnp(printer);
  }
}

// Hangs one part of each sort on a printer and then frees only the node around it, so any part or
// string that the release misses shows up as a leak.
TEST(Printers, FreedWithEveryPart) {
  PrinterHost *printer = createPrinterHost();
  printer->host = createHostEntry("h", 1);
  printer->alertText = dupstr("Paper out");
  // This creator puts its node into the printer's parts itself, which is why items[0] is the same
  // pointer. The parts further down are pushed by hand, and pushing the status again would list it
  // twice.
  NodePtr *status = createPrinterStatus(printer);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(printer->parts->items[0], status);
  auto *record = static_cast<PrinterStatus *>(status->record);
  EXPECT_STREQ(status->name, "STATUS");
  EXPECT_EQ(status->type, NODE_STATUS);
  // A new status starts out as down, and a list with last at -1 is empty.
  EXPECT_EQ(record->down, 1);
  EXPECT_EQ(record->mainList->last, -1);
  EXPECT_EQ(record->infoList->capacity, 10);
  auto *panel = static_cast<PrinterOpPanel *>(Malloc(sizeof(PrinterOpPanel)));
  panel->screen = dupstr("READY");
  panel->attributes = reinterpret_cast<unsigned char *>(dupstr("\1\1"));
  // The value 1 is no heap block, so releasing the panel must neither follow nor free this
  // pointer. The viewPanel block below does belong to the panel and goes with it.
  panel->panelWindow = reinterpret_cast<void *>(1);  // shown on a terminal
  panel->viewPanel = Malloc(8);
  pushNodeArray(printer->parts, create_node_ptr(NODE_PANEL, panel, "PANEL"));
  pushNodeArray(printer->parts, createPrinterFullGUI(nullptr, 0));
  pushNodeArray(printer->parts, createLedLight(nullptr, 1));
  pushNodeArray(printer->parts, createScreenLabel(nullptr, 1));
  // From here the node owns the printer, so freeing the node releases the printer, its host, its
  // alert text and every pushed part.
  NodePtr *node = create_node_ptr(NODE_PRINTER, printer, "h");
  freeNodePtr(node, 0);
}

// Builds a reply with the given number of option lines, one input and one print head. Fields not
// set here, such as duplex and outputs, are expected to read as zero or null, so the tests count
// on Malloc returning cleared memory. Every string and row is its own heap block, as
// freeGeneralInfo releases them one by one.
GeneralInfo *sampleInfo(int options) {
  auto *info = static_cast<GeneralInfo *>(Malloc(sizeof(GeneralInfo)));
  info->color = 1;
  info->memory = 2;
  info->serial_number = dupstr("SN1");
  info->options = static_cast<GeneralOptionTable *>(Malloc(sizeof(GeneralOptionTable)));
  for (int i = 0; i < options; ++i)
    info->options->names[i] = dupstr(("option " + std::to_string(i)).c_str());
  // The count must match the rows filled above, since readers such as options() below go by it
  // alone and do not look for a null name.
  info->options->count = static_cast<uint8_t>(options);
  info->inputs = static_cast<GeneralInputTable *>(Malloc(sizeof(GeneralInputTable)));
  info->inputs->count = 1;
  info->inputs->rows[0] = static_cast<GeneralInput *>(Malloc(sizeof(GeneralInput)));
  info->inputs->rows[0]->capacity = 250;
  info->inputs->rows[0]->name = dupstr("Tray 1");
  info->print_heads = static_cast<GeneralPrintHeadTable *>(Malloc(sizeof(GeneralPrintHeadTable)));
  info->print_heads->count = 1;
  info->print_heads->rows[0] = static_cast<GeneralPrintHead *>(Malloc(sizeof(GeneralPrintHead)));
  info->print_heads->rows[0]->description = dupstr("Head");
  return info;
}

// Turns the table into strings so that a comparison covers content, order and number of lines at
// once.
std::vector<std::string> options(const GeneralInfo *info) {
  std::vector<std::string> out;
  for (int i = 0; i < info->options->count; ++i) out.push_back(info->options->names[i]);
  return out;
}

// The feature lines are appended after the reply's own options, and only in the copy. A memory
// value of 2 is shown as 2 * 64000 = 128000.
TEST(FullGui, DeepCopyWithFeatureLines) {
  GeneralInfo *info = sampleInfo(2);
  NodePtr *node = createPrinterFullGUI(info, 0);
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->name, "Full GUI");
  EXPECT_EQ(node->type, NODE_FULL_GUI);
  auto *record = static_cast<PrinterFullGUI *>(node->record);
  EXPECT_EQ(record->pictures->last, -1);
  EXPECT_EQ(options(record->info),
            (std::vector<std::string>{"option 0", "option 1", "MEMORY: size: 128000", "COLOR"}));
  EXPECT_EQ(info->options->count, 2);  // the reply's own table is left alone
  // Different row pointers matter because both trees are freed below; a shared row would be
  // released twice.
  EXPECT_NE(record->info->inputs->rows[0], info->inputs->rows[0]);
  EXPECT_STREQ(record->info->inputs->rows[0]->name, "Tray 1");
  EXPECT_EQ(record->info->inputs->rows[0]->capacity, 250);
  EXPECT_STREQ(record->info->serial_number, "SN1");
  // A table the reply does not have stays null in the copy instead of becoming an empty one.
  EXPECT_EQ(record->info->outputs, nullptr);
  freeGeneralInfo(info);
  freeNodePtr(node, 0);
}

// With the second argument 1 an "ENA:" line is added between memory and duplex. The order is
// fixed: memory, ENA, duplex, color.
TEST(FullGui, EveryFeatureLineInOrder) {
  GeneralInfo *info = sampleInfo(0);
  info->duplex = 1;
  NodePtr *node = createPrinterFullGUI(info, 1);
  auto *record = static_cast<PrinterFullGUI *>(node->record);
  EXPECT_EQ(options(record->info),
            (std::vector<std::string>{"MEMORY: size: 128000", "ENA:", "DUPLEX:", "COLOR"}));
  // Replaced by a fresh copy.
  info->color = 0;
  // The record still holds its first copy, which this call must release. Lines do not pile up,
  // because copying starts again from the reply's table: no options, then memory and duplex, with
  // color now 0 and the last argument 0 dropping the other two.
  copyPrinterGeneralInfo(info, record, 0);
  EXPECT_EQ(options(record->info), (std::vector<std::string>{"MEMORY: size: 128000", "DUPLEX:"}));
  freeGeneralInfo(info);
  freeNodePtr(node, 0);
}

// The table takes 16 lines. With 15 options there is room for one more, so memory gets in and the
// ENA and color lines that would follow are dropped.
TEST(FullGui, FeatureLinesStopAtTheTableCapacity) {
  GeneralInfo *info = sampleInfo(15);
  info->memory = 4000000000u;  // the size is computed without overflow
  NodePtr *node = createPrinterFullGUI(info, 1);
  auto *record = static_cast<PrinterFullGUI *>(node->record);
  ASSERT_EQ(record->info->options->count, 16);
  // 4000000000 * 64000 = 256000000000000, which needs more than 32 bits.
  EXPECT_STREQ(record->info->options->names[15], "MEMORY: size: 256000000000000");
  freeGeneralInfo(info);
  freeNodePtr(node, 0);
}

// Without a reply there is still a usable node, but its info is null, so readers of the record
// must test it; the ENA request adds nothing in that case.
TEST(FullGui, WithoutInformation) {
  NodePtr *node = createPrinterFullGUI(nullptr, 1);
  EXPECT_EQ(static_cast<PrinterFullGUI *>(node->record)->info, nullptr);
  freeNodePtr(node, 0);
}

// A tag table with one tag of each kind the conversion knows.
class TagTable : public ::testing::Test {
 protected:
  // A row's position becomes its tag index, and one test expects "slot" at 9, so new tags belong
  // at the end of the list. The table merely borrows the names, which are literals.
  void SetUp() override {
    const std::vector<std::pair<const char *, uint8_t>> tags = {{"name", STRING_TYPE},
                                                                {"copies", BYTE_TYPE},
                                                                {"printer_warranty_2", BYTE_TYPE},
                                                                {"offset", INTEGER_TYPE},
                                                                {"timeout", P_INTEGER_TYPE},
                                                                {"mode", ENUM_WORD_TYPE},
                                                                {"pages", LONG_TYPE},
                                                                {"gateway", IP_ADDRESS_TYPE},
                                                                {"paper", ENUM_BYTE_TYPE},
                                                                {"slot", INDEX_OF_ARRAY_TYPE},
                                                                {"ratio", FLOAT_TYPE}};
    for (size_t i = 0; i < tags.size(); ++i) {
      tags_table_array[i].name = const_cast<char *>(tags[i].first);
      tags_table_array[i].type = tags[i].second;
      tags_table_array[i].tag_index = static_cast<uint16_t>(i);
    }
    no_of_tags = static_cast<uint16_t>(tags.size());
    setResolverSeam({fakeByName, fakeByAddress});
  }
  // The tag table and its count are global, so both are cleared to keep these rows out of later
  // tests.
  void TearDown() override {
    for (auto &tag : tags_table_array) tag = TagDefinition{};
    no_of_tags = 0;
    setResolverSeam({});
  }
};

// Numbers are cut to the width of the type: 300 as a byte is 300 - 256 = 44, and 70000 as a 16-bit
// value is 70000 - 65536 = 4464. Negative text wraps in 32 bits, so "-2" gives 0xFFFFFFFE. A float
// tag, a null text and a gateway that cannot be resolved all give an entry with value 0, not a
// null entry.
TEST_F(TagTable, ConversionByType) {
  struct Case {
    const char *tag;
    const char *text;
    uint32_t value;
  };
  // The "printer_warranty_2" row does not follow the plain byte rule, which would turn 2001 into
  // 209; that tag is converted in its own way and gives 5.
  for (const Case &c :
       {Case{"copies", "300", 44}, Case{"printer_warranty_2", "2001", 5},
        Case{"offset", "-2", 0xFFFFFFFE}, Case{"timeout", "70000", 4464}, Case{"mode", "3", 3},
        Case{"pages", "-1", 0xFFFFFFFF}, Case{"gateway", "10.0.0.7", inet_addr("10.0.0.7")},
        Case{"gateway", "printer1", inet_addr("10.0.0.7")}, Case{"gateway", "nohost", 0},
        Case{"gateway", "1abc", 0}, Case{"paper", "7", 7}, Case{"ratio", "1.5", 0},
        Case{"copies", nullptr, 0}}) {
    TagEntryType *entry = createTagEntryType(c.tag, c.text, nullptr);
    ASSERT_NE(entry, nullptr) << c.tag;
    EXPECT_EQ(entry->value.number, c.value) << c.tag << " " << (c.text ? c.text : "(null)");
    freeTagEntryType(entry);
  }
}

// For this type the text argument is itself the number, cast to a pointer, and must never be read
// as a string. The value is cut to a byte, so 0x103 gives 3.
TEST_F(TagTable, IndexOfArrayCarriesTheIndexItself) {
  TagEntryType *entry =
      createTagEntryType("slot", reinterpret_cast<const char *>(uintptr_t{0x103}), nullptr);
  EXPECT_EQ(entry->value.number, 3u);
  EXPECT_EQ(entry->tag, 9);
  freeTagEntryType(entry);
}

TEST_F(TagTable, UnknownTagIsRefused) {
  EXPECT_EQ(createTagEntryType("no_such_tag", "1", nullptr), nullptr);
}

TEST_F(TagTable, StringsAreOwnedAndCopied) {
  TagEntryType *list = createTagEntryType("name", "Laser", nullptr);
  // The new entry comes first in the argument list but goes to the end of the chain; the return
  // value is the head, here still "Laser".
  list = addTagEntry(createTagEntryType("copies", "2", nullptr), list);
  ASSERT_NE(list->next, nullptr);
  EXPECT_STREQ(list->value.string, "Laser");
  // Copies this single entry, not the chain behind it, so a whole list has to be copied entry by
  // entry.
  TagEntryType *copy = copyTagEntryType(list);
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_STREQ(copy->value.string, "Laser");
  EXPECT_NE(copy->value.string, list->value.string);
  TagEntryType *number = copyTagEntryType(list->next);
  EXPECT_EQ(number->value.number, 2u);
  // Freeing the copies and the original frees every string once.
  freeTagEntryType(copy);
  freeTagEntryType(number);
  // Freeing the head releases the entries linked behind it too, so "copies" needs no call of its
  // own.
  freeTagEntryType(list);
}

TEST_F(TagTable, EntriesBeyondTheTableCopyTheirValueOnly) {
  // A server's list can name any index; the table has QN_MAX_TAGS rows.
  for (uint16_t tag : {uint16_t{QN_MAX_TAGS}, uint16_t{300}, uint16_t{0xFFFF}}) {
    // QN_MAX_TAGS itself is the first index past the last row, which catches a bound that is off
    // by one. With no row there is no type to consult, so 77 is copied as a plain value.
    TagEntryType entry = {};
    entry.tag = tag;
    entry.value.number = 77;
    TagEntryType *copy = copyTagEntryType(&entry);
    ASSERT_NE(copy, nullptr) << tag;
    EXPECT_EQ(copy->tag, tag);
    EXPECT_EQ(copy->value.number, 77u);
    freeTagEntryType(copy);
  }
}

// The first argument is appended to the second and the head is returned; if one side is null the
// other is the result. The entries are local variables, so nothing here may be freed.
TEST(TagChains, AppendingTable) {
  TagEntryType a = {}, b = {}, c = {};
  EXPECT_EQ(addTagEntry(nullptr, &a), &a);
  EXPECT_EQ(addTagEntry(&a, nullptr), &a);
  EXPECT_EQ(addTagEntry(nullptr, nullptr), nullptr);
  b.next = &c;
  // b arrives with c already linked, and the whole piece is attached, giving a, b, c. Appending d
  // afterwards has to walk to the real end and so lands behind c.
  EXPECT_EQ(addTagEntry(&b, &a), &a);
  EXPECT_EQ(a.next, &b);
  TagEntryType d = {};
  addTagEntry(&d, &a);
  EXPECT_EQ(c.next, &d);
}

}  // namespace
