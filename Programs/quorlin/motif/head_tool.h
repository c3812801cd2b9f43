// The head-tool button of the ink printers whose cartridges a companion
// program looks after, and the program it starts.
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;

// The button "TonerHead" on the view's board, for printer types 13 and 14
// only; nothing for the others.
void Toner_head_Button(Widget board, int printerType, PrinterHost *printer);
// Its activate callback (client data: the printer): the head tool for the
// printer, told the type's model word.
void Show_Toner_HeadTool(Widget w, XtPointer printer, XtPointer callData);
// The model word of a head-tool type; null for the other types.
const char *headToolModel(int printerType);
