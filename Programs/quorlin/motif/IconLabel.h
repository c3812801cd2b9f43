// The IconLabel widget class: one picture, cut to its shape mask when the
// "shape" resource is on, with an optional one-line label above or below it.
// Every part of a printer's picture in the graphic view is one of these, so
// that shaped pictures can overlap on a board.
//
// Create it with the ordinary toolkit calls on iconLabelWidgetClass. The
// widget copies its label; the pixmap, the mask and the font stay the
// caller's and must outlive the widget.
#pragma once

#include <X11/Intrinsic.h>
#include <X11/StringDefs.h>

// The class's own resource names and classes (the others are the toolkit's:
// foreground, font, resize, pixmap, label, internalWidth, internalHeight).
#define XtNshape ((String) "shape")
#define XtCShape ((String) "Shape")
#define XtNmask ((String) "mask")
#define XtCMask ((String) "Mask")
#define XtNisBitmap ((String) "isBitmap")
#define XtCIsBitmap ((String) "IsBitmap")
#define XtNlabelTop ((String) "labelTop")
#define XtCLabelTop ((String) "LabelTop")
#define XtNlabelGap ((String) "labelGap")
#define XtNinfoPtr ((String) "infoPtr")
#define XtCInfoPtr ((String) "InfoPtr")

extern "C" {

typedef struct _IconLabelClassRec *IconLabelWidgetClass;
typedef struct _IconLabelRec *IconLabelWidget;

extern WidgetClass iconLabelWidgetClass;

// Store and read the widget's free client pointer (no redraw). w must be an
// IconLabel.
void SetInfoPtr(Widget w, XtPointer p);
XtPointer GetInfoPtr(Widget w);

}  // extern "C"
