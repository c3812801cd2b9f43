// Compound strings for every text the Motif client shows.
#pragma once

#include <Xm/Xm.h>

// A new compound string of text, which the caller frees: one blank for a
// null text (an empty label would collapse its widget), the newlines as line
// breaks when the text has any, else the text in the locale's encoding.
XmString xztCreateString(const char *text);
