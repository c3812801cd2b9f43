// The graphic view's layout: the reader of a printer type's "fullgui.def",
// the records it builds, the per-type cache and the accessors through which
// the view reads the layout. No X here, so that all of it runs without a
// display.
//
// Every string of a record is an owned copy; FullGuiFree releases them all.
#pragma once

#include <cstdint>

struct NodeArray;
struct NodePtr;

struct FullGuiPanelArea {
  unsigned char flag;  // 1 for "YES"
  int x, y, height, width;
  char *firstName;
  char *secondName;
};

struct FullGuiButton {
  unsigned char privileged;  // 1 for "YES": offered to privileged users only
  char *callback;            // a name of the named-callback table
  char *picture;
  char *insensitive;  // null for "*": the view derives it from the picture
  char *armed;        // null for "*"
  int x, y;
};

struct FullGuiButtonBar {
  int x, y;
  unsigned char scrolled;  // 1 for "YES"
  int height, width;
  int count;
  FullGuiButton *buttons;
};

struct FullGuiStatusItem {
  char *key;
  char *second;
  int numbers[4];
  int further[2];  // 0 in the short form
  char *text;      // null for "*"
  unsigned char longForm;
};

struct FullGuiStatusArea {
  int x, y;
  unsigned char flag;  // 1 for "YES"
  char *text;
  int height, width;
  int count;
  FullGuiStatusItem *items;
};

struct FullGuiGraphic {
  int x, y, height, width;
  int baseCount;
  unsigned char scrolled;  // 1 for "YES"
  int tileX, tileY, tileHeight, tileWidth;
  int logoX, logoY;
  int captionX, captionY, captionHeight, captionWidth;
  char *name;
  char *captionFont;
  // Size groups in ascending order of size: nodes "SIZE#<size>" of type 25
  // whose records are NodeArrays of picture nodes (type 27).
  NodeArray *sizes;
};

// One definition per printer type. A definition that was read has all four
// arrays, empty ones included; one whose read failed has none.
struct FullGuiDefinition {
  int height;
  int width;
  int panelCount;
  FullGuiPanelArea *panels;
  int barCount;
  FullGuiButtonBar *bars;
  int areaCount;
  FullGuiStatusArea *areas;
  int graphicCount;
  FullGuiGraphic *graphics;
};

// One picture of a picture line. The key is the node's name, shared.
struct PictureNode {
  char *key;
  char *file;                // base name of an XPM file in the type's directory
  int xRelation, yRelation;  // -1 above, 0, +1 below
  int xOffset, yOffset;
  int xOverlap, xS, yOverlap, yS;
  int height, width, order;
  int xPosition, yPosition;
};

// {x, y, height, width}.
struct FullGuiSize {
  int x, y, height, width;
};

// The type's definition, read on first use and kept in its printer-type
// entry; with caching off read on every call. Null after message 440
// ("Unknown Printer") for a type not in the printer types list, or when the
// file is missing (777, 775, 776) or corrupt (774, "Corrupt FullGui"); a
// failed read is not kept, so the next call tries again.
//
// With caching off the definitions handed out are kept for the rest of the
// run, and a read whose file is unchanged gives the definition read before,
// so that nothing handed out dangles and memory grows only when the file
// changes during the run.
FullGuiDefinition *FullGuiGetStruct(uint16_t type);
// Fills an empty definition from the type's file; on any failure it is left
// without its arrays (after the message).
void FullGuiRead(FullGuiDefinition *definition, uint16_t type);
// Releases what the definition owns and empties its arrays; the record
// stays with its owner. Accepts null.
void FullGuiFree(FullGuiDefinition *definition);

// A type-27 node named key holding a new PictureNode filled from the three
// (lower-cased) group words; null when memory runs out.
NodePtr *createPictureNode(const char *key, const char *general, const char *xword,
                           const char *yword, const char *file);
void findGeneral(PictureNode *picture, const char *word);
void findXSpecial(PictureNode *picture, const char *word);
void findYSpecial(PictureNode *picture, const char *word);
// Lowers text in place.
void makeLower(char *text);
// The signed decimal after the first occurrence of letter in text (blanks
// and a sign allowed before the digits); 0 without digits, without the
// letter, or for an empty letter.
int getSpecialInfo(const char *text, const char *letter);

// Accessors: each goes through FullGuiGetStruct, so each may read the file.
// Without a definition, and for an index outside the counts, the numbers are
// 0 and the records null.
int FullGuiGetHeight(uint16_t type);
int FullGuiGetWidth(uint16_t type);
int FullGuiGetNumOppanels(uint16_t type);
int FullGuiGetNumButtonBars(uint16_t type);
int FullGuiGetNumStatusArea(uint16_t type);
int FullGuiGetNumGraphics(uint16_t type);
// Always 0: no definition has sliders.
int FullGuiGetNumSliders(uint16_t type);
FullGuiPanelArea *FullGuiGetOppanels(uint16_t type, int i);
FullGuiButtonBar *FullGuiGetButtonBars(uint16_t type, int i);
FullGuiStatusArea *FullGuiGetStatusArea(uint16_t type, int i);
FullGuiGraphic *FullGuiGetGraphics(uint16_t type, int i);
FullGuiSize FullGuiGetOppanelSize(uint16_t type, int i);
FullGuiSize FullGuiGetButtonBarSize(uint16_t type, int i);
FullGuiSize FullGuiGetStatusAreaSize(uint16_t type, int i);
// {0, 0, height, width}: a picture area is placed by its card, not by x, y.
FullGuiSize FullGuiGetGraphicsSize(uint16_t type, int i);
// The first item of the information area whose key is key, or null.
FullGuiStatusItem *FullGuiGetStatusPict(uint16_t type, int area, const char *key);

#ifdef QUORLIN_TEST_SEAMS
// Frees the definitions read with caching off.
void FullGuiForgetUncachedDefinitions();
#endif
