// The catalogue as the installation lays it out: the catalogue library's
// folder installed into a test's own root and its programs run re-rooted
// there, as on a stock machine after `make install`.
#include <nl_types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common_libraries/NLS/nls.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

const std::string kCatalogs = "/usr/quorlin/etc/catalogs";
// "C" is the one real folder, and the other six names are links to it. A language added to the
// installation belongs here and in the expected listing below.
const std::vector<std::string> kStockLanguages = {"C",     "POSIX",       "C.UTF-8",   "C.utf8",
                                                  "en_US", "en_US.UTF-8", "en_US.utf8"};

// DESTDIR puts the root in front of the paths that the CMake install script writes to. The
// function returns void because ASSERT_EQ needs that; a failed assertion leaves only this helper,
// not the calling test.
void installInto(const testsupport::TempRoot &root) {
  const testsupport::RunResult r =
      testsupport::run({CMAKE_COMMAND, "-P", NLS_INSTALL_SCRIPT}, {}, {"DESTDIR=" + root.dir()});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
}

// Equality covers all three fields, so a changed permission counts as a difference even when the
// content is the same. For folders and links content stays empty.
struct Entry {
  std::string kind;  // "dir", "file" or "-> " and the link's target
  fs::perms perms;
  std::string content;
  bool operator==(const Entry &) const = default;
};

// Every entry under dir, links not followed.
std::map<std::string, Entry> treeOf(const std::string &dir) {
  std::map<std::string, Entry> tree;
  // The iterator does not descend into linked folders by default, so en_US appears once, as a
  // link, and the catalogue is listed only under C.
  for (const fs::directory_entry &e : fs::recursive_directory_iterator(dir)) {
    // symlink_status describes the link itself; status would describe its target, and the link
    // would be taken for a folder.
    const fs::file_status st = e.symlink_status();
    Entry entry{"file", st.permissions(), ""};
    if (fs::is_symlink(st))
      entry.kind = "-> " + fs::read_symlink(e.path()).string();
    else if (fs::is_directory(st))
      entry.kind = "dir";
    else
      entry.content = testsupport::TempRoot::read(e.path().string());
    // Names are kept relative to dir, so the result does not depend on where the root lies.
    tree[e.path().lexically_relative(dir).string()] = entry;
  }
  return tree;
}

TEST(InstalledCatalogue, LaysOutTheCatalogueAndTheStockLanguageLinks) {
  testsupport::TempRoot root;
  installInto(root);
  // The map sorts by byte value, which fixes the order of the listing: "C.UTF-8" comes before
  // "C/Quorlin.cat" because '.' is one below '/', and capitals come before small letters.
  std::string listing;
  for (const auto &[name, entry] : treeOf(root.path(kCatalogs)))
    listing += name + " " + entry.kind + "\n";
  EXPECT_EQ(listing,
            "C dir\nC.UTF-8 -> C\nC.utf8 -> C\nC/Quorlin.cat file\nPOSIX -> C\nen_US -> C\n"
            "en_US.UTF-8 -> C\nen_US.utf8 -> C\n");
}

TEST(InstalledCatalogue, InstallingTwiceLeavesTheSameTree) {
  testsupport::TempRoot root;
  installInto(root);
  // The snapshot takes in the whole root, not just the catalogues, so that anything a second run
  // adds, drops or changes shows.
  const std::map<std::string, Entry> first = treeOf(root.dir());
  installInto(root);
  EXPECT_EQ(treeOf(root.dir()), first);
}

// Every language name reads back the built-in text of every slot, and no
// message that the table lacks.
TEST(InstalledCatalogue, HoldsEveryBuiltInTextUnderEveryStockLanguage) {
  testsupport::TempRoot root;
  installInto(root);
  const char *kAbsent = "(absent)";
  for (const std::string &language : kStockLanguages) {
    const std::string path = root.path(kCatalogs + "/" + language + "/Quorlin.cat");
    nl_catd handle = catopen(path.c_str(), 0);
    ASSERT_NE(handle, reinterpret_cast<nl_catd>(-1)) << path;
    // Differing slots are gathered so that a failure gives one list of numbers for the language
    // instead of a message for each slot.
    std::vector<int> differing;
    for (int n = NLSFirstMessage; n <= NLSLastMessage; ++n) {
      const char *builtIn = getNLSStaticMessage(n);
      // A slot without a built-in text is expected to give kAbsent, so a surplus message in the
      // catalogue is caught too. An empty built-in text must come back as "", which differs from a
      // missing one.
      if (std::string(catgets(handle, 1, n, kAbsent)) != (builtIn ? builtIn : kAbsent))
        differing.push_back(n);
    }
    catclose(handle);
    EXPECT_EQ(differing, std::vector<int>{}) << language;
  }
}

// One value of LANG, with nullopt for an unset variable, and whether NLSText is expected to warn
// under it.
struct LanguageCase {
  std::optional<std::string> lang;
  bool warns;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LanguageCase; without it a failure would not show the language readably.
void PrintTo(const LanguageCase &c, std::ostream *os) {
  *os << "LANG=" << c.lang.value_or("(unset)");
}

class InstalledLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(InstalledLanguage, WarnsOnlyWithoutACatalogue) {
  testsupport::TempRoot root;
  installInto(root);
  const LanguageCase &c = GetParam();
  // Both variables are removed first, so that values inherited from the caller's environment do
  // not stand in for the case's own.
  std::vector<std::string> argv{"/usr/bin/env", "-u", "LANG", "-u", "LC_MESSAGES"};
  if (c.lang) argv.push_back("LANG=" + *c.lang);
  argv.push_back(root.path("/usr/quorlin/bin/NLSText"));
  argv.push_back("507");
  const testsupport::RunResult r = testsupport::run(argv);
  // An unset LANG counts as "C". The path matters to the result only where a warning is expected,
  // as with fr_FR.UTF-8, whose folder the installation does not have.
  const std::string path = root.path(kCatalogs + "/" + c.lang.value_or("C") + "/Quorlin.cat");
  EXPECT_EQ(r.err, c.warns ? "WARNING: Cannot open message catalog:\n\t" + path +
                                 "\nContinuing with fallback messages.\n"
                           : "");
  // Text and status are the same with and without a catalogue: under fr_FR.UTF-8 the built-in text
  // of message 507 takes over and the warning goes to standard error alone.
  EXPECT_EQ(r.out, "Done");
  EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    InstalledCatalogue, InstalledLanguage,
    testing::Values(LanguageCase{std::nullopt, false}, LanguageCase{"C", false},
                    LanguageCase{"POSIX", false}, LanguageCase{"C.UTF-8", false},
                    LanguageCase{"C.utf8", false}, LanguageCase{"en_US", false},
                    LanguageCase{"en_US.UTF-8", false}, LanguageCase{"en_US.utf8", false},
                    LanguageCase{"fr_FR.UTF-8", true}));

}  // namespace
