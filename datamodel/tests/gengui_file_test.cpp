// The .def syntax, the file reader's failures and the printer types list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "datamodel/gengui.h"
#include "datamodel/gengui_syntax.h"
#include "datamodel/tests/definition_tree.h"
#include "datamodel/tests/message_spy.h"
#include "tests/support/planted_fifo.h"

namespace {

using testsupport::DefinitionTree;
using testsupport::raisedMessages;
using testsupport::raisedNames;
using Strings = std::vector<std::string>;

// The array carries no count and ends at an empty string, not at a null pointer. Null, which the
// reader returns on failure, gives an empty vector.
std::vector<std::string> arrayOf(char **strings) {
  std::vector<std::string> out;
  for (; strings && **strings; ++strings) out.emplace_back(*strings);
  return out;
}

struct SyntaxCase {
  const char *name;
  const char *text;  // the file without its last byte
  bool ok;
  Strings strings;
};

const SyntaxCase kSyntaxCases[] = {
    {"plain", R"({ "a" "b c" })", true, {"a", "b c"}},
    {"text between strings ignored", "{ \"a\" junk, 12 \"b\" }", true, {"a", "b"}},
    {"text before and after", "header \"x\" {\"a\"} trailer \"y\" {", true, {"a"}},
    {"later braces ignored", "{ { \"a\" { \"b\" }", true, {"a", "b"}},
    {"comment", "{ /* \"no\" */ \"a\" }", true, {"a"}},
    {"nested comments", "{ /* a /* b */ \"no\" */ \"a\" }", true, {"a"}},
    {"close at depth 0 ignored", "*/ { */ \"a\" }", true, {"a"}},
    {"brace in comment before content", "/* { */ \"n\" { \"a\" }", true, {"a"}},
    {"closing brace in a comment", "{ /* } */ \"a\" }", true, {"a"}},
    {"closing brace in a string", "{ \"a}b\" }", true, {"a}b"}},
    {"quote in a comment", "{ /* \" */ \"a\" }", true, {"a"}},
    {"comment mark in a string", "{ \"a/*b\" \"c*/d\" }", true, {"a/*b", "c*/d"}},
    {"empty string keeps its place", "{ \"a\" \"\" \"b\" }", true, {"a", " ", "b"}},
    {"no strings", "{ }", true, {}},
    {"missing closing brace", "{ \"a\" ", false, {}},
    {"no opening brace", "\"a\" }", false, {}},
    {"unterminated string", "{ \"a }", false, {}},
    {"closing brace only in an open comment", "{ \"a\" /* }", false, {}},
    {"empty", "", false, {}},
};

TEST(GenGuiSyntax, Table) {
  for (const SyntaxCase &c : kSyntaxCases) {
    Strings got;
    EXPECT_EQ(GenGuiParse(c.text, got), c.ok) << c.name;
    // After a failed parse the contents of got are not looked at.
    if (c.ok) {
      EXPECT_EQ(got, c.strings) << c.name;
    }
  }
}

// Starts from an empty pixmap directory, so the definition files found there are those the test
// writes.
class GenGuiReadFileTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::clearMessages(); }
  DefinitionTree tree{false};
};

TEST_F(GenGuiReadFileTest, DropsTheLastByteBeforeParsing) {
  EXPECT_EQ(arrayOf(GenGuiReadFile(tree.write("a.def", "{ \"a\" \"b\" }\n").c_str())),
            (Strings{"a", "b"}));
  EXPECT_TRUE(raisedMessages().empty());
  // Without a final line end the closing brace is the byte dropped.
  EXPECT_EQ(GenGuiReadFile(tree.write("b.def", "{ \"a\" }").c_str()), nullptr);
  // What is left to parse is an opening brace and "a", which fails like any file without its
  // closing brace.
  EXPECT_EQ(raisedNames(), (Strings{"GenGui is corrupt"}));
}

TEST_F(GenGuiReadFileTest, TheArrayEndsWithAnEmptyString) {
  // The array stays with the reader and is freed by the next call, so the test does not free it
  // and must not use it after another read.
  char **strings = GenGuiReadFile(tree.write("a.def", "{ \"x\" }\n").c_str());
  ASSERT_NE(strings, nullptr);
  EXPECT_STREQ(strings[0], "x");
  EXPECT_STREQ(strings[1], "");
}

TEST_F(GenGuiReadFileTest, Failures) {
  const std::string big(100001, ' ');
  // The content is 7 bytes and the line end 1, so 99,992 blanks bring the file to exactly 100,000,
  // the largest size accepted. The other file has one byte more.
  const std::string limit = "{ \"a\" }" + std::string(100000 - 8, ' ') + "\n";
  const testsupport::PlantedFifo fifo(tree.pixmap("fifo.def"));
  struct Case {
    const char *name;
    std::string path;
    int message;
    const char *node;
  } cases[] = {
      {"missing", tree.pixmap("none.def"), 777, "Can't open file"},
      {"a directory", tree.pixmap(""), 777, "Can't open file"},
      {"a fifo", fifo.path(), 777, "Can't open file"},
      {"too big", tree.write("big.def", big), 775, "GenGui too big"},
      {"empty", tree.write("empty.def", ""), 776, "GenGui is corrupt"},
      {"unterminated string", tree.write("s.def", "{ \"a }\n"), 776, "GenGui is corrupt"},
  };
  for (const Case &c : cases) {
    testsupport::clearMessages();
    EXPECT_EQ(GenGuiReadFile(c.path.c_str()), nullptr) << c.name;
    // One message for each failure, and its text has to include the path.
    ASSERT_EQ(raisedMessages().size(), 1u) << c.name;
    EXPECT_EQ(raisedMessages()[0].name, c.node) << c.name;
    EXPECT_EQ(raisedMessages()[0].type, 6) << c.name;
    EXPECT_NE(raisedMessages()[0].text.find(c.path), std::string::npos) << c.name;
  }
  ASSERT_EQ(limit.size(), 100000u);
  EXPECT_EQ(arrayOf(GenGuiReadFile(tree.write("limit.def", limit).c_str())), (Strings{"a"}));
}

TEST_F(GenGuiReadFileTest, UnreadableFile) {
  // Permission bits do not stop root, so the read would succeed and the test would fail for no
  // reason.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string path = tree.write("locked.def", "{ \"a\" }\n");
  chmod(path.c_str(), 0);
  EXPECT_EQ(GenGuiReadFile(path.c_str()), nullptr);
  EXPECT_EQ(raisedNames(), (Strings{"Can't open file"}));
}

TEST_F(GenGuiReadFileTest, NullPathOnlyFreesThePreviousArray) {
  ASSERT_NE(GenGuiReadFile(tree.write("a.def", "{ \"a\" }\n").c_str()), nullptr);
  // This is how the last array is released without reading another file; DefinitionTree does the
  // same when it goes.
  EXPECT_EQ(GenGuiReadFile(nullptr), nullptr);
  EXPECT_TRUE(raisedMessages().empty());
}

TEST(GenGuiDirectories, UnderTheInstallation) {
  DefinitionTree tree;
  // The parent directory comes without a final slash and pixmap("") ends in one, so the slash is
  // added before comparing.
  EXPECT_EQ(std::string(GenGuiGetParentDir()) + "/", tree.pixmap(""));
  EXPECT_EQ(std::string(GenGuiGetIconDir()), tree.pixmap("icons"));
}

// Works on the sample definitions. The tree forgets the cached list when it is built, so the first
// lookup in a test reads this tree's printers.def, or the one writeTypes put in its place.
class PrinterTypesTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::clearMessages(); }
  void writeTypes(const std::string &contents) { tree.write("printers.def", contents); }
  DefinitionTree tree;
};

TEST_F(PrinterTypesTest, TheSampleList) {
  PrinterTypeList *list = GenGuiGetTypeList();
  ASSERT_EQ(list->count, 3);
  EXPECT_EQ(list->entries[0].type, 8);
  EXPECT_EQ(std::string(list->entries[0].directory), tree.pixmap("laser"));
  EXPECT_STREQ(list->entries[0].icons[0], "laser_ok");
  EXPECT_STREQ(list->entries[0].icons[1], "laser_err");
  EXPECT_STREQ(list->entries[0].icons[2], "laser_unk");
  EXPECT_EQ(list->entries[0].panel, nullptr);
  EXPECT_EQ(list->entries[2].type, 1005);
  // The index is the position in the list, not the type number: type 13 is the second entry. An
  // unknown type and a null list both give -1.
  EXPECT_EQ(GenGuiIndex(list, 13), 1);
  EXPECT_EQ(GenGuiIndex(list, 14), -1);
  EXPECT_EQ(GenGuiIndex(nullptr, 8), -1);
  EXPECT_TRUE(raisedMessages().empty());
}

TEST_F(PrinterTypesTest, LookUps) {
  EXPECT_EQ(GenGuiCheck(13), 1);
  EXPECT_EQ(GenGuiCheck(7), 0);
  EXPECT_EQ(std::string(GenGuiGetDirectory(1005)), tree.pixmap("netbox"));
  EXPECT_EQ(GenGuiGetDirectory(7), nullptr);
  EXPECT_STREQ(GenGuiGetPrinterIcon(13, 0), "inkjet_ok");
  EXPECT_STREQ(GenGuiGetPrinterIcon(13, 1), "inkjet_err");
  // States other than 0 and 1 fall back to the third icon, as -1 and 5 show. The fallback covers
  // states only: an unknown type gives null.
  EXPECT_STREQ(GenGuiGetPrinterIcon(13, -1), "inkjet_unk");
  EXPECT_STREQ(GenGuiGetPrinterIcon(13, 5), "inkjet_unk");
  EXPECT_EQ(GenGuiGetPrinterIcon(7, 0), nullptr);
}

TEST(GenGuiBidiIcon, Classes) {
  EXPECT_STREQ(GenGuiGetBidiIcon(0), "blank");
  EXPECT_STREQ(GenGuiGetBidiIcon(1), "unidi");
  EXPECT_STREQ(GenGuiGetBidiIcon(2), "bidi");
  EXPECT_STREQ(GenGuiGetBidiIcon(3), "bidi_esc");
  // There is no fallback here: numbers outside 0 to 3 give null.
  EXPECT_EQ(GenGuiGetBidiIcon(4), nullptr);
  EXPECT_EQ(GenGuiGetBidiIcon(-1), nullptr);
}

TEST_F(PrinterTypesTest, CorruptListsStayEmpty) {
  // The first string announces how many rows follow, and must be a positive number equal to the
  // rows present. A row is a type number of at most 65,535, a directory and three icon names, so
  // "9 a b c" is one word short. One bad row empties the whole list.
  const char *cases[] = {
      "{ \"0\" }\n",
      "{ \"-2\" \"8 a b c d\" }\n",
      "{ \"x\" \"8 a b c d\" }\n",
      "{ }\n",
      "{ \"3\" \"8 a b c d\" \"9 a b c d\" }\n",  // announces 3, holds 2
      "{ \"2\" \"8 a b c d\" \"9 a b c\" }\n",    // a row short of a word
      "{ \"2\" \"8 a b c d\" \"x a b c d\" }\n",  // a row without its number
      "{ \"1\" \"70000 a b c d\" }\n",            // beyond 16 bits
  };
  for (const char *contents : cases) {
    // Without this a list kept from before could be returned and the new contents not read.
    GenGuiForgetTypeList();
    testsupport::clearMessages();
    writeTypes(contents);
    // The list returned is not null even when corrupt, so callers can read its count directly.
    EXPECT_EQ(GenGuiGetTypeList()->count, 0) << contents;
    EXPECT_EQ(raisedNames(), (Strings{"Corrupt Printer Types File"})) << contents;
    EXPECT_NE(raisedMessages()[0].text.find("printers.def"), std::string::npos);
  }
}

TEST_F(PrinterTypesTest, AnEmptyListIsReadAgain) {
  writeTypes("{ \"0\" }\n");
  // An empty result is not kept, so a file that is mended later is picked up by the next call.
  EXPECT_EQ(GenGuiGetTypeList()->count, 0);
  writeTypes("{ \"1\" \"20 laser a b c\" }\n");
  EXPECT_EQ(GenGuiGetTypeList()->count, 1);
  writeTypes("{ \"0\" }\n");
  // A list with entries is kept until GenGuiForgetTypeList, so the change to "0" goes unnoticed.
  EXPECT_EQ(GenGuiGetTypeList()->count, 1);  // once read, kept
}

}  // namespace
