// The operator-panel layout of a printer type, read from the type's
// "oppanel.def" and kept per type unless caching is off (the hook noCache).
#pragma once

#include <string>

// A stretch of the panel's screen text or attribute bytes. When the
// attribute byte at a place equals a pair's raw value, the element shows the
// pair's shown value.
struct PanelSpan {
  int offset;
  int length;
  int count;        // value pairs
  int (*pairs)[2];  // {raw, shown}; null when count is 0
};

struct PanelScreen {
  int column, row;  // in the character layout
  int rows, columns;
  int x, y;  // in the window layout
  int windowRows, windowColumns;
  char *normalFont;
  char *underlineFont;  // the normal font when the file names none
  PanelSpan text;       // no pairs
  PanelSpan attribute;
};

struct PanelLed {
  int column, row;  // in the character layout
  int width, height;
  int x, y;  // in the window layout
  int windowWidth, windowHeight;
  int labelColumn, labelRow;
  char *label;  // a leading "*" means the label is not shown
  PanelSpan attribute;
  unsigned char shape;
};

struct PanelButton {
  int column, row;    // in the character layout
  int width, height;  // in characters
  int x, y;           // in the window layout
  int pixelWidth, pixelHeight;
  int labelColumn, labelRow;
  char *label;  // "*" alone means no label
  int code;     // sent to the server when the button is pressed
  unsigned char flag;
};

struct PanelSound {
  PanelSpan attribute;
};

struct OpPanelDefinition {
  int rows, columns;  // of the character layout
  int screenCount;
  PanelScreen *screens;
  int ledCount;
  PanelLed *leds;
  int buttonCount;
  PanelButton *buttons;
  int soundCount;
  PanelSound **sounds;
};

// The type's definition, read on first use; null after message 440 for a
// type not in the printer types list, and null when its file cannot be
// read (tried again on the next call).
OpPanelDefinition *OPgetDefinition(short type);
OpPanelDefinition *OPgetSize(short type);

// Counts are 0 and elements null without a definition or out of range.
int OPgetScreens(short type);
int OPgetLEDs(short type);
int OPgetButtons(short type);
int OPgetSounds(short type);
PanelScreen *OPgetScreen(short type, int i);
PanelLed *OPgetLED(short type, int i);
PanelButton *OPgetButton(short type, int i);
PanelSound *OPgetSound(short type, int i);

// The screen text a panel of the type needs: the largest end of a screen's
// text span (0 without screens).
int OPgetScrLength(short type);
// The attribute bytes it needs: the largest end of the attribute spans.
int OPgetAttLength(short type);

// Reads directory + "/oppanel.def" into an empty definition; 1 when it
// holds a layout, 0 (definition left empty) after message 779 for a corrupt
// file or when the file cannot be read or memory runs out.
int OPreadDefinition(OpPanelDefinition *definition, const char *directory);
// The same from the strings of a file already read (GenGuiReadFile); path
// names the file in the message.
int OPparseDefinition(OpPanelDefinition *definition, char **strings, const char *path);
// A type directory's "oppanel.def".
std::string OPdefinitionPath(const char *directory);
// Frees the element arrays and sets them to null; accepts null.
void OPfreeDefinition(OpPanelDefinition *definition);

#ifdef QUORLIN_TEST_SEAMS
// Frees the definitions read with caching off.
void OPforgetUncachedDefinitions();
#endif
