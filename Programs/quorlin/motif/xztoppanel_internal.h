// What the panel window's units share among themselves.
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;

// Once no board shows the panel: the blink timer is removed and the screens'
// compound strings are freed (the next drawing makes them again).
void forgetPanelContents(PrinterHost *printer);

// 1 when the graphic view of the type centres its panel board: its first
// panel area has coordinates of 0 or more.
bool viewPanelCentred(short type);

// The pixel of the LED colour mixed from the colour bits (black for none),
// allocated once per mix.
Pixel ledPixel(int colours);
