// The compiled MIB file: reading it (sound and damaged), and the name and
// identifier conversions over the loaded tree.
#include "netscout/mib.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/netscout_mib_fixture.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

using testsupport::TempRoot;

// Writes the tree text as a compiled MIB file under the test's own root and reads it back as raw
// bytes, the input parse_mib takes. The check is EXPECT and not ASSERT because ASSERT can't be
// used in a function that returns a value.
std::vector<std::uint8_t> compiled(const TempRoot &root, const std::string &tree) {
  std::string path = root.path("/tmp/test.cmib");
  EXPECT_TRUE(testsupport::write_cmib(path, tree));
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tree back as the generator's text, without settings.
void dump(const MibNode *n, int depth, std::string &out) {
  // Peers are walked by the loop and only children by recursion, so the stack grows with the depth
  // of the tree and not with the number of siblings.
  for (; n; n = n->next_peer) {
    out += std::string(2 * depth, ' ') + n->label + " " + std::to_string(n->subid) + "\n";
    dump(n->child, depth + 1, out);
  }
}

// Starts at the root with no indent, so the result can be compared directly with the text given to
// compiled(), provided that text has no settings.
std::string dump(const MibTree &tree) {
  std::string out;
  dump(tree.root(), 0, out);
  return out;
}

TEST(MibReader, OneNodeLoadsAsASingleRoot) {
  TempRoot root;
  auto tree = parse_mib(compiled(root, "iso 1 type=3 desc=\"top\"\n"));
  ASSERT_TRUE(tree);
  const MibNode *iso = tree->root();
  EXPECT_EQ(iso->label, "iso");
  EXPECT_EQ(iso->subid, 1u);
  EXPECT_EQ(iso->type, kTypeInteger);
  EXPECT_EQ(iso->description, "top");
  EXPECT_EQ(iso->child, nullptr);
  EXPECT_EQ(iso->next_peer, nullptr);
  EXPECT_TRUE(iso->enums.empty());
}

// 65535 must come back as a positive value; read as a signed 16-bit number it would turn into -1.
TEST(MibReader, EnumerationsKeepFileOrder) {
  TempRoot root;
  auto tree = parse_mib(compiled(root, "state 7 type=3 enum=up:1 enum=down:65535\n"));
  ASSERT_TRUE(tree);
  const auto &e = tree->root()->enums;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].label, "up");
  EXPECT_EQ(e[0].value, 1);
  EXPECT_EQ(e[1].label, "down");
  EXPECT_EQ(e[1].value, 65535);
}

// The text goes back up by one level (internet to other) and by two (deeper to third), and its
// top-level nodes are not in numeric order, so dump() shows both wrong links and any sorting.
// 4294967295 is the largest 32-bit subidentifier.
TEST(MibReader, ChildrenAndPeersLinkAsInTheFile) {
  const std::string text =
      "iso 1\n"
      "  org 3\n"
      "    dod 6\n"
      "      internet 1\n"
      "    other 9\n"
      "  second 4\n"
      "    deep 1\n"
      "      deeper 2\n"
      "  third 4294967295\n"
      "ccitt 0\n"
      "joint 2\n"
      "  leaf 5\n";
  TempRoot root;
  auto tree = parse_mib(compiled(root, text));
  ASSERT_TRUE(tree);
  EXPECT_EQ(dump(*tree), text);
}

TEST(MibReader, TheFixtureTreeRoundTrips) {
  TempRoot root;
  auto tree = parse_mib(compiled(root, testsupport::kNetscoutMibTree));
  ASSERT_TRUE(tree);
  // Counts every node of the fixture tree, so a node added to or removed from kNetscoutMibTree
  // changes this number.
  EXPECT_EQ(tree->size(), 32u);
}

TEST(MibReader, EveryCutOfTheFileIsRefused) {
  TempRoot root;
  std::vector<std::uint8_t> bytes = compiled(root, testsupport::kNetscoutMibTree);
  // The whole file has to load first; otherwise the refusals below would prove nothing about the
  // cuts.
  ASSERT_TRUE(parse_mib(bytes));
  // Runs from the empty input up to one byte short of the whole file.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(parse_mib(std::span(bytes.data(), cut))) << "cut at " << cut;
}

TEST(MibReader, TrailingBytesAreIgnored) {
  TempRoot root;
  std::vector<std::uint8_t> bytes = compiled(root, "iso 1\n");
  bytes.insert(bytes.end(), {0xff, 0xff, 0xff});
  EXPECT_TRUE(parse_mib(bytes));
}

TEST(MibReader, DamagedRecordsAreRefused) {
  struct Case {
    const char *what;
    const char *tree;
    bool loads;
  } cases[] = {
      {"label without its zero byte", "iso 1 unterminated\n", false},
      {"child flag with no child record", "iso 1 childflag=7\n  org 3\n", true},
      // The list's bytes then trail the tree and are ignored.
      {"enumeration flag other than 1 is no list", "iso 1 enum=a:1 enumflag=2\n", true},
  };
  for (const Case &c : cases) {
    TempRoot root;
    EXPECT_EQ(parse_mib(compiled(root, c.tree)) != nullptr, c.loads) << c.what;
  }
  // A has-child flag on the last record promises a record the file lacks.
  TempRoot root;
  std::vector<std::uint8_t> bytes = compiled(root, "iso 1\n");
  // Byte 0 of the file is the has-child flag of the first record, here also the last one.
  bytes[0] = 1;
  EXPECT_FALSE(parse_mib(bytes));
}

// Each node is the only child of the one before, indented two spaces further: depth 3 gives n0, n1
// and n2 at indents 0, 2 and 4.
std::string chain_of_depth(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i)
    text += std::string(2 * i, ' ') + "n" + std::to_string(i) + " 1\n";
  return text;
}

// The limit counts nodes on the path, root included: n0 to n127 load, and one more level is
// refused.
TEST(MibReader, DepthIsBoundedAt128Nodes) {
  TempRoot root;
  EXPECT_TRUE(parse_mib(compiled(root, chain_of_depth(128))));
  EXPECT_FALSE(parse_mib(compiled(root, chain_of_depth(129))));
}

// One root with 100000 children gives 100001 nodes at a depth of only 2. A reader that recursed
// once per peer would need 100000 stack frames here.
TEST(MibReader, ALongPeerChainNeedsNoDeepStack) {
  std::string text = "iso 1\n";
  for (int i = 0; i < 100000; ++i)
    text += "  p" + std::to_string(i) + " " + std::to_string(i) + "\n";
  TempRoot root;
  auto tree = parse_mib(compiled(root, text));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->size(), 100001u);
}

// The loaded fixture MIB, with PREFIX and SUFFIX as each case sets them.
class LoadedMib : public ::testing::Test {
 protected:
  // Writes the fixture file and loads it under the given settings; a null prefix leaves PREFIX
  // unset, which selects the default prefix. It may be called again within a test to reload with
  // other settings. A failed ASSERT leaves only this function, before init_mib runs and with the
  // variables still set.
  void load(const char *prefix = nullptr, bool suffix = false) {
    if (prefix)
      setenv("PREFIX", prefix, 1);
    else
      unsetenv("PREFIX");
    if (suffix)
      setenv("SUFFIX", "", 1);
    else
      unsetenv("SUFFIX");
    ASSERT_TRUE(
        testsupport::write_cmib(root.path("/etc/quorlind.cmib"), testsupport::kNetscoutMibTree));
    init_mib();
    // Both settings have to be taken in by init_mib itself: the conversions run after the
    // variables are gone, and the next load starts clean.
    unsetenv("PREFIX");
    unsetenv("SUFFIX");
  }
  // Puts a dot before each number, so {1, 3, 6} becomes ".1.3.6", the absolute form the fixture's
  // constants use.
  static std::string dotted(const Oid &id) {
    std::string s;
    for (oid o : id) s += "." + std::to_string(o);
    return s;
  }
  // Turns a refusal into the word "invalid", so one table can hold accepted and refused names
  // alike.
  std::string resolved(const std::string &name) {
    Oid id;
    return mib_read_objid(name, id) ? dotted(id) : "invalid";
  }
  // gtest builds a new fixture for each test, so a test that never calls load() starts without the
  // file.
  TempRoot root;
};

TEST_F(LoadedMib, TheProbesObjectNamesResolveToTheFixturesIdentifiers) {
  load();
  const struct {
    const char *name;
    const char *oid;
  } cases[] = {
      {".iso.org.dod.internet.private.enterprises.zentrok.adapter.ztkhdwr.ztkhdwrNumPorts.0",
       testsupport::kOidNumPorts},
      {".iso.org.dod.internet.private.enterprises.zentrok.adapter.opsys.opsysCardEC.0",
       testsupport::kOidCardEC},
      {".iso.org.dod.internet.private.enterprises.zentrok.printer.prtgen.prtgenInfoTable."
       "prtgenInfoEntry."
       "prtgenPrinterName.1",
       testsupport::kOidPrinterName},
      {".iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0", testsupport::kOidSysDescr},
      {".iso.org.dod.internet.private.enterprises.hp.nm.hp_system.net_peripheral.net_printer."
       "generalDeviceStatus."
       "gdStatusId.0",
       testsupport::kOidHpStatus},
  };
  for (const auto &c : cases) EXPECT_EQ(resolved(c.name), c.oid) << c.name;
}

// A number that names a known node still leads to its labels (.iso.3.dod), but after an unknown
// one such as 77 only numbers may follow. 4294967296 is one past the 32-bit range and is refused,
// not wrapped to 0.
TEST_F(LoadedMib, NamesMixLabelsAndNumbersWithinBounds) {
  load();
  const struct {
    std::string name;
    std::string oid;
  } cases[] = {
      {"system.sysDescr.0", ".1.3.6.1.2.1.1.1.0"},  // behind the default prefix
      {".1.3.6.1.2.1.1.1.0", ".1.3.6.1.2.1.1.1.0"},
      {".iso.3.dod.1.mgmt.77.5", ".1.3.6.1.2.77.5"},
      {".iso.org.dod.internet.mgmt.mib-2.system.sysDescr.4294967295",
       ".1.3.6.1.2.1.1.1.4294967295"},
      {".iso.org.dod.internet.mgmt.mib-2.system.sysDescr.4294967296", "invalid"},
      {".iso.org.DOD", "invalid"},          // labels match exactly
      {".iso.org.99.internet", "invalid"},  // no label below an unknown number
      {".iso..org", "invalid"},
      {".iso.org.", "invalid"},
      {".", "invalid"},
      {".nosuch", "invalid"},
  };
  for (const auto &c : cases) EXPECT_EQ(resolved(c.name), c.oid) << c.name;

  // Starts with one number and adds 127, which makes exactly the 128 allowed; a 129th is refused.
  std::string longest = ".1";
  for (int i = 1; i < 128; ++i) longest += ".7";
  EXPECT_NE(resolved(longest), "invalid");
  EXPECT_EQ(resolved(longest + ".7"), "invalid");
}

// The first two rows differ only in the prefix's final dot and give the same result. In the third,
// "1.3.6" and "1.2" join to 1.3.6.1.2, absolute even without a leading dot.
TEST_F(LoadedMib, PrefixGainsItsFinalDotAndLosesOnlyALeadingDot) {
  const struct {
    const char *prefix;
    const char *name;
    const char *oid;
  } cases[] = {
      {".1.3.6.1.4.1", "2.3", ".1.3.6.1.4.1.2.3"},
      {".1.3.6.1.4.1.", "2.3", ".1.3.6.1.4.1.2.3"},
      {"1.3.6", "1.2", ".1.3.6.1.2"},
      {".iso.org.dod.internet.private", "enterprises.zentrok", ".1.3.6.1.4.1.49999"},
  };
  for (const auto &c : cases) {
    // The prefix is fixed when the MIB is loaded, so each case loads it anew.
    load(c.prefix);
    EXPECT_EQ(resolved(c.name), c.oid) << c.prefix;
  }
}

TEST_F(LoadedMib, IdentifiersPrintAsLabelsOrByTheirLastNameWithSuffix) {
  Oid id;
  load();
  ASSERT_TRUE(mib_read_objid(testsupport::kOidSysDescr, id));
  EXPECT_EQ(mib_sprint_objid(id.data(), id.size()),
            ".iso.org.dod.internet.mgmt.mib-2.system.sysDescr.0");
  // 99 is not in the tree below mgmt, so from there on the numbers are printed as they are.
  const oid unknown[] = {1, 3, 6, 1, 2, 99, 4};
  EXPECT_EQ(mib_sprint_objid(unknown, 7), ".iso.org.dod.internet.mgmt.99.4");
  load(nullptr, true);
  // The identifier parsed before the reload is still good, since it holds numbers and no link to
  // the old tree.
  EXPECT_EQ(mib_sprint_objid(id.data(), id.size()), "sysDescr.0");
}

TEST_F(LoadedMib, ValuesPrintByTheirObjectsType) {
  load();
  Oid state;
  ASSERT_TRUE(mib_read_objid(
      ".iso.org.dod.internet.private.enterprises.zentrok.adapter.ztkhdwr.ztkhdwrState.0", state));
  netsnmp_variable_list *vars = nullptr;
  // net-snmp keeps ASN_INTEGER values as long, so the value and its size are passed as one.
  long two = 2;
  snmp_varlist_add_variable(&vars, state.data(), state.size(), ASN_INTEGER, &two, sizeof two);
  EXPECT_EQ(mib_sprint_variable(*vars),
            ".iso.org.dod.internet.private.enterprises.zentrok.adapter.ztkhdwr."
            "ztkhdwrState.0 = INTEGER: down(2)");
  snmp_free_varbind(vars);
  // Freeing the list does not clear the pointer, and the next add would append to the freed list.
  vars = nullptr;
  snmp_varlist_add_variable(&vars, state.data(), state.size(), ASN_OCTET_STR, "up", 2);
  EXPECT_THAT(
      mib_sprint_variable(*vars),
      ::testing::EndsWith("ztkhdwrState.0 = Wrong Type (should be INTEGER): STRING: \"up\""));
  snmp_free_varbind(vars);
}

// EXPECT_EXIT runs init_mib in a child process, so its exit doesn't end the test program, and
// matches what it wrote to stderr.
TEST_F(LoadedMib, AMissingOrDamagedFileEndsTheProgramWithStatus2) {
  EXPECT_EXIT(init_mib(), ::testing::ExitedWithCode(2),
              "^Couldn't find /etc/quorlind.cmib file\n$");
  // The length is given because the text holds zero bytes. The record stops inside its label,
  // without the closing zero byte, and gets the same message as a missing file.
  root.write("/etc/quorlind.cmib", std::string("\x01\x00\x00iso", 6));
  EXPECT_EXIT(init_mib(), ::testing::ExitedWithCode(2),
              "^Couldn't find /etc/quorlind.cmib file\n$");
}

}  // namespace
}  // namespace netscout
