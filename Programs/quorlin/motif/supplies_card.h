// The supplies card of a printer's graphic view: a picture per supply at
// the level of the moment the view is built, with its bubble text.
#pragma once

#include <X11/Intrinsic.h>

struct PrinterHost;

// Draws the printer's supplies on card by its type: one toner with its
// capacity and pages printed, four toners, or up to seven inks with their
// percentages; nothing for other types. A supply without a total ends the
// drawing, and the pictures made stay.
void createTonerStatus(Widget card, PrinterHost *printer);
