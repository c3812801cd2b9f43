// What the operator-panel window shows, decided without a display: the runs
// of like characters a screen's compound strings are made of, how an LED's
// attribute lights it, and the window's title. The X side (xztoppanel) turns
// these into compound strings, colours and shells; the tests and the fuzz
// target check them as tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PrinterOpPanel;
struct PanelScreen;

// Attribute bits of a screen character.
constexpr int kScreenNormal = 0x1;
constexpr int kScreenBlink = 0x2;
constexpr int kScreenUnderline = 0x4;
// Attribute bits of an LED.
constexpr int kLedOff = 0x1;
constexpr int kLedBlink = 0x2;
constexpr int kLedWhite = 0x10;
constexpr int kLedRed = 0x20;
constexpr int kLedGreen = 0x40;
constexpr int kLedBlue = 0x80;
constexpr int kLedOrange = 0x100;

// The font tags of a screen's font list.
constexpr const char *kNormalTag = "normal";
constexpr const char *kUnderlineTag = "underline";

// One run: its font tag, the characters as they are, and the same with the
// blinking characters blanked.
struct ScreenRun {
  std::string tag;
  std::string text;
  std::string blinkOff;
};

struct ScreenRuns {
  std::vector<ScreenRun> runs;
  bool blinks = false;  // some character blinks: the blink-off version differs
};

// The screen's text and one attribute per character, cut from the panel's
// contents by its maps: rows x columns of each. Only the screen text and
// attribute bytes the panel holds are read; what lies beyond them is blank
// with the attribute 0x1. Without screen text the panel shows "Please
// Wait...".
struct ScreenContents {
  std::string text;
  std::vector<int> attributes;
};
ScreenContents cutScreen(const PrinterOpPanel &panel, const PanelScreen &screen);

// The runs of rows x columns characters of text and attributes (both at least
// that long; cutScreen's result is). A run begins where the attribute changes
// to one with 0x1 ("normal") or 0x4 ("underline"; with both bits the
// underline run follows an empty normal one), the first run is "normal", and
// every row after the first begins with "\n" in the run then current. There
// is no bound on the number or length of runs.
ScreenRuns buildScreenRuns(std::string_view text, const std::vector<int> &attributes, int rows,
                           int columns);

// How an LED attribute lights its LED: off with 0x1, else on in the mix of its
// colour bits (none: black); blinking with 0x2 either way.
struct LedLook {
  bool on = false;
  bool blink = false;
  int colours = 0;  // the colour bits set (0x10 to 0x100)
};
LedLook ledLook(int attribute);

// Colour intensities as the X colour map holds them.
struct Rgb {
  unsigned short red = 0;
  unsigned short green = 0;
  unsigned short blue = 0;
  bool operator==(const Rgb &) const = default;
};
// The five LED colours in the order white, red, green, blue, orange.
constexpr int kLedColourCount = 5;
constexpr int kLedColourBits[kLedColourCount] = {kLedWhite, kLedRed, kLedGreen, kLedBlue,
                                                 kLedOrange};
constexpr const char *kLedColourNames[kLedColourCount] = {"white", "red", "green", "blue",
                                                          "orange"};
// The bitwise OR of the intensities of the colours whose bits are set; black
// for none.
Rgb mixLedColours(int colours, const Rgb (&named)[kLedColourCount]);

// "<name>-<port>", or "<name>-" for an address without a port character.
std::string opPanelTitle(const char *name, int port);

// The LED's attribute, cut from the panel's attribute bytes by its map
// within what the panel holds; 0x1 (off) where none is given.
struct PanelLed;
int cutLedAttribute(const PrinterOpPanel &panel, const PanelLed &led);
