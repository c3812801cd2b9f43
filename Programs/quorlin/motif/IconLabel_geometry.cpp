/*
 * Computes the sizes, placement and window outline of an IconLabel, and makes its two drawing
 * contexts. pictureSize and labelSize fill in the measurements that preferredWidth,
 * preferredHeight and layout read, so they must run first, and again after a change of pixmap,
 * label, font or margin. layout then adds positions to the same two rectangles, and applyShape
 * turns them and the mask into the window's bounding shape. The widget's icon_label record carries
 * the results from one step to the next.
 */
#include <X11/Xmu/Drawing.h>
#include <X11/extensions/shape.h>

#include <cstring>

#include "Programs/quorlin/motif/IconLabel_internal.h"
#include "Programs/quorlin/motif/IconLabel_test_seams.h"

namespace iconlabel {

namespace {

#ifdef QUORLIN_TEST_SEAMS
ShapeQuery shape_query = XShapeQueryExtension;
#else
// Has the name and call form of the test builds' variable, so shapeSupported is written once for
// both.
constexpr Bool (*shape_query)(Display *, int *, int *) = XShapeQueryExtension;
#endif

constexpr XtGCMask kNormalValues = GCForeground | GCBackground | GCFont | GCGraphicsExposures;

}  // namespace

#ifdef QUORLIN_TEST_SEAMS
void setShapeQuery(ShapeQuery query) { shape_query = query ? query : XShapeQueryExtension; }
#endif

bool shapeSupported(Widget w) {
  int event_base = 0;
  int error_base = 0;
  return shape_query(XtDisplay(w), &event_base, &error_base);
}

// Reads il.font without a test, so a font must be set. XtGetGC hands out shared, read-only
// contexts: to change a colour or font, call releaseGCs first, since makeGCs overwrites the
// handles it needs.
void makeGCs(IconLabelWidget w) {
  IconLabelPart &il = w->icon_label;
  XGCValues values = {};
  values.foreground = il.foreground;
  values.background = w->core.background_pixel;
  values.font = il.font->fid;
  values.graphics_exposures = False;
  il.normalGC = XtGetGC(reinterpret_cast<Widget>(w), kNormalValues, &values);
  // Made at the window's depth, because X requires a tile to match the depth of its GC.
  il.stipple =
      XmuCreateStippledPixmap(XtScreen(w), il.foreground, w->core.background_pixel, w->core.depth);
  values.fill_style = FillTiled;
  values.tile = il.stipple;
  il.insensitiveGC =
      XtGetGC(reinterpret_cast<Widget>(w), kNormalValues | GCFillStyle | GCTile, &values);
}

void releaseGCs(IconLabelWidget w) {
  IconLabelPart &il = w->icon_label;
  XtReleaseGC(reinterpret_cast<Widget>(w), il.normalGC);
  XtReleaseGC(reinterpret_cast<Widget>(w), il.insensitiveGC);
  XmuReleaseStippledPixmap(XtScreen(w), il.stipple);
}

void pictureSize(IconLabelWidget w) {
  IconLabelPart &il = w->icon_label;
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (il.pixmap != None &&
      XGetGeometry(XtDisplay(w), il.pixmap, &root, &x, &y, &width, &height, &border, &depth)) {
    il.pictureRect.width = static_cast<unsigned short>(width);
    il.pictureRect.height = static_cast<unsigned short>(height);
    il.depth = static_cast<int>(depth);
  } else {
    // preferredHeight and applyShape take depth 0 as "no picture", so it is cleared along with the
    // size.
    il.pictureRect.width = 0;
    il.pictureRect.height = 0;
    il.depth = 0;
  }
}

void labelSize(IconLabelWidget w) {
  IconLabelPart &il = w->icon_label;
  il.labelRect.width = 0;
  il.labelRect.height = 0;
  il.labelLength = 0;
  if (!il.label) return;
  il.labelLength = static_cast<int>(strlen(il.label));
  // A text 40 wide with internalWidth 2 gives a rectangle 44 wide.
  il.labelRect.width = static_cast<unsigned short>(XTextWidth(il.font, il.label, il.labelLength) +
                                                   2 * il.internalWidth);
  il.labelRect.height =
      static_cast<unsigned short>(il.font->max_bounds.ascent + il.font->max_bounds.descent + 1);
}

Dimension preferredWidth(IconLabelWidget w) {
  const IconLabelPart &il = w->icon_label;
  // labelRect.width already includes both margins, so it is compared as it stands: picture 32,
  // margin 2 and label 44 give the larger of 36 and 44.
  Dimension width = static_cast<Dimension>(il.pictureRect.width + 2 * il.internalWidth);
  if (il.label && il.labelRect.width > width) width = il.labelRect.width;
  return width;
}

Dimension preferredHeight(IconLabelWidget w) {
  const IconLabelPart &il = w->icon_label;
  const bool picture = il.depth > 0;
  if (il.label) {
    // The label replaces one of the two vertical margins: margin 2, label 14, gap 3 and picture 32
    // make 51, against 36 without a label.
    Dimension height = static_cast<Dimension>(il.internalHeight + il.labelRect.height);
    if (picture) height = static_cast<Dimension>(height + il.labelGap + il.pictureRect.height);
    return height;
  }
  Dimension height = static_cast<Dimension>(2 * il.internalHeight);
  if (picture) height = static_cast<Dimension>(height + il.pictureRect.height);
  return height;
}

void layout(IconLabelWidget w, Dimension width, Dimension height) {
  IconLabelPart &il = w->icon_label;
  const int picture_width = il.pictureRect.width;
  const int picture_height = il.pictureRect.height;
  const int label_width = il.labelRect.width;
  const int label_height = il.labelRect.height;
  // A picture wider than the window stays centred and is clipped on both
  // sides; a label that is too wide starts at the left edge.
  il.pictureRect.x = static_cast<short>((width - picture_width) / 2);
  const int label_x = (width - label_width) / 2;
  il.labelRect.x = static_cast<short>(label_x < 0 ? 0 : label_x);
  if (!il.label) {
    il.pictureRect.y = static_cast<short>((height - picture_height) / 2);
  } else {
    // In a window 51 high, those sizes leave nothing free: the picture is at 17 under a top label,
    // or at 2 above a label at 37. With height 61, the 10 spare rows move the picture down by 5,
    // while the label keeps to its edge.
    const int free_height =
        height - picture_height - il.internalHeight - label_height - il.labelGap;
    int picture_y = free_height / 2;
    if (il.labelTop) {
      il.labelRect.y = 0;
      picture_y += label_height + il.labelGap;
    } else {
      il.labelRect.y = static_cast<short>(height - label_height);
      picture_y += il.internalHeight;
    }
    il.pictureRect.y = static_cast<short>(picture_y);
  }
  if (XtIsRealized(reinterpret_cast<Widget>(w))) applyShape(w);
}

void applyShape(IconLabelWidget w) {
  IconLabelPart &il = w->icon_label;
  Display *display = XtDisplay(w);
  const Window window = XtWindow(w);
  if (!il.shape) {
    // The flag limits the removal to a shape that was set here.
    if (il.shaped) {
      il.shaped = False;
      XShapeCombineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
    }
    return;
  }
  il.shaped = True;
  // ShapeSet replaces the whole outline, so the picture's part comes first and the label is joined
  // to it afterwards with ShapeUnion.
  if (il.depth > 0) {
    if (il.mask != None) {
      XShapeCombineMask(display, window, ShapeBounding, il.pictureRect.x, il.pictureRect.y, il.mask,
                        ShapeSet);
    } else {
      XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, &il.pictureRect, 1, ShapeSet,
                              Unsorted);
    }
  } else {
    // An empty list makes the outline empty, whereas a None mask would leave the window uncut.
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  }
  if (il.label) {
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, &il.labelRect, 1, ShapeUnion,
                            Unsorted);
  }
}

}  // namespace iconlabel
