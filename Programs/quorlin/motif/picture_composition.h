// The printer picture of one picture area of the graphic view: which
// pictures of the area's definition show the printer in its present
// configuration and condition, in what order they are drawn, and where each
// goes. No X here; the view draws the list.
#pragma once

struct NodeArray;
struct PictureNode;
struct PrinterFullGUI;
struct PrinterHost;
struct PrinterStatus;

// Refills the picture list of the printer's "Full GUI" record for the area
// with pictures of the definition (which keeps owning them): the side view
// or the base pictures, the status pictures, sorted for drawing. Nothing
// without a "Full GUI" or "STATUS" record; the list stays as it was when no
// size group can be chosen.
void buildGraphicPicture(PrinterHost *printer, int area);
// The pictures of the area's size group that fits the printer's
// configuration, or null (no definition, no groups, or several groups and no
// input and output tables to choose by).
NodeArray *getPictureSize(PrinterHost *printer, PrinterFullGUI *fullGui, int area);
// Append the pictures of the group found under the configuration's keys,
// and under the status keys of the extended and informational lists.
void buildBasePicture(NodeArray *group, PrinterFullGUI *fullGui, int printerType);
void buildErrorPicture(NodeArray *group, PrinterFullGUI *fullGui, PrinterStatus *status);
// The input kind (0 "U", 1 "T", 2 "F", 3 "MP", 4 "ME", 5 "MT") and number at
// position of key; 0 when no kind's letters stand there, else 1.
int GetTypeAndNumber(const char *key, int position, int *kind, int *number);
// The position of the first occurrence of pattern in text; -1 when there is
// none or the pattern is empty or longer than the text.
int FindMatch(const char *text, const char *pattern);
// Ascending by draw order; pictures of equal order keep their order.
void sortPictures(NodeArray *pictures);
// The picture's place on the area's tile board. calcYCoord stacks trays
// below and output bins above the printer body of the list.
int calcXCoord(const PictureNode *picture);
int calcYCoord(const PictureNode *picture, const NodeArray *pictures);
