// The binary description files: the writer's bytes, the reader's tree, and
// the two agreeing byte for byte.
#include "datamodel/binary_description.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common_libraries/trace/trace_switch.h"
#include "datamodel/binary_records.h"
#include "datamodel/tests/description_bytes.h"
#include "datamodel/tests/read_back.h"
#include "tests/support/planted_fifo.h"
#include "tests/support/temp_root.h"

namespace {

// Nodes built in memory, freed with their links; menus refer to the others
// by name only, as the compiler builds them.
class Nodes {
 public:
  // Each node is freed once, from this flat list. Menu children carry null records, so no record
  // is reached a second time through a menu.
  ~Nodes() {
    for (NodePtr *n : nodes_) freeNodePtr(n, 0);
  }
  // Takes over the record along with the new node. The pointer returned stays good as more are
  // added, since the vector moves only its pointers.
  NodePtr *add(int type, void *record, const char *name) {
    nodes_.push_back(create_node_ptr(type, record, name));
    return nodes_.back();
  }
  // Every text differs, so a field written to or read from the wrong place shows up. The arguments
  // are not in file order: "_+" comes before "#!" here and after it in the record.
  NodePtr *string_node(const char *tag, const char *def = "dflt") {
    return add(NODE_STRING,
               createStringNode("Title", "Prompt", tag, "Help", "next_s", def, 3, "_+", "#!", 10,
                                "valid_ip()", "pc_s"),
               tag);
  }
  // The numbers are default 5, one decimal, minimum -20 and maximum 300; the negative minimum also
  // checks that the sign survives the file.
  NodePtr *number_node(const char *tag) {
    return add(NODE_NUMBER,
               createNumberNode("NTitle", "NPrompt", tag, "NHelp", "next_n", 5, 1, -20, 300,
                                "valid_n()", "pc_n", 1),
               tag);
  }
  // The default is item 1 of two. Only the first item has a printer code and only the second a
  // next entry; the other field of each is "none".
  NodePtr *list_node(const char *tag) {
    ListNode *l = createListNode("LLabel", "LPrompt", tag, "LHelp", 1, 2);
    addListItem(l, 0, "A", "a desc", "a", "${27}A", "none");
    addListItem(l, 1, "B", "b desc", "b", "none", "b_next");
    return add(NODE_LIST, l, tag);
  }
  // Each string passed is a heap copy of its own, where the builders above pass literals.
  NodePtr *pdd_node(const char *tag) {
    PddNode *p = create_pdd_node(dupstr(tag), dupstr("s1,s2"), dupstr("s1"), dupstr("${27}E"),
                                 dupstr("end"), dupstr("x1"), dupstr("x2"), dupstr("x3"), 7, 8, 9);
    return add(NODE_PDD, p, tag);
  }
  NodePtr *ddd_node(const char *tag, const char *transport) {
    DddNode *d = create_ddd_node(transport);
    d->tag = dupstr(tag);
    return add(NODE_DDD, d, tag);
  }
  // The number of children is fixed when the menu is created, so it is taken from entries first.
  // Each child gets a name and a type but a null record.
  NodePtr *menu_node(const char *tag, std::initializer_list<std::pair<const char *, int>> entries) {
    MenuNode *m = create_menu_node("MTitle", tag, "MPrompt", "MHelp", "none",
                                   static_cast<int>(entries.size()), nullptr);
    int i = 0;
    for (const auto &[name, type] : entries) addMenuNode(m, i++, name, type, nullptr);
    return add(NODE_MENU, m, tag);
  }
  // The list as the writer takes it, null-ended.
  std::vector<NodePtr *> list() const {
    // The copy holds the same nodes, which still belong to this object, so it must not outlive it.
    std::vector<NodePtr *> l = nodes_;
    l.push_back(nullptr);
    return l;
  }

 private:
  std::vector<NodePtr *> nodes_;
};

// What write_node_ptr writes for one node.
std::string bytes_of(const NodePtr *node) {
  // An in-memory file gives the writer a real descriptor without leaving anything on disk. The
  // checks in this function are EXPECT, because ASSERT needs a function that returns void.
  int fd = memfd_create("record", 0);
  EXPECT_EQ(write_node_ptr(fd, node), 0);
  off_t size = lseek(fd, 0, SEEK_END);
  std::string bytes(static_cast<size_t>(size), '\0');
  // Writing left the position at the end; pread reads from offset 0 whatever the position is.
  EXPECT_EQ(pread(fd, bytes.data(), bytes.size(), 0), size);
  close(fd);
  return bytes;
}

// One integer as the files hold it, four bytes with the lowest first: 3 gives 03 00 00 00.
std::string le(int v) { return DescriptionBytes().word(v).str(); }

TEST(DescriptionWriter, WritesTheRecordsOfTheWorkedExamples) {
  Nodes nodes;
  // Record code 6, then the size and number of the strings: "serial" and its end take 9 bytes, the
  // transport 13, together 22 or 0x16. The length 12 is given because the literal contains zero
  // bytes.
  EXPECT_EQ(bytes_of(nodes.ddd_node("serial", "0123456789")),
            std::string("\x06\0\0\0\x16\0\0\0\x02\0\0\0", 12) + "serial$$$0123456789$$$");
  std::string menu = bytes_of(nodes.menu_node("m", {{"a", 5}, {"bb", 6}, {"ccc", 1}}));
  // After the menu's own strings come the number of children, 3, and a second block with their
  // names: 4 + 5 + 6 = 15 bytes in 3 strings. The children's types are not in it.
  EXPECT_TRUE(menu.ends_with(le(3) + le(15) + le(3) + "a$$$bb$$$ccc$$$"));
  NodePtr *s = nodes.add(
      NODE_STRING, createStringNode("T", "P", "s1", "h", "none", " ", 3, "", "", 10, "", "none"),
      "s1");
  std::string string_record = bytes_of(s);
  // The ten strings take 4 + 5 + 4 + 4 + 7 + 4 + 3 + 3 + 3 + 7 = 44 bytes, an empty one still
  // costing its three-byte end. With the code, the two block words and the two numbers behind it,
  // that makes 4 + 8 + 44 + 8 = 64.
  EXPECT_EQ(string_record, le(1) + le(44) + le(10) +
                               "T$$$s1$$$P$$$h$$$none$$$ $$$$$$$$$$$$none$$$" + le(3) + le(10));
  EXPECT_EQ(string_record.size(), 64u);
}

TEST(DescriptionWriter, PutsEveryFieldInItsPlace) {
  Nodes nodes;
  using B = DescriptionBytes;
  // Expected records by kind: the code, a block that opens with its byte and string counts, then
  // the plain numbers. The block order is the file's, not that of the create functions, and has to
  // match the reader's.
  const struct {
    NodePtr *node;
    std::string bytes;
  } cases[] = {
      {nodes.string_node("s"), le(1) +
                                   B().block({"Title", "s", "Prompt", "Help", "next_s", "dflt",
                                              "#!", "_+", "valid_ip()", "pc_s"})
                                       .str() +
                                   le(3) + le(10)},
      {nodes.number_node("n"),
       le(3) + B().block({"NTitle", "n", "NPrompt", "NHelp", "next_n", "pc_n", "valid_n()"}).str() +
           le(5) + le(1) + le(-20) + le(300) + le(1)},
      {nodes.pdd_node("p"),
       le(7) + B().block({"p", "s1,s2", "s1", "${27}E", "end", "x1", "x2", "x3"}).str() + le(7) +
           le(8) + le(9)},
      // A list is followed directly by one item record per item.
      {nodes.list_node("l"), le(2) + B().block({"LLabel", "l", "LPrompt", "LHelp"}).str() + le(1) +
                                 le(2) + le(5) +
                                 B().block({"A", "a desc", "a", "${27}A", "none"}).str() + le(5) +
                                 B().block({"B", "b desc", "b", "none", "b_next"}).str()},
  };
  for (const auto &c : cases) EXPECT_EQ(bytes_of(c.node), c.bytes) << c.node->name;
}

TEST(DescriptionWriter, SkipsNodesOfOtherTypes) {
  Nodes nodes;
  NodePtr *help = nodes.add(NODE_STATIC, create_static_node("l", "t", "v"), "static");
  // Skipping is no failure: bytes_of also checks that the writer returned 0.
  EXPECT_EQ(bytes_of(help), "");
}

TEST(DescriptionWriter, RefusesTextsThatWouldNotReadBack) {
  // A text is refused if it holds the end mark or ends in '$'. The single "$" would be stored as
  // "$$$$", which the reader cuts at the first three, giving an empty string and a stray '$'
  // before the next one.
  for (const char *text : {"a$$$b", "$$$", "ends in $", "$"}) {
    int bytes = 0, count = 0;
    int fd = memfd_create("t", 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_string(fd, text, &bytes, &count), -1) << text;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot store"), std::string::npos);
    // The text is checked before anything is written, so a refusal leaves the file empty.
    EXPECT_EQ(lseek(fd, 0, SEEK_END), 0) << text;
    close(fd);
  }
  for (const char *text : {"", "a$b", "$$x", "a$$ b"}) {
    // Starting from 5 and 1 shows that the call adds to the running totals instead of setting
    // them: "a$b" brings the bytes to 5 + 3 + 3 = 11 and the count to 2.
    int bytes = 5, count = 1;
    int fd = memfd_create("t", 0);
    EXPECT_EQ(write_string(fd, text, &bytes, &count), 0) << text;
    EXPECT_EQ(bytes, 5 + static_cast<int>(strlen(text)) + 3);
    EXPECT_EQ(count, 2);
    close(fd);
  }
}

TEST(DescriptionWriter, RefusesAStringLongerThanTheReaderKeeps) {
  Nodes nodes;
  // The limit applies to the declared maximum length, here 1024, not to the default text, which is
  // a single letter.
  NodePtr *s = nodes.add(
      NODE_STRING,
      createStringNode("T", "P", "long", "h", "none", "d", 3, "", "", 1024, "", "none"), "long");
  int fd = memfd_create("t", 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(write_node_ptr(fd, s), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("at most 1023"), std::string::npos);
  close(fd);
  // 1023 is the largest length accepted, so this one is written.
  s = nodes.add(NODE_STRING,
                createStringNode("T", "P", "long", "h", "none", "d", 3, "", "", 1023, "", "none"),
                "longest");
  EXPECT_NE(bytes_of(s), "");
}

TEST(DescriptionWriter, RefusesAMenuOfMoreNamesThanABlockHolds) {
  Nodes nodes;
  // One child more than the 100 names a block can hold. All share the name "x", so it is their
  // number alone that is refused.
  MenuNode *m = create_menu_node("t", "big", "p", "h", "none", 101, nullptr);
  for (int i = 0; i < 101; i++) addMenuNode(m, i, "x", NODE_STRING, nullptr);
  NodePtr *big = nodes.add(NODE_MENU, m, "big");
  int fd = memfd_create("t", 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(write_node_ptr(fd, big), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("at most 100"), std::string::npos);
  close(fd);
}

// A temporary root for each test. The writer takes name and adds ".b" itself, while the reader
// takes the full path; put() uses another file, so hand-made input never meets the writer's
// output.
class DescriptionFile : public ::testing::Test {
 protected:
  testsupport::TempRoot root;
  std::string name = root.path("/tmp/desc");
  std::string path = name + ".b";

  // Always captures the writer's progress lines from stderr, and hands them out only if err is
  // given.
  int write(const Nodes &nodes, std::string *err = nullptr) {
    std::vector<NodePtr *> list = nodes.list();
    testing::internal::CaptureStderr();
    int result = write_parsed_node_ptr(list.data(), name.c_str());
    std::string e = testing::internal::GetCapturedStderr();
    if (err) *err = e;
    return result;
  }
  std::string file() const { return testsupport::TempRoot::read(path); }
  std::string put(const std::string &bytes) { return root.write("/tmp/in.b", bytes); }
};

TEST_F(DescriptionFile, CreatesThenOverwritesWithTheSameBytes) {
  Nodes nodes;
  nodes.pdd_node("ps");
  nodes.string_node("s");
  std::string err;
  ASSERT_EQ(write(nodes, &err), 0);
  EXPECT_EQ(err, "creating '" + path + "' ...Successful.\n");
  std::string first = file();
  // The file is nothing but the records in list order, with no header or trailer.
  EXPECT_EQ(first, bytes_of(nodes.list()[0]) + bytes_of(nodes.list()[1]));
  ASSERT_EQ(write(nodes, &err), 0);
  EXPECT_EQ(err, "overwriting '" + path + "' ...Successful.\n");
  EXPECT_EQ(file(), first);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask can only be read by setting a new one, so it is set to 0 and put straight back. With
  // a mask of 077, for example, the expected mode is 0700.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0755 & ~mask);
}

TEST_F(DescriptionFile, ReplacesALinkWithoutFollowingIt) {
  std::string target = root.write("/etc/target", "untouched");
  std::filesystem::create_symlink(target, path);
  Nodes nodes;
  nodes.ddd_node("serial", "/bin/x");
  std::string err;
  // A link at the name counts as an existing file in the message, but the link itself is replaced
  // and its target stays as it was.
  ASSERT_EQ(write(nodes, &err), 0);
  EXPECT_EQ(err, "overwriting '" + path + "' ...Successful.\n");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(testsupport::TempRoot::read(target), "untouched");
}

TEST_F(DescriptionFile, AFailedWriteLeavesTheOldFileWhole) {
  Nodes good;
  good.ddd_node("serial", "/bin/x");
  ASSERT_EQ(write(good), 0);
  std::string before = file();
  Nodes bad;
  // The first node is valid and differs from the old file's, so a writer that worked in place
  // would already have changed the file when the second node fails.
  bad.ddd_node("serial", "/bin/y");
  bad.ddd_node("broken", "a$$$b");
  EXPECT_EQ(write(bad), -1);
  EXPECT_EQ(file(), before);
  // A single entry in the directory means that the failed write left no partial file beside the
  // old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path("/tmp")), {}), 1);
}

TEST_F(DescriptionFile, ReportsADirectoryItCannotWriteIn) {
  Nodes nodes;
  nodes.ddd_node("serial", "/bin/x");
  // path was built from the old name and does not follow this change, so the expected message is
  // put together from name.
  name = root.path("/no/such/dir/desc");
  std::string err;
  EXPECT_EQ(write(nodes, &err), -1);
  EXPECT_EQ(err, "creating '" + name + ".b' ...Failed.\nopen failed: can't open " + name +
                     ".b for writing.\n");
}

TEST_F(DescriptionFile, RefusesMoreNodesThanTheReaderKeeps) {
  Nodes nodes;
  // One node more than the 199 the reader keeps. The writer refuses the whole list and creates no
  // file, instead of writing one that would be read back incomplete.
  for (int i = 0; i < 200; i++) nodes.ddd_node(("d" + std::to_string(i)).c_str(), "t");
  std::string err;
  EXPECT_EQ(write(nodes, &err), -1);
  EXPECT_NE(err.find("at most 199 nodes"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrintErrorMsg, DescribesTheErrorNumber) {
  // The last number belongs to no error and checks the fallback text, which has no space before
  // the line break. The output goes to stdout, unlike the writer's and the reader's messages.
  const struct {
    int error;
    const char *text;
  } cases[] = {
      {ENOENT, "\nerrno = 2:\t No such file or directory \n"},
      {EACCES, "\nerrno = 13:\t Permission denied \n"},
      {ENOSPC, "\nerrno = 28:\t No space left on device \n"},
      {99999, "\nerrno = 99999:\t unknown error\n"},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStdout();
    print_error_msg(c.error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
  }
}

// Every field of every record kind, written and read back.
TEST_F(DescriptionFile, ReadsBackEveryFieldOfEveryRecord) {
  Nodes nodes;
  // The order matters: the reader resolves a menu's children only among nodes read before it, so
  // "m" follows its three entries and "top" follows "m".
  nodes.pdd_node("ps");
  nodes.ddd_node("net", "/usr/quorlin/bin/netfeed");
  nodes.list_node("l");
  nodes.string_node("s");
  nodes.string_node("blank", " ");
  nodes.number_node("n");
  nodes.menu_node("m", {{"s", NODE_STRING}, {"l", NODE_LIST}, {"n", NODE_NUMBER}});
  nodes.menu_node("top", {{"m", NODE_MENU}, {"ps", NODE_PDD}});
  ASSERT_EQ(write(nodes), 0);
  ReadBack tree(path);
  ASSERT_TRUE(tree.ok());
  // Eight nodes for eight records added: the list's two items stay inside the list and do not
  // become children of the top menu.
  ASSERT_EQ(tree.count(), 8);
  const char *names[] = {"ps", "net", "l", "s", "blank", "n", "m", "top"};
  const int types[] = {NODE_PDD,    NODE_DDD,    NODE_LIST, NODE_STRING,
                       NODE_STRING, NODE_NUMBER, NODE_MENU, NODE_MENU};
  for (int i = 0; i < 8; i++) {
    EXPECT_STREQ(tree.child(i).name, names[i]);
    EXPECT_EQ(tree.child(i).type, types[i]);
  }
  const PddNode *p = tree.find<PddNode>("ps", NODE_PDD);
  EXPECT_STREQ(p->tag, "ps");
  EXPECT_STREQ(p->init_sequence, "s1,s2");
  EXPECT_STREQ(p->banner_init_sequence, "s1");
  EXPECT_STREQ(p->init_modes, "${27}E");
  EXPECT_STREQ(p->end_string, "end");
  EXPECT_STREQ(p->special_string1, "x1");
  EXPECT_STREQ(p->special_string2, "x2");
  EXPECT_STREQ(p->special_string3, "x3");
  EXPECT_EQ(p->special_char1, 7);
  EXPECT_EQ(p->special_char2, 8);
  EXPECT_EQ(p->special_char3, 9);
  const DddNode *d = tree.find<DddNode>("net", NODE_DDD);
  EXPECT_STREQ(d->tag, "net");
  EXPECT_STREQ(d->transport, "/usr/quorlin/bin/netfeed");
  const ListNode *l = tree.find<ListNode>("l", NODE_LIST);
  EXPECT_STREQ(l->label, "LLabel");
  EXPECT_STREQ(l->description, "LPrompt");
  EXPECT_STREQ(l->tag, "l");
  EXPECT_STREQ(l->help, "LHelp");
  EXPECT_EQ(l->defaultItem, 1);
  ASSERT_EQ(l->count, 2);
  const ListStruct &a = l->items[0], &b = l->items[1];
  EXPECT_STREQ(a.label, "A");
  EXPECT_STREQ(a.description, "a desc");
  EXPECT_STREQ(a.value, "a");
  EXPECT_STREQ(a.printer_code, "${27}A");
  EXPECT_STREQ(a.next, "none");
  EXPECT_STREQ(b.printer_code, "none");
  EXPECT_STREQ(b.next, "b_next");
  // STRING keeps the validation function before the printer code, NUMBER
  // the other way round: each comes back in its own field.
  const StringNode *s = tree.find<StringNode>("s", NODE_STRING);
  EXPECT_STREQ(s->title, "Title");
  EXPECT_STREQ(s->description, "Prompt");
  EXPECT_STREQ(s->tag, "s");
  EXPECT_STREQ(s->help, "Help");
  EXPECT_STREQ(s->next, "next_s");
  EXPECT_STREQ(s->defaultValue, "dflt");
  // The current value starts out as the default.
  EXPECT_STREQ(s->value, "dflt");
  EXPECT_STREQ(s->excludeSet, "#!");
  EXPECT_STREQ(s->includeSet, "_+");
  EXPECT_STREQ(s->validationFunction, "valid_ip()");
  EXPECT_STREQ(s->printerCode, "pc_s");
  EXPECT_EQ(s->validType, 3);
  EXPECT_EQ(s->maxLength, 10);
  const StringNode *blank = tree.find<StringNode>("blank", NODE_STRING);
  EXPECT_STREQ(blank->defaultValue, " ");
  // A default of one space is kept as written but starts the value off empty.
  EXPECT_STREQ(blank->value, "");
  const NumberNode *n = tree.find<NumberNode>("n", NODE_NUMBER);
  EXPECT_STREQ(n->title, "NTitle");
  EXPECT_STREQ(n->description, "NPrompt");
  EXPECT_STREQ(n->tag, "n");
  EXPECT_STREQ(n->help, "NHelp");
  EXPECT_STREQ(n->next, "next_n");
  EXPECT_STREQ(n->printerCode, "pc_n");
  EXPECT_STREQ(n->validationFunction, "valid_n()");
  EXPECT_EQ(n->defaultValue, 5);
  EXPECT_EQ(n->decimals, 1);
  EXPECT_EQ(n->minimum, -20);
  EXPECT_EQ(n->maximum, 300);
  EXPECT_EQ(n->numberType, 1);
  // Menus share the records of the nodes they name.
  const MenuNode *m = tree.find<MenuNode>("m", NODE_MENU);
  EXPECT_STREQ(m->title, "MTitle");
  EXPECT_STREQ(m->tag, "m");
  EXPECT_STREQ(m->prompt, "MPrompt");
  EXPECT_STREQ(m->help, "MHelp");
  EXPECT_STREQ(m->next, "none");
  ASSERT_EQ(m->count, 3);
  // Compares addresses, not contents: the child points at the very record of the top-level node,
  // so it must be freed only once.
  EXPECT_EQ(m->children[0].record, s);
  EXPECT_EQ(m->children[1].record, l);
  EXPECT_EQ(m->children[2].record, n);
  const MenuNode *top = tree.find<MenuNode>("top", NODE_MENU);
  EXPECT_EQ(top->children[0].record, m);
  EXPECT_EQ(top->children[1].type, NODE_PDD);
  // The top menu itself.
  EXPECT_STREQ(tree.menu()->title, "wow");
  EXPECT_STREQ(tree.menu()->tag, "we");
  EXPECT_STREQ(tree.menu()->prompt, "did");
  EXPECT_STREQ(tree.menu()->help, "it!");
  EXPECT_STREQ(tree.menu()->next, "Really?");
  // Written again, the tree gives the same bytes.
  std::string first = file();
  std::vector<NodePtr *> again;
  // The writer takes pointers to non-const nodes, while the tree hands out const ones. The nodes
  // still belong to tree.
  for (int i = 0; i < tree.count(); i++) again.push_back(const_cast<NodePtr *>(&tree.child(i)));
  again.push_back(nullptr);
  testing::internal::CaptureStderr();
  // This overwrites the file the tree came from, which is why its bytes were kept in first
  // beforehand.
  ASSERT_EQ(write_parsed_node_ptr(again.data(), name.c_str()), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(file(), first);
}

TEST_F(DescriptionFile, NamesTheTopMenuAndKnowsNoEmptyFile) {
  // A file without records gives null, not a top menu without children.
  NodePtr *none = read_parsed_node_ptr(put("").c_str());
  EXPECT_EQ(none, nullptr);
  ReadBack one(put(DescriptionBytes()
                       .word(1)
                       .block({"T", "s1", "P", "h", "none", " ", "", "", "", "none"})
                       .word(3)
                       .word(10)
                       .str()));
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one.count(), 1);
  EXPECT_STREQ(one.child(0).name, "s1");
  EXPECT_EQ(one.child(0).type, NODE_STRING);
}

TEST_F(DescriptionFile, ReportsAFileItCannotOpen) {
  std::string missing = root.path("/tmp/missing.b");
  testing::internal::CaptureStderr();
  EXPECT_EQ(read_parsed_node_ptr(missing.c_str()), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR !! \nAn error has occurred while trying to read : " + missing +
                "\nCan't open [ " + missing + " ] for reading.\n");
}

// A fifo in place of ldd.b would hold the tools' start-up for ever: like a
// directory, it is no installed file the reader opens.
TEST_F(DescriptionFile, AnInstalledFileIsAPlainFile) {
  // A folder and a fifo exist under their names, yet the reader must report them with the same
  // words as the missing file.
  std::filesystem::create_directories(root.path("/tmp/folder.b"));
  const testsupport::PlantedFifo fifo(root.path("/tmp/fifo.b"));
  for (const std::string &path :
       {root.path("/tmp/missing.b"), root.path("/tmp/folder.b"), fifo.path()}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_installed_node_ptr(path.c_str()), nullptr) << path;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR !! \nAn error has occurred while trying to read : " + path +
                  "\nCan't open [ " + path + " ] for reading.\n");
  }
  DescriptionBytes bytes;
  bytes.ddd("d1", "network");
  const std::string plain = put(bytes.str());
  NodePtr *top = read_installed_node_ptr(plain.c_str());
  ASSERT_NE(top, nullptr);
  EXPECT_STREQ(static_cast<MenuNode *>(top->record)->children[0].name, "d1");
  // Freed by hand because no ReadBack holds this tree. The menu goes first and is then detached
  // from top, so that freeing top cannot reach it again.
  freeMenuNode(static_cast<MenuNode *>(top->record), 0);
  top->record = nullptr;
  freeNodePtr(top, 0);
}

// The names of the top menu's children, in order.
std::vector<std::string> children(const std::string &path) {
  ReadBack tree(path);
  std::vector<std::string> names;
  // Stands for a read that gave no tree, so the table can expect that outcome like any list of
  // names.
  if (!tree.ok()) return {"(none)"};
  for (int i = 0; i < tree.count(); i++) names.push_back(tree.child(i).name);
  return names;
}

TEST_F(DescriptionFile, DropsWhatItCannotReadAndReadsOn) {
  using B = DescriptionBytes;
  using Names = std::vector<std::string>;
  // Damaged inputs with the names that must survive. Reading resumes where the bad record's
  // reading stopped: a block of -5 bytes consumes nothing more, so "b" is still found, while one
  // announcing 100 bytes uses up the rest of the file. "a$$$t$$$x" has the announced 9 bytes but
  // its third string has no end. 303 '$' make 101 empty strings, one too many. The refused number
  // has minimum 10 above maximum 5.
  const struct {
    const char *what;
    std::string bytes;
    Names names;
  } cases[] = {
      {"an unknown code", B().word(9).ddd("a").str(), {"a"}},
      {"an item outside a list", B().word(5).ddd("a").str(), {"a"}},
      // The next record's code is taken for the third item's, and what
      // follows it for records.
      {"a list of three items with two",
       B().ddd("a").list_head("l", 0, 3).item("x").item("y").ddd("b").ddd("c").str(),
       {"a"}},
      {"a list whose item has another code",
       B().list_head("l", 0, 1).word(1).ddd("a").str(),
       {"a"}},
      {"a list of no items", B().list_head("l", 0, 0).ddd("a").str(), {"a"}},
      {"a list of negative items", B().list_head("l", 0, -4).ddd("a").str(), {"a"}},
      {"a menu of no children", B().ddd("a").menu("m", {}).ddd("b").str(), {"a", "b"}},
      {"a menu naming a later node", B().menu("m", {"a"}).ddd("a").str(), {"a"}},
      {"a menu naming a missing node",
       B().ddd("a").menu("m", {"a", "x"}).ddd("b").str(),
       {"a", "b"}},
      {"a short string block", B().ddd("a").word(6).word(100).word(2).raw("tag$$$").str(), {"a"}},
      {"a huge string block", B().ddd("a").word(6).word(0x7fffffff).word(2).str(), {"a"}},
      {"a negative string block", B().ddd("a").word(6).word(-5).word(2).ddd("b").str(), {"a", "b"}},
      {"fewer strings than announced",
       B().word(6).word(9).word(3).raw("a$$$t$$$x").ddd("b").str(),
       {"b"}},
      {"fewer strings than the record needs", B().word(6).block({"a"}).ddd("b").str(), {"b"}},
      {"more strings than a block holds",
       B().word(6).word(303).word(101).raw(std::string(303, '$')).ddd("b").str(),
       {"b"}},
      {"more strings than the record needs", B().word(6).block({"a", "t", "extra"}).str(), {"a"}},
      {"a record cut short",
       B().ddd("a").word(7).block({"p", "", "", "", "", "", "", ""}).word(1).str(),
       {"a"}},
      {"a string of a maximum length no value can have",
       B().word(1)
           .block({"T", "s", "P", "h", "none", "d", "", "", "", "none"})
           .word(3)
           .word(1024)
           .ddd("a")
           .str(),
       {"a"}},
      {"records that all fail", B().menu("m", {"x"}).menu("n", {"y"}).str(), {"(none)"}},
      {"a refused number",
       B().word(3)
           .block({"t", "n", "d", "h", "none", "none", "none"})
           .word(0)
           .word(0)
           .word(10)
           .word(5)
           .word(0)
           .ddd("a")
           .str(),
       {"a"}},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The captures only keep the reader's messages out of the test output; what counts here is the
    // surviving names.
    Names names = children(put(c.bytes));
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST_F(DescriptionFile, ResolvesMenuChildrenToTheFirstEarlierNode) {
  std::string path =
      put(DescriptionBytes().ddd("a", "first").ddd("a", "second").menu("m", {"a"}).str());
  ReadBack tree(path);
  ASSERT_TRUE(tree.ok());
  ASSERT_EQ(tree.count(), 3);
  const MenuNode *m = tree.find<MenuNode>("m", NODE_MENU);
  ASSERT_NE(m, nullptr);
  // Both earlier nodes are called "a"; the child takes the record of the first, as its transport
  // confirms.
  EXPECT_EQ(m->children[0].record, tree.child(0).record);
  EXPECT_STREQ(static_cast<const DddNode *>(m->children[0].record)->transport, "first");
}

TEST_F(DescriptionFile, KeepsAtMost199Nodes) {
  DescriptionBytes b;
  for (int i = 0; i < 205; i++) b.ddd("d" + std::to_string(i));
  // With the 205 before them these make 207 records, and the reader drops everything past the
  // 199th, so the last one kept is d198 at index 198.
  b.menu("m", {"d0"}).ddd("after");
  ReadBack tree(put(b.str()));
  ASSERT_TRUE(tree.ok());
  EXPECT_EQ(tree.count(), 199);
  EXPECT_STREQ(tree.child(198).name, "d198");
}

TEST_F(DescriptionFile, TracesItsRecordsWhenAsked) {
  std::string file = put(DescriptionBytes().ddd("a").menu("m", {"a"}).str());
  FILE *trace = tmpfile();
  // The trace switches are globals that the whole test program shares, so they are set back below
  // before anything is checked.
  debug = QN_TRACE_TABLES;
  debug_file = trace;
  testing::internal::CaptureStdout();
  {
    // The inner block ends the tree's life while the capture and the trace file are still in
    // place.
    ReadBack tree(file);
    EXPECT_TRUE(tree.ok());
  }
  std::string dumped = testing::internal::GetCapturedStdout();
  debug = 0;
  debug_file = nullptr;
  rewind(trace);
  char line[256];
  std::string traced;
  while (fgets(line, sizeof line, trace)) traced += line;
  fclose(trace);
  // Offsets point just past the code or number before a block. The first record takes 4 + 8 + 8 =
  // 20 bytes, so the menu's block starts at 24 after its own code; 24 + 8 + 35 = 67, and the
  // four-byte number of children puts the block of names at 71.
  EXPECT_EQ(traced,
            "read_ddd_node: offset 4, string count 2, string bytes 8\n"
            "read_menu_node: offset 24, string count 5, string bytes 35\n"
            "read_menu_node: offset 71, string count 1, string bytes 4\n");
  EXPECT_NE(dumped.find("Printing -------  MENU NODE ---------------\n"), std::string::npos);
  EXPECT_NE(dumped.find("value is = 9\n\tUnknown\n\ta\n"), std::string::npos);
}

TEST(DescriptionStrings, CutAtTheirFirstEnd) {
  char text[] = "ab$$$$t$$$";
  EXPECT_STREQ(extract_string(text), "ab");
  // The first three of the four '$' end "ab", so the next string starts at index 5 and keeps the
  // fourth as its first character.
  EXPECT_STREQ(extract_string(text + 5), "$t");
  // Two '$' are no complete end, so there is no string to return.
  char none[] = "ab$$";
  EXPECT_EQ(extract_string(none), nullptr);
  // Only the first two entries are real heap strings, matching the 2 passed below. The third is an
  // address that cannot be freed, so the entries from there up to 4 must be set to null without
  // being freed.
  char *array[4] = {strdup("a"), strdup("b"), reinterpret_cast<char *>(1), nullptr};
  reset_string_array(array, 2, 4);
  for (char *p : array) EXPECT_EQ(p, nullptr);
}

TEST(DescriptionIntegers, AreLittleEndianAndReportAShortRead) {
  int fd = memfd_create("ints", 0);
  ASSERT_EQ(write_int(fd, 0x01020304), 0);
  ASSERT_EQ(write_int(fd, -2), 0);
  // Two bytes, half an integer, for the short read at the end.
  ASSERT_EQ(write(fd, "\x01\x02", 2), 2);
  char bytes[8];
  ASSERT_EQ(pread(fd, bytes, 8, 0), 8);
  // The lowest byte comes first, and -2 is stored in two's complement as fe ff ff ff.
  EXPECT_EQ(std::string(bytes, 8), std::string("\x04\x03\x02\x01\xfe\xff\xff\xff", 8));
  // The writes left the position at the end and pread did not move it, so read_int needs it set
  // back to the start.
  lseek(fd, 0, SEEK_SET);
  int v = 0;
  EXPECT_EQ(read_int(fd, &v), 0);
  EXPECT_EQ(v, 0x01020304);
  EXPECT_EQ(read_int(fd, &v), 0);
  EXPECT_EQ(v, -2);
  testing::internal::CaptureStderr();
  // Two of four bytes count as a failure, not as a smaller number. The message ends with the
  // descriptor's number and no line break.
  EXPECT_EQ(read_int(fd, &v), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "manage_binary: read_int(): \nread failed on:  " + std::to_string(fd));
  close(fd);
}

}  // namespace
