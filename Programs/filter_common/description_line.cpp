/*
 * Runs grep on a description's text and keeps the first line of its output. The text and the
 * command are both checked beforehand, so that a missing one gets a message naming it. After the
 * run, lines owns the output and frees it on each way out.
 */
#include "Programs/filter_common/description_line.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/commands.h"

namespace {

constexpr size_t kLongestLine = 511;

bool exists(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

struct DarrayDeleter {
  void operator()(darray *lines) const { darray_free(&lines); }
};

}  // namespace

std::string description_line(const std::string &text) {
  std::string grep = paths::fixed_path("/bin/grep");
  if (!exists(text)) {
    NLSfprintf(stderr, msg::DSPCouldNotLstat_161, text.c_str());
    return "";
  }
  if (!exists(grep)) {
    NLSfprintf(stderr, msg::DSPCouldNotLstat_161, grep.c_str());
    return "";
  }
  std::string pattern = "DESCRIPTION";
  std::string file = text;
  // The command takes writable pointers ending in a null, so the strings must stay alive until it
  // returns.
  std::vector<char *> words = {grep.data(), pattern.data(), file.data(), nullptr};
  darray *output = nullptr;
  CommandStatus status;
  run_command_status(words.data(), &output, &status);
  std::unique_ptr<darray, DarrayDeleter> lines(output);
  if (!status.started) {
    std::unique_ptr<char, decltype(&FRee)> command(
        NLSText(msg::DSPDescription_164, grep.c_str(), text.c_str()), &FRee);
    NLSfprintf(stderr, msg::DSPCouldNotExecute_160, command.get());
    return "";
  }
  std::string line;
  if (lines && lines->count > 0) {
    line = lines->items[0];
    line = line.substr(0, line.find('\n')).substr(0, kLongestLine);
  }
  // grep exits with 1 when nothing matches, so a text without the word is reported too and yields
  // an empty line.
  if (status.exitStatus != 0 || status.signal != 0) NLSfprintf(stderr, msg::DSPErrorClose_165);
  return line;
}
