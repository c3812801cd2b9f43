/*
 * Sets up shell wrappers at the paths of the LP commands and the copy program, each of which runs
 * one Python script. A test steers that script through control, which runs it with the word
 * "control" and throws if it fails. Results come back in two ways: queue parses what the script
 * prints, and calls parses the log under the root. The object keeps a reference to the TempRoot,
 * which must outlive it.
 */
#include "tests/support/lp_standin.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common_libraries/paths/paths.h"

namespace fs = std::filesystem;

namespace testsupport {
namespace {

std::string script() { return std::string(QUORLIN_SOURCE_DIR) + "/tests/support/lp_standin.py"; }

// A shell wrapper that hands the stand-in the path it was run as.
void installWrapper(const std::string &path) {
  fs::create_directories(fs::path(path).parent_path());
  // The paths stand in single quotes, so blanks in them do no harm but a single quote would end
  // the string early. "$@" keeps each argument whole.
  std::string text =
      "#!/bin/sh\nexec '" + std::string(QUORLIN_PYTHON) + "' '" + script() + "' \"$0\" \"$@\"\n";
  std::ofstream(path, std::ios::trunc) << text;
  if (chmod(path.c_str(), 0755) != 0) throw std::runtime_error("cannot chmod " + path);
}

// Undoes the log's escapes, which let an argument with a line break stay on one log line. A
// backslash before any other character yields that character, and a lone one at the end is kept.
std::string unescape(std::string_view field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      text += field[i];
      continue;
    }
    char next = field[++i];
    text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return text;
}

}  // namespace

LpStandIn::LpStandIn(const TempRoot &root) : root_(root) {
  using paths::LpCommand;
  for (LpCommand command : {LpCommand::lpadmin, LpCommand::accept, LpCommand::reject,
                            LpCommand::enable, LpCommand::disable, LpCommand::lpstat})
    installWrapper(paths::lp_command(command));
  installWrapper(paths::copy_program());
  addModel("pelrix_model");
}

void LpStandIn::addModel(std::string_view name) const {
  root_.write("/usr/lib/lp/model/" + std::string(name), "#!/bin/sh\nexit 0\n");
}

void LpStandIn::fail(std::string_view command, int status, std::string_view text) const {
  control({"fail", std::string(command), std::to_string(status), std::string(text)});
}

void LpStandIn::delay(std::string_view command, double seconds) const {
  control({"delay", std::string(command), std::to_string(seconds)});
}

void LpStandIn::addRequest(std::string_view queue) const {
  control({"request", std::string(queue)});
}

void LpStandIn::warning(std::string_view line) const { control({"warning", std::string(line)}); }

void LpStandIn::addQueue(std::string_view queue) const { control({"queue", std::string(queue)}); }

std::map<std::string, std::string> LpStandIn::queue(std::string_view name) const {
  RunResult shown = run({QUORLIN_PYTHON, script(), "control", "show", std::string(name)});
  if (shown.status != 0) throw std::runtime_error("lp stand-in: " + shown.err);
  std::map<std::string, std::string> state;
  std::istringstream lines(shown.out);
  for (std::string line; std::getline(lines, line);) {
    // Splits at the first equals sign, so a value may contain more of them: "options=a=b" gives
    // "a=b" under "options". Lines without one are skipped.
    size_t equals = line.find('=');
    if (equals != std::string::npos) state[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return state;
}

// Each log line is one call, its fields separated by the byte 0x1f: first the real, effective and
// saved user ids, split by blanks, then the arguments. The last field has no separator after it
// and is added after the loop, so fields[0] exists even for an empty line.
std::vector<LpStandIn::Call> LpStandIn::calls() const {
  std::vector<Call> calls;
  std::istringstream lines(TempRoot::read(root_.path("/var/lp-standin/calls.log")));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = line.find('\x1f', start)) != std::string::npos; start = end + 1)
      fields.push_back(line.substr(start, end - start));
    fields.push_back(line.substr(start));
    Call call{};
    std::istringstream uids(fields[0]);
    uids >> call.real >> call.effective >> call.saved;
    for (size_t i = 1; i < fields.size(); ++i) call.argv.push_back(unescape(fields[i]));
    calls.push_back(std::move(call));
  }
  return calls;
}

std::vector<std::vector<std::string>> LpStandIn::argvs() const {
  std::vector<std::vector<std::string>> argvs;
  // The loop keeps the temporary vector from calls alive until it ends, so moving out of its
  // elements is fine.
  for (Call &call : calls()) argvs.push_back(std::move(call.argv));
  return argvs;
}

void LpStandIn::control(const std::vector<std::string> &words) const {
  std::vector<std::string> argv = {QUORLIN_PYTHON, script(), "control"};
  argv.insert(argv.end(), words.begin(), words.end());
  RunResult result = run(argv);
  if (result.status != 0) throw std::runtime_error("lp stand-in: " + result.err);
}

}  // namespace testsupport
