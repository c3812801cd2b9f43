// The printer status screen of the client under its own name on a character
// terminal: one row per viewed printer, printers in error first, redrawn as
// statuses arrive; and the input of that client, which waits on the keys and
// the server's socket together so that replies are handled while the user
// types.
#pragma once

#include <string>

struct NodeArray;
struct NodePtr;
struct PrinterHost;

// Draws the status screen of the list (the viewed printers), unless a panel,
// help or a form is shown.
void charPrinterStatusLines(NodeArray *printers);
// Composes the row of the printer at index of the list and writes it while
// the page has room; 1 when a row was made.
int charMakeStatusLine(PrinterHost *printer, int index, int rows, int error);
// The row's text for a usable width: "%c%3d) %-*.*s" for a printer whose panel
// can be opened, else "%c%3c  %-*.*s".
std::string statusRowText(PrinterHost *printer, int error, int width);
// The status screen drawn again from the first viewed row, for the paging
// keys and an unfinished answer.
void reDisplayPrinterScreen();

// The rows' list indexes, top first: word 0 the count.
int *setSortedPrinterList(int size);
int *getSortedPrinterList();
// The choice of the last answer: the chosen printer's index in the viewed
// list on the status screen; -1 for none.
void setCurrentNumber(int number);
int getCurrentNumber();
// The printer whose panel is shown, or null.
void setDisplayingPanel(PrinterHost *printer);
PrinterHost *getDisplayingPanel();
// The placeholder that stands for a screen shown without a form node.
NodePtr *getDummyNtp();

// Opens the panel of the printer at the current number; closes it and shows
// the status screen again.
void registerPanel();
void unRegisterPanel();

// One answer on a screen of the client under its own name.
void getQuorCharInput();
// Shows the controls, then reads answers and pumps for ever.
[[noreturn]] void mainQuorCharLoop();
