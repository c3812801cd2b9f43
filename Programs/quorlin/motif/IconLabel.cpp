// The IconLabel class record, its resources and its methods. The record and
// the procedures have C linkage, as the toolkit calls them.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstring>

#include "Programs/quorlin/motif/IconLabelP.h"
#include "Programs/quorlin/motif/IconLabel_internal.h"

namespace {

using namespace iconlabel;

String text(const char *literal) { return const_cast<String>(literal); }

// The cast is unchecked: the widget must be an IconLabel or of a subclass.
IconLabelWidget self(Widget w) { return reinterpret_cast<IconLabelWidget>(w); }

#define FIELD(name) XtOffsetOf(IconLabelRec, icon_label.name)

// The toolkit copies each value into the instance record by the size and offset given here, so
// both must match the field's type in IconLabelPart. String defaults go through a converter,
// immediate ones are stored as they stand.
XtResource resources[] = {
    {text(XtNforeground), text(XtCForeground), text(XtRPixel), sizeof(Pixel), FIELD(foreground),
     text(XtRString), text(XtDefaultForeground)},
    {text(XtNfont), text(XtCFont), text(XtRFontStruct), sizeof(XFontStruct *), FIELD(font),
     text(XtRString), text(XtDefaultFont)},
    {XtNshape, XtCShape, text(XtRBoolean), sizeof(Boolean), FIELD(shape), text(XtRImmediate),
     reinterpret_cast<XtPointer>(False)},
    {text(XtNresize), text(XtCResize), text(XtRBoolean), sizeof(Boolean), FIELD(resize),
     text(XtRImmediate), reinterpret_cast<XtPointer>(True)},
    {text(XtNpixmap), text(XtCPixmap), text(XtRPixmap), sizeof(Pixmap), FIELD(pixmap),
     text(XtRImmediate), reinterpret_cast<XtPointer>(None)},
    {XtNmask, XtCMask, text(XtRBitmap), sizeof(Pixmap), FIELD(mask), text(XtRImmediate),
     reinterpret_cast<XtPointer>(None)},
    {XtNisBitmap, XtCIsBitmap, text(XtRBoolean), sizeof(Boolean), FIELD(isBitmap),
     text(XtRImmediate), reinterpret_cast<XtPointer>(False)},
    {text(XtNlabel), text(XtCLabel), text(XtRString), sizeof(String), FIELD(label),
     text(XtRImmediate), nullptr},
    {XtNlabelTop, XtCLabelTop, text(XtRBoolean), sizeof(Boolean), FIELD(labelTop),
     text(XtRImmediate), reinterpret_cast<XtPointer>(False)},
    {text(XtNinternalWidth), text(XtCWidth), text(XtRDimension), sizeof(Dimension),
     FIELD(internalWidth), text(XtRImmediate), reinterpret_cast<XtPointer>(2)},
    {text(XtNinternalHeight), text(XtCHeight), text(XtRDimension), sizeof(Dimension),
     FIELD(internalHeight), text(XtRImmediate), reinterpret_cast<XtPointer>(1)},
    {XtNlabelGap, text(XtCHeight), text(XtRDimension), sizeof(Dimension), FIELD(labelGap),
     text(XtRImmediate), reinterpret_cast<XtPointer>(1)},
    {XtNinfoPtr, XtCInfoPtr, text(XtRPointer), sizeof(XtPointer), FIELD(infoPtr),
     text(XtRImmediate), nullptr},
};

#undef FIELD

// Whether the argument list names the resource.
bool names(const ArgList args, Cardinal count, const char *resource) {
  for (Cardinal i = 0; i < count; ++i) {
    if (strcmp(args[i].name, resource) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" {

// Runs when the resources are already in the record. A width or height still 0 was left open by
// the creator and gets the preferred size, as a window cannot be 0 wide or high.
static void Initialize(Widget, Widget created, ArgList, Cardinal *) {
  IconLabelWidget w = self(created);
  IconLabelPart &il = w->icon_label;
  // The string given belongs to the caller, so the widget keeps its own copy, which SetValues and
  // Destroy free.
  if (il.label) il.label = XtNewString(il.label);
  il.shaped = False;
  if (il.shape && !shapeSupported(created)) il.shape = False;
  makeGCs(w);
  pictureSize(w);
  labelSize(w);
  if (w->core.width == 0) w->core.width = preferredWidth(w);
  if (w->core.height == 0) w->core.height = preferredHeight(w);
  // No window yet, so this lays out without shaping.
  XtClass(created)->core_class.resize(created);
}

// The toolkit does not chain realize, so the superclass is called here to create the window. The
// shape comes after it because it needs that window.
static void Realize(Widget w, XtValueMask *mask, XSetWindowAttributes *attributes) {
  simpleWidgetClass->core_class.realize(w, mask, attributes);
  applyShape(self(w));
}

static void Resize(Widget w) { layout(self(w), w->core.width, w->core.height); }

static void Redisplay(Widget widget, XEvent *, Region) {
  IconLabelWidget w = self(widget);
  const IconLabelPart &il = w->icon_label;
  Display *display = XtDisplay(widget);
  const Window window = XtWindow(widget);
  // XtIsSensitive also looks at the ancestors, so an insensitive parent greys the label too.
  GC gc = XtIsSensitive(widget) ? il.normalGC : il.insensitiveGC;
  if (il.label) {
    // XDrawString takes the baseline, not the top: with the rectangle at y 3 and an ascent of 11
    // the text is drawn at y 14.
    XDrawString(display, window, gc, il.labelRect.x + il.internalWidth,
                il.labelRect.y + il.font->max_bounds.ascent, il.label, il.labelLength);
  }
  if (il.depth <= 0) return;
  const XRectangle &picture = il.pictureRect;
  // XCopyPlane paints the bitmap in the GC's foreground and background, so it follows the
  // sensitivity. XCopyArea below copies the pixels as they are, whichever GC was chosen.
  if (il.isBitmap && il.depth == 1) {
    XCopyPlane(display, il.pixmap, window, gc, 0, 0, picture.width, picture.height, picture.x,
               picture.y, 1);
  } else if (il.depth == static_cast<int>(w->core.depth)) {
    // A picture of another depth cannot be copied into the window.
    XCopyArea(display, il.pixmap, window, gc, 0, 0, picture.width, picture.height, picture.x,
              picture.y);
  }
}

// The current record holds the old values, the request what was asked for, and the changed one is
// the live widget, where corrections are made. Returning True makes the toolkit clear the window
// and call Redisplay; a core size changed here becomes a geometry request to the parent.
static Boolean SetValues(Widget current, Widget request, Widget changed, ArgList args,
                         Cardinal *count) {
  IconLabelPart &old = self(current)->icon_label;
  IconLabelWidget w = self(changed);
  IconLabelPart &il = w->icon_label;
  Boolean redisplay = False;
  bool label_changed = false;

  // Comparing sizes cannot show that a caller asked for the present size. If a 100 wide widget
  // gets a new label together with width 100, only the argument list tells that 100 is to stay.
  const bool width_named = names(args, *count, XtNwidth);
  const bool height_named = names(args, *count, XtNheight);

  // By pointer, as callers hand a new string for a new text.
  if (il.label != old.label) {
    // The old record's label dangles from here on and must not be read below.
    XtFree(old.label);
    il.label = il.label ? XtNewString(il.label) : nullptr;
    label_changed = true;
  }
  // From here the flag stands for any change of the content's size, by text, font or picture, and
  // leads to the new preferred size and layout below.
  if (label_changed || il.font != old.font) {
    labelSize(w);
    label_changed = true;
  }
  // Pixmaps are compared by identifier, so drawing into the same pixmap goes unnoticed here.
  if (il.pixmap != old.pixmap) {
    pictureSize(w);
    label_changed = true;
    redisplay = True;
  }
  if (il.resize && label_changed) {
    if (current->core.height == request->core.height && !height_named) {
      changed->core.height = preferredHeight(w);
    }
    if (current->core.width == request->core.width && !width_named) {
      changed->core.width = preferredWidth(w);
    }
  }
  // Only a switch from off to on needs the test, as a shape that was already on has passed it
  // before.
  if (il.shape && !old.shape && !shapeSupported(changed)) il.shape = False;
  // The GCs carry these colours and the font, so they are replaced when one of them changes. The
  // changed record began as a copy of the old one and still holds the old GCs, which are released
  // before new ones are made.
  if (il.foreground != old.foreground ||
      changed->core.background_pixel != current->core.background_pixel ||
      il.font->fid != old.font->fid) {
    releaseGCs(w);
    makeGCs(w);
    redisplay = True;
  }
  if (il.internalWidth != old.internalWidth || il.internalHeight != old.internalHeight ||
      il.labelGap != old.labelGap || label_changed) {
    // For the size before this change: a new size the parent grants comes
    // back through resize.
    layout(w, current->core.width, current->core.height);
    redisplay = True;
  } else if (il.mask != old.mask || il.shape != old.shape) {
    // Without a window there is nothing to shape yet; Realize applies the shape later.
    if (XtIsRealized(changed)) applyShape(w);
  } else if (XtIsSensitive(changed) != XtIsSensitive(current) || il.isBitmap != old.isBitmap) {
    redisplay = True;
  }
  return redisplay;
}

// Yes needs both sizes proposed and equal to the preferred ones. With 80x20 preferred and a
// present size of 60x20, a proposal of width 80 alone gets Almost, as the height is missing from
// its mask. No tells the parent that the present size is already the preferred one.
static XtGeometryResult QueryGeometry(Widget widget, XtWidgetGeometry *proposed,
                                      XtWidgetGeometry *preferred) {
  IconLabelWidget w = self(widget);
  preferred->request_mode = CWWidth | CWHeight;
  preferred->width = preferredWidth(w);
  preferred->height = preferredHeight(w);
  constexpr XtGeometryMask kBoth = CWWidth | CWHeight;
  if ((proposed->request_mode & kBoth) == kBoth && proposed->width == preferred->width &&
      proposed->height == preferred->height) {
    return XtGeometryYes;
  }
  if (preferred->width == widget->core.width && preferred->height == widget->core.height) {
    return XtGeometryNo;
  }
  return XtGeometryAlmost;
}

// Frees what the widget made itself. The pixmap, the mask and the infoPtr data are left to whoever
// supplied them.
static void Destroy(Widget widget) {
  IconLabelWidget w = self(widget);
  XtFree(w->icon_label.label);
  releaseGCs(w);
}

// The toolkit chains initialize, set_values and destroy through the superclasses, so those
// procedures handle only this class's part. Exposures can be compressed because Redisplay ignores
// the region and draws everything.
IconLabelClassRec iconLabelClassRec = {
    .core_class =
        {
            .superclass = reinterpret_cast<WidgetClass>(&simpleClassRec),
            .class_name = text("IconLabel"),
            .widget_size = sizeof(IconLabelRec),
            .class_initialize = nullptr,
            .class_part_initialize = nullptr,
            .class_inited = False,
            .initialize = Initialize,
            .initialize_hook = nullptr,
            .realize = Realize,
            .actions = nullptr,
            .num_actions = 0,
            .resources = resources,
            .num_resources = XtNumber(resources),
            .xrm_class = NULLQUARK,
            .compress_motion = True,
            .compress_exposure = XtExposeCompressSeries,
            .compress_enterleave = True,
            .visible_interest = False,
            .destroy = Destroy,
            .resize = Resize,
            .expose = Redisplay,
            .set_values = SetValues,
            .set_values_hook = nullptr,
            .set_values_almost = XtInheritSetValuesAlmost,
            .get_values_hook = nullptr,
            .accept_focus = nullptr,
            .version = XtVersion,
            .callback_private = nullptr,
            .tm_table = nullptr,
            .query_geometry = QueryGeometry,
            .display_accelerator = XtInheritDisplayAccelerator,
            .extension = nullptr,
        },
    .simple_class =
        {
            .change_sensitive = XtInheritChangeSensitive,
            .extension = nullptr,
        },
    .icon_label_class =
        {
            .extension = nullptr,
        },
};

WidgetClass iconLabelWidgetClass = reinterpret_cast<WidgetClass>(&iconLabelClassRec);

// Stores the pointer directly, without SetValues or a redraw. The widget never follows it, so its
// lifetime is the caller's concern.
void SetInfoPtr(Widget w, XtPointer p) { self(w)->icon_label.infoPtr = p; }

XtPointer GetInfoPtr(Widget w) { return self(w)->icon_label.infoPtr; }

}  // extern "C"
