/*
 * Reads XPM files into server pixmaps and hands out the picture, its armed and insensitive looks
 * and its shape mask. The LoadXpm functions all go through getXpmPicture, which looks the path up
 * in the cache and calls readPicture when there is no record or caching is off. The two derived
 * looks are made on their first request and kept in the same record, so later callers share them.
 * The pixmaps therefore belong to the records: a caller that freed one would leave a dead id
 * behind for the next request.
 */
#include "Programs/quorlin/motif/xztpixmap.h"

#include <Xm/Xm.h>

#include <cstdio>
#include <string>

#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"

namespace {

NodeArray *cache = nullptr;

// The colours the symbolic names of the picture being read stand for; the
// attributes point into them while the read runs.
XpmColorSymbol colourSymbols[2] = {};

// libXpm's names of the status codes from XpmColorFailed up to XpmColorError.
constexpr const char *kStatusNames[] = {"XpmColorFailed", "XpmNoMemory", "XpmFileInvalid",
                                        "XpmOpenFailed",  "XpmSuccess",  "XpmColorError"};
constexpr int kLowestNamedStatus = XpmColorFailed;
constexpr int kHighestNamedStatus = XpmColorError;
constexpr unsigned short kAnyCloseness = 65535;

// The result is both the file to open and the cache key. A null part becomes empty because a
// std::string cannot be built from null; "/icons" and "ok" give "/icons/ok.xpm".
std::string picturePath(const char *directory, const char *name) {
  return std::string(directory ? directory : "") + "/" + (name ? name : "") + ".xpm";
}

PixmapNode *readPicture(Widget widget, const std::string &path) {
  XpmAttributes attributes = {};
  buildXpmAttributes(widget, &attributes);
  Pixmap picture = 0;
  Pixmap mask = 0;
  // Starts with every member 0, so a failed read returns a usable record without picture. That
  // record is cached too, which spares a missing file from being tried again on each request.
  auto *record = new PixmapNode{};
  const int status =
      XpmReadFileToPixmap(XtDisplayOfObject(widget), RootWindowOfScreen(XtScreenOfObject(widget)),
                          const_cast<char *>(path.c_str()), &picture, &mask, &attributes);
  // XpmColorError is positive and the failures are negative, so a colour warning is reported here
  // and still passes the test below.
  if (status != XpmSuccess) {
    char *name = xpmErrorCode(status);
    printf("Xpm failure %d: %s\n", status, name);
    printf("   For picture: %s\n", path.c_str());
    fflush(stdout);
    Free(name);
  }
  // A colour warning still gives the picture, in the nearest colours.
  if (status >= XpmSuccess) {
    record->picture = picture;
    record->mask = mask;
    record->width = static_cast<int>(attributes.width);
    record->height = static_cast<int>(attributes.height);
  }
  XpmFreeAttributes(&attributes);
  return record;
}

}  // namespace

PixmapNode *getXpmPicture(Widget widget, const char *directory, const char *name, int *height,
                          int *width) {
  if (!cache) cache = createNodeArray(10);
  const std::string path = picturePath(directory, name);
  auto *record = static_cast<PixmapNode *>(findNode(cache, path.c_str()));
  if (!record || noCache()) {
    record = readPicture(widget, path);
    NodePtr *node = create_node_ptr(NODE_PICTURE, record, path.c_str());
    if (node && pushNodeArray(cache, node) != 0) freeNodePtr(node, 0);
  }
  *height = record->height;
  *width = record->width;
  return record;
}

// The attributes point into the one module array colourSymbols, which each call refills. A read
// must therefore finish before attributes are built for another widget.
void buildXpmAttributes(Widget widget, XpmAttributes *attributes) {
  Pixel foreground = 0;
  Pixel background = 0;
  int depth = DefaultDepthOfScreen(XtScreenOfObject(widget));
  XtVaGetValues(widget, XmNforeground, &foreground, XmNbackground, &background, nullptr);
  // Gadgets have no window and no depth resource of their own; they keep the screen's default
  // depth.
  if (XtIsWidget(widget)) XtVaGetValues(widget, XmNdepth, &depth, nullptr);
  colourSymbols[0] = {const_cast<char *>("foreground"), nullptr, foreground};
  colourSymbols[1] = {const_cast<char *>("background"), nullptr, background};
  attributes->depth = static_cast<unsigned>(depth);
  attributes->colorsymbols = colourSymbols;
  attributes->numsymbols = 2;
  attributes->exactColors = False;
  attributes->closeness = kAnyCloseness;
  attributes->valuemask = XpmDepth | XpmColorSymbols | XpmExactColors | XpmCloseness;
}

char *xpmErrorCode(int code) {
  if (code < kLowestNamedStatus || code > kHighestNamedStatus)
    return dupstr(XpmGetErrorString(code));
  // The codes run without gaps, so the distance from the lowest is the index: XpmOpenFailed is -1,
  // and -1 - (-4) = 3 picks the fourth name.
  return dupstr(kStatusNames[code - kLowestNamedStatus]);
}

Pixmap LoadXpmPixmap(Widget widget, const char *directory, const char *name, int *height,
                     int *width) {
  return getXpmPicture(widget, directory, name, height, width)->picture;
}

Pixmap LoadXpmArmedPixmap(Widget widget, const char *directory, const char *name, int *height,
                          int *width) {
  PixmapNode *record = getXpmPicture(widget, directory, name, height, width);
  if (!record->picture) return XmUNSPECIFIED_PIXMAP;
  // The look takes the background of the widget that asks first; later widgets get the same
  // pixmap.
  if (!record->armed) record->armed = createArmedPixmap(widget, record->picture);
  return record->armed;
}

Pixmap LoadXpmInsensitivePixmap(Widget widget, const char *directory, const char *name, int *height,
                                int *width) {
  PixmapNode *record = getXpmPicture(widget, directory, name, height, width);
  if (!record->picture) return XmUNSPECIFIED_PIXMAP;
  if (!record->insensitive) record->insensitive = createInsensitivePixmap(widget, record->picture);
  return record->insensitive;
}

Pixmap LoadXpmShapeMask(Widget widget, const char *directory, const char *name, int *height,
                        int *width) {
  // 0, which Xlib reads as None, for an unreadable file as well as for one without transparent
  // pixels.
  return getXpmPicture(widget, directory, name, height, width)->mask;
}

#ifdef QUORLIN_TEST_SEAMS
NodeArray *pictureCache() { return cache; }
#endif
