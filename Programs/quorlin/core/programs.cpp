/*
 * Turns the name the process was started under into a tool index, and keeps the version strings
 * and start-up flags. setupCharClient runs the steps in the order they need: the name table is
 * filled, argv[0] is cut to its base name, then setRealName looks that up. A match sets realName
 * and tempName alike; setTempName later changes tempName alone.
 */
#include "Programs/quorlin/core/programs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/memory.h"

int DontDisplayAgain = 0;
int ignorePrinterList = 0;
int Char_Mode = 0;

namespace {

constexpr int kUnknownProgramStatus = -1;

// The order must follow ToolIndex, because the matching slot number is itself the tool index.
const char *const kToolNames[kToolCount] = {
    "quorlin",  "lsztkprt", "chztkprt", "ztkprt",   "mkztkdev", "chztkdev", "lsztkdev",
    "rmztkdev", "mkztkque", "chztkque", "lsztkque", "rmztkque", "mkbootp",
};

char *programNames[kProgramNameSlots] = {};

int realName = 0;
int tempName = 0;
int noCacheFlag = 0;
int memoryInited = 0;
int exiting = 0;

// The source revision the internal version is built from.
constexpr const char *kRevisionKeyword = "$Revision: 470.3 $";

}  // namespace

void initProgramNames() {
  for (int i = 0; i < kToolCount; ++i) programNames[i] = const_cast<char *>(kToolNames[i]);
}

char **clientProgramNames() { return programNames; }

void setProgramNameSlot(int slot, const char *text) {
  // The lower slots point at string literals, which replaceString must not free.
  if (slot < kNameSlots || slot >= kProgramNameSlots) return;
  replaceString(&programNames[slot], text);
}

void setRealName(char **argv) {
  const std::string started = argv[0] ? argv[0] : "";
  std::string name = started;
  // "xlsztkprt" sets the X flag and is looked up as "lsztkprt", giving tool 1. The error message
  // below still shows the name with its "x".
  setIsX(!name.empty() && name[0] == 'x');
  if (getIsX()) name.erase(0, 1);
  for (int slot = 0; slot < kNameSlots; ++slot) {
    if (programNames[slot] && name == programNames[slot]) {
      realName = slot;
      tempName = slot;
      return;
    }
  }
  NLSCreateErrorNode(msg::GENProgUnknown_384, NLSErrorType, "PU", nullptr, started.c_str());
  cleanUpAndExit(kUnknownProgramStatus);
}

void setupCharClient(char **argv) {
  initProgramNames();
  reduceToBaseName(argv);
  setRealName(argv);
}

void reduceToBaseName(char **argv) {
  // The base name lives as long as the process: argv[0] keeps pointing at it.
  static std::string base;
  if (!argv[0] || !strchr(argv[0], '/')) return;
  // A path ending in "/" leaves an empty name, which matches no slot.
  base = strrchr(argv[0], '/') + 1;
  argv[0] = base.data();
}

int clientRealName() { return realName; }
int clientTempName() { return tempName; }
void setTempName(int tool) { tempName = tool; }

const char *getVersionString() { return "4.7"; }

const char *getInternalVersionString() {
  static std::string version = [] {
    // The widths of 63 leave room for the terminator. The first word takes "Revision:" and is
    // dropped; the second takes "470.3".
    char word[64] = "", number[64] = "";
    std::sscanf(kRevisionKeyword, "$%63s %63s $", word, number);
    return std::string("Branch: main ") + " " + number;
  }();
  return version.c_str();
}

const char *getAboutMessage() { return programNames[SLOT_ABOUT]; }

void setNoCache(int flag) { noCacheFlag = flag; }
int clientNoCache() { return noCacheFlag; }
void setMemoryInited(int flag) { memoryInited = flag; }
int isMemoryInited() { return memoryInited; }
void setExiting(int flag) { exiting = flag; }
int exitingNow() { return exiting; }
