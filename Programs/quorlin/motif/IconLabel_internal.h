// The computations the IconLabel methods share: graphics contexts, the sizes
// of the picture and the label, the preferred size, the layout and the
// window's outline.
#pragma once

#include "Programs/quorlin/motif/IconLabelP.h"

namespace iconlabel {

// The normal GC and the insensitive one, whose tile is the stipple made from
// the foreground and background; release frees all three.
void makeGCs(IconLabelWidget w);
void releaseGCs(IconLabelWidget w);

// The picture rectangle's size and the depth from the server's geometry of
// the pixmap; all 0 without a pixmap or when its geometry cannot be read.
void pictureSize(IconLabelWidget w);
// The label rectangle's size (the text width with both margins, the font's
// largest ascent plus largest descent plus 1) and the label length; all 0
// without a label.
void labelSize(IconLabelWidget w);

Dimension preferredWidth(IconLabelWidget w);
Dimension preferredHeight(IconLabelWidget w);

// Places the picture and the label in a window of width by height, then
// reshapes the window when there is one.
void layout(IconLabelWidget w, Dimension width, Dimension height);
// Sets or removes the window's bounding shape from the shape resource.
void applyShape(IconLabelWidget w);

// Whether the widget's display has the Shape extension.
bool shapeSupported(Widget w);

}  // namespace iconlabel
