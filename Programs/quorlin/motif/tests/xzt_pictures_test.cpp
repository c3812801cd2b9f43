// The picture cache on a private X server: one read per picture file, the
// failure lines, the derived looks read back pixel by pixel, the symbolic
// colours, the shape mask, and the icon directories and the logo table.
#include <gtest/gtest.h>

#include <X11/xpm.h>
#include <Xm/Form.h>
#include <Xm/Xm.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "datamodel/hooks.h"
#include "datamodel/nodes.h"

namespace {

using widgetkit::Pixels;
using widgetkit::readPixels;
using widgetkit::rgb;
using widgetkit::xpm;

// No two tests here share a picture path, so a record that one test leaves in the cache can't be
// served to another. A new test needs its own file name for the same reason.
const testsupport::TempRoot &root() { return xstart::environment().root(); }

// An unmanaged widget whose colours the pictures are read in.
Widget colourCarrier(unsigned long foreground, unsigned long background) {
  // The widget is neither managed nor realized, so it has no window; it serves only as the widget
  // argument of the picture calls. The colours are pixel values, not names.
  return XtVaCreateWidget("carrier", xmFormWidgetClass, topLevel, XmNforeground, foreground,
                          XmNbackground, background, nullptr);
}

// How many records of the cache are named path.
int recordsOf(const std::string &path) {
  NodeArray *cache = pictureCache();
  int count = 0;
  // last is the index of the final record, not a count, hence <=. A cache that does not exist yet
  // counts as zero records.
  for (int i = 0; cache && i <= cache->last; ++i)
    if (path == cache->items[i]->name) ++count;
  return count;
}

// A width × height picture in one colour.
std::string plain(int width, int height) {
  // Each string is one row and each dot one pixel, so plain(4, 3) is three rows of "....".
  return xpm({". c #336699"},
             std::vector<std::string>(static_cast<size_t>(height),
                                      std::string(static_cast<size_t>(width), '.')));
}

// 10 × 10, every pixel its own colour: red 20x + 10, green 20y + 10, blue 0x80.
std::string gradient() {
  std::vector<std::string> colours;
  std::vector<std::string> rows;
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) {
      char colour[32];
      // The key of a pixel is its column letter followed by its row letter. Pixel (3, 7) has key
      // "dh" and colour #469680, since 20 * 3 + 10 is 70 and 20 * 7 + 10 is 150. The largest
      // value, 190, still fits two hex digits.
      snprintf(colour, sizeof colour, "%c%c c #%02x%02x80", 'a' + x, 'a' + y, 20 * x + 10,
               20 * y + 10);
      colours.push_back(colour);
    }
  }
  for (int y = 0; y < 10; ++y) {
    std::string row;
    // Two characters make one pixel, so a row of ten pixels is a string of twenty. The letters
    // must come in the same order as in the colour keys.
    for (int x = 0; x < 10; ++x) row += {static_cast<char>('a' + x), static_cast<char>('a' + y)};
    rows.push_back(row);
  }
  return xpm(colours, rows);
}

// Has to follow the same formula as gradient(), since the expected pixels of the looks are
// computed from it.
unsigned long gradientAt(int x, int y) { return rgb(20 * x + 10, 20 * y + 10, 0x80); }

TEST(PictureCache, TwoRequestsShareOneRecordAndOneRead) {
  const std::string dir = root().path("/pictures");
  root().write("/pictures/one.xpm", plain(4, 3));
  Widget carrier = colourCarrier(0, rgb(200, 200, 200));
  widgetkit::StandardOutputCapture output;
  // The sizes start at -1 so that a call which fails to write them can't pass by chance.
  int height = -1;
  int width = -1;
  PixmapNode *first = getXpmPicture(carrier, dir.c_str(), "one", &height, &width);
  // Gone from the disk, it is still served: the file is not read again.
  std::filesystem::remove(dir + "/one.xpm");
  int height2 = -1;
  int width2 = -1;
  PixmapNode *second = getXpmPicture(carrier, dir.c_str(), "one", &height2, &width2);
  // Empty output shows that the second request, made after the file was removed, did not run into
  // a failed read.
  EXPECT_EQ(output.finish(), "");
  EXPECT_EQ(first, second);
  EXPECT_NE(first->picture, 0u);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(width2, 4);
  EXPECT_EQ(height2, 3);
  EXPECT_EQ(recordsOf(dir + "/one.xpm"), 1);
  // The plain loader hands out the pixmap of the same record, again with no file on the disk.
  EXPECT_EQ(LoadXpmPixmap(carrier, dir.c_str(), "one", &height, &width), first->picture);
}

TEST(PictureCache, WithNoCacheEveryRequestReadsAndAddsARecord) {
  // This switch outlives the test, so it is set back to 0 as soon as both requests are made.
  setNoCache(1);
  const std::string dir = root().path("/pictures");
  root().write("/pictures/two.xpm", plain(4, 3));
  Widget carrier = colourCarrier(0, rgb(200, 200, 200));
  int height = 0;
  int width = 0;
  PixmapNode *first = getXpmPicture(carrier, dir.c_str(), "two", &height, &width);
  // The new size makes the second read visible: a record served from the cache would still say 4 ×
  // 3.
  root().write("/pictures/two.xpm", plain(6, 5));
  PixmapNode *second = getXpmPicture(carrier, dir.c_str(), "two", &height, &width);
  setNoCache(0);
  EXPECT_NE(first, second);
  // The first record keeps its own size; the later read adds a record beside it under the same
  // path and does not overwrite it.
  EXPECT_EQ(first->width, 4);
  EXPECT_EQ(second->width, 6);
  EXPECT_EQ(height, 5);
  EXPECT_EQ(recordsOf(dir + "/two.xpm"), 2);
}

TEST(PictureCache, AFailedReadPrintsItsStatusAndGivesNoPicture) {
  struct Case {
    const char *label;
    const char *contents;  // null: no file
    int status;
    const char *name;
  } cases[] = {
      {"missing", nullptr, -1, "XpmOpenFailed"},
      {"invalid", "this is not a picture\n", -2, "XpmFileInvalid"},
  };
  const std::string dir = root().path("/broken");
  Widget carrier = colourCarrier(0, rgb(200, 200, 200));
  for (const Case &c : cases) {
    // The "missing" case writes nothing, so opening the file is what fails; "invalid" has a file
    // that opens but can't be parsed.
    if (c.contents) root().write("/broken/" + std::string(c.label) + ".xpm", c.contents);
    widgetkit::StandardOutputCapture output;
    int height = -1;
    int width = -1;
    PixmapNode *record = getXpmPicture(carrier, dir.c_str(), c.label, &height, &width);
    // The output is taken before the derived looks are requested, so the comparison covers the
    // first request alone.
    EXPECT_EQ(output.finish(), "Xpm failure " + std::to_string(c.status) + ": " + c.name +
                                   "\n   For picture: " + dir + "/" + c.label + ".xpm\n")
        << c.label;
    // A failed read still returns a record, which callers can look into; it has neither picture
    // nor mask.
    EXPECT_EQ(record->picture, 0u) << c.label;
    EXPECT_EQ(record->mask, 0u) << c.label;
    // The sizes are overwritten with 0 and not left at the -1 they came in with.
    EXPECT_EQ(height, 0) << c.label;
    EXPECT_EQ(width, 0) << c.label;
    // The derived looks of no picture are the unspecified pixmap.
    EXPECT_EQ(LoadXpmArmedPixmap(carrier, dir.c_str(), c.label, &height, &width),
              static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP))
        << c.label;
    EXPECT_EQ(LoadXpmInsensitivePixmap(carrier, dir.c_str(), c.label, &height, &width),
              static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP))
        << c.label;
  }
  // The two functions are called directly here: once with a widget but no picture, once with a
  // picture number but no widget. Either gap alone must give the unspecified pixmap.
  EXPECT_EQ(createArmedPixmap(carrier, 0), static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
  EXPECT_EQ(createInsensitivePixmap(nullptr, 5), static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
}

TEST(PictureCache, StatusNames) {
  // For -5 and 7 the expected text is asked of the Xpm library, so the test holds whatever wording
  // the library has for codes outside its own list.
  const struct {
    int code;
    std::string name;
  } cases[] = {
      {1, "XpmColorError"},        {0, "XpmSuccess"},         {-1, "XpmOpenFailed"},
      {-2, "XpmFileInvalid"},      {-3, "XpmNoMemory"},       {-4, "XpmColorFailed"},
      {-5, XpmGetErrorString(-5)}, {7, XpmGetErrorString(7)},
  };
  for (const auto &c : cases) {
    char *name = xpmErrorCode(c.code);
    // The comparison is by content because one side is a std::string. The returned text belongs to
    // the caller, so it is freed only afterwards.
    EXPECT_EQ(name, c.name) << c.code;
    Free(name);
  }
}

TEST(PictureLooks, TheDerivedLooksReadBackPixelByPixel) {
  using Loader = Pixmap (*)(Widget, const char *, const char *, int *, int *);
  // The gradient has blue 0x80 in every pixel, so this colour with blue 3 can't be mistaken for
  // one of its pixels.
  const unsigned long background = rgb(1, 2, 3);
  // Armed pixel (0, 0) shows source pixel (2, 2), which is rgb(50, 50, 0x80), and columns and rows
  // 8 and 9 are left to the background. Insensitive keeps columns 0, 2, 4, 6 and 8 where they
  // were.
  const struct {
    const char *label;
    Loader load;
    std::function<unsigned long(int, int)> expected;
  } cases[] = {
      // Moved 2 pixels up and left, over the background.
      {"armed", LoadXpmArmedPixmap,
       [&](int x, int y) { return x < 8 && y < 8 ? gradientAt(x + 2, y + 2) : background; }},
      // The background in every second column.
      {"insensitive", LoadXpmInsensitivePixmap,
       [&](int x, int y) { return x % 2 ? background : gradientAt(x, y); }},
  };
  root().write("/looks/gradient.xpm", gradient());
  const std::string dir = root().path("/looks");
  Widget carrier = colourCarrier(0, background);
  for (const auto &c : cases) {
    int height = 0;
    int width = 0;
    Pixmap look = c.load(carrier, dir.c_str(), "gradient", &height, &width);
    // A wrong size ends the test here, because the read below takes a fixed 10 × 10 area.
    ASSERT_EQ(width, 10) << c.label;
    ASSERT_EQ(height, 10) << c.label;
    // Made once.
    EXPECT_EQ(c.load(carrier, dir.c_str(), "gradient", &height, &width), look) << c.label;
    const Pixels pixels = readPixels(XtDisplay(topLevel), look, 10, 10);
    ASSERT_EQ(pixels.values.size(), 100u) << c.label;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        EXPECT_EQ(pixels.at(x, y), c.expected(x, y)) << c.label << " " << x << "," << y;
  }
  // The picture itself is untouched.
  int height = 0;
  int width = 0;
  // Read after both looks were made, so drawing either of them into the cached picture would show
  // up here.
  const Pixels source =
      readPixels(XtDisplay(topLevel),
                 LoadXpmPixmap(carrier, dir.c_str(), "gradient", &height, &width), 10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(source.at(x, y), gradientAt(x, y)) << x << "," << y;
}

TEST(PictureLooks, SymbolicColoursTakeTheWidgetsAndNoneMakesTheMask) {
  // The pixels are background at (0, 0), foreground at (1, 0), red at (0, 1) and transparent at
  // (1, 1). The white and black in the file apply only if the symbolic names are not replaced.
  root().write("/looks/symbols.xpm", xpm({". s background c #ffffff", "o s foreground c #000000",
                                          "x c #ff0000", "  c None"},
                                         {".o", "x "}));
  const std::string dir = root().path("/looks");
  const unsigned long foreground = rgb(0x11, 0x22, 0x33);
  const unsigned long background = rgb(0x44, 0x55, 0x66);
  Widget carrier = colourCarrier(foreground, background);
  int height = 0;
  int width = 0;
  Pixmap picture = LoadXpmPixmap(carrier, dir.c_str(), "symbols", &height, &width);
  const Pixels pixels = readPixels(XtDisplay(topLevel), picture, 2, 2);
  ASSERT_EQ(pixels.values.size(), 4u);
  EXPECT_EQ(pixels.at(0, 0), background);
  EXPECT_EQ(pixels.at(1, 0), foreground);
  // Pixel (1, 1) is transparent, so it is checked in the mask and not here.
  EXPECT_EQ(pixels.at(0, 1), rgb(0xff, 0, 0));
  Pixmap mask = LoadXpmShapeMask(carrier, dir.c_str(), "symbols", &height, &width);
  ASSERT_NE(mask, 0u);
  // The mask has one bit per pixel: 1 where the picture is drawn, 0 where it is transparent.
  const Pixels shape = readPixels(XtDisplay(topLevel), mask, 2, 2);
  EXPECT_EQ(shape.at(0, 0), 1u);
  EXPECT_EQ(shape.at(1, 0), 1u);
  EXPECT_EQ(shape.at(0, 1), 1u);
  EXPECT_EQ(shape.at(1, 1), 0u);
  // A picture without transparent pixels has no mask.
  root().write("/looks/opaque.xpm", plain(2, 2));
  EXPECT_EQ(LoadXpmShapeMask(carrier, dir.c_str(), "opaque", &height, &width), 0u);
}

TEST(IconSizes, FontSizesRoundUpToTheIconSizes) {
  // Sizes go up to the next multiple of 5, held between 10 and 30: 11 gives 15, 0 gives 10 and 90
  // gives 30.
  const struct {
    int font;
    int icon;
  } cases[] = {{0, 10},  {10, 10}, {11, 15}, {15, 15}, {16, 20},
               {20, 20}, {21, 25}, {25, 25}, {26, 30}, {90, 30}};
  for (const auto &c : cases) EXPECT_EQ(adjustFontSize(c.font), c.icon) << c.font;
  char *path = createPixmapPath(15);
  EXPECT_EQ(std::string(path), root().path("/usr/quorlin/etc/pixmap/icons/15"));
  EXPECT_EQ(std::string(createPixmapPath(30)), root().path("/usr/quorlin/etc/pixmap/icons/30"));
}

TEST(PictureTable, TheLogoOfTheIconSizeGoesIntoEntryOne) {
  struct Case {
    const char *label;
    int printOnly;
    int fontSize;
    const char *file;
  } cases[] = {
      {"with a server", 0, 12, "/usr/quorlin/etc/pixmap/icons/15/zentrok.xpm"},
      {"print-only", 1, 27, "/usr/quorlin/etc/pixmap/icons/30/logo.xpm"},
  };
  Widget carrier = colourCarrier(0, rgb(200, 200, 200));
  // These checks must come before initPixmapArray fills the table. The logo's entry exists but is
  // still 0, while an index without an entry gives the unspecified pixmap.
  EXPECT_EQ(getPixmap(kLogoPicture), 0u);
  EXPECT_EQ(getPixmap(2), static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
  EXPECT_EQ(getPixmap(-1), static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
  // The width goes from 5 to 6 between the cases, so a logo left over from the first case would
  // fail the second.
  int width = 5;
  for (const Case &c : cases) {
    root().write(c.file, plain(width, 4));
    // Has to be set before initPixmapArray, which chooses the logo file by it. The font size
    // chooses the directory: 12 leads to icons/15 and 27 to icons/30.
    QNprint = c.printOnly;
    initPixmapArray(carrier, c.fontSize);
    const Pixmap logo = getPixmap(kLogoPicture);
    ASSERT_NE(logo, 0u) << c.label;
    Window rootWindow = 0;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // The size is asked of the X server, so it is that of the real pixmap and not a number kept in
    // the cache.
    XGetGeometry(XtDisplay(topLevel), logo, &rootWindow, &x, &y, &w, &h, &border, &depth);
    EXPECT_EQ(w, static_cast<unsigned>(width)) << c.label;
    EXPECT_EQ(h, 4u) << c.label;
    ++width;
  }
  QNprint = 0;
}

}  // namespace
