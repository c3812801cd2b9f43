// The record of a printer's node "PANEL" (PrinterOpPanel): making it,
// storing the latest panel contents the server sent, and the operations the
// front ends draw the panel from.
#pragma once

#include "datamodel/printer.h"

struct PanelSpan;

// A new node "PANEL" (type 11) for the printer type, without contents and
// marked changed; null when memory runs out.
NodePtr *CreatePrinterOpPanel(short type);
// Stores a panel reply's contents, marks the panel changed, maps its text
// and passes the lock state to the hook Panel_Lock. A panel of type 0
// ignores the data.
void CopyPrinterOpPanel(PrinterOpPanel *panel, PanelBody *data, PrinterHost *printer);

// The displayed characters of the panel characters 0x80 to 0xFF.
unsigned char *OPgetCharMap();
// Control characters become blanks; the characters from 0x80 on are mapped
// unless the language is "ja".
void OPmapPanelText(PrinterOpPanel *panel);

// A new text of the span's length cut from the panel text, or "Please
// Wait..." padded with blanks when there is no text. The caller frees it.
char *OPparseScreen(char *text, PanelSpan *span);
// A new array of n shown values looked up from the span's attribute bytes,
// each 1 where the span gives none; null when memory runs out.
int *OPparseAttribute(unsigned char *attributes, PanelSpan *span, int n);
// The shown value of the first pair with the raw value; 1 for none, for a
// null span or one without pairs, and for the raw value 0.
int OPlookupAttribute(PanelSpan *span, int raw);
