// The terminal layer of the character front end: it draws without a screen
// library, writing text and the capability strings of the terminfo
// description named by TERM to standard output, and keeps its own record of
// the cursor's row and column. Keys are read one at a time with echo off.
//
// Two display modes: the character screen (a usable description of at least
// 80 columns and 23 lines) and line mode (anything else), in which clearing
// is a dashed separator, there is no bell or attribute, and the screen has no
// bottom. The last column is never written: the usable width is cols - 1.
//
// Texts from outside (names, descriptions, status texts, help) go out as
// plain bytes with their control characters shown as "?", so that no text can
// move the cursor, change the terminal's state or carry a padding delay; only
// capability strings go through the terminfo output routine.
#pragma once

// Set-up and modes.

// tiInit; on failure the display runs in line mode, else the window-size
// handler is installed.
void setupCharWindow();
// Reads the description for standard output anew (the old one is released).
// 0 when it exists and has at least 80 columns and 23 lines (character mode
// set), else -1.
int tiInit();
// Installs the window-size handler; on failure prints one of two fixed lines.
void setWinChSig();
// The window-size handler: only notes that the size changed.
void handleWinSig(int signal);
// Runs after a window-size change, from the input loops (never from the
// handler): tiInit, then the redraw of the screen now shown, or message 397
// and the wait for a large enough screen. 1 when a change was pending.
int serviceWinSig();
// In cooked mode, without reading input, until a window-size change leaves
// a large enough screen (which is then redrawn); raw mode afterwards. Returns
// at once when already waiting.
void waitForLargeEnoughScreen();
// One key from standard input, serving window-size changes while it waits;
// -1 at the end of the input.
int tiReadKey();
void turnCursorOn();
// Cooked mode and a final new line.
void cleanUpCharacterDisplay();

// Echo and canonical input off on standard output's terminal, one key per
// read; the terminal's erase character, or 0 when the switch failed.
int make_term_raw();
// Echo and canonical input on; 1, or 0 when the switch failed.
int make_term_cooked();
// 1 after the last switch to cooked mode (and at start), 0 after raw.
int cooked();
// In cooked mode: one key read in raw mode, then cooked again (the result of
// that switch). In raw mode: the key read (-1 at the end of the input).
int pressAnyKey();

// Output primitives.

// Writes an outside text (its control characters shown as "?") and adds its
// length to the column; flushes when flush is set.
void stringPutp(const char *text, int flush);
// A capability string, without column tracking; fputp flushes after it.
void attributePutp(const char *capability);
void fputp(const char *capability);
// stringPutp with flush, after a new line and one blank when the text would
// reach within two columns of the usable width.
void wrapPutp(const char *text);
// "\r\n": the next row, column 0.
void newLine();
// clear (line mode or without clear: a dashed separator); row and column 0.
void clearScreen();
// home (without it: clearScreen); row and column 0.
void homeCursor();
// bel, else flash; nothing in line mode.
void ringBell();
// Erases the character left of the cursor: cursor left, a blank, cursor left.
void backSpace();
void normalCursor();  // sgr0
void boldCursor();    // reverse video, for rows of printers in error
void dimCursor();

// Attribute codes: 1 normal, else a mask of these.
enum Attribute : int {
  ATTRIBUTE_NORMAL = 1,
  ATTRIBUTE_BLINK = 2,
  ATTRIBUTE_UNDERLINE = 4,
  ATTRIBUTE_REVERSE = 8,
};
// Outside line mode and when code differs from the current one: attributes
// off, then underline, blink and reverse as the code asks.
void SetAttribute(int code);
void AttributeOff();        // rmul, sgr0
void AttributeUnderline();  // smul, else reverse
void AttributeBlink();      // blink, else reverse
void AttributeReverse();    // rev, else bold

// The cursor record.
int getCurrentRow();
int getCurrentCol();
void setCurrentRow(int row);
void setCurrentCol(int col);
void setNextRow();
void resetRow();
void resetCol();

// Line styles and placement.

enum LineStyle : int {
  LINE_CENTRED = 0,
  LINE_TITLE_BAR = 1,  // the text framed by " [ " and " ] " in dashes
  LINE_PLAIN = 2,      // no new line after it
};
// Each "\n"-separated piece with printALine, each followed by newLine when a
// "\n" followed it.
void printLine(const char *text, int style);
// One line of the usable width; a text too long for it is cut and ends in
// " >".
void printALine(const char *line, int style);
// The screen head: the screen cleared, the about text's first two lines
// (every complete line when full is set), then the title as a title bar,
// with a blank line before and after it unless full is set.
void printTitle(const char *title, int full);
// New lines down to the middle of the screen (line mode: two).
void centerScreen();
// New lines until the footer's five rows are left (line mode: one).
void moveToBottom();

// The usable width and height (line mode: 78 and 30000).
int getNumOfCols();
int getNumOfRows();

// The window of items a screen shows: first, last (exclusive) and the page
// size; pages overlap by one item.
void setFirstViewedItem(int first);
void setLastViewedItem(int last);
void setTotalItemsViewed(int total);
int getFirstViewedItem();
int getLastViewedItem();
int getTotalItemsViewed();
// Forward by a page less one (at least one item), up to the valid-input count.
void pageForward();
// Backward by a page less one (at least one item), down to 0.
void pageBackward();

// Line input of the utility unit, in raw mode for its duration; these write
// their capabilities without looking at the display mode.
void ring_bell();
void BackSpace();
void clearscreen();
// Up to 15 digits, each prefix within min..max inclusive, else the bell; the
// value, or -1 when none was typed.
int get_number(int max, int min);
// Up to 8 of letters, digits and ". = + - _", echoed as "*"; Enter counts only
// after at least one. buffer holds 9 bytes.
void read_passwd(char *buffer);
// The same characters and "/", up to 127, echoed as typed; Enter always ends
// it. buffer holds 128 bytes.
void get_filename(char *buffer);
