// The client is thirteen tools; the name it is started under picks one. This
// unit holds the tool table and `ProgramNames`, the program-name step, the
// version strings and the start-up flags that the other units and the
// libraries read.
#pragma once

// Tool indexes (`RealName`).
enum ToolIndex : int {
  TOOL_QUORLIN = 0,  // the client under its own name
  TOOL_LSZTKPRT = 1,
  TOOL_CHZTKPRT = 2,
  TOOL_ZTKPRT = 3,
  TOOL_MKZTKDEV = 4,
  TOOL_CHZTKDEV = 5,
  TOOL_LSZTKDEV = 6,
  TOOL_RMZTKDEV = 7,
  TOOL_MKZTKQUE = 8,
  TOOL_CHZTKQUE = 9,
  TOOL_LSZTKQUE = 10,
  TOOL_RMZTKQUE = 11,
  TOOL_MKBOOTP = 12,
};
constexpr int kToolCount = 13;

// Slots of ProgramNames: 0-12 the tool names, 13-15 empty, then the texts.
enum ProgramNameSlot : int {
  SLOT_VERSION = 16,
  SLOT_ABOUT = 17,
  SLOT_SERVER_VERSION = 18,
  SLOT_SERVER_INTERNAL_VERSION = 19,
};
constexpr int kProgramNameSlots = 20;
// The slots a program name is compared with.
constexpr int kNameSlots = 16;

// Fills slots 0-12 with the tool names.
void initProgramNames();
// The table itself.
char **clientProgramNames();
// Stores a copy of text in a text slot (16-19), freeing the old one.
void setProgramNameSlot(int slot, const char *text);

// The program-name step for argv[0], already reduced to its base name: a
// leading "x" sets the X flag and is dropped; the first equal name slot
// gives the tool. No match ends the program with status -1 after message
// 384 naming the program as started.
void setRealName(char **argv);
// The character path's program-name step: the names, the base name, the tool.
void setupCharClient(char **argv);
// Replaces a program name that holds a "/" by its base name.
void reduceToBaseName(char **argv);

int clientRealName();
int clientTempName();
void setTempName(int tool);

// Version strings: "4.7", and "Branch: main  470.3" built on first use.
const char *getVersionString();
const char *getInternalVersionString();
// Slot 17.
const char *getAboutMessage();

// Start-up flags, all 0 at start.
extern int DontDisplayAgain;   // "-W": no splash picture while registering
extern int ignorePrinterList;  // "-G" or "-h": no printer list fetched at start
extern int Char_Mode;          // 1 when no X client was started
void setNoCache(int flag);
int clientNoCache();
void setMemoryInited(int flag);
int isMemoryInited();
void setExiting(int flag);
int exitingNow();
