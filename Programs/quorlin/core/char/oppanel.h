// The operator panel drawn in characters: a grid of the size of the printer
// type's panel definition, into which the panel's screens (framed), LEDs
// (marker characters with their attributes) and numbered buttons are
// written, the first writer of a cell winning; and the panel screen of the
// client under its own name, whose answers press those buttons.
#pragma once

#include <string>
#include <vector>

struct PrinterHost;
struct PrinterOpPanel;
struct OpPanelDefinition;

// R rows of C cells, each a character and an attribute code of
// SetAttribute; every cell starts as a blank of attribute 1.
struct PanelGrid {
  int rows = 0;
  int columns = 0;
  std::string cells;
  std::vector<int> attributes;
};

// One written line of the panel: its characters and their attributes.
struct PanelLine {
  std::string text;
  std::vector<int> attributes;
};

PanelGrid makePanelGrid(int rows, int columns);
// Sets the cell at column, row when it lies inside the grid and is still
// blank; cells outside are dropped.
void chSetBuffer(PanelGrid &grid, int column, int row, char c, int attribute);
// The grid of a panel definition over the panel's contents, whose screen
// text and attribute bytes reach as far as the definition's spans do (as
// CopyPrinterOpPanel leaves them); also the lists and window below.
PanelGrid composePanelGrid(OpPanelDefinition &definition, PrinterOpPanel &panel);
// The grid of the printer's panel from its type's definition and the panel
// contents the server sent last; also makes the valid inputs 1..B, the
// button list of the B button codes and the view window 0, B, B. Empty (0 x
// 0) when the printer has no "PANEL" part or its type no definition.
PanelGrid composeOpPanel(PrinterHost *printer);
// The lines that print the grid on a usable width: the margin, the frame
// line, each row between "|", the frame line. A grid too wide for the
// frame is cut so that the frame fits, its rows ending in " >".
std::vector<PanelLine> panelLines(const PanelGrid &grid, int width);
// Writes the grid's lines, the attribute set only where it changes.
void chPrintOpPanel(const PanelGrid &grid);
// Composes and prints the printer's panel; clears its changed flag.
void chShowOpPanel(PrinterHost *printer);
// The panel screen of the displayed-panel printer: head, panel, Cancel and
// footer. Nothing while help or a form is shown.
void chDisplayOpPanel();

// The panel's buttons: word 0 the count, then the code of button 1, 2 ...
int *setButtonList(int size);
int *getButtonList();
