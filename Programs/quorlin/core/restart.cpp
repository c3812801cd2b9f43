/*
 * Replaces the running client with a fresh run of the same tool. restart builds the words with
 * restartArguments, closes the display, forks and executes the program, and then ends this process
 * through cleanUpAndExit.
 */
#include "Programs/quorlin/core/restart.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/host.h"

namespace {

constexpr int kRestarted = -2;

}  // namespace

std::vector<std::string> restartArguments(int tool, bool motif, const std::string &server,
                                          const std::string &displayName) {
  // An empty flag is still passed as a word of its own, so the words after it keep their
  // positions.
  const std::string flag = tool == TOOL_LSZTKPRT || tool == TOOL_CHZTKPRT ? "-D" : "";
  if (motif) return {flag, "-S", server, "-display", displayName};
  return {"-C", flag, "-S", server};
}

void restart() {
  const int tool = clientRealName();
  const char *name = clientProgramNames()[tool];
  const HostEntry *server = getLocalServer(nullptr, nullptr);
  const bool motif = getDisplayMode() == DISPLAY_MOTIF;
  const char *displayName = getDisplayName();
  std::vector<std::string> words = restartArguments(
      tool, motif, server && server->h_name ? server->h_name : "", displayName ? displayName : "");
  const std::string program = paths::install_path("/bin") + "/" + name;
  words.insert(words.begin(), name);
  // The pointers refer into the strings of words, which must not change or go away before execv.
  std::vector<char *> argv;
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  cleanUpDisplay();
  // Output still buffered at the fork would exist in both processes and could be written twice.
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execv(program.c_str(), argv.data());
    fprintf(stderr, "%s was unable to execl.\n", program.c_str());
    _exit(0);
  }
  if (child > 0 && !motif) {
    int status = 0;
    // A signal can interrupt the wait, which is then taken up again; any other error ends it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  cleanUpAndExit(kRestarted);
}
