/*
 * Reads values from the form on top, turns them into an argument vector and replaces a forked
 * child with the program named by the first word. The value readers turn a missing value into an
 * empty string, so the builders need no null checks. An empty display string gives the plain
 * command, while any other adds the display flag or puts a terminal window's words in front. Two
 * runners take the finished vector: one may wait for its child, the other hands it to the
 * launcher. Each also takes a report for the case where the program cannot be started.
 */
#include "Programs/quorlin/core/companion_programs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Programs/quorlin/core/child_launcher.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/server.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/host.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"

namespace {

constexpr const char *kTerminalWindow = "/usr/openwin/bin/xview/cmdtool";
constexpr const char *kUpdateProgram = "updztkprt";
constexpr const char *kMultiUpdateProgram = "multiupdztkprt";

// The Motif mode is chosen only for a named display.
std::string motifDisplay() {
  // An empty result stands for "no window" in all the builders. Motif mode without a display name
  // therefore gives the plain command, although runWaited, which tests the mode itself, still does
  // not wait.
  const char *name = getDisplayName();
  return getDisplayMode() == DISPLAY_MOTIF && name ? name : "";
}

std::string serverName() {
  const HostEntry *server = getLocalServer(nullptr, nullptr);
  return server && server->h_name ? server->h_name : "";
}

std::string binPath(const std::string &name) { return paths::install_path("/bin") + "/" + name; }

std::string topValue(const char *tag) {
  // Reads the top of the menu stack when a menu is open, while chosenValue looks only at the
  // current-node stack.
  const char *value = getNodeValue(getTopNode(), tag);
  return value ? value : "";
}

// The value of the item chosen in the list on top of the current stack.
std::string chosenValue() {
  NodePtr *top = getTopCurrentNode();
  // The record may be read as a ListNode only for these two types, so the type test has to come
  // before the cast.
  if (!top || (top->type != NODE_LIST && top->type != NODE_EXISTING_LIST)) return "";
  const auto *list = static_cast<const ListNode *>(top->record);
  if (!list || list->current < 0 || list->current >= list->count) return "";
  const char *value = list->items[list->current].value;
  return value ? value : "";
}

// A form's value names a program only as a plain name (or, for the older
// utility, an absolute path) that cannot step out of its directory.
bool plainName(const std::string &name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}
bool absolutePath(const std::string &path) {
  // The search finds a parent step in the middle of the path, and the comparison finds one at the
  // end: "/usr/.." has 7 characters, so the 3 from position 4 are compared and it is refused. A
  // path shorter than 3 is compared from 0, which keeps the position in range.
  return !path.empty() && path[0] == '/' && path.find("/../") == std::string::npos &&
         path.compare(path.size() >= 3 ? path.size() - 3 : 0, 3, "/..") != 0;
}

std::vector<std::string> inTerminalWindow(const std::string &program, const std::string &display) {
  // Always five words, so whatever a builder appends starts at index 5 and is the command for the
  // window to run.
  return {paths::fixed_path(kTerminalWindow), "-title", program, "-display", display};
}

std::vector<char *> vectorOf(std::vector<std::string> &words) {
  std::vector<char *> argv;
  // The pointers lead into the strings of words, which must stay alive and unchanged while the
  // vector is in use. execv needs the closing null pointer.
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

void waitFor(pid_t child) {
  int status = 0;
  // Only a wait interrupted by a signal is repeated. A failed fork (-1) skips the loop, and the
  // child's exit status is not used.
  while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// Forks with the standard streams flushed, so that nothing buffered is
// written twice. A child never returns to the client's code: it ends with
// _exit, which leaves the parent's session and terminal alone.
pid_t forkChild() {
  fflush(nullptr);
  return fork();
}

// Runs words with the failure report of report (in the child) and waits
// for it outside the Motif mode.
template <typename Report>
void runWaited(std::vector<std::string> words, Report report) {
  const pid_t child = forkChild();
  if (child == 0) {
    std::vector<char *> argv = vectorOf(words);
    // execv returns only when it fails, so the report needs no test of its own. It does not search
    // PATH, so the first word must be a full path.
    execv(argv[0], argv.data());
    report();
    _exit(0);
  }
  if (getDisplayMode() != DISPLAY_MOTIF) waitFor(child);
}

// The update programs run on their own (child_launcher.h), so the client
// neither waits for them nor keeps a zombie.
template <typename Report>
void runDetached(std::vector<std::string> words, Report report) {
  ChildProgram program;
  // The lambda copies words, so it must be built before they are moved into program.words below.
  // The report of updztkprt refers to that function's locals and may be called only while they
  // exist.
  program.failed = [report, words] { report(words); };
  program.failStatus = 0;
  program.words = std::move(words);
  launchDetached(program);
}

}  // namespace

std::vector<std::string> newProgramArguments(const std::string &program, const std::string &server,
                                             const std::string &display) {
  std::vector<std::string> words = {program, "-S", server};
  // With program P, server S1 and display D the result is P -S S1 -display D. Without a display it
  // stops after S1.
  if (!display.empty()) words.insert(words.end(), {"-display", display});
  return words;
}

std::vector<std::string> oldProgramArguments(const std::string &program,
                                             const std::string &display) {
  if (display.empty()) return {program};
  // The program appears twice here: as the window's title at index 2 and as the command at index
  // 5.
  std::vector<std::string> words = inTerminalWindow(program, display);
  words.push_back(program);
  return words;
}

std::vector<std::string> updateArguments(const std::string &program, const std::string &flash,
                                         const std::string &host, const std::string &display) {
  std::vector<std::string> words;
  if (!display.empty()) words = inTerminalWindow(program, display);
  // Both flags are passed even when their values are empty, unlike the optional flags of
  // multiUpdateArguments.
  words.insert(words.end(), {program, "-s", "-f", flash, "-h", host});
  return words;
}

std::vector<std::string> multiUpdateArguments(const std::string &program,
                                              const MultiUpdateValues &values,
                                              const std::string &display) {
  std::vector<std::string> words;
  if (!display.empty()) words = inTerminalWindow(program, display);
  words.insert(words.end(), {program, "-i"});
  const std::pair<const char *, const std::string *> flags[] = {
      {"-f", &values.list}, {"-o", &values.log},  {"-s", &values.small}, {"-l", &values.large},
      {"-e", &values.hesk}, {"-n", &values.tolm}, {"-p", &values.gryn},
  };
  for (const auto &[flag, value] : flags)
    if (!value->empty()) words.insert(words.end(), {flag, *value});
  return words;
}

void run_new_prog() {
  const std::string name = chosenValue();
  const std::string program = binPath(name);
  // Tested before the fork, so a refused name starts no child. The path is built first because the
  // message shows it, and an empty name is refused here too.
  if (!plainName(name)) {
    NLSCreateErrorNode(msg::GENNoExec_337, NLSInformationType, "NE", nullptr, program.c_str());
    return;
  }
  runWaited(newProgramArguments(program, serverName(), motifDisplay()), [&] {
    NLSCreateErrorNode(msg::GENNoExec_337, NLSInformationType, "NE", nullptr, program.c_str());
  });
}

void run_old_prog() {
  const std::string value = chosenValue();
  if (!absolutePath(value)) {
    NLSCreateErrorNode(msg::GENNoExec_337, NLSInformationType, "NE", nullptr, value.c_str());
    return;
  }
  const std::string program = paths::fixed_path(value);
  const std::string display = motifDisplay();
  std::vector<std::string> words = oldProgramArguments(program, display);
  // Copied before words is moved away. It is the terminal window's path when there is a display,
  // else the program itself, so the report can name what failed to start.
  const std::string started = words[0];
  runWaited(std::move(words), [&] {
    if (display.empty())
      NLSCreateErrorNode(msg::GENNoExec_337, NLSInformationType, "NE", nullptr, program.c_str());
    else
      fprintf(stderr, "%s was unable to execl so as execute %s.\n", started.c_str(),
              program.c_str());
  });
}

void updztkprt() {
  const std::string program = binPath(kUpdateProgram);
  const std::string display = motifDisplay();
  std::vector<std::string> words = updateArguments(program, topValue("updztkprt_filename_tag"),
                                                   topValue("network_host"), display);
  const std::string started = words[0];
  runDetached(std::move(words), [&](const std::vector<std::string> &) {
    if (display.empty())
      fprintf(stderr, "%s was unable to execl.\n", program.c_str());
    else
      fprintf(stderr, "%s was unable to execl so as execute %s.\n", started.c_str(),
              program.c_str());
  });
}

void UPDZTKPRTMULTIFUNCTNAME() {
  // The values are matched to the fields of MultiUpdateValues by position. All are strings, so a
  // changed order would still compile and send values under the wrong flags.
  const MultiUpdateValues values = {topValue("printers_list"),  topValue("printers_log"),
                                    topValue("printers_small"), topValue("printers_large"),
                                    topValue("printers_Hesk"),  topValue("printers_Tolm"),
                                    topValue("printers_Gryn")};
  runDetached(multiUpdateArguments(binPath(kMultiUpdateProgram), values, motifDisplay()),
              [](const std::vector<std::string> &words) {
                // errno is read in the first output call, because later calls may change it.
                fprintf(stderr, "Error (%d) executing: %s with the arguments:\n", errno,
                        words[0].c_str());
                for (size_t i = 0; i < words.size(); ++i)
                  fprintf(stderr, "Arg #%zu : %s\n", i, words[i].c_str());
                fputs("Gone...\n", stderr);
              });
}
