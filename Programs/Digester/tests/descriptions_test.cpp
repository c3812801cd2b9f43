// The system's own description set: it compiles, its compiled files hold the
// nodes the filters and the client look up, and the build's description
// list is the one the compiler records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "datamodel/tests/read_back.h"
#include "tests/support/temp_root.h"

namespace {

// The texts come from the source tree and the compiled files from the build tree, so the tests can
// set a fresh compile beside the build's own result.
const std::string kSources = std::string(QUORLIN_SOURCE_DIR) + "/Programs/Digester/descriptions";
const std::string kBuilt = std::string(QUORLIN_BINARY_DIR) + "/Programs/Digester/descriptions";

// Gives a test its own root with the output folders already there, since the compiler does not
// create a missing one. A device database needs the pdd folder too, because the description list
// lies there whichever kind of text is compiled.
class DescriptionSet : public ::testing::Test {
 protected:
  DescriptionSet() {
    std::filesystem::create_directories(root.path("/usr/quorlin/etc/pdd/bin"));
    std::filesystem::create_directories(root.path("/usr/quorlin/etc/ddd/bin"));
    std::filesystem::create_directories(root.path("/bin"));
    // The compiler finds the description line with grep at a fixed path, which under the test root
    // leads to the real program.
    std::filesystem::create_symlink("/bin/grep", root.path("/bin/grep"));
  }

  // Compiles source (under the set's folder) to /usr/quorlin/etc/<output>.b;
  // the compiled file's path.
  std::string compile(const std::string &source, const std::string &output) {
    std::string out = root.path("/usr/quorlin/etc/" + output);
    testsupport::RunResult r =
        testsupport::run({testsupport::built_program("Programs/Digester/Digester"), "-f",
                          kSources + "/" + source, "-o", out});
    // A failed compile is recorded but does not stop the test; the path comes back all the same,
    // and the ASSERT on the reader that follows ends the test if nothing readable is there.
    EXPECT_EQ(r.status, 0) << r.err;
    return out + ".b";
  }

  testsupport::TempRoot root;
};

TEST_F(DescriptionSet, PrinterDescriptionsCompileAsTheBuildCompiledThem) {
  // The order of the names matters: both compiles share one root and the list grows by appending,
  // so the laser printer has to come first for the list to match below.
  for (const char *name : {"laser_ps_pcl", "dotmatrix_escp"}) {
    std::string compiled = compile(std::string("pdd/") + name, std::string("pdd/bin/") + name);
    EXPECT_EQ(testsupport::TempRoot::read(compiled),
              testsupport::TempRoot::read(kBuilt + "/pdd/bin/" + name + ".b"))
        << name;
  }
  EXPECT_EQ(testsupport::TempRoot::read(root.path("/usr/quorlin/etc/pdd/bin/desc.file")),
            "laser_ps_pcl.b=Laser printer, PostScript and PCL\n"
            "dotmatrix_escp.b=Dot matrix printer, ESC/P\n");
  // The same two lines are expected from the build, so its compile order has to agree with the
  // loop above.
  EXPECT_EQ(testsupport::TempRoot::read(kBuilt + "/pdd/bin/desc.file"),
            "laser_ps_pcl.b=Laser printer, PostScript and PCL\n"
            "dotmatrix_escp.b=Dot matrix printer, ESC/P\n");
}

TEST_F(DescriptionSet, LaserPrinterOffersItsDataStreamsAndCodes) {
  ReadBack tree(compile("pdd/laser_ps_pcl", "pdd/bin/laser_ps_pcl"));
  ASSERT_TRUE(tree.ok());
  const PddNode *ps = tree.find<PddNode>("ps", NODE_PDD);
  // The ASSERT forms return from the test on failure, which keeps the lines after them from
  // reading through a null pointer or past the end of a list.
  ASSERT_NE(ps, nullptr);
  EXPECT_STREQ(ps->init_sequence, "ps_jobname,ps_username,ps_copies,ps_duplex,ps_resolution");
  EXPECT_STREQ(ps->banner_init_sequence, "ps_jobname,ps_username");
  // Codes are stored as written: ${10} is still five characters of text in the compiled file.
  EXPECT_STREQ(ps->end_string, "@PJL ENTER LANGUAGE = POSTSCRIPT${10}");
  ASSERT_NE(tree.find<PddNode>("pcl", NODE_PDD), nullptr);
  const ListNode *streams = tree.find<ListNode>("ds_list", NODE_LIST);
  ASSERT_NE(streams, nullptr);
  ASSERT_EQ(streams->count, 4);
  EXPECT_STREQ(streams->items[0].value, "ps");
  EXPECT_STREQ(streams->items[1].value, "pcl");
  EXPECT_STREQ(streams->items[2].value, "automatic");
  EXPECT_STREQ(streams->items[3].value, "passthrough");
  const ListNode *jobname = tree.find<ListNode>("ps_jobname", NODE_LIST);
  ASSERT_NE(jobname, nullptr);
  EXPECT_STREQ(jobname->items[0].printer_code, "@PJL SET JOBNAME = ");
  // An item without a p_code line reads back as "none", not as an empty text.
  EXPECT_STREQ(jobname->items[1].printer_code, "none");
  const NumberNode *copies = tree.find<NumberNode>("ps_copies", NODE_NUMBER);
  ASSERT_NE(copies, nullptr);
  EXPECT_STREQ(copies->printerCode, "@PJL SET COPIES = $${ps_copies}${10}");
  const StringNode *banner = tree.find<StringNode>("ps_banner_file", NODE_STRING);
  ASSERT_NE(banner, nullptr);
  EXPECT_STREQ(banner->value, "");
  const MenuNode *options = tree.find<MenuNode>("ps_options", NODE_MENU);
  ASSERT_NE(options, nullptr);
  // Children are counted from 0 in the order of the menu's entries, so this is the eighth; an
  // entry put before it in the description moves it.
  EXPECT_EQ(options->children[7].type, NODE_MENU);
  EXPECT_STREQ(options->children[7].name, "ps_banner_options");
}

TEST_F(DescriptionSet, DotMatrixPrinterSendsItsSpacingAsAByte) {
  ReadBack tree(compile("pdd/dotmatrix_escp", "pdd/bin/dotmatrix_escp"));
  ASSERT_TRUE(tree.ok());
  const NumberNode *spacing = tree.find<NumberNode>("escp_spacing", NODE_NUMBER);
  ASSERT_NE(spacing, nullptr);
  // The number type is checked along with the code, since the code holds only a reference to the
  // block and not the form in which its value goes out.
  EXPECT_EQ(spacing->numberType, 1);
  EXPECT_STREQ(spacing->printerCode, "${27}3$${escp_spacing}");
}

TEST_F(DescriptionSet, DeviceDatabaseNamesEveryTransport) {
  std::string compiled = compile("ddd/solaris_2", "ddd/bin/solaris_2");
  EXPECT_EQ(testsupport::TempRoot::read(compiled),
            testsupport::TempRoot::read(kBuilt + "/ddd/bin/solaris_2.b"));
  ReadBack tree(compiled);
  ASSERT_TRUE(tree.ok());
  const struct {
    const char *type, *program;
  } transports[] = {{"network", "/usr/quorlin/bin/netfeed"},
                    {"network_ejn", "/usr/quorlin/bin/npafeed"},
                    {"serial", "/usr/quorlin/bin/serialfeed"},
                    {"parallel", "/usr/quorlin/bin/parfeed"}};
  // The block names are the transport types themselves, so a type leads straight to the program
  // that serves it.
  for (const auto &t : transports) {
    const DddNode *block = tree.find<DddNode>(t.type, NODE_DDD);
    ASSERT_NE(block, nullptr) << t.type;
    EXPECT_STREQ(block->transport, t.program);
  }
  const ListNode *types = tree.find<ListNode>("transport_type", NODE_LIST);
  ASSERT_NE(types, nullptr);
  // The positions are part of what is tested: both network types must stay at the end, at 2 and 3
  // of the four, or dropping the last two would remove others.
  ASSERT_EQ(types->count, 4);
  // Without a management server the client drops the last two.
  EXPECT_STREQ(types->items[2].value, "network");
  EXPECT_STREQ(types->items[3].value, "network_ejn");
  for (const char *options :
       {"network_options", "network_options_ejn", "serial_options", "parallel_options"})
    EXPECT_NE(tree.find<MenuNode>(options, NODE_MENU), nullptr) << options;
  EXPECT_NE(tree.find<ListNode>("harrok_ports", NODE_LIST), nullptr);
  EXPECT_NE(tree.find<StringNode>("network_host", NODE_STRING), nullptr);
}

}  // namespace
