/*
 * Turns a panel definition and the printer's current text and attributes into a grid of cells,
 * then into framed terminal lines. Screens are drawn first, then LEDs, then buttons; chSetBuffer()
 * fills blank cells only, so the earlier part wins where two overlap. Placing the buttons also
 * rebuilds the valid-input list and the button codes, so composing a panel changes what can be
 * typed. chDisplayOpPanel() empties both lists, chooses a heading that fits, prints the panel and
 * ends with the footer.
 */
#include "Programs/quorlin/core/char/oppanel.h"

#include <langinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Programs/quorlin/core/char/charquor.h"
#include "Programs/quorlin/core/char/output.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/control.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/gengui_panel.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"

namespace {

// The footer's rows and the room the head needs above a panel.
constexpr int kFooterRows = 5;
constexpr int kNoRoomForHead = 6;
constexpr int kRoomForAbout = 10;
// An LED whose attribute code is normal is off.
constexpr int kLedOff = ATTRIBUTE_NORMAL;

// Runs parallel to the valid-input list: the number in slot 1 + k there presses the code in slot 1
// + k here.
int *buttonList = nullptr;

// Doesn't check its bounds; chSetBuffer() does so before calling it.
bool blank(const PanelGrid &grid, int column, int row) {
  return grid.cells[static_cast<size_t>(row * grid.columns + column)] == ' ';
}

void writeText(PanelGrid &grid, int column, int row, const char *text) {
  for (int i = 0; text && text[i]; ++i) chSetBuffer(grid, column + i, row, text[i], kLedOff);
}

void addScreen(PanelGrid &grid, PrinterOpPanel *panel, PanelScreen &screen) {
  // The parsed text and attributes belong to this function and are freed once the cells are
  // copied.
  char *text = OPparseScreen(panel->screen, &screen.text);
  const int cells = std::max(0, screen.rows * screen.columns);
  int *attributes = OPparseAttribute(panel->attributes, &screen.attribute, cells);
  // A definition whose rows and columns exceed its text span reads no
  // further than the span: the rest of the screen stays blank.
  const int span = text ? std::max(0, screen.text.length) : 0;
  for (int i = 0; i < screen.rows; ++i) {
    for (int j = 0; j < screen.columns; ++j) {
      const int k = i * screen.columns + j;
      const char c = k < span ? text[k] : ' ';
      chSetBuffer(grid, screen.column + j, screen.row + i, c,
                  attributes ? attributes[k] : ATTRIBUTE_NORMAL);
    }
  }
  Free(text);
  Free(attributes);
  // The frame lies just outside the screen. A screen of 2 rows and 20 columns at column 5, row 2
  // gets bars in columns 4 and 25 and lines in rows 1 and 4.
  const int left = screen.column - 1;
  const int right = screen.column + screen.columns;
  const int top = screen.row - 1;
  const int bottom = screen.row + screen.rows;
  for (int column = screen.column; column < right; ++column) {
    chSetBuffer(grid, column, top, '-', ATTRIBUTE_NORMAL);
    chSetBuffer(grid, column, bottom, '-', ATTRIBUTE_NORMAL);
  }
  for (int row = screen.row; row < bottom; ++row) {
    chSetBuffer(grid, left, row, '|', ATTRIBUTE_NORMAL);
    chSetBuffer(grid, right, row, '|', ATTRIBUTE_NORMAL);
  }
  for (int column : {left, right})
    for (int row : {top, bottom}) chSetBuffer(grid, column, row, '+', ATTRIBUTE_NORMAL);
}

void addLed(PanelGrid &grid, PrinterOpPanel *panel, PanelLed &led) {
  int *attribute = OPparseAttribute(panel->attributes, &led.attribute, 1);
  const int code = attribute ? attribute[0] : kLedOff;
  Free(attribute);
  // An LED that is off still leaves a mark, so its place can be seen. A lit one is '*' or '#' by
  // its shape and carries its own attribute.
  if (code == kLedOff)
    chSetBuffer(grid, led.column, led.row, '_', ATTRIBUTE_NORMAL);
  else
    chSetBuffer(grid, led.column, led.row, led.shape ? '*' : '#', code);
  // A label that begins with '*' is left out here, whereas a button label is left out only when it
  // is exactly "*".
  if (led.label && led.label[0] != '*') writeText(grid, led.labelColumn, led.labelRow, led.label);
}

void addButtons(PanelGrid &grid, OpPanelDefinition *definition) {
  const int count = std::max(0, definition->buttonCount);
  int *valid = setValidInputs(count + 1);
  int *codes = setButtonList(count + 1);
  for (int k = 0; k < count; ++k) {
    PanelButton &button = definition->buttons[k];
    // The third button, k = 2, is shown as "[3]", is valid as 3 and has its code in slot 3. Slot 0
    // of both lists is the count.
    if (valid) valid[1 + k] = k + 1;
    if (codes) codes[1 + k] = button.code;
    char number[16];
    snprintf(number, sizeof number, "[%d]", k + 1);
    // Starting one column to the left puts the first digit on the button's own column.
    writeText(grid, button.column - 1, button.row, number);
    if (button.label && std::strcmp(button.label, "*") != 0)
      writeText(grid, button.labelColumn, button.labelRow, button.label);
  }
  setFirstViewedItem(0);
  setLastViewedItem(count);
  setTotalItemsViewed(count);
}

bool utf8Locale() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// The panel's characters from 0x80 on are Latin-1; a UTF-8 terminal shows
// them only in their UTF-8 form.
std::string shown(char c, bool utf8) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x80 || !utf8) return std::string(1, c);
  // The upper two bits go into the first byte and the lower six into the second: 0xE9 becomes 0xC3
  // 0xA9.
  return {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
}

PanelLine frameLine(int margin, int width) {
  PanelLine line;
  line.text = std::string(static_cast<size_t>(margin), ' ') + "+" +
              std::string(static_cast<size_t>(width), '-') + "+";
  line.attributes.assign(line.text.size(), ATTRIBUTE_NORMAL);
  return line;
}

}  // namespace

PanelGrid makePanelGrid(int rows, int columns) {
  PanelGrid grid;
  // Negative sizes become 0, giving a grid that chSetBuffer() never writes to and panelLines()
  // turns into no lines.
  grid.rows = std::max(0, rows);
  grid.columns = std::max(0, columns);
  const auto size = static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.columns);
  grid.cells.assign(size, ' ');
  grid.attributes.assign(size, ATTRIBUTE_NORMAL);
  return grid;
}

void chSetBuffer(PanelGrid &grid, int column, int row, char c, int attribute) {
  // Parts that stick out of the panel are clipped cell by cell, so callers may pass positions such
  // as -1.
  if (column < 0 || column >= grid.columns || row < 0 || row >= grid.rows) return;
  // A space written earlier still counts as blank, so a later label can fill the empty places of a
  // screen.
  if (!blank(grid, column, row)) return;
  const auto k = static_cast<size_t>(row * grid.columns + column);
  grid.cells[k] = c;
  grid.attributes[k] = attribute;
}

PanelGrid composePanelGrid(OpPanelDefinition &definition, PrinterOpPanel &panel) {
  PanelGrid grid = makePanelGrid(definition.rows, definition.columns);
  // The order of these three steps decides what stays visible where parts overlap.
  for (int i = 0; i < definition.screenCount; ++i) addScreen(grid, &panel, definition.screens[i]);
  for (int i = 0; i < definition.ledCount; ++i) addLed(grid, &panel, definition.leds[i]);
  addButtons(grid, &definition);
  // The sounds have no character form.
  return grid;
}

PanelGrid composeOpPanel(PrinterHost *printer) {
  PrinterOpPanel *panel = printer ? findPanel(printer) : nullptr;
  OpPanelDefinition *definition =
      panel ? OPgetDefinition(static_cast<short>(printer->entry->printer_type)) : nullptr;
  if (!definition) return {};
  // Marks the panel's present state as taken into the grid that is about to be composed.
  panel->changed = 0;
  return composePanelGrid(*definition, *panel);
}

std::vector<PanelLine> panelLines(const PanelGrid &grid, int width) {
  if (grid.rows == 0 || grid.columns == 0) return {};
  // The two frame bars must fit too, or the row would reach the last column
  // and wrap.
  const bool cut = grid.columns > width - 2;
  const int shownColumns = cut ? std::max(2, width - 2) : grid.columns;
  const int margin = std::max(0, std::min((width - shownColumns) / 2, width - shownColumns - 2));
  std::vector<PanelLine> lines;
  lines.push_back(frameLine(margin, shownColumns));
  for (int row = 0; row < grid.rows; ++row) {
    PanelLine line;
    line.text.assign(static_cast<size_t>(margin), ' ');
    line.attributes.assign(static_cast<size_t>(margin), ATTRIBUTE_NORMAL);
    line.text += '|';
    line.attributes.push_back(ATTRIBUTE_NORMAL);
    const auto start = static_cast<size_t>(row * grid.columns);
    for (int column = 0; column < shownColumns; ++column) {
      // A cut panel ends in a space and '>'. With 100 columns at width 80, 78 are shown: 76 from
      // the panel and these two.
      if (cut && column >= shownColumns - 2) {
        line.text += column == shownColumns - 2 ? ' ' : '>';
        line.attributes.push_back(ATTRIBUTE_NORMAL);
        continue;
      }
      line.text += grid.cells[start + static_cast<size_t>(column)];
      line.attributes.push_back(grid.attributes[start + static_cast<size_t>(column)]);
    }
    // Text and attributes grow together, one entry per character, because chPrintOpPanel() reads
    // both with the same index.
    line.text += '|';
    line.attributes.push_back(ATTRIBUTE_NORMAL);
    lines.push_back(std::move(line));
  }
  lines.push_back(frameLine(margin, shownColumns));
  return lines;
}

void chPrintOpPanel(const PanelGrid &grid) {
  const bool utf8 = utf8Locale();
  for (const PanelLine &line : panelLines(grid, getNumOfCols())) {
    for (size_t i = 0; i < line.text.size(); ++i) {
      SetAttribute(line.attributes[i]);
      const int column = getCurrentCol();
      stringPutp(shown(line.text[i], utf8).c_str(), 0);
      // One cell is one column, however many bytes it took.
      setCurrentCol(column + 1);
    }
    // The attribute is reset before the line ends, so it does not run on into what is written
    // next.
    SetAttribute(ATTRIBUTE_NORMAL);
    fflush(stdout);
    newLine();
  }
}

void chShowOpPanel(PrinterHost *printer) { chPrintOpPanel(composeOpPanel(printer)); }

void chDisplayOpPanel() {
  PrinterHost *printer = getDisplayingPanel();
  // The same screens that hold back the status rows hold back the panel, so a late update can't
  // draw over help or a form.
  if (!printer || getInHelp() || getTopNode()) return;
  PrinterOpPanel *panel = findPanel(printer);
  OpPanelDefinition *definition =
      panel ? OPgetDefinition(static_cast<short>(printer->entry->printer_type)) : nullptr;
  // Until the panel's buttons are laid out no number picks anything, and a
  // panel without a definition has none.
  setValidInputs(1);
  setButtonList(1);
  setFirstViewedItem(0);
  setLastViewedItem(0);
  setTotalItemsViewed(0);
  // On 24 rows a panel of 14 leaves 4, which gives the bare title bar; one of 10 leaves 8, the
  // plain title; one of 6 leaves 12, enough for the title with its second argument set.
  const int room = getNumOfRows() - kFooterRows - (definition ? definition->rows : 0) - 1;
  const char *host = getHostName(printer);
  if (room < kNoRoomForHead) {
    clearScreen();
    printLine(host, LINE_TITLE_BAR);
    newLine();
  } else if (room >= kRoomForAbout) {
    printTitle(host, 1);
    newLine();
  } else {
    printTitle(host, 0);
  }
  // Composing fills the lists emptied above, so those resets must stay ahead of this call.
  chShowOpPanel(printer);
  moveToBottom();
  charShowCancel();
  displayStatusLine();
}

int *setButtonList(int size) {
  // Frees the previous codes, so a pointer from getButtonList() is good only until the next panel
  // is laid out.
  Free(buttonList);
  buttonList = createNumList(size);
  return buttonList;
}

int *getButtonList() { return buttonList; }
