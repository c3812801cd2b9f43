// Digester end to end: text descriptions in a private root, compiled by the
// program, read back with the data model's reader.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Programs/Digester/tests/description_texts.h"
#include "datamodel/tests/read_back.h"
#include "tests/support/temp_root.h"

namespace {

using namespace texts;
using testsupport::RunResult;

// Runs the built compiler on texts placed under a private root. Exit status 1 stands for syntax
// errors, command line errors and report limits in these tests, and 255, which is how an exit
// status of -1 reads, for texts that parse but are refused and for output that cannot be written.
class Digester : public ::testing::Test {
 protected:
  // The description list's folder, and the grep that finds a text's
  // description line (a fixed path, so under the test root).
  Digester() {
    std::filesystem::create_directories(root.path("/usr/quorlin/etc/pdd/bin"));
    std::filesystem::create_directories(root.path("/bin"));
    std::filesystem::create_symlink("/bin/grep", root.path("/bin/grep"));
  }

  // Belongs to one test only, so files and the description list last from one compile to the next
  // within a test but not between tests.
  testsupport::TempRoot root;

  static std::string program() { return testsupport::built_program("Programs/Digester/Digester"); }

  // Compiles text from /work/<name>; the output is /work/<name>.b.
  RunResult compile(const std::string &text, const std::string &name = "desc") {
    std::string source = root.write("/work/" + name, text);
    return testsupport::run({program(), "-f", source});
  }
  std::string output(const std::string &name = "desc") const {
    return root.path("/work/" + name + ".b");
  }
  // Tells only that a file is there; an earlier compile in the same test may have left it.
  bool written(const std::string &name = "desc") const {
    return access(output(name).c_str(), F_OK) == 0;
  }
  std::string description_list() const {
    return testsupport::TempRoot::read(root.path("/usr/quorlin/etc/pdd/bin/desc.file"));
  }
};

// The option groups that may follow the description blocks.
TEST_F(Digester, AcceptsTheElevenGroupSequences) {
  const std::string L = list_block("ps_orient", item("Portrait", "portrait"));
  const std::string S = string_block("ps_form_name");
  const std::string N = number_block("ps_copies");
  // Adds the last newline itself, so an entry text needs newlines only between its lines, as in
  // the last sequence.
  auto M = [](const std::string &entry) { return menu_block("ps_options", entry + "\n"); };
  // The empty text holds the fourth place, for menus alone, so that the numbers in the failure
  // messages run from 1 to 11. The loop skips it and the compile after the loop tests it.
  const std::vector<std::string> sequences = {
      L,
      N,
      S,
      "",
      S + M("sub_string \"ps_form_name\""),
      L + M("sub_list \"ps_orient\""),
      N + M("sub_number \"ps_copies\""),
      L + S + M("sub_list \"ps_orient\""),
      L + N + M("sub_number \"ps_copies\""),
      S + N + M("sub_string \"ps_form_name\""),
      L + S + N + M("sub_list \"ps_orient\"\nsub_string \"ps_form_name\"")};
  for (size_t i = 0; i < sequences.size(); i++) {
    if (sequences[i].empty()) continue;
    RunResult r = compile(pdd(sequences[i]));
    EXPECT_EQ(r.status, 0) << "sequence " << i + 1 << "\n" << r.err;
    EXPECT_TRUE(written()) << "sequence " << i + 1;
    // Without this the file from one sequence would satisfy written() for the next, even if that
    // one wrote nothing.
    std::filesystem::remove(output());
  }
  // Menus alone are grammatical, but the first menu has no earlier menu to
  // name.
  RunResult menus = compile(pdd(M("sub_menu \"ps_options\"")));
  EXPECT_EQ(menus.status, 255);
  EXPECT_EQ(menus.err.find("syntax error"), std::string::npos) << menus.err;
  EXPECT_NE(menus.err.find("Missing predefined MENU block "), std::string::npos);
}

// The grammar wants lists, then strings, then numbers, then menus, and once two kinds of options
// are present the menus are required. These texts break one of those rules or the form of a block.
TEST_F(Digester, RefusesOtherGroupSequencesAsSyntaxErrors) {
  const std::string L = list_block("ps_orient", item("Portrait", "portrait"));
  const std::string S = string_block("ps_form_name");
  const std::string N = number_block("ps_copies");
  const std::string M = menu_block("m", "sub_list \"ps_orient\"\n");
  // A group that is complete on its own is written before the block that
  // cannot follow it is refused.
  const struct {
    const char *what;
    std::string groups;
    bool written;
  } cases[] = {
      {"lists and strings without menus", L + S, false},
      {"strings and numbers without menus", S + N, false},
      {"strings before lists", S + L + M, true},
      {"numbers before strings", N + S + M, true},
      {"no option block", "", false},
      {"a list block with a next line",
       "list \"l\" {\ntitle \"t\"\nprompt \"p\"\nhelp \"h\"\nnext_ptr \"none\"\noption_type list "
       "{\n" +
           item("A", "a") + "}\n}\n",
       false},
      {"a menu without entries", S + menu_block("m", ""), false},
      {"an unused keyword", "tag \"x\"\n" + L, false},
  };
  for (const auto &c : cases) {
    // Removed before the compile, because some cases leave a file and the next case must start
    // without one.
    std::filesystem::remove(output());
    RunResult r = compile(pdd(c.groups));
    EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find(": syntax error at '"), std::string::npos) << c.what;
    // A file may have been written, yet the run must not claim to be complete.
    EXPECT_EQ(r.err.find("Compilation Complete"), std::string::npos) << c.what;
    EXPECT_EQ(written(), c.written) << c.what;
  }
}

// The values of the first list must name description blocks, with "automatic" accepted although no
// block has that name.
TEST_F(Digester, ChecksTheDataStreamListAgainstTheDescriptionBlocks) {
  std::string two_blocks = "pdd_file\n" + pdd_block("ps") + pdd_block("pcl");
  RunResult ok = compile(two_blocks + list_block("ds_list", item("PS", "ps") + item("PCL", "pcl") +
                                                                item("Auto", "automatic")));
  EXPECT_EQ(ok.status, 0) << ok.err;
  RunResult bad =
      compile(two_blocks + list_block("ds_list", item("PS", "ps") + item("PCX", "pcx")));
  EXPECT_EQ(bad.status, 255);
  // Lines count from 0. The opening line and two blocks of twelve make 25 lines, the list's head
  // makes five more and its two items six, so the brace that closes the items is the 37th line,
  // reported as 36.
  EXPECT_NE(bad.err.find("Failed.\n\n \n36: Missing predefined Initialization Block  at '}'"),
            std::string::npos)
      << bad.err;
  EXPECT_NE(bad.err.find("\nCompilation aborted. \n\n"), std::string::npos);
  // Only the first list chooses a data stream.
  RunResult second = compile(two_blocks + list_block("ds_list", item("PS", "ps")) +
                             list_block("other", item("X", "x")));
  EXPECT_EQ(second.status, 0) << second.err;
}

// An entry is looked up while its menu is being read, so the block it names must stand earlier in
// the text and have the type of the keyword. That is why a menu further down does not count, nor
// the menu being read itself.
TEST_F(Digester, ChecksMenuEntriesAgainstEarlierBlocks) {
  const std::string S = string_block("ps_form_name");
  const std::string N = number_block("ps_copies");
  const struct {
    const char *what;
    std::string groups;
    int status;
    const char *report;
  } cases[] = {
      {"an earlier menu",
       S + menu_block("inner", "sub_string \"ps_form_name\"\n") +
           menu_block("outer", "sub_menu \"inner\"\n"),
       0, nullptr},
      {"a later menu",
       S + menu_block("outer", "sub_menu \"inner\"\n") +
           menu_block("inner", "sub_string \"ps_form_name\"\n"),
       255, "Missing predefined MENU block "},
      {"itself", S + menu_block("m", "sub_menu \"m\"\n"), 255, "Missing predefined MENU block "},
      {"a missing list", S + menu_block("m", "sub_list \"nolist\"\n"), 255,
       "Missing predefined LIST block "},
      {"a missing number", S + menu_block("m", "sub_number \"nonum\"\n"), 255,
       "Missing predefined NUMBER block "},
      {"a number as a string", S + N + menu_block("m", "sub_string \"ps_copies\"\n"), 255,
       "Missing predefined STRING block "},
  };
  for (const auto &c : cases) {
    std::filesystem::remove(output());
    RunResult r = compile(pdd(c.groups));
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    // A null report marks the case that must succeed; the others must also name the missing kind
    // and leave no file.
    if (c.report) {
      EXPECT_NE(r.err.find(std::string("Failed.\n\n \n")), std::string::npos) << c.what;
      EXPECT_NE(r.err.find(c.report), std::string::npos) << c.what << "\n" << r.err;
      EXPECT_FALSE(written()) << c.what;
    }
  }
  // The name exists but belongs to a number block. find_sub_item warns with the type that was
  // asked for, STRING, and the lookup still fails.
  RunResult typed = compile(pdd(S + N + menu_block("m", "sub_string \"ps_copies\"\n")));
  EXPECT_NE(typed.err.find("\n\n Warning: block 'ps_copies' seems to have incorrect TYPE,\n"
                           " I think it should be: STRING\n"),
            std::string::npos)
      << typed.err;
}

// Next fields are checked once the whole text is read, so block a may point to ps_copies further
// down. Names with "()" and the word "none" need no block.
TEST_F(Digester, ChecksNextFieldsAfterAllGroups) {
  const std::string N = number_block("ps_copies", "done()");
  RunResult ok = compile(pdd(string_block("a", "ps_copies") + N +
                             menu_block("m", "sub_number \"ps_copies\"\n", "none")));
  EXPECT_EQ(ok.status, 0) << ok.err;
  RunResult bad = compile(pdd(string_block("a", "gone") + string_block("b", "gone") +
                              string_block("c", "nonexistent")));
  EXPECT_EQ(bad.status, 255);
  // Two blocks ask for gone, which is listed once because the names are sorted and reduced first.
  // The third name, nonexistent, is not listed, since it contains "none". The list goes to
  // standard output while the progress lines go to standard error.
  EXPECT_EQ(bad.out,
            "\n\nERROR: Unrefrenced blocks\nThe following blocks are reference by the next_ptr "
            "but not found:\n\n\tgone \n");
  size_t checking = bad.err.find("Checking for required and parsed blocks ....");
  ASSERT_NE(checking, std::string::npos) << bad.err;
  // 44 is the length of the text searched for above, dots included, so the comparison starts right
  // after it and covers the rest of the output.
  EXPECT_EQ(bad.err.substr(checking + 44), "Failed.\n\n\nCompilation aborted. \n\n");
}

// The sequences stand in the first block and name blocks that come later, so they too can be
// checked only after the groups are read. The blanks must go before the items are compared, or "
// ps_orient" would not match its block.
TEST_F(Digester, ChecksInitSequencesAndStoresThemWithoutBlanks) {
  std::string head = "pdd_file\n" + pdd_block("ps", "ps_copies, ps_orient", "none,  ps_copies");
  std::string groups = list_block("ps_orient", item("P", "portrait")) + number_block("ps_copies") +
                       menu_block("m", "sub_list \"ps_orient\"\n");
  RunResult ok = compile(head + groups);
  ASSERT_EQ(ok.status, 0) << ok.err;
  ReadBack tree(output());
  ASSERT_TRUE(tree.ok());
  const PddNode *ps = tree.find<PddNode>("ps", NODE_PDD);
  ASSERT_NE(ps, nullptr);
  EXPECT_STREQ(ps->init_sequence, "ps_copies,ps_orient");
  // "none" is accepted as one item among others and stays in the stored text.
  EXPECT_STREQ(ps->banner_init_sequence, "none,ps_copies");

  // ps_copies is found, so the report names ps_x, the first item without a block.
  RunResult bad = compile("pdd_file\n" + pdd_block("ps", "ps_copies,ps_x") + groups);
  EXPECT_EQ(bad.status, 255);
  EXPECT_NE(bad.err.find("Failed.\n\nERROR !! Block 'ps_x' is refrenced in 'init_sequence' "
                         "field.\nThis block is not found in this file.\n\n"),
            std::string::npos)
      << bad.err;
  // The init sequence is "none" here and passes, which lets the check reach the banner sequence; a
  // bad item in the first would have ended it.
  RunResult banner = compile("pdd_file\n" + pdd_block("ps", "none", "ps_y") + groups);
  EXPECT_NE(banner.err.find("'ps_y' is refrenced in 'banner_init_sequence' field"),
            std::string::npos);
  // Both sequences default to "none", so a description whose only option is a string block passes.
  RunResult alone = compile(pdd(string_block("s")));
  EXPECT_EQ(alone.status, 0) << alone.err;
}

// A default_item line marks the item that follows it. Without one the index is 0; in the third
// case the marks stand before A and C, and the later one wins, giving 2.
TEST_F(Digester, TakesTheLastDefaultItem) {
  const struct {
    std::string items;
    int index;
  } cases[] = {
      {item("A", "a") + item("B", "b") + item("C", "c"), 0},
      {item("A", "a") + "default_item\n" + item("B", "b") + item("C", "c"), 1},
      {"default_item\n" + item("A", "a") + item("B", "b") + "default_item\n" + item("C", "c"), 2},
  };
  for (const auto &c : cases) {
    // A compile that fails ends the test here, so the reader does not go on to the file of the
    // case before.
    ASSERT_EQ(compile(pdd(list_block("l", c.items))).status, 0);
    ReadBack tree(output());
    const ListNode *l = tree.find<ListNode>("l", NODE_LIST);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->defaultItem, c.index);
  }
}

// These texts satisfy the grammar, so the status is 255 and not 1. The first two have a body that
// does not fit the block and print nothing on standard output. The other four break a rule on
// their values: six characters against a maximum of 5, "_" in both sets, a minimum of 10 over a
// maximum of 5, and a default of 11 above 10.
TEST_F(Digester, RefusesBlocksThatWouldHaveNoRecord) {
  const struct {
    const char *what;
    std::string groups;
    const char *out;  // the constructor's refusal
  } cases[] = {
      {"a list body in a string block",
       "string \"s\" {\ntitle \"t\"\nprompt \"p\"\nhelp \"h\"\noption_type list {\n" +
           item("A", "a") + "}\n}\n",
       ""},
      {"a menus body",
       "list \"l\" {\ntitle \"t\"\nprompt \"p\"\nhelp \"h\"\noption_type menus {\n"
       "menus \"x\"\n}\n}\n",
       ""},
      {"a default longer than the maximum length",
       string_block("s", "",
                    "valid_type 2\ndefault_string \"abcdef\"\nexclude_chars_set \"#\"\n"
                    "include_chars_set \"_\"\nmax_length 5\nvalidation_function \"none\"\n"),
       "Error: Maximum length of this field is less than the length of the default string.\n"},
      {"overlapping character sets",
       string_block("s", "",
                    "valid_type 2\ndefault_string \"ab\"\nexclude_chars_set \"#_\"\n"
                    "include_chars_set \"_\"\nmax_length 5\nvalidation_function \"none\"\n"),
       "Overlapping include and exclude characters\n"},
      {"a minimum above the maximum",
       number_block("n", "",
                    "default_value 10\ndecimal 0\nmin 10\nmax 5\nnumber_type 0\n"
                    "validation_function \"none\"\n"),
       "Error: Minimum Range is greater than maximum range.\n"},
      {"a default out of range",
       number_block("n", "",
                    "default_value 11\ndecimal 0\nmin 0\nmax 10\nnumber_type 0\n"
                    "validation_function \"none\"\n"),
       "Error: Default value is out of range.\n"},
  };
  for (const auto &c : cases) {
    std::filesystem::remove(output());
    RunResult r = compile(pdd(c.groups));
    EXPECT_EQ(r.status, 255) << c.what << "\n" << r.err;
    // Compared whole, so a refusal prints exactly its own message, or nothing, on standard output.
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_NE(r.err.find("Failed.\n\n \n"), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_FALSE(written()) << c.what;
  }
}

// The first description is finished and saved when the second pdd_file line turns up, and the
// later error does not take the file back. A caller therefore has to go by the exit status and not
// by the presence of the output.
TEST_F(Digester, WritesTheFirstDescriptionBeforeASecondOneFails) {
  std::string one = pdd(string_block("s"));
  RunResult r = compile(one + "pdd_file\n" + pdd_block("pcl") + string_block("t"));
  EXPECT_TRUE(written());
  EXPECT_NE(r.err.find("Successful.\n \n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(": syntax error at 'pdd_file'"), std::string::npos) << r.err;
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.err.find("Compilation Complete"), std::string::npos);
}

TEST_F(Digester, PrintsEveryStepOfASuccessfulCompile) {
  RunResult r = compile("# DESCRIPTION: Device database\nddd_file\n" +
                        ddd_block("serial", "/usr/quorlin/bin/serialfeed") +
                        list_block("transport_type", item("Serial", "serial")));
  ASSERT_EQ(r.status, 0) << r.err;
  // What comes before the first progress line is cut off; from there the output must match to the
  // last character. If that line is missing, find gives npos, substr throws and the test fails.
  EXPECT_EQ(r.err.substr(r.err.find("\nChecking syntax ...")),
            "\nChecking syntax ..."
            ".........................Successful.\n"
            "Checking for required and parsed blocks ....Successful.\n"
            "Checking for initialization blocks .........Successful.\n"
            " \nParsing of Device Definition Database is complete.\n\n\n"
            "creating '" +
                output() +
                "' ...Successful.\n"
                "Successful.\n"
                "\nUpdating the description file.\n\n"
                "\nCompilation Complete.\n\n");
  // A device database is entered in the same list as the printers, under its output's file name
  // and with the text of its own description line.
  EXPECT_EQ(description_list(), "desc.b=Device database\n");
}

// The existing file changes the message from "creating" to "overwriting". Equal bytes mean that
// nothing which differs between runs, such as a time or a memory address, gets into the file.
TEST_F(Digester, OverwritesItsOutputWithTheSameBytes) {
  std::string text = pdd(list_block("l", item("A", "a")));
  ASSERT_EQ(compile(text).status, 0);
  std::string first = testsupport::TempRoot::read(output());
  RunResult again = compile(text);
  EXPECT_NE(again.err.find("overwriting '" + output() + "' ...Successful.\n"), std::string::npos);
  EXPECT_EQ(testsupport::TempRoot::read(output()), first);
}

// The output must not be written through an existing link: afterwards a plain file stands in the
// link's place and the file it pointed to keeps its content. Opening the output path for writing
// directly would follow the link and break this.
TEST_F(Digester, ReplacesALinkAtItsOutputAndLeavesItsTarget) {
  std::string target = root.write("/elsewhere/target", "keep me");
  std::filesystem::create_directories(root.path("/work"));
  std::filesystem::create_symlink(target, output());
  ASSERT_EQ(compile(pdd(string_block("s"))).status, 0);
  EXPECT_FALSE(std::filesystem::is_symlink(output()));
  EXPECT_EQ(testsupport::TempRoot::read(target), "keep me");
}

TEST_F(Digester, LeavesTheOldOutputWhenACompileFails) {
  ASSERT_EQ(compile(pdd(string_block("s"))).status, 0);
  std::string good = testsupport::TempRoot::read(output());
  // A text the file cannot hold fails in the writer.
  RunResult r = compile(pdd(string_block("s", "",
                                         "valid_type 2\ndefault_string \"a$$$b\"\n"
                                         "exclude_chars_set \"#\"\ninclude_chars_set \"_\"\n"
                                         "max_length 9\nvalidation_function \"none\"\n")));
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("cannot store 'a$$$b'"), std::string::npos) << r.err;
  EXPECT_EQ(testsupport::TempRoot::read(output()), good);
  std::vector<std::string> left;
  // The folder may hold nothing but the source and the old output, so a failed write has to clear
  // away any working file it made there. The iterator gives no fixed order, hence the sort before
  // the comparison.
  for (const auto &e : std::filesystem::directory_iterator(root.path("/work")))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"desc", "desc.b"}));
}

// The folder in the -o path does not exist and is not created. The message gives the full name
// with the added .b, and the status is that of a refused text and not of a command line error.
TEST_F(Digester, ReportsAnOutputItCannotCreate) {
  std::string source = root.write("/work/desc", pdd(string_block("s")));
  RunResult r = testsupport::run({program(), "-f", source, "-o", root.path("/missing/dir/out")});
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("creating '" + root.path("/missing/dir/out.b") +
                       "' ...Failed.\nopen failed: can't open " + root.path("/missing/dir/out.b") +
                       " for writing.\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("\nCompilation aborted. \n\n"), std::string::npos);
}

// With -o the output goes where it is told and nothing appears beside the source. The list entry
// takes the output's name, printer.b, not the source's.
TEST_F(Digester, NamesItsOutputAndDescriptionEntry) {
  std::string source = root.write("/work/laser", pdd(string_block("s")));
  std::filesystem::create_directories(root.path("/out"));
  RunResult r = testsupport::run({program(), "-f", source, "-o", root.path("/out/printer")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(root.path("/out/printer.b")));
  EXPECT_FALSE(std::filesystem::exists(root.path("/work/laser.b")));
  EXPECT_EQ(description_list(), "printer.b=Test printer\n");
  ASSERT_EQ(compile(pdd(string_block("s")), "laser").status, 0);
  EXPECT_TRUE(written("laser"));
  // The second compile adds its line at the end and keeps the first, although that output lies in
  // another folder.
  EXPECT_EQ(description_list(), "printer.b=Test printer\nlaser.b=Test printer\n");
}

// Command line errors end with status 1 and the usage text. The usage text names the program as it
// was called, so the expected text is built from the same path.
TEST_F(Digester, EndsWithTheStatusOfItsCommandLine) {
  std::string source = root.write("/work/desc", pdd(string_block("s")));
  const std::string usage = "\nUsage: " + program() + " <-f infile> [-o outfile] \n\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{}, 1, usage},
      {{"-o", "x"}, 1, "\nERROR " + program() + ": No input file specified.\n" + usage},
      {{"-f", root.path("/work/none")},
       1,
       "\nERROR " + program() + ": Can't Open " + root.path("/work/none") + ".\n\n" + usage},
      {{"-f", source, "-o", std::string(255, 'o')}, 1, usage},
  };
  for (const auto &c : cases) {
    std::vector<std::string> argv = {program()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    RunResult r = testsupport::run(argv);
    EXPECT_EQ(r.status, c.status);
    // Only the end of the output is compared, which leaves room for anything printed before the
    // usage text.
    EXPECT_TRUE(r.err.ends_with(c.err)) << r.err;
  }
  // The source is given and valid, so the unknown option alone has to stop the run before an
  // output is written.
  RunResult unknown = testsupport::run({program(), "-x", "-f", source});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("invalid option"), std::string::npos);
  EXPECT_NE(unknown.err.find(usage), std::string::npos);
  EXPECT_FALSE(written());
}

TEST_F(Digester, EndsTheRunAtTheReportLimits) {
  // Five stray braces are enough to reach the limit on errors, and the run ends there instead of
  // reading on.
  RunResult errors = compile("} } } } }\n");
  EXPECT_EQ(errors.status, 1);
  EXPECT_NE(errors.err.find("\n\nToo many errors - I am out of here !! \n\n"), std::string::npos);
  // The two quotes count towards the length: 1022 characters and the quotes make 1024, which is
  // already too long. This message goes to standard output, unlike the one for too many errors.
  RunResult longer = compile("\"" + std::string(1022, 'x') + "\"\n");
  EXPECT_EQ(longer.status, 1);
  EXPECT_EQ(longer.out, "Input string too long, limit 1024\n");
  EXPECT_FALSE(written());
}

TEST_F(Digester, ReportsTheLineOfAnError) {
  // Line numbers start at 0 and empty lines count, so the brace on the third line is reported at
  // 2, and the word on the first line below at 0.
  RunResult r = compile("pdd_file\n\npdd_block \"ps\" }\n");
  EXPECT_NE(r.err.find(" \n2: syntax error at '}'\n\n"), std::string::npos) << r.err;
  RunResult first = compile("menus\n");
  EXPECT_NE(first.err.find(" \n0: syntax error at 'menus'\n\n"), std::string::npos) << first.err;
}

TEST_F(Digester, RefusesLinesThatEndInACarriageReturn) {
  std::string text = pdd(string_block("s"));
  std::string crlf;
  // Turns each line end into a carriage return and a newline and copies the other characters as
  // they are. The scanner does not pass over the carriage return as a blank, so it is reported as
  // the offending text.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  RunResult r = compile(crlf);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(": syntax error at '\r'"), std::string::npos) << r.err;
}

// Every field of every block kind, from the text to the file and back.
TEST_F(Digester, ReadsBackEveryFieldItCompiled) {
  // The text differs from the defaults wherever a default would hide a lost field: optional lines
  // are given in one item and left out in the next, and the second item is marked as the default.
  std::string text =
      "pdd_file\n" + pdd_block("ps", "ps_copies , ps_orient", "ps_orient") + pdd_block("pcl") +
      list_block("ds_list", item("PS", "ps", "p_code \"${27}P\"\nnext_ptr \"m\"\n") +
                                "default_item\n" + item("PCL", "pcl")) +
      list_block("ps_orient", item("Portrait", "portrait")) +
      string_block("ps_form", "done()",
                   "valid_type 1 4 16\ndefault_string \" \"\nexclude_chars_set \"#\"\n"
                   "include_chars_set \"_\"\nmax_length 12\nvalidation_function \"valid_ip()\"\n"
                   "p_code \"${27}F\"\n") +
      number_block("ps_copies") +
      menu_block("m", "sub_list \"ps_orient\"\nsub_string \"ps_form\"\nsub_number \"ps_copies\"\n",
                 "install_queue()");
  RunResult r = compile(text);
  ASSERT_EQ(r.status, 0) << r.err;
  ReadBack tree(output());
  ASSERT_TRUE(tree.ok());
  // Two description blocks, two lists, a string, a number and a menu make seven; items and menu
  // entries are not nodes of their own.
  ASSERT_EQ(tree.count(), 7);
  const PddNode *ps = tree.find<PddNode>("ps", NODE_PDD);
  ASSERT_NE(ps, nullptr);
  EXPECT_STREQ(ps->tag, "ps");
  EXPECT_STREQ(ps->init_sequence, "ps_copies,ps_orient");
  EXPECT_STREQ(ps->banner_init_sequence, "ps_orient");
  EXPECT_STREQ(ps->init_modes, "${27}E");
  EXPECT_STREQ(ps->end_string, "${27}%-12345X");
  EXPECT_STREQ(ps->special_string1, "none");
  EXPECT_STREQ(ps->special_string2, "s2");
  EXPECT_STREQ(ps->special_string3, "s3");
  EXPECT_EQ(ps->special_char1, 1);
  EXPECT_EQ(ps->special_char2, 2);
  EXPECT_EQ(ps->special_char3, 3);
  const ListNode *ds = tree.find<ListNode>("ds_list", NODE_LIST);
  ASSERT_NE(ds, nullptr);
  EXPECT_STREQ(ds->label, "ds_list title");
  EXPECT_STREQ(ds->description, "Choose");
  EXPECT_STREQ(ds->help, "List_Help");
  EXPECT_STREQ(ds->tag, "ds_list");
  // The default_item line stands before PCL, the second item, so the index is 1.
  EXPECT_EQ(ds->defaultItem, 1);
  ASSERT_EQ(ds->count, 2);
  EXPECT_STREQ(ds->items[0].label, "PS");
  EXPECT_STREQ(ds->items[0].description, "PS item");
  EXPECT_STREQ(ds->items[0].value, "ps");
  EXPECT_STREQ(ds->items[0].printer_code, "${27}P");
  EXPECT_STREQ(ds->items[0].next, "m");
  EXPECT_STREQ(ds->items[1].printer_code, "none");
  // The second item has no p_code or next_ptr line, and both fields read back as "none".
  EXPECT_STREQ(ds->items[1].next, "none");
  const StringNode *form = tree.find<StringNode>("ps_form", NODE_STRING);
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->title, "ps_form title");
  EXPECT_STREQ(form->description, "Type");
  EXPECT_STREQ(form->help, "String_Help");
  EXPECT_STREQ(form->next, "done()");
  // The numbers after valid_type are combined into one value: 1, 4 and 16 give 21.
  EXPECT_EQ(form->validType, 21);
  // A single blank is a valid default and is kept, while the value beside it starts empty whatever
  // the default is.
  EXPECT_STREQ(form->defaultValue, " ");
  EXPECT_STREQ(form->value, "");
  EXPECT_STREQ(form->excludeSet, "#");
  EXPECT_STREQ(form->includeSet, "_");
  EXPECT_EQ(form->maxLength, 12);
  EXPECT_STREQ(form->validationFunction, "valid_ip()");
  EXPECT_STREQ(form->printerCode, "${27}F");
  const NumberNode *copies = tree.find<NumberNode>("ps_copies", NODE_NUMBER);
  ASSERT_NE(copies, nullptr);
  EXPECT_STREQ(copies->title, "ps_copies title");
  EXPECT_STREQ(copies->next, "none");
  EXPECT_EQ(copies->defaultValue, 1);
  EXPECT_EQ(copies->decimals, 0);
  EXPECT_EQ(copies->minimum, 1);
  EXPECT_EQ(copies->maximum, 99);
  EXPECT_EQ(copies->numberType, 0);
  EXPECT_STREQ(copies->validationFunction, "none");
  EXPECT_STREQ(copies->printerCode, "@PJL SET COPIES = $${ps_copies}${10}");
  const MenuNode *m = tree.find<MenuNode>("m", NODE_MENU);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->title, "m title");
  EXPECT_STREQ(m->prompt, "Pick");
  EXPECT_STREQ(m->help, "Menu_Help");
  EXPECT_STREQ(m->next, "install_queue()");
  ASSERT_EQ(m->count, 3);
  // Pointers are compared here, not contents: after reading, a menu entry refers to the very
  // record that a lookup by name returns, not to a copy of it.
  EXPECT_EQ(m->children[0].record, tree.find<ListNode>("ps_orient", NODE_LIST));
  EXPECT_EQ(m->children[1].record, form);
  EXPECT_EQ(m->children[2].record, copies);
}

// An empty text is reported but is not fatal in itself. After a finished description the output is
// still written; where a block's name is expected it also brings a syntax error, and the run ends
// with 1.
TEST_F(Digester, GoesOnAfterABlankText) {
  RunResult r = compile(pdd(string_block("s")) + "\"\"\n");
  EXPECT_NE(r.err.find("Blank strings not allowed"), std::string::npos);
  EXPECT_TRUE(written());
  RunResult inside = compile(pdd("string \"\" {\n"));
  EXPECT_NE(inside.err.find(": Blank strings not allowed at '\"\"'"), std::string::npos);
  EXPECT_NE(inside.err.find(": syntax error at '\"\"'"), std::string::npos) << inside.err;
  EXPECT_EQ(inside.status, 1);
}

}  // namespace
