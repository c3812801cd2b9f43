// The help screen: a help text shown with OK, Redraw and Exit, after whose
// answer the screen before it returns.
#pragma once

struct darray;

// Shows the help and reads its answer; the prompts and the view window
// before it are restored and the top node drawn again.
void charHelp(darray *help);
// Draws the help screen.
void displayCharHelp(darray *help);
