// Labels with a text or a picture of the picture table.
#pragma once

#include <Xm/Xm.h>

// Alignments of createXLabel's text.
enum LabelAlignment : int { kAlignBeginning = 0, kAlignCentre = 1, kAlignEnd = 2 };

// A managed label without a name, made with the caller's arguments. A
// pictureIndex other than 0 whose entry the picture table holds makes a
// picture label (without picture when the entry's picture was not read);
// otherwise the label shows text, one blank for a missing or empty text,
// with the alignment.
Widget createXLabel(Widget parent, const char *text, int pictureIndex, int alignment, ArgList args,
                    Cardinal argCount);
// Gives an existing label string as its text and frees the text it had; the
// caller keeps string.
void XztLabelSetXmString(Widget label, XmString string);
