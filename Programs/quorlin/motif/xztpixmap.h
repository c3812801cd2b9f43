// The XPM picture cache: every picture file "<directory>/<name>.xpm" is read
// once, in the colours of the widget it is first asked for, and its armed
// look, insensitive look and shape mask are made from it on demand. Also the
// icon directories by font size and the small table of pictures by index
// (the logo).
#pragma once

#include <X11/Intrinsic.h>
#include <X11/xpm.h>

struct NodeArray;

// One picture file as read. picture is 0 when the file could not be read; a
// derived look is 0 until first asked for; mask is 0 for a file without
// transparent pixels.
struct PixmapNode {
  Pixmap picture;
  Pixmap armed;
  Pixmap insensitive;
  Pixmap mask;
  int width;
  int height;
};

// Each returns one look of the picture of directory and name, reading the
// file when it is not cached, and stores the picture's height and width
// (0 and 0 for an unreadable file). The picture itself is 0 for an
// unreadable file; its derived looks are then the unspecified pixmap.
Pixmap LoadXpmPixmap(Widget widget, const char *directory, const char *name, int *height,
                     int *width);
Pixmap LoadXpmArmedPixmap(Widget widget, const char *directory, const char *name, int *height,
                          int *width);
Pixmap LoadXpmInsensitivePixmap(Widget widget, const char *directory, const char *name, int *height,
                                int *width);
Pixmap LoadXpmShapeMask(Widget widget, const char *directory, const char *name, int *height,
                        int *width);

// The cache record of the picture, read when needed: from the cache unless
// the client runs with "-nocache", in which case every request reads the
// file again and adds a record (a picture a window may still show is never
// freed). A failed read prints "Xpm failure %d: %s" and "   For picture: %s"
// on standard output and gives a record without picture.
PixmapNode *getXpmPicture(Widget widget, const char *directory, const char *name, int *height,
                          int *width);
// The read attributes for widget: its depth, the symbolic colours
// "foreground" and "background" bound to its own, inexact colours of any
// closeness.
void buildXpmAttributes(Widget widget, XpmAttributes *attributes);
// A new copy of libXpm's name of a status code.
char *xpmErrorCode(int code);

// The derived looks, new pictures of the source's size: armed moves the
// image 2 pixels up and left over the widget's background; insensitive
// paints the background into every second pixel column. The unspecified
// pixmap when the widget or the picture is missing.
Pixmap createArmedPixmap(Widget widget, Pixmap picture);
Pixmap createInsensitivePixmap(Widget widget, Pixmap picture);

// The icon directory of a size: <installation>/etc/pixmap/icons/<size>, in a
// buffer that the next call overwrites.
char *createPixmapPath(int size);
// The icon size for a font size: 10, 15, 20, 25 or 30, rounding up.
int adjustFontSize(int size);
// Loads the logo ("logo" in print-only mode, else "zentrok") of the icon
// size for fontSize into entry 1 of the picture table.
void initPixmapArray(Widget widget, int fontSize);
// The picture table's picture at index; the unspecified pixmap for an index
// the table has no entry for.
Pixmap getPixmap(int index);

// The index of the logo in the picture table.
constexpr int kLogoPicture = 1;

#ifdef QUORLIN_TEST_SEAMS
// The cache as it stands (null before the first picture).
NodeArray *pictureCache();
#endif
