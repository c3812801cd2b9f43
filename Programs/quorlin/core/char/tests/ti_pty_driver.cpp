// Runs one scenario of the terminal layer on the terminal it is given (a
// pseudo-terminal of the tests) and prints what it saw:
//   size                 the display mode and usable size after set-up
//   modes                the terminal's flags after raw and cooked mode
//   resize               waits for one key while the window changes size
//   number MAX MIN       get_number
//   passwd | filename    read_passwd | get_filename
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/ti.h"
#include "datamodel/nodes.h"

namespace {

void say(const std::string &text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

std::string flags() {
  termios modes{};
  tcgetattr(STDOUT_FILENO, &modes);
  return " echo=" + std::to_string((modes.c_lflag & ECHO) ? 1 : 0) +
         " icanon=" + std::to_string((modes.c_lflag & ICANON) ? 1 : 0);
}

NodePtr shown{nullptr, NODE_STATIC, nullptr};
NodePtr *topNode() { return &shown; }
void drawTop(NodePtr *) { say("REDRAWN"); }

}  // namespace

int main(int argc, char **argv) {
  const std::string scenario = argc > 1 ? argv[1] : "";
  CharScreenHooks hooks{};
  hooks.getTopNode = topNode;
  hooks.display = drawTop;
  setCharScreenHooks(hooks);
  setupCharWindow();
  if (scenario == "size") {
    say("mode=" + std::to_string(charScreenHooks().getDisplayMode()) +
        " cols=" + std::to_string(getNumOfCols()) + " rows=" + std::to_string(getNumOfRows()));
  } else if (scenario == "modes") {
    const int erase = make_term_raw();
    say("raw erase=" + std::to_string(erase) + flags() + " cooked=" + std::to_string(cooked()));
    const int ok = make_term_cooked();
    say("cooked ok=" + std::to_string(ok) + flags() + " cooked=" + std::to_string(cooked()));
  } else if (scenario == "resize") {
    make_term_raw();
    say("READY");
    const int key = tiReadKey();
    make_term_cooked();
    say("KEY=" + std::string(1, static_cast<char>(key)));
  } else if (scenario == "number" && argc == 4) {
    say("READY");
    say("VALUE=" + std::to_string(get_number(std::atoi(argv[2]), std::atoi(argv[3]))));
  } else if (scenario == "passwd") {
    char buffer[9];
    say("READY");
    read_passwd(buffer);
    say(std::string("PASS=") + buffer);
  } else if (scenario == "filename") {
    char buffer[128];
    say("READY");
    get_filename(buffer);
    say(std::string("FILE=") + buffer);
  } else {
    return 2;
  }
  return 0;
}
