// The printer accessors: addresses, ports, names, parts, tile texts and the
// bidirectional class.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/tests/definition_tree.h"
#include "datamodel/tests/message_spy.h"

namespace {

using testsupport::clearMessages;
using testsupport::raisedMessages;

PrinterHost *printerWith(uint8_t kind, const char *ip, uint16_t port) {
  PrinterHost *printer = createPrinterHost();
  printer->entry->address = {kind, inet_addr(ip), port};
  return printer;
}

TEST(Addresses, BytesPortsAndText) {
  PrinterHost *one = printerWith(1, "10.1.2.3", '2');
  PrinterHost *three = printerWith(3, "10.1.2.4", 0);
  // Five bytes are compared, the four of the address and the literal's terminating zero, so the
  // returned buffer must have a zero byte after the address.
  EXPECT_EQ(std::memcmp(getAddress(one->entry), "\x0a\x01\x02\x03", 5), 0);
  EXPECT_EQ(getPort(one->entry), '2');
  EXPECT_EQ(getPort(three->entry), 0);
  // The port is a character, '2' and not the number 2, and is shown after a colon. The kind 3
  // address has port 0 and gets no suffix.
  EXPECT_STREQ(getAddressFormatted(one->entry), "10.1.2.3:2");
  EXPECT_STREQ(getAddressFormatted(three->entry), "10.1.2.4");
  freePhnp(one);
  freePhnp(three);
}

TEST(Addresses, ComparisonByKind) {
  NetAddress a1 = {1, 0x01020304, '1'};
  NetAddress a1port = {1, 0x01020304, '2'};
  NetAddress a3 = {3, 0x01020304, 0};
  NetAddress a3same = {3, 0x01020304, 55};
  // The result is 1 for equal and 0 for different, the reverse of strcmp's sense. For kind 1 the
  // port counts, so '1' and '2' differ. For kind 3 it is ignored, so 0 and 55 still match.
  // Different kinds never match here, even with the same IP, and a null address equals nothing.
  EXPECT_EQ(cmpAddress(&a1, &a1), 1);
  EXPECT_EQ(cmpAddress(&a1, &a1port), 0);
  EXPECT_EQ(cmpAddress(&a3, &a3same), 1);
  EXPECT_EQ(cmpAddress(&a1, &a3), 0);
  EXPECT_EQ(cmpAddress(nullptr, &a3), 0);
}

TEST(Addresses, PortOfAHostText) {
  // The catalogue's text of the message for a colon with no port after it.
  char *text376 = NLSText(msg::GENPortNeeded_376);
  // Copied before the catalogue text is released. The string must outlive the loop, because a case
  // below points into it.
  const std::string portNeeded = text376;
  FRee(text376);
  struct Case {
    const char *text;
    char port;
    const char *host;
    const char *message;
  };
  // No colon means the default port '1', and a single digit is returned as a character. An empty
  // port or the two-digit "22" gives 0 and raises one message. The host part is cut at the colon
  // even when the port is rejected.
  for (const Case &c : {Case{"host", '1', "host", nullptr}, Case{"host:2", '2', "host", nullptr},
                        Case{"host:", 0, "host", portNeeded.c_str()},
                        Case{"host:22", 0, "host", "ERROR: Port 22 is an invalid port.\n"}}) {
    // Forgets the messages of the previous case, so the counts below belong to this one.
    clearMessages();
    // A writable copy, because the function shortens the text in place.
    char text[32];
    std::strcpy(text, c.text);
    EXPECT_EQ(getPortFromHostString(text), c.port) << c.text;
    EXPECT_STREQ(text, c.host);
    if (c.message) {
      ASSERT_EQ(raisedMessages().size(), 1u);
      EXPECT_EQ(raisedMessages()[0].text, c.message);
      EXPECT_EQ(raisedMessages()[0].name, "IP");
      EXPECT_EQ(raisedMessages()[0].type, 6);
    } else {
      EXPECT_TRUE(raisedMessages().empty());
    }
  }
}

TEST(Names, FallBacks) {
  PrinterHost *printer = createPrinterHost();
  EXPECT_STREQ(getHostName(printer), "");
  EXPECT_STREQ(getPrinterName(printer), "");
  EXPECT_STREQ(getPrinterDescription(printer), "Unknown printer");
  printer->host = createHostEntry("lab-printer", 1);
  // An empty nickname counts as none, so the host name is used until "Lab" replaces it.
  printer->entry->nickname = dupstr("");
  EXPECT_STREQ(getPrinterName(printer), "lab-printer");
  replaceString(&printer->entry->nickname, "Lab");
  printer->entry->read_community = dupstr("public");
  printer->entry->description = dupstr("Laser 5");
  EXPECT_STREQ(getPrinterName(printer), "Lab");
  EXPECT_STREQ(getReadCommunityName(printer), "public");
  EXPECT_STREQ(getWriteCommunityName(printer), "");
  EXPECT_STREQ(getPrinterDescription(printer), "Laser 5");
  EXPECT_STREQ(getNickName(nullptr), "");
  freePhnp(printer);
}

TEST(Parts, LookUpByName) {
  PrinterHost *printer = createPrinterHost();
  printer->number = 42;
  EXPECT_EQ(findStatus(printer), nullptr);
  // The status node attaches itself to the printer's parts, as the lookup below finds it without a
  // push. The view is created without a printer and must be pushed by hand.
  NodePtr *status = createPrinterStatus(printer);
  NodePtr *view = createPrinterFullGUI(nullptr, 0);
  pushNodeArray(printer->parts, view);
  EXPECT_EQ(findStatus(printer), status->record);
  EXPECT_EQ(findFullGUI(printer), view->record);
  EXPECT_EQ(findPanel(printer), nullptr);
  EXPECT_EQ(findPanel(nullptr), nullptr);
  EXPECT_EQ(findNodePtr(printer->parts, nullptr), nullptr);
  EXPECT_EQ(findNodePtr(nullptr, "STATUS"), nullptr);
  NodeArray *printers = createNodeArray(0);
  NodePtr *node = create_node_ptr(NODE_PRINTER, printer, "h");
  pushNodeArray(printers, node);
  EXPECT_EQ(findPrinter(42, printers), printer);
  EXPECT_EQ(findPrinter(43, printers), nullptr);
  // The printer is the record of this node, so there is no separate freePhnp call.
  freeNodePtr(node, 0);
  freeNodeArray(printers);
}

TEST(Tiles, Texts) {
  char text[] = "paper size letter";
  convertSpaces(text);
  EXPECT_STREQ(text, "paper_size_letter");
  struct Case {
    const char *text;
    const char *size;
    const char *key;
  };
  // The size is what follows "size_" up to the next semicolon or the end, and null when there is
  // no "size_", as in "nosize" and "size;". The key is everything before the first semicolon, or
  // the whole text if there is none.
  for (const Case &c :
       {Case{"TRAY;size_A4;x", "A4", "TRAY"}, Case{"size_Letter", "Letter", "size_Letter"},
        Case{"nosize", nullptr, "nosize"}, Case{"size;", nullptr, "size"}}) {
    char *size = findSize(c.text);
    char *key = findKey(c.text);
    if (c.size)
      EXPECT_STREQ(size, c.size) << c.text;
    else
      EXPECT_EQ(size, nullptr) << c.text;
    EXPECT_STREQ(key, c.key);
    Free(size);
    Free(key);
  }
  char *mb = convertSize("2048000");
  EXPECT_STREQ(mb, "2.0 MB");
  Free(mb);
}

// One row of the decision table. The down field has an effect only when withStatus is true, since
// otherwise there is no status record to hold it.
struct BidiCase {
  unsigned type;
  unsigned flags;
  bool down;
  bool withStatus;
  int expected;
};

TEST(Bidi, DecisionTable) {
  // The printer types of this installation: 3 and 7, not 8.
  testsupport::DefinitionTree tree(false);
  // The first entry, "2", matches the number of type lines after it, and each line begins with the
  // type number.
  tree.write("printers.def",
             "{\n  \"2\"\n  \"3 laser laser_ok laser_err laser_unk\"\n"
             "  \"7 inkjet inkjet_ok inkjet_err inkjet_unk\"\n}\n");
  // Print servers reach 3 without a status record. Their rows drop one flag at a time: losing
  // 0x80, 0x1000, or both 0x1 and 0x800 gives 0. For printers 0x20 alone gives 1, and a fuller set
  // such as 0x800 with 0x1000 gives 2. Having 0x2 without 0x200 gives 0, and so does lacking both
  // 0x20 and 0x800. The last three rows keep flags 0x20 and 0x1000 but fail on a status that is
  // down, a missing status and an unlisted type.
  const BidiCase cases[] = {
      // Print servers.
      {1500, 0x40 | 0x80 | 0x20 | 0x1 | 0x1000, true, false, 3},
      {1500, 0x40 | 0x80 | 0x20 | 0x800 | 0x4, true, false, 3},
      {1500, 0x40 | 0x80 | 0x20 | 0x800 | 0x100, true, false, 3},
      {1500, 0x40 | 0x80 | 0x20 | 0x1, true, false, 0},
      {1500, 0x40 | 0x20 | 0x1 | 0x1000, true, false, 0},
      {1500, 0x40 | 0x80 | 0x20 | 0x1000, true, false, 0},
      // Printers: known type, a status that is up.
      {3, 0x20, false, true, 1},
      {7, 0x800 | 0x1000, false, true, 2},
      {7, 0x20 | 0x2 | 0x200, false, true, 2},
      {7, 0x20 | 0x2, false, true, 0},
      {7, 0x2 | 0x200 | 0x1000, false, true, 0},
      {7, 0x20 | 0x1000, true, true, 0},
      {7, 0x20 | 0x1000, false, false, 0},
      {8, 0x20 | 0x1000, false, true, 0},
  };
  for (const BidiCase &c : cases) {
    PrinterHost *printer = createPrinterHost();
    printer->entry->printer_type = static_cast<uint16_t>(c.type);
    printer->entry->features = static_cast<uint16_t>(c.flags);
    if (c.withStatus)
      static_cast<PrinterStatus *>(createPrinterStatus(printer)->record)->down = c.down;
    EXPECT_EQ(isBidi(printer), c.expected) << c.type << " 0x" << std::hex << c.flags;
    freePhnp(printer);
  }
}

}  // namespace
