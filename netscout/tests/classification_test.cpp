// The classification rules, as tables of answers and verdicts.
#include "netscout/classification.h"

#include <gtest/gtest.h>

namespace netscout {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Classification, SystemDescriptionsTable) {
  using V = SysDescrVerdict;
  // Only kReport rows carry a type and a text; for the others these must be 0 and empty. A comma
  // after the Phaser number ends the reported text, while the one in "Tektronix, Inc." stays in
  // it.
  const struct {
    const char *text;
    V::What what;
    int type;
    const char *description;
  } cases[] = {
      {"HP ETHERNET MULTI-ENVIRONMENT,JETDIRECT,JD24", V::kAskHpStatus, 0, ""},
      {"Jetdirect", V::kNothing, 0, ""},  // matching is exact
      {"Xerox DocuPrint N32", V::kReport, 13, "Xerox DocuPrint N32"},
      {"Xerox WorkCentre", V::kNothing, 0, ""},
      {"DocuPrint", V::kNothing, 0, ""},
      {"KYOCERA Print Server", V::kReport, 14, "KYOCERA Print Server"},
      {"Kyocera FS-1010", V::kReport, 14, "Kyocera FS-1010"},
      {"kyocera", V::kNothing, 0, ""},
      {"IBM Network Printer 24", V::kReport, 11, "IBM Network Printer 24"},
      {"IBM Network InfoPrint 32", V::kReport, 11, "IBM Network InfoPrint 32"},
      {"IBM InfoPrint 40", V::kReport, 11, "IBM InfoPrint 40"},
      {"IBM Network Station", V::kNothing, 0, ""},
      {"IBM Printer", V::kNothing, 0, ""},  // Printer counts only with Network
      {"IBM AIX", V::kNothing, 0, ""},
      {"Tektronix Phaser 740, rev 1", V::kReport, 12, "Tektronix Phaser 740"},
      {"Tektronix, Inc. Phaser 850", V::kReport, 12, "Tektronix, Inc. Phaser 850"},
      {"Tektronix Phaser 350", V::kReport, 12, "Tektronix Phaser 350"},
      {"Tektronix TDS", V::kNothing, 0, ""},
      {"Linux printhost 6.1.0 #1 SMP x86_64", V::kNothing, 0, ""},
      // The first rule that matches wins.
      {"JETDIRECT Kyocera", V::kAskHpStatus, 0, ""},
      {"Kyocera IBM InfoPrint", V::kReport, 14, "Kyocera IBM InfoPrint"},
  };
  for (const auto &c : cases) {
    V v = classify_sysdescr(c.text);
    EXPECT_EQ(v.what, c.what) << c.text;
    EXPECT_EQ(v.adapter_type, c.type) << c.text;
    EXPECT_EQ(v.description, c.description) << c.text;
  }
}

// A model runs from MODEL: to the next semicolon or the end of the text. An empty field gives an
// empty model; only a missing one gives the fallback name.
TEST(Classification, HpModels) {
  EXPECT_EQ(hp_model("ID:x;MODEL:HP LaserJet 4000;STATUS:ok"), "HP LaserJet 4000");
  EXPECT_EQ(hp_model("STATUS:ok;MODEL:HP LaserJet 5"), "HP LaserJet 5");
  EXPECT_EQ(hp_model("MODEL:;"), "");
  EXPECT_EQ(hp_model("STATUS:ready"), "Unknown Printer");
}

TEST(Classification, ModelCodes) {
  // The rows test the edges of the ranges: 256 gives 21, 257 and 383 give 22, and 384 is outside
  // and gives 0.
  const struct {
    unsigned v;
    int code;
  } cases[] = {{0, 7},    {1, 16},   {2, 15},   {128, 9}, {129, 9}, {130, 2}, {131, 1},
               {256, 21}, {257, 22}, {383, 22}, {384, 0}, {3, 0},   {127, 0}, {0xFFFF, 0}};
  for (const auto &c : cases) {
    // The value is bytes 4 and 5, high byte first: 384 is sent as 1, 128.
    Bytes reply = {0, 0, 0, 6, static_cast<std::uint8_t>(c.v >> 8), static_cast<std::uint8_t>(c.v)};
    EXPECT_EQ(npa_model_code(0, reply), c.code) << c.v;
  }
  // kNoModel is a verdict for a reply without a value, told by a 4 in byte 3 even when bytes
  // follow; nullopt means a failed probe. Under status 0x84 a 5 in byte 3 is enough for the value
  // to be read.
  EXPECT_EQ(npa_model_code(0, Bytes{0, 0, 0, 4}), kNoModel);
  EXPECT_EQ(npa_model_code(0x84, Bytes{0, 0, 0, 4, 0, 1}), kNoModel);
  EXPECT_EQ(npa_model_code(0x84, Bytes{0, 0, 0, 5, 0, 1}), 16);
  for (std::uint8_t failed : {1, 2, 0x80, 0x88})
    EXPECT_EQ(npa_model_code(failed, Bytes{0, 0, 0, 6, 0, 1}), std::nullopt);
  EXPECT_EQ(npa_model_code(0, Bytes{0, 0, 0, 6, 0}), std::nullopt);  // too short for the value
  EXPECT_EQ(npa_model_code(0, Bytes{}), std::nullopt);
}

// Types go into every second byte from 4 on, and the rest stays 0xFF, which stands for no port.
// The 19 bytes have room for eight types, the last at 18.
Bytes types_reply(std::initializer_list<std::uint8_t> types) {
  Bytes r(19, 0xFF);
  std::size_t at = 4;
  for (std::uint8_t t : types) {
    r[at] = t;
    at += 2;
  }
  return r;
}

TEST(Classification, CommandCDataPerPortTypes) {
  // After a leading 0, type 1 ports add their id with 2 and then with 1, counting up from 0x81;
  // type 2 ports repeat 0x10 with 3 and 2. An 0xFF between types is skipped and does not end the
  // scan.
  const struct {
    Bytes reply;
    Bytes data;
    int counts[3];
  } cases[] = {
      {types_reply({1}), {0, 0x81, 2, 0x81, 1}, {0, 1, 0}},
      {types_reply({1, 1, 1}), {0, 0x81, 2, 0x81, 1, 0x82, 2, 0x82, 1}, {0, 3, 0}},
      {types_reply({0, 0, 1}), {0, 0x91, 2, 0x91, 1, 0x81, 2, 0x81, 1}, {2, 1, 0}},
      {types_reply({2, 2}), {0, 0x10, 3, 0x10, 2, 0x10, 3, 0x10, 2}, {0, 0, 2}},
      {types_reply({0xFF, 2, 0xFF, 1}), {0, 0x10, 3, 0x10, 2, 0x81, 2, 0x81, 1}, {0, 1, 1}},
      {types_reply({}), {0}, {0, 0, 0}},
  };
  for (const auto &c : cases) {
    std::optional<PortTypes> p = npa_port_types(0, c.reply);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->command_c, c.data);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p->count[i], c.counts[i]);
  }
  EXPECT_EQ(npa_port_types(0, types_reply({1, 3})),
            std::nullopt);                                      // an unknown type ends the probe
  EXPECT_EQ(npa_port_types(0, Bytes(18, 0xFF)), std::nullopt);  // too short
  // 0x84 fails here, although npa_model_code takes it.
  for (std::uint8_t failed : {1, 2, 0x80, 0x84, 0x88})
    EXPECT_EQ(npa_port_types(failed, types_reply({1})), std::nullopt);
}

TEST(Classification, AdapterTypesTable) {
  // Without a model the port count decides: 1 or 2 ports give 3, and 3 ports give 4. With one port
  // type1 matters too: model 2 gives 19 when it is 1 but 0 when it is 0, and model 22 gives 22 at
  // 0 but 0 at 1.
  const struct {
    long ports;
    int model, type1;
    int type;
  } cases[] = {
      {1, kNoModel, 0, 3}, {2, kNoModel, 1, 3}, {3, kNoModel, 0, 4}, {4, kNoModel, 0, 0},
      {1, 1, 1, 17},       {1, 2, 1, 19},       {1, 9, 2, 8},        {1, 2, 0, 0},
      {1, 7, 0, 7},        {1, 15, 0, 15},      {1, 16, 0, 16},      {1, 21, 0, 21},
      {1, 22, 0, 22},      {1, 22, 1, 0},       {1, 0, 0, 0},        {2, 0, 0, 9},
      {2, 22, 3, 9},       {3, 1, 0, 18},       {3, 2, 0, 20},       {3, 9, 1, 10},
      {3, 7, 0, 0},        {0, 2, 1, 0},        {5, 2, 1, 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(npa_adapter_type(c.ports, c.model, c.type1), c.type)
        << c.ports << " " << c.model << " " << c.type1;
}

// One listing entry: id, a byte, L1 and the status (and more), two bytes, L2
// and the text.
Bytes entry(std::uint8_t id, std::uint8_t status, const std::string &text) {
  // L1 is 2, for the status and the byte after it. L2, at index 7, is one byte, so a text must
  // stay under 256 bytes; "LPT1" makes an entry of 12 bytes.
  Bytes e = {id, 0, 2, status, 0, 0, 0, static_cast<std::uint8_t>(text.size())};
  e.insert(e.end(), text.begin(), text.end());
  return e;
}

Bytes listing(std::initializer_list<Bytes> entries) {
  Bytes r = {0};
  for (const Bytes &e : entries) r.insert(r.end(), e.begin(), e.end());
  return r;
}

std::vector<std::pair<int, std::string>> ports(const Bytes &reply, bool ignore = false) {
  std::vector<std::pair<int, std::string>> out;
  for (const ReportedPort &p : npa_port_listing(reply, ignore))
    out.emplace_back(p.port, p.description);
  return out;
}

TEST(Classification, PortListings) {
  using P = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(ports(listing({entry(0x81, 0, "LPT1"), entry(0x82, 0, "LPT2")})),
            (P{{1, "LPT1"}, {2, "LPT2"}}));
  EXPECT_EQ(ports(listing({entry(0x10, 0, "A"), entry(0x11, 0, "B"), entry(0x80, 0, "C")})),
            (P{{1, "A"}, {1, "B"}, {1, "C"}}));
  EXPECT_EQ(ports(listing({entry(0x91, 0, "serial"), entry(0x81, 0, "after")})), (P{{1, "after"}}));
  EXPECT_EQ(ports(listing({entry(0x81, 1, "busy"), entry(0x11, 1, "busy")})), P{});
  // With ignore set only one of the two entries is reported, so the flag does not waive the status
  // for both ids.
  EXPECT_EQ(ports(listing({entry(0x81, 1, "busy"), entry(0x11, 1, "busy")}), true),
            (P{{1, "busy"}}));
  // An unknown id ends the listing, so the good entry after it is not reported.
  EXPECT_EQ(
      ports(listing({entry(0x81, 0, "one"), entry(0x42, 0, "unknown"), entry(0x82, 0, "never")})),
      (P{{1, "one"}}));
  // A text that runs past the reply is not taken, and the listing ends.
  Bytes cut = listing({entry(0x81, 0, "first"), entry(0x82, 0, "second")});
  // L2 still says 6 while 4 bytes of the text are left; the port is reported, but with an empty
  // text.
  cut.resize(cut.size() - 2);
  EXPECT_EQ(ports(cut), (P{{1, "first"}, {2, ""}}));
  // Entries whose fields do not fit are not read at all.
  for (std::size_t keep = 1; keep < 8; ++keep) {
    // The full reply has 10 bytes with L2 at index 8, so keeping 1 to 7 bytes ends it before L2.
    Bytes r = listing({entry(0x81, 0, "x")});
    r.resize(keep);
    EXPECT_EQ(ports(r), P{}) << keep;
  }
  EXPECT_EQ(ports(Bytes{0, 0x81, 0, 0, 0, 0, 0, 0}), P{});  // no status byte
}

}  // namespace
}  // namespace netscout
