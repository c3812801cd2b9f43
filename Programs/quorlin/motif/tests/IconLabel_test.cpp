// The IconLabel widget on a private X server: its sizes, where it draws the
// picture and the label, its outline, what set_values redraws and what
// destroy gives back.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstring>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/IconLabelP.h"
#include "Programs/quorlin/motif/IconLabel_test_seams.h"
#include "Programs/quorlin/motif/tests/IconLabel_fixture.h"
#include "tests/support/x_blackbox.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The check for the macro itself stands on its
// own line because a preprocessor without it could not parse the call.
#define ICONLABEL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro instead. Should both branches apply, the second definition is identical
// and therefore allowed.
#define ICONLABEL_ASAN 1
#endif
#ifdef ICONLABEL_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace iconlabel_test {

// Called while the fixture's file is being initialised, possibly before the globals of this file
// exist, so it must not use them. The defaults give the language "C" and no resource lines.
Options options() { return {}; }

namespace {

// 6 by 4, a diamond-like outline.
const std::vector<std::string> kShaped = {
    "6 4 2 1", ". c None", "r c red", "..rr..", ".rrrr.", "rrrrrr", "..rr..",
};
// 8 by 6, every column its own colour.
const std::vector<std::string> kColumns = {
    "8 6 8 1",     "a c #100000", "b c #200000", "c c #300000", "d c #400000",
    "e c #500000", "f c #600000", "g c #700000", "h c #800000", "abcdefgh",
    "abcdefgh",    "abcdefgh",    "abcdefgh",    "abcdefgh",    "abcdefgh",
};
// In the order of the letters a to h in kColumns, so the index is the picture's column.
const char *const kColumnColours[] = {"#100000", "#200000", "#300000", "#400000",
                                      "#500000", "#600000", "#700000", "#800000"};

// The 6x13 font: 6 pixels a character, a label box 11 + 2 + 1 high.
constexpr int kCharWidth = 6;
// The label box does not grow with internalHeight: in the size case with a margin of 3, that
// margin is added outside these 14.
constexpr int kLabelHeight = 14;

// Reaches into the widget's private record, so w must be an IconLabel. The reference follows later
// changes and dangles once the widget is destroyed.
IconLabelPart &part(Widget w) { return reinterpret_cast<IconLabelWidget>(w)->icon_label; }

// An IconLabel on parent at (10, 10) with the 6x13 font and args.
Widget iconLabel(Widget parent, std::vector<Arg> args, bool managed = true) {
  // Loaded on the first call, when SetUp has opened the display; a global would be initialised too
  // early for that.
  static XFontStruct *const label_font = font("6x13");
  Arg placed[] = {{XtNx, 10},
                  {XtNy, 10},
                  {XtNborderWidth, 0},
                  {XtNfont, reinterpret_cast<XtArgVal>(label_font)}};
  args.insert(args.begin(), std::begin(placed), std::end(placed));
  Widget w = XtCreateWidget("picture", iconLabelWidgetClass, parent, args.data(),
                            static_cast<Cardinal>(args.size()));
  // An unmanaged widget has its sizes worked out at creation all the same, which is enough for the
  // tests that never show it.
  if (managed) XtManageChild(w);
  return w;
}

// Arg declares its name as a plain String, though Xt only reads it.
Arg arg(const char *name, XtArgVal value) { return {const_cast<String>(name), value}; }
XtArgVal text(const char *label) { return reinterpret_cast<XtArgVal>(label); }

Dimension width(Widget w) { return w->core.width; }
Dimension height(Widget w) { return w->core.height; }

TEST(IconLabel, ResourceDefaults) {
  Board board(0, 0, 100, 100);
  // Created directly, because iconLabel() sets a font and a border width of its own and would hide
  // the default font.
  Widget w = XtCreateWidget("picture", iconLabelWidgetClass, board.board(), nullptr, 0);
  const IconLabelPart &il = part(w);
  EXPECT_EQ(il.foreground, BlackPixel(display(), DefaultScreen(display())));
  EXPECT_NE(il.font, nullptr);
  EXPECT_FALSE(il.shape);
  EXPECT_TRUE(il.resize);
  EXPECT_EQ(il.pixmap, static_cast<Pixmap>(None));
  EXPECT_EQ(il.mask, static_cast<Pixmap>(None));
  EXPECT_FALSE(il.isBitmap);
  EXPECT_EQ(il.label, nullptr);
  EXPECT_FALSE(il.labelTop);
  EXPECT_EQ(il.internalWidth, 2);
  EXPECT_EQ(il.internalHeight, 1);
  EXPECT_EQ(il.labelGap, 1);
  EXPECT_EQ(il.infoPtr, nullptr);
  EXPECT_EQ(il.depth, 0);
  EXPECT_FALSE(il.shaped);
}

// The rule behind the table: the width is the wider of picture and label plus internalWidth on
// both sides. A picture alone has internalHeight above and below it; once there is a label,
// internalHeight counts once and labelGap is added between the two.
TEST(IconLabel, PreferredSizes) {
  Picture picture(kShaped);
  struct Case {
    const char *what;
    bool picture;
    const char *label;
    bool top;
    int internalWidth, internalHeight, gap;
    int width, height;
  };
  // "Tray" is 4 * 6 = 24 wide, 28 with the margins. With the picture, which is 4 high, the height
  // is 1 + 14 + 1 + 4 = 20, wherever the label stands.
  const int tray = 4 * kCharWidth;
  const Case cases[] = {
      {"neither picture nor label", false, nullptr, false, 2, 1, 1, 4, 2},
      {"picture only", true, nullptr, false, 2, 1, 1, 6 + 4, 4 + 2},
      {"label only", false, "Tray", false, 2, 1, 1, tray + 4, 1 + kLabelHeight},
      {"both, label below", true, "Tray", false, 2, 1, 1, tray + 4, 1 + kLabelHeight + 1 + 4},
      {"both, label on top", true, "Tray", true, 2, 1, 1, tray + 4, 1 + kLabelHeight + 1 + 4},
      {"both, other margins", true, "Tray", false, 5, 3, 4, tray + 10, 3 + kLabelHeight + 4 + 4},
      {"picture, other margins", true, nullptr, false, 5, 3, 4, 6 + 10, 4 + 6},
      {"picture wider than label", true, "a", false, 2, 1, 1, 6 + 4, 1 + kLabelHeight + 1 + 4},
  };
  Board board(0, 0, 100, 100);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Widget w =
        iconLabel(board.board(),
                  {arg(XtNpixmap, c.picture ? picture.pixmap : None), arg(XtNlabel, text(c.label)),
                   arg(XtNlabelTop, c.top), arg(XtNinternalWidth, c.internalWidth),
                   arg(XtNinternalHeight, c.internalHeight), arg(XtNlabelGap, c.gap)},
                  false);
    EXPECT_EQ(width(w), c.width);
    EXPECT_EQ(height(w), c.height);
    // The size set at creation and the one answered to a geometry query have to agree, so both are
    // checked against the same numbers.
    XtWidgetGeometry preferred = {};
    XtQueryGeometry(w, nullptr, &preferred);
    EXPECT_EQ(preferred.width, c.width);
    EXPECT_EQ(preferred.height, c.height);
    XtDestroyWidget(w);
  }
}

// Takes the errors of requests that name what is gone.
int ignoreError(Display *, XErrorEvent *) { return 0; }

TEST(IconLabel, APictureWhoseGeometryCannotBeReadIsNoPicture) {
  // Freed at once, so the id is well formed but names nothing on the server.
  const Pixmap gone = XCreatePixmap(display(), DefaultRootWindow(display()), 8, 8, 1);
  XFreePixmap(display(), gone);
  Board board(0, 0, 100, 100);
  auto *previous = XSetErrorHandler(ignoreError);
  Widget w = iconLabel(board.board(), {arg(XtNpixmap, gone)});
  // Errors arrive asynchronously. The round trip brings them in while ignoreError is still
  // installed; otherwise they would go to the previous handler.
  XSync(display(), False);
  XSetErrorHandler(previous);
  EXPECT_EQ(part(w).depth, 0);
  EXPECT_EQ(part(w).pictureRect.width, 0);
  // Only the margins remain: 2 * 2 wide and 2 * 1 high, as for a widget with neither picture nor
  // label.
  EXPECT_EQ(width(w), 4);
  EXPECT_EQ(height(w), 2);
}

TEST(IconLabel, APictureWiderThanTheWindowIsCentredAndClippedOnBothSides) {
  Picture picture(kColumns);
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(),
                       {arg(XtNpixmap, picture.pixmap), arg(XtNwidth, 4), arg(XtNheight, 6)});
  board.show();
  // (4 - 8) / 2 = -2: two columns are lost on each side, so window columns 0 to 3 show the
  // picture's columns 2 to 5, #300000 to #600000.
  EXPECT_EQ(part(w).pictureRect.x, -2);
  const auto shown = pixels(XtWindow(w), 0, 0, 4, 6);
  // A failed read gives no rows, and the loop below would then pass without comparing anything.
  ASSERT_EQ(shown.size(), 6u);
  for (const auto &row : shown) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_EQ(row[column], pixel(kColumnColours[column + 2])) << column;
    }
  }
}

TEST(IconLabel, LabelAboveOrBelowWithThePictureOffset) {
  Picture picture(kColumns);
  // "ab" is 12 + 4 wide; the window is 10 higher than the widget needs.
  const int window_height = 1 + kLabelHeight + 1 + 6 + 10;
  struct Case {
    const char *what;
    bool top;
    int label_y, picture_y;
  };
  // The spare 10 is halved, which moves the picture down by 5, while the label box stays at its
  // edge. In the window of 32, the label below starts at 18 and the picture at 6; with the label
  // on top they start at 0 and 20.
  const Case cases[] = {
      {"label below", false, window_height - kLabelHeight, 5 + 1},
      {"label on top", true, 0, 5 + kLabelHeight + 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Board board(0, 0, 100, 100);
    Widget w = iconLabel(board.board(), {arg(XtNpixmap, picture.pixmap), arg(XtNlabel, text("ab")),
                                         arg(XtNlabelTop, c.top), arg(XtNheight, window_height),
                                         arg(XtNbackground, pixel("white"))});
    board.show();
    const IconLabelPart &il = part(w);
    EXPECT_EQ(il.labelRect.x, 0);
    EXPECT_EQ(il.labelRect.y, c.label_y);
    // Centred in the 16 columns: (16 - 8) / 2 = 4.
    EXPECT_EQ(il.pictureRect.x, 4);
    EXPECT_EQ(il.pictureRect.y, c.picture_y);
    // One column across the picture's upper edge: the pixel above it must be background, and the
    // next one the picture's first colour.
    const auto shown = pixels(XtWindow(w), 4, c.picture_y - 1, 1, 2);
    EXPECT_EQ(shown[0][0], pixel("white"));
    EXPECT_EQ(shown[1][0], pixel(kColumnColours[0]));
  }
}

TEST(IconLabel, ALabelWiderThanTheWindowStartsAtTheLeftEdge) {
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(), {arg(XtNlabel, text("Tray")), arg(XtNwidth, 10)});
  // Unlike a picture, which is centred to a negative offset, a label that is too wide is held at
  // 0. Its box keeps the full 28 although the window has 10, so the end is what gets cut.
  EXPECT_EQ(part(w).labelRect.x, 0);
  EXPECT_EQ(part(w).labelRect.width, 4 * kCharWidth + 4);
}

// kShaped with the label "ab" below it, 16 by 20.
const std::vector<std::string> kShapedWithLabel = {
    "................", ".......##.......", "......####......", ".....######.....",
    ".......##.......", "................", "################", "################",
    "################", "################", "################", "################",
    "################", "################", "################", "################",
    "################", "################", "################", "################",
};

TEST(IconLabel, TheOutlineIsTheMaskAtThePictureAndTheLabelBox) {
  Picture picture(kShaped);
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(), {arg(XtNpixmap, picture.pixmap), arg(XtNmask, picture.mask),
                                       arg(XtNshape, True), arg(XtNlabel, text("ab"))});
  // Only a window can be shaped.
  EXPECT_FALSE(part(w).shaped);
  board.show();
  EXPECT_TRUE(part(w).shaped);
  EXPECT_TRUE(boundingShaped(XtWindow(w)));
  // The 6 by 4 mask lands at (5, 1), row 5 is the gap, and the label box fills rows 6 to 19 across
  // the full width, not just under the letters.
  EXPECT_EQ(outline(XtWindow(w), 16, 20), kShapedWithLabel);
}

TEST(IconLabel, WithoutAPictureOnlyTheLabelBoxIsInside) {
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(), {arg(XtNshape, True), arg(XtNlabel, text("ab"))});
  board.show();
  std::vector<std::string> expected(15, std::string(16, '#'));
  // The top margin stays outside the shape; the 14 rows below it are the label box.
  expected[0] = std::string(16, '.');
  EXPECT_EQ(outline(XtWindow(w), 16, 15), expected);
}

TEST(IconLabel, TurningShapeOnAndOffReshapes) {
  Picture picture(kShaped);
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(), {arg(XtNpixmap, picture.pixmap), arg(XtNmask, picture.mask)});
  board.show();
  ASSERT_FALSE(boundingShaped(XtWindow(w)));
  {
    // The server exposes nothing when the window only loses parts, so any
    // Expose would be a redraw the widget asked for.
    ExposeCounter exposures(w);
    XtVaSetValues(w, XtNshape, True, nullptr);
    settle();
    EXPECT_TRUE(boundingShaped(XtWindow(w)));
    EXPECT_EQ(exposures.count, 0);
  }
  // Turning the shape off gives the window parts back, for which the server sends Expose by
  // itself. The counter's scope has therefore ended before this.
  XtVaSetValues(w, XtNshape, False, nullptr);
  settle();
  EXPECT_FALSE(boundingShaped(XtWindow(w)));
  EXPECT_FALSE(part(w).shaped);
}

TEST(IconLabel, AChangedMaskReshapesWithoutARedraw) {
  Picture picture(kShaped);
  // Two pixels of the picture's third row.
  const char bits[] = {0, 0, 0x0c, 0};
  // A byte per row, lowest bit leftmost: 0x0c sets columns 2 and 3 of row 2. With the picture at
  // (2, 1) they appear at columns 4 and 5 of row 3.
  const Pixmap smaller = XCreateBitmapFromData(display(), DefaultRootWindow(display()), bits, 6, 4);
  // Declared before the board and so destroyed after it: the mask is not freed while the widget
  // still exists.
  struct Freed {
    Pixmap pixmap;
    ~Freed() { XFreePixmap(display(), pixmap); }
  } freed{smaller};
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(), {arg(XtNpixmap, picture.pixmap), arg(XtNmask, picture.mask),
                                       arg(XtNshape, True)});
  board.show();
  ExposeCounter exposures(w);
  XtVaSetValues(w, XtNmask, smaller, nullptr);
  settle();
  // The picture is 6 by 4 at (2, 1) of 10 by 6.
  const std::vector<std::string> two = {"..........", "..........", "..........",
                                        "....##....", "..........", ".........."};
  EXPECT_EQ(outline(XtWindow(w), 10, 6), two);
  EXPECT_EQ(exposures.count, 0);
  // With shape on but no mask, the whole rectangle of the picture counts as inside.
  XtVaSetValues(w, XtNmask, None, nullptr);
  settle();
  const std::vector<std::string> rectangle = {"..........", "..######..", "..######..",
                                              "..######..", "..######..", ".........."};
  EXPECT_EQ(outline(XtWindow(w), 10, 6), rectangle);
}

Bool noShape(Display *, int *, int *) { return False; }

TEST(IconLabel, WithoutTheShapeExtensionShapeStaysOff) {
  // Has to be in place before the widgets are made, since one of them asks for a shape at
  // creation.
  iconlabel::setShapeQuery(noShape);
  Picture picture(kShaped);
  Board board(0, 0, 100, 100);
  Widget made = iconLabel(board.board(), {arg(XtNpixmap, picture.pixmap),
                                          arg(XtNmask, picture.mask), arg(XtNshape, True)});
  // The second way in: this widget starts without a shape and asks for it through set_values.
  Widget turned =
      iconLabel(board.board(), {arg(XtNpixmap, picture.pixmap), arg(XtNmask, picture.mask)});
  XtVaSetValues(turned, XtNshape, True, nullptr);
  board.show();
  // The resource itself must read back as False, so that a client can tell the request was not
  // granted.
  for (Widget w : {made, turned}) {
    Boolean shape = True;
    XtVaGetValues(w, XtNshape, &shape, nullptr);
    EXPECT_FALSE(shape);
    EXPECT_FALSE(boundingShaped(XtWindow(w)));
  }
  // The override is not tied to a widget and would also affect the tests that follow. The checks
  // above are EXPECTs, which do not leave the test, so this line is reached even when they fail.
  iconlabel::setShapeQuery(nullptr);
}

// The pixels of the foreground colour in a widget's label box.
int foregroundPixels(Widget w, Pixel foreground) {
  const IconLabelPart &il = part(w);
  int count = 0;
  for (const auto &row : pixels(XtWindow(w), il.labelRect.x, il.labelRect.y, il.labelRect.width,
                                il.labelRect.height)) {
    // A comparison adds 1 or 0. A label box that cannot be read gives no rows and a count of 0,
    // which is why the caller first asserts that the sensitive label has some pixels.
    for (Pixel p : row) count += p == foreground;
  }
  return count;
}

TEST(IconLabel, AnInsensitiveLabelIsDrawnThroughTheStipple) {
  Board board(0, 0, 100, 100);
  Widget w =
      iconLabel(board.board(), {arg(XtNlabel, text("Tray")), arg(XtNforeground, pixel("black")),
                                arg(XtNbackground, pixel("white"))});
  board.show();
  const int sensitive = foregroundPixels(w, pixel("black"));
  ASSERT_GT(sensitive, 0);
  ExposeCounter exposures(w);
  XtSetSensitive(w, False);
  settle();
  // A change of sensitivity must make the widget ask for a redraw, as nothing else uncovers the
  // window here.
  EXPECT_GT(exposures.count, 0);
  const int insensitive = foregroundPixels(w, pixel("black"));
  EXPECT_GT(insensitive, 0);
  // The stipple leaves out part of the letters' pixels: fewer than before, but not none.
  EXPECT_LT(insensitive, sensitive);
}

TEST(IconLabel, ANewLabelTakesThePreferredSizeUnlessASizeIsNamed) {
  Picture picture(kShaped);
  // 28 by 20, against the 10 by 6 of the picture alone with which each case starts.
  const int tray_width = 4 * kCharWidth + 4;
  const int tray_height = 1 + kLabelHeight + 1 + 4;
  struct Case {
    const char *what;
    bool resize;
    std::vector<Arg> more;
    int width, height;
  };
  // A named dimension is kept and the other one still follows the label. With resize off the size
  // stays at 10 by 6, though the new label is taken.
  const Case cases[] = {
      {"nothing named", true, {}, tray_width, tray_height},
      {"width named", true, {arg(XtNwidth, 40)}, 40, tray_height},
      {"height named", true, {arg(XtNheight, 30)}, tray_width, 30},
      {"resize off", false, {}, 10, 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Board board(0, 0, 100, 100);
    Widget w = iconLabel(board.board(), {arg(XtNpixmap, picture.pixmap), arg(XtNresize, c.resize)});
    board.show();
    ASSERT_EQ(width(w), 10);
    ASSERT_EQ(height(w), 6);
    std::vector<Arg> args = c.more;
    // The label and the named size go into one XtSetValues call; in separate calls, the one with
    // the label would name no size.
    args.push_back(arg(XtNlabel, text("Tray")));
    XtSetValues(w, args.data(), static_cast<Cardinal>(args.size()));
    settle();
    EXPECT_EQ(width(w), c.width);
    EXPECT_EQ(height(w), c.height);
    EXPECT_STREQ(part(w).label, "Tray");
  }
}

TEST(IconLabel, TheSameLabelPointerIsNoChange) {
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(), {arg(XtNlabel, text("Tray"))});
  board.show();
  String own = nullptr;
  // Xt hands out the stored pointer, not a copy of the text, so own is the widget's own string and
  // writing to it changes the widget's label.
  XtVaGetValues(w, XtNlabel, &own, nullptr);
  ASSERT_STREQ(own, "Tray");
  // Cut short in place: compared by pointer, the widget sees no new label.
  own[2] = '\0';
  ExposeCounter exposures(w);
  XtVaSetValues(w, XtNlabel, own, nullptr);
  settle();
  EXPECT_EQ(part(w).label, own);
  // Had the text been read again, "Tr" would give a length of 2 and a width of 16 instead of 28.
  EXPECT_EQ(part(w).labelLength, 4);
  EXPECT_EQ(width(w), 4 * kCharWidth + 4);
  EXPECT_EQ(exposures.count, 0);
}

TEST(IconLabel, ANewPictureIsMeasuredAndDrawn) {
  Picture first(kShaped);
  Picture second(kColumns);
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(), {arg(XtNpixmap, first.pixmap)});
  board.show();
  ExposeCounter exposures(w);
  XtVaSetValues(w, XtNpixmap, second.pixmap, nullptr);
  settle();
  EXPECT_GT(exposures.count, 0);
  EXPECT_EQ(part(w).pictureRect.width, 8);
  EXPECT_EQ(part(w).pictureRect.height, 6);
  // Asserted, not just expected, because the read below needs columns 2 to 9 and row 1 inside the
  // window. The size is 8 + 4 by 6 + 2.
  ASSERT_EQ(width(w), 12);
  ASSERT_EQ(height(w), 8);
  // The picture starts at (2, 1), right after the margins; one row is enough, as all its rows are
  // alike.
  const auto shown = pixels(XtWindow(w), 2, 1, 8, 1);
  for (int column = 0; column < 8; ++column) {
    EXPECT_EQ(shown[0][column], pixel(kColumnColours[column])) << column;
  }
}

TEST(IconLabel, InfoPointer) {
  Board board(0, 0, 100, 100);
  Widget w = iconLabel(board.board(), {});
  int data = 0;
  // The two functions and the XtNinfoPtr resource must reach the same field, so what is set one
  // way is read back both ways.
  SetInfoPtr(w, &data);
  EXPECT_EQ(GetInfoPtr(w), &data);
  XtPointer through_resource = nullptr;
  XtVaGetValues(w, XtNinfoPtr, &through_resource, nullptr);
  EXPECT_EQ(through_resource, &data);
}

TEST(IconLabel, BitmapsAreDrawnInTheForegroundAndBackground) {
  // Row 0: the left four bits set; row 1: the right four.
  const char bits[] = {0x0f, static_cast<char>(0xf0)};
  // XCreateBitmapFromData gives a pixmap of depth 1, lowest bit leftmost.
  const Pixmap bitmap = XCreateBitmapFromData(display(), DefaultRootWindow(display()), bits, 8, 2);
  struct Case {
    const char *what;
    bool isBitmap;
    std::vector<std::string> rows;  // r foreground, b background
  };
  const Case cases[] = {
      {"as a bitmap", true, {"rrrrbbbb", "bbbbrrrr"}},
      // A picture of another depth than the window's is not drawn.
      {"not marked as a bitmap", false, {"bbbbbbbb", "bbbbbbbb"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Board board(0, 0, 100, 100);
    // The window is named as large as the bitmap, so centring puts it at (0, 0) and no margin
    // shows among the pixels compared.
    Widget w = iconLabel(
        board.board(),
        {arg(XtNpixmap, bitmap), arg(XtNisBitmap, c.isBitmap), arg(XtNwidth, 8), arg(XtNheight, 2),
         arg(XtNforeground, pixel("red")), arg(XtNbackground, pixel("blue"))});
    board.show();
    std::vector<std::string> seen;
    for (const auto &row : pixels(XtWindow(w), 0, 0, 8, 2)) {
      std::string text;
      // A colour that is neither of the two becomes '?', which fails the comparison and shows its
      // place in the message.
      for (Pixel p : row) text += p == pixel("red") ? 'r' : p == pixel("blue") ? 'b' : '?';
      seen.push_back(text);
    }
    EXPECT_EQ(seen, c.rows);
  }
  // Each board is gone at the end of its pass, so no widget refers to the bitmap any more.
  XFreePixmap(display(), bitmap);
}

TEST(IconLabel, QueryGeometry) {
  Picture picture(kShaped);
  struct Case {
    const char *what;
    int width, height;  // the widget's; 0 for its preferred size
    XtGeometryMask mode;
    int proposed_width, proposed_height;
    XtGeometryResult result;
  };
  // Yes needs both dimensions proposed and equal to the preferred 10 by 6. Otherwise the answer
  // depends on the widget's present size: No when it is already the preferred one, Almost when it
  // is not.
  const Case cases[] = {
      {"the preferred size proposed", 0, 0, CWWidth | CWHeight, 10, 6, XtGeometryYes},
      {"only the width proposed", 0, 0, CWWidth, 10, 0, XtGeometryNo},
      {"another size, the widget at its preferred", 0, 0, CWWidth | CWHeight, 3, 3, XtGeometryNo},
      {"another size, the widget at another", 50, 50, CWWidth | CWHeight, 3, 3, XtGeometryAlmost},
      {"nothing proposed, the widget at another", 50, 50, 0, 0, 0, XtGeometryAlmost},
  };
  Board board(0, 0, 100, 100);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Arg> args = {arg(XtNpixmap, picture.pixmap)};
    // A 0 is not passed on, so the widget takes its preferred size at creation.
    if (c.width) args.push_back(arg(XtNwidth, c.width));
    if (c.height) args.push_back(arg(XtNheight, c.height));
    Widget w = iconLabel(board.board(), args, false);
    XtWidgetGeometry proposed = {};
    proposed.request_mode = c.mode;
    proposed.width = static_cast<Dimension>(c.proposed_width);
    proposed.height = static_cast<Dimension>(c.proposed_height);
    XtWidgetGeometry preferred = {};
    EXPECT_EQ(XtQueryGeometry(w, &proposed, &preferred), c.result);
    // Whatever the result, the reply has to name both dimensions, since a parent may use them as a
    // counter-proposal.
    EXPECT_EQ(preferred.request_mode & (CWWidth | CWHeight), CWWidth | CWHeight);
    EXPECT_EQ(preferred.width, 10);
    EXPECT_EQ(preferred.height, 6);
    XtDestroyWidget(w);
  }
}

// Whether the server knows a GC: a GC's font can be queried by the GC's id.
bool gcExists(GContext gc) {
  XFontStruct *found = XQueryFont(display(), gc);
  // Frees only the client's copy of the metrics. XFreeFont would also ask the server to close a
  // font under this id, which is a GC's.
  if (found) XFreeFontInfo(nullptr, found, 1);
  return found != nullptr;
}

TEST(IconLabel, DestroyGivesBackTheLabelTheGraphicsContextsAndTheStipple) {
  Board board(0, 0, 100, 100);
  // Colours no other widget uses, so that the shared GCs and the stipple are
  // this widget's alone.
  Widget w =
      iconLabel(board.board(), {arg(XtNlabel, text("Tray")), arg(XtNforeground, pixel("#123456")),
                                arg(XtNbackground, pixel("#654321"))});
  board.show();
  const IconLabelPart &il = part(w);
  // The pointer and the ids are copied out now, because il refers to the widget's record, which is
  // freed with the widget.
  const char *label = il.label;
  const GContext normal = XGContextFromGC(il.normalGC);
  const GContext insensitive = XGContextFromGC(il.insensitiveGC);
  const Pixmap stipple = il.stipple;
  // Without this, finding the contexts gone later would prove nothing.
  ASSERT_TRUE(gcExists(normal));
  ASSERT_TRUE(gcExists(insensitive));
  XtDestroyWidget(w);
  settle();

  EXPECT_FALSE(gcExists(normal));
  EXPECT_FALSE(gcExists(insensitive));
  // Asking for the geometry of a freed pixmap raises an error, which must not reach the usual
  // handler.
  auto *previous = XSetErrorHandler(ignoreError);
  Window root = 0;
  int x = 0, y = 0;
  unsigned pw = 0, ph = 0, border = 0, depth = 0;
  EXPECT_FALSE(XGetGeometry(display(), stipple, &root, &x, &y, &pw, &ph, &border, &depth));
  XSync(display(), False);
  XSetErrorHandler(previous);
#ifdef ICONLABEL_ASAN
  // Asks the allocator whether the address is still a live block, without reading through the
  // pointer; 0 means the label has been freed.
  EXPECT_EQ(__sanitizer_get_ownership(label), 0);
#else
  (void)label;
#endif
}

// A round picture of the given colour, size by size, transparent outside.
std::vector<std::string> disc(int size, const char *colour) {
  // The XPM header: width, height, three colours, one character per pixel.
  std::vector<std::string> xpm = {std::to_string(size) + " " + std::to_string(size) + " 3 1",
                                  ". c None", std::string("o c ") + colour, "k c black"};
  const double centre = (size - 1) / 2.0;
  for (int row = 0; row < size; ++row) {
    std::string line;
    for (int column = 0; column < size; ++column) {
      const double dx = column - centre, dy = row - centre;
      // Squared distances, so no root is needed. For a size of 50 the centre is 24.5 and edge
      // 600.25: beyond that a pixel is transparent, above 480.2 it belongs to the black rim, and
      // the rest takes the colour.
      const double r2 = dx * dx + dy * dy, edge = centre * centre;
      line += r2 > edge ? '.' : r2 > edge * 0.8 ? 'k' : 'o';
    }
    xpm.push_back(line);
  }
  return xpm;
}

TEST(IconLabel, AScreenshotOfOverlappingPictures) {
  Board board(0, 0, 260, 150);
  Picture printer(disc(90, "#c0c8d0"));
  Picture tray(disc(50, "#60a0e0"));
  Picture toner(disc(40, "#e0c040"));
  struct Placed {
    // A reference, because Picture cannot be copied and has to stay the owner of its pixmaps.
    const Picture &picture;
    const char *label;
    int x, y;
  };
  // Placed to overlap: the printer's widget is 90 + 4 = 94 wide and reaches from 20 to 114, over
  // the tray's start at 80; the tray's reaches 134, past the toner's start at 120. Without shapes,
  // the rectangles would hide more of their neighbours than the discs do.
  const Placed placed[] = {
      {printer, "Printer", 20, 10}, {tray, "Tray 1", 80, 50}, {toner, "Toner", 120, 20}};
  for (const Placed &p : placed) {
    Widget w =
        iconLabel(board.board(), {arg(XtNpixmap, p.picture.pixmap), arg(XtNmask, p.picture.mask),
                                  arg(XtNshape, True), arg(XtNlabel, text(p.label))});
    // iconLabel() puts every widget at (10, 10), so each is moved to its place before the board is
    // shown.
    XtVaSetValues(w, XtNx, p.x, XtNy, p.y, nullptr);
  }
  board.show();
  const std::string path = testsupport::screenshot(environment().server().display(), "iconlabel");
  // Checks only that a file was written; the picture itself is not compared with anything.
  EXPECT_FALSE(path.empty());
}

}  // namespace

}  // namespace iconlabel_test
