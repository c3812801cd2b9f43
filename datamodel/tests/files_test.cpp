// Tag files, file kinds, the description list, the spool's virtual queue and
// device files and the listings, each in a private root.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "datamodel/descriptions.h"
#include "datamodel/file_kinds.h"
#include "datamodel/hooks.h"
#include "datamodel/listings.h"
#include "datamodel/lp_queue.h"
#include "datamodel/spool_files.h"
#include "datamodel/tag_file.h"
#include "datamodel/tests/message_spy.h"
#include "tests/support/planted_fifo.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::clearMessages;
using testsupport::raisedMessages;

// A null array and an empty one both give an empty vector, so tests that care about the difference
// compare the pointer itself.
std::vector<std::string> items(const darray *a) {
  std::vector<std::string> out;
  for (int i = 0; a && i < a->count; ++i) out.push_back(a->items[i]);
  return out;
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override { clearMessages(); }
  // The description list and QNprint belong to the whole process and would carry over into the
  // next test. The list is freed before its pointer is cleared, as nothing else here holds it.
  void TearDown() override {
    freeOptionList(getDescriptionOptionList());
    setDescriptionOptionList(nullptr);
    QNprint = 0;
  }
  void executable(const std::string &absolute, const std::string &script) {
    chmod(root_.write(absolute, script).c_str(), 0755);
  }
  // The LP status command knows the queues listed.
  void lpstatKnows(const std::string &queues) {
    // The script first logs its arguments, then answers -pNAME: an idle line and exit 0 for a
    // listed name, an error and exit 1 for others. The names go straight into a shell loop, so
    // they are separated by blanks, as in "q1 q3".
    executable("/usr/bin/lpstat",
               "#!/bin/sh\n"
               "echo \"$@\" >> " +
                   root_.path("/tmp/lpstat.args") +
                   "\n"
                   "for q in " +
                   queues +
                   "; do\n"
                   "  if [ \"$1\" = \"-p$q\" ]; then echo \"printer $q is idle.\"; exit 0; fi\n"
                   "done\n"
                   "echo \"UX:lpstat: ERROR: unknown printer\"; exit 1\n");
  }
  testsupport::TempRoot root_;
};

TEST_F(Files, TagValuesTable) {
  std::string path = root_.write("/tmp/tags",
                                 "queue_name=q1\n"
                                 "queue_name=q2\n"
                                 "empty=\n"
                                 "spaced =x\n"
                                 "novalue\n"
                                 "=orphan\n"
                                 "url=a=b\n"
                                 "last=no newline");
  struct Case {
    const char *tag;
    int result;
    const char *value;
  };
  // The first of two equal tags wins, and only the first equals sign splits a line, so url gives
  // "a=b". Blanks count as part of the tag: "spaced " is found and "spaced" is not. A line without
  // an equals sign holds no tag, an empty tag does not match "=orphan", and the last line needs no
  // line end.
  for (const Case &c :
       {Case{"queue_name", 0, "q1"}, Case{"empty", 0, ""}, Case{"spaced", -1, ""},
        Case{"spaced ", 0, "x"}, Case{"novalue", -1, ""}, Case{"", -1, ""}, Case{"url", 0, "a=b"},
        Case{"last", 0, "no newline"}, Case{"absent", -1, ""}}) {
    char value[TAG_VALUE_SIZE] = "";
    EXPECT_EQ(Get_tag_value(path.c_str(), c.tag, value), c.result) << c.tag;
    // A failed lookup promises nothing about the buffer, so the value is compared on success only.
    if (c.result == 0) {
      EXPECT_STREQ(value, c.value) << c.tag;
    }
  }
  // A tag that is absent is an ordinary answer and raises no message, unlike a file that cannot be
  // opened.
  EXPECT_TRUE(raisedMessages().empty());
}

TEST_F(Files, OverlongLineNeverPassesForALine) {
  std::string path =
      root_.write("/tmp/tags", "note=" + std::string(1500, 'a') + "device_name=evil\n");
  char value[TAG_VALUE_SIZE];
  // The text device_name= stands 1505 characters into the line, so it is part of note's value and
  // not a tag.
  EXPECT_EQ(Get_tag_value(path.c_str(), "device_name", value), -1);
  EXPECT_EQ(Get_tag_value(path.c_str(), "note", value), 0);
  // The value is cut short: "note=" takes 5 of the first 1023 characters, which leaves 1018.
  EXPECT_EQ(std::string(value), std::string(1018, 'a'));
}

// A fifo in place of a tag file (the server's settings are read at start-up)
// must not hold the program: it is no file that can be opened.
TEST_F(Files, UnopenableTagFileIsReportedUnlessPrintOnly) {
  char value[TAG_VALUE_SIZE];
  std::string missing = root_.path("/tmp/missing");
  const testsupport::PlantedFifo fifo(root_.path("/tmp/fifo"));
  for (const std::string &path : {missing, fifo.path()}) {
    clearMessages();
    EXPECT_EQ(Get_tag_value(path.c_str(), "x", value), -1) << path;
    ASSERT_EQ(raisedMessages().size(), 1u) << path;
    EXPECT_EQ(raisedMessages()[0].name, "G_T_V");
    EXPECT_EQ(raisedMessages()[0].text, "ERROR: Could not open file: " + path + "\n");
  }
  clearMessages();
  // Print-only silences the message but not the failure: the result is still -1.
  QNprint = 1;
  EXPECT_EQ(Get_tag_value(missing.c_str(), "x", value), -1);
  EXPECT_TRUE(raisedMessages().empty());
}

TEST_F(Files, KindsOfFiles) {
  std::string regular = root_.write("/tmp/kinds/file", "x");
  std::string dir = root_.path("/tmp/kinds");
  std::string link = dir + "/link";
  std::string fifo = dir + "/fifo";
  std::string socketPath = dir + "/sock";
  ASSERT_EQ(symlink(regular.c_str(), link.c_str()), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  // Binding can fail, for instance when the root's path is too long for sun_path. The socket row
  // is then left out and the rest of the table still runs.
  bool haveSocket = bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  struct Case {
    std::string path;
    int kind;
    const char *name;
  };
  // The link points at a regular file and still has to be reported as a link, so the entry itself
  // is examined and not its target.
  std::vector<Case> cases = {{regular, FILE_REGULAR, "regular"},
                             {dir, FILE_DIRECTORY, "directory"},
                             {"/dev/null", FILE_CHARACTER, "character"},
                             {link, FILE_LINK, "link"},
                             {fifo, FILE_FIFO, "fifo"},
                             {dir + "/none", -1, nullptr}};
  // A socket has no kind number, so Check_name answers -1 as it does for a missing path, yet
  // file_type knows it by name.
  if (haveSocket) cases.push_back({socketPath, -1, "socket"});
  for (const Case &c : cases) {
    EXPECT_EQ(Check_name(c.path.c_str()), c.kind) << c.path;
    if (c.name) {
      EXPECT_EQ(file_type(c.path.c_str(), c.name), 0) << c.path;
      // Each existing entry is also asked for under a wrong name. The regular file needs a
      // different wrong name from the others.
      EXPECT_EQ(file_type(c.path.c_str(), c.kind == FILE_REGULAR ? "fifo" : "regular"), -1);
    } else {
      EXPECT_EQ(file_type(c.path.c_str(), "regular"), -1);
    }
  }
  close(sock);
}

TEST_F(Files, DescriptionListRoundTrip) {
  // The line without an equals sign is dropped when the list is written back, and B=two keeps its
  // own equals sign because only the first one splits.
  root_.write("/usr/quorlin/etc/pdd/bin/desc.file", "a.b=Printer A\nnoequals\nb.b=B=two\n");
  readInPrinterDescriptionFile();
  readInPrinterDescriptionFile();  // a second read repeats nothing
  // A new name goes to the end of the file, while a known one has its text replaced where it
  // stands, so a.b stays first.
  addPrinterDescription("c.b", "Printer C");
  addPrinterDescription("a.b", "Printer A2");
  std::string file = root_.path("/usr/quorlin/etc/pdd/bin/desc.file");
  EXPECT_EQ(testsupport::TempRoot::read(file), "a.b=Printer A2\nb.b=B=two\nc.b=Printer C\n");
  char *description = getQueueDescription("b.b");
  EXPECT_STREQ(description, "B=two");
  // The text returned is the caller's to free.
  Free(description);
  // The first lookup uses the entry up, so the same name gives null the second time.
  EXPECT_EQ(getQueueDescription("b.b"), nullptr);
  // Nothing but the file is left in the directory.
  darray *names = get_dir(root_.path("/usr/quorlin/etc/pdd/bin").c_str(), LIST_ALL);
  EXPECT_EQ(items(names), (std::vector<std::string>{"desc.file"}));
  darray_free(&names);
}

TEST_F(Files, MissingDescriptionFileLeavesTheListAlone) {
  // The entry is put in by hand, so it can only survive if a missing file leaves the list as it
  // was. TearDown frees it.
  setDescriptionOptionList(addOptionValue("x.b", "X", nullptr));
  readInPrinterDescriptionFile();
  EXPECT_STREQ(getOptionValue("x.b", getDescriptionOptionList()), "X");
}

TEST_F(Files, DescriptionRecordedFromTheSource) {
  // Writing a file creates the root's /bin, which must exist before the link to the system's grep
  // can be placed in it.
  root_.write("/bin/.keep", "");
  ASSERT_EQ(symlink("/bin/grep", root_.path("/bin/grep").c_str()), 0);
  std::string file = root_.path("/usr/quorlin/etc/pdd/bin/desc.file");
  root_.write("/usr/quorlin/etc/pdd/bin/desc.file", "");
  struct Case {
    const char *source;
    const char *output;
    const char *expected;
  };
  // The rows share one file and run in order, so each expected text includes what earlier rows
  // added. The name is the output's base name with .b, so out/laser gives laser.b. The first
  // DESCRIPTION: line wins, even with text before the mark. A source without one adds nothing, and
  // a bare mark adds an empty description.
  const Case cases[] = {
      {"# note: DESCRIPTION: Laser 5\n# DESCRIPTION: second\n", "out/laser", "laser.b=Laser 5\n"},
      {"# nothing here\n", "plain", "laser.b=Laser 5\n"},
      {"DESCRIPTION:", "edge", "laser.b=Laser 5\nedge.b=\n"},
  };
  for (const Case &c : cases) {
    // A source named like an option, relative to the working directory.
    root_.write("/tmp/-source.txt", c.source);
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(root_.path("/tmp").c_str()), 0);
    addPrinterDescriptionToFile("-source.txt", c.output);
    // The working directory belongs to the whole process, so it is put back before the next row or
    // test.
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_EQ(testsupport::TempRoot::read(file), c.expected) << c.source;
  }
}

TEST_F(Files, BaseNames) {
  // A path that ends in a slash has an empty base name. The result is a fresh string in each case,
  // which the caller frees.
  for (auto [path, base] : std::vector<std::pair<const char *, const char *>>{
           {"/a/b/c.pdd", "c.pdd"}, {"c", "c"}, {"dir/", ""}}) {
    char *got = baseName(path);
    EXPECT_STREQ(got, base);
    Free(got);
  }
}

TEST_F(Files, VirtualQueueAndDeviceFiles) {
  root_.write("/usr/spool/quorlin/vir_devices/dev1", "device_name=dev1\n");
  root_.write("/usr/spool/quorlin/vir_devices/wrong", "device_name=other\n");
  root_.write("/usr/spool/quorlin/vir_devices/empty", "");
  // The first line is 17 bytes, so this file has 5017 and is refused, while edge has 17 + 4982 =
  // 4999 and is accepted.
  root_.write("/usr/spool/quorlin/vir_devices/huge", "device_name=huge\n" + std::string(5000, '#'));
  root_.write("/usr/spool/quorlin/vir_devices/edge", "device_name=edge\n" + std::string(4982, '#'));
  // A queue is either a directory holding a dot file of its own name, as q1, or a plain file, as
  // old. In q2 the inner file lacks the dot.
  root_.write("/usr/spool/quorlin/vir_queues/q1/.q1", "queue_name=q1\n");
  root_.write("/usr/spool/quorlin/vir_queues/q2/q2", "queue_name=q2\n");
  root_.write("/usr/spool/quorlin/vir_queues/old", "queue_name=old\n");
  EXPECT_EQ(validDeviceFileName("dev1"), 1);
  EXPECT_EQ(validDeviceFileName("edge"), 1);  // 4,999 bytes
  EXPECT_EQ(validDeviceFileName("wrong"), 0);
  EXPECT_EQ(validDeviceFileName("empty"), 0);
  EXPECT_EQ(validDeviceFileName("huge"), 0);
  EXPECT_EQ(validDeviceFileName("missing"), 0);
  EXPECT_EQ(validQueueFileName("q1"), 1);
  EXPECT_EQ(validQueueFileName("q2"), 0);
  EXPECT_EQ(validQueueFileName("old"), 1);
  // The Verify calls ask only whether the name is present, so they answer 1 for wrong and q2,
  // which the valid calls refuse.
  EXPECT_EQ(Verify_device_name("wrong"), 1);
  EXPECT_EQ(Verify_device_name("missing"), 0);
  EXPECT_EQ(Verify_queue_name("q2"), 1);
  darray *devices = List_devices();
  // The listing applies the same test as validDeviceFileName: wrong, empty and huge are left out.
  EXPECT_EQ(items(devices), (std::vector<std::string>{"dev1", "edge"}));
  darray_free(&devices);
}

TEST_F(Files, ListingsAreSortedWithoutDotEntries) {
  for (const char *name : {"b", "..a", ".x", "x.", "a", "ps.bak", "laser.b"})
    root_.write(std::string("/usr/quorlin/etc/pdd/bin/") + name, "x");
  darray *all = get_dir(root_.path("/usr/quorlin/etc/pdd/bin").c_str(), LIST_ALL);
  // The order is by byte value, which puts names with a leading dot first. Only the "." and ".."
  // entries are dropped, not other names that begin with dots.
  EXPECT_EQ(items(all),
            (std::vector<std::string>{"..a", ".x", "a", "b", "laser.b", "ps.bak", "x."}));
  darray_free(&all);
  darray *printers = List_printers();
  // The .b is looked for anywhere in the name and not just at its end, so ps.bak counts as a
  // printer.
  EXPECT_EQ(items(printers), (std::vector<std::string>{"laser.b", "ps.bak"}));
  darray_free(&printers);
  // A directory that cannot be opened gives null, not an empty array.
  EXPECT_EQ(get_dir(root_.path("/nowhere").c_str(), LIST_ALL), nullptr);
}

TEST_F(Files, InvalidListingKindAcceptsNothing) {
  ::testing::internal::CaptureStdout();
  // An unknown kind is refused for any name and reported on standard output, which is why the test
  // captures that stream.
  EXPECT_EQ(isThisType("x", 7), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERROR: An invalid file type has been passed to isThisType.  (7)\n");
}

TEST_F(Files, QueuesAreListedOnlyWhenTheLpServiceKnowsThem) {
  lpstatKnows("q1 q3");
  // All three queues have valid files, in both layouts; q2 is missing from the result only because
  // lpstat does not know it.
  root_.write("/usr/spool/quorlin/vir_queues/q1/.q1", "queue_name=q1\n");
  root_.write("/usr/spool/quorlin/vir_queues/q2/.q2", "queue_name=q2\n");
  root_.write("/usr/spool/quorlin/vir_queues/q3", "queue_name=q3\n");
  darray *queues = List_queues();
  EXPECT_EQ(items(queues), (std::vector<std::string>{"q1", "q3"}));
  darray_free(&queues);
  std::string args = testsupport::TempRoot::read(root_.path("/tmp/lpstat.args"));
  // The log shows the queue name joined to -p as one word, and that q2 was asked about and not
  // skipped beforehand.
  EXPECT_NE(args.find("-pq1\n"), std::string::npos);
  EXPECT_NE(args.find("-pq2\n"), std::string::npos);
}

TEST_F(Files, LpQueueStates) {
  lpstatKnows("known");
  // A name counts as free only when lpstat says the printer is unknown. Silence, another error or
  // a command that cannot run leaves the state unknown, so a broken LP service is not mistaken for
  // a free name.
  EXPECT_EQ(lpQueueState("known"), LP_QUEUE_EXISTS);
  EXPECT_EQ(lpQueueState("other"), LP_QUEUE_FREE);
  executable("/usr/bin/lpstat", "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(lpQueueState("known"), LP_QUEUE_UNKNOWN);  // silent
  executable("/usr/bin/lpstat", "#!/bin/sh\necho scheduler down; exit 1\n");
  EXPECT_EQ(lpQueueState("known"), LP_QUEUE_UNKNOWN);
  unlink(root_.path("/usr/bin/lpstat").c_str());
  EXPECT_EQ(lpQueueState("known"), LP_QUEUE_UNKNOWN);  // cannot run
}

}  // namespace
