/*
 * Builds a directory tree that takes the place of the system root, so that the listers can be run
 * on known descriptions and queues. The constructor makes the directories, copies in each
 * description's compiled file and text, links grep and installs the catalogue. Tests then write
 * queue files and run a program, and the path helpers lead to places under the same root.
 */
#include "Programs/filter_common/tests/lister_root.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "tests/support/transport_testkit.h"

namespace lister_test {
namespace {

namespace fs = std::filesystem;

const std::string kSamples =
    std::string(QUORLIN_SOURCE_DIR) + "/Programs/Digester/descriptions/pdd/";
const std::string kBuiltSamples =
    std::string(QUORLIN_BINARY_DIR) + "/Programs/Digester/descriptions/pdd/bin/";

std::string source_of(const std::string &name) {
  return name == "plotter_ppds_gl" ? LISTER_FIXTURE_SOURCE : kSamples + name;
}

std::string built_of(const std::string &name) {
  return name == "plotter_ppds_gl" ? LISTER_FIXTURE_BUILT : kBuiltSamples + name + ".b";
}

}  // namespace

ListerRoot::ListerRoot() {
  fs::create_directories(root.path("/usr/quorlin/etc/pdd/bin"));
  fs::create_directories(root.path("/usr/quorlin/etc/pdd/text"));
  // copy_file does not create directories, so those above have to exist first.
  for (const char *name : kDescriptions) {
    fs::copy_file(built_of(name), binary(name));
    fs::copy_file(source_of(name), text(name));
  }
  fs::create_directories(root.path("/bin"));
  fs::create_symlink(fs::exists("/bin/grep") ? "/bin/grep" : "/usr/bin/grep", grep());
  transport_test::install_empty_catalogue(root);
}

void ListerRoot::queue(const std::string &name, const std::string &settings) const {
  root.write("/usr/spool/quorlin/vir_queues/" + name + "/." + name, settings);
}

testsupport::RunResult ListerRoot::run(const std::string &program,
                                       std::vector<std::string> args) const {
  // The program goes in front of its own arguments, in the one list that is run.
  args.insert(args.begin(), testsupport::built_program("Programs/" + program + "/" + program));
  return testsupport::run(args);
}

std::string ListerRoot::option_file() const {
  // The zeroed array and the size one short keep the name terminated even if it is cut.
  char host[HOST_NAME_MAX + 1] = {};
  gethostname(host, sizeof host - 1);
  // Host "box" and user 1000 give "box1000", with nothing between them.
  return root.path("/tmp/") + host + std::to_string(getuid());
}

std::string ListerRoot::binary(const std::string &name) const {
  return root.path("/usr/quorlin/etc/pdd/bin/" + name + ".b");
}

std::string ListerRoot::text(const std::string &name) const {
  return root.path("/usr/quorlin/etc/pdd/text/" + name);
}

std::string ListerRoot::grep() const { return root.path("/bin/grep"); }

}  // namespace lister_test
