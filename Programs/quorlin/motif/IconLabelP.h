// The IconLabel class's records, for the class itself and for code that
// looks inside a widget (the tests). Everything else goes through resources.
#pragma once

#include <X11/IntrinsicP.h>
#include <X11/Xaw/SimpleP.h>

#include "Programs/quorlin/motif/IconLabel.h"

extern "C" {

typedef struct {
  XtPointer extension;  // always NULL
} IconLabelClassPart;

typedef struct _IconLabelClassRec {
  CoreClassPart core_class;
  SimpleClassPart simple_class;
  IconLabelClassPart icon_label_class;
} IconLabelClassRec;

extern IconLabelClassRec iconLabelClassRec;

typedef struct {
  // Resources.
  Pixel foreground;  // the label, and a bitmap picture's set bits
  XFontStruct *font;
  Boolean shape;   // cut the window to the picture and the label
  Boolean resize;  // let set_values pick a new preferred size
  Pixmap pixmap;   // the picture, or None
  Pixmap mask;     // the picture's shape mask (depth 1), or None
  Boolean isBitmap;
  String label;  // the widget's own copy, or NULL
  Boolean labelTop;
  Dimension internalHeight;
  Dimension internalWidth;  // on each side of the text
  Dimension labelGap;       // between the text and the picture
  XtPointer infoPtr;

  // Private state.
  GC normalGC;
  GC insensitiveGC;
  Pixmap stipple;  // the tile of insensitiveGC
  XRectangle pictureRect;
  XRectangle labelRect;
  int depth;  // the picture's, 0 when there is none
  int labelLength;
  Boolean shaped;  // the window carries a bounding shape set here
} IconLabelPart;

typedef struct _IconLabelRec {
  CorePart core;
  SimplePart simple;
  IconLabelPart icon_label;
} IconLabelRec;

}  // extern "C"
