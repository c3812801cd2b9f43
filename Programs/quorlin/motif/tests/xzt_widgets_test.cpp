// Buttons, labels, font lists and icon windows on a private X server.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <Xm/ArrowB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/tests/widget_kit_fixture.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "Programs/quorlin/motif/xztbutton.h"
#include "Programs/quorlin/motif/xztfont.h"
#include "Programs/quorlin/motif/xzticon.h"
#include "Programs/quorlin/motif/xztlabel.h"
#include "Programs/quorlin/motif/xztpixmap.h"
#include "datamodel/nodes.h"
#include "tests/support/x_client.h"

namespace {

using widgetkit::labelText;
using widgetkit::rgb;

// Shared by the tests that use record(); each clears it first, because it keeps its contents from
// one test to the next.
std::vector<intptr_t> calls;
void record(Widget, XtPointer data, XtPointer) {
  // The client data is a small integer carried in the pointer, never an address to follow.
  calls.push_back(reinterpret_cast<intptr_t>(data));
}

TEST(Buttons, APushButtonTakesItsLabelAndCallback) {
  Widget form = widgetkit::board();
  calls.clear();
  Arg args[1];
  XtSetArg(args[0], XmNwidth, 77);
  Widget labelled = createXButton(form, "Labelled", "Press me", "unused", args, 1, record,
                                  reinterpret_cast<XtPointer>(intptr_t{9}));
  // Everything optional is left out at once: label, argument list and callback.
  Widget plain = createXButton(form, "Plain", nullptr, nullptr, nullptr, 0, nullptr, nullptr);
  EXPECT_STREQ(XtName(labelled), "Labelled");
  EXPECT_TRUE(XtIsManaged(labelled));
  EXPECT_EQ(labelText(labelled), "Press me");
  Dimension width = 0;
  XtVaGetValues(labelled, XmNwidth, &width, nullptr);
  EXPECT_EQ(width, 77);
  // Runs the callback list directly, without an X event. The plain button has no callback, so the
  // single 9 comes from the labelled one.
  XtCallCallbacks(labelled, XmNactivateCallback, nullptr);
  XtCallCallbacks(plain, XmNactivateCallback, nullptr);
  EXPECT_EQ(calls, std::vector<intptr_t>{9});
  // Without a label the toolkit's own (the name) stands.
  EXPECT_EQ(labelText(plain), "Plain");
}

TEST(Buttons, ArrowsPointByTheirClientData) {
  Widget form = widgetkit::board();
  // The client data both picks the direction and reaches the callback. 45 stands for a value that
  // is neither of the two arrow constants and gives an arrow pointing up.
  const struct {
    intptr_t data;
    unsigned char direction;
  } cases[] = {{kNextArrow, XmARROW_RIGHT}, {kPreviousArrow, XmARROW_LEFT}, {45, XmARROW_UP}};
  calls.clear();
  for (const auto &c : cases) {
    Widget arrow =
        createXArrowButton(form, "arrow", nullptr, 0, record, reinterpret_cast<XtPointer>(c.data));
    unsigned char direction = 0;
    XtVaGetValues(arrow, XmNarrowDirection, &direction, nullptr);
    EXPECT_EQ(direction, c.direction) << c.data;
    XtCallCallbacks(arrow, XmNactivateCallback, nullptr);
  }
  // The values arrive unchanged and in the order in which the arrows were activated.
  EXPECT_EQ(calls, (std::vector<intptr_t>{kNextArrow, kPreviousArrow, 45}));
}

struct Shadows {
  Pixel top = 0;
  Pixel bottom = 0;
};

Shadows shadowsOf(Widget button) {
  Shadows s;
  // Xt writes through these pointers with the size of the resource, so the fields have to be of
  // type Pixel.
  XtVaGetValues(button, XmNtopShadowColor, &s.top, XmNbottomShadowColor, &s.bottom, nullptr);
  return s;
}

TEST(Buttons, ThePressedLookSwapsTheShadowsOfTheFirstButton) {
  Widget form = widgetkit::board();
  Widget first = createXButton(form, "first", "1", nullptr, nullptr, 0, nullptr, nullptr);
  XtVaSetValues(first, XmNtopShadowColor, rgb(250, 250, 250), XmNbottomShadowColor, rgb(5, 5, 5),
                nullptr);
  Widget other = createXButton(form, "other", "2", nullptr, nullptr, 0, nullptr, nullptr);
  XtVaSetValues(other, XmNtopShadowColor, rgb(100, 0, 0), XmNbottomShadowColor, rgb(0, 100, 0),
                nullptr);
  // The steps depend on their order. For the first button, 1 puts the dark colour on top and 0
  // puts it back, while 2 and -1 leave the shadows as they find them. The other button keeps its
  // own red and green through 2, then gets the first button's pair with 1 and 0.
  const struct {
    Widget button;
    int pressed;
    Pixel top;
    Pixel bottom;
  } steps[] = {
      {first, 1, rgb(5, 5, 5), rgb(250, 250, 250)},
      {first, 2, rgb(5, 5, 5), rgb(250, 250, 250)},
      {first, 0, rgb(250, 250, 250), rgb(5, 5, 5)},
      {first, -1, rgb(250, 250, 250), rgb(5, 5, 5)},
      // Every button takes the colours kept from the first.
      {other, 2, rgb(100, 0, 0), rgb(0, 100, 0)},
      {other, 1, rgb(5, 5, 5), rgb(250, 250, 250)},
      {other, 0, rgb(250, 250, 250), rgb(5, 5, 5)},
  };
  int step = 0;
  for (const auto &s : steps) {
    // The expected colours hold only if no other button went through xSetButton earlier in this
    // process, since the pair is kept from the first one.
    xSetButton(s.button, s.pressed);
    EXPECT_EQ(shadowsOf(s.button).top, s.top) << "step " << step;
    EXPECT_EQ(shadowsOf(s.button).bottom, s.bottom) << "step " << step;
    ++step;
  }
}

TEST(Buttons, AListChoiceBecomesTheCurrentItemAndSensitivityFollows) {
  Widget form = widgetkit::board();
  Widget choice = createXButton(form, "choice", "c", nullptr, nullptr, 0, listCallback, nullptr);
  // The callback takes the number of the choice from the button's user data, so it must be set
  // before the call.
  XtVaSetValues(choice, XmNuserData, reinterpret_cast<XtPointer>(intptr_t{3}), nullptr);
  ListNode list = {};
  // Called by hand with the list as client data; the button itself was created with null there.
  listCallback(choice, &list, nullptr);
  EXPECT_EQ(list.current, 3);
  setInsensitive(choice);
  EXPECT_FALSE(XtIsSensitive(choice));
  setSensitive(choice);
  EXPECT_TRUE(XtIsSensitive(choice));
  // A null widget must be accepted by both calls; reaching the end of the test is the check.
  setSensitive(nullptr);
  setInsensitive(nullptr);
}

unsigned char labelType(Widget label) {
  // The resource is one byte wide, so the variable Xt writes to must be an unsigned char.
  unsigned char type = 0;
  XtVaGetValues(label, XmNlabelType, &type, nullptr);
  return type;
}

TEST(Labels, TextLabelsShowABlankForNoText) {
  Widget form = widgetkit::board();
  // An empty text and a null one both show as a single blank. Each row uses a different alignment,
  // so the three constants are checked along the way.
  const struct {
    const char *text;
    int alignment;
    std::string shown;
    unsigned char motif;
  } cases[] = {
      {"", kAlignCentre, " ", XmALIGNMENT_CENTER},
      {nullptr, kAlignBeginning, " ", XmALIGNMENT_BEGINNING},
      {"Status", kAlignEnd, "Status", XmALIGNMENT_END},
  };
  for (const auto &c : cases) {
    Widget label = createXLabel(form, c.text, 0, c.alignment, nullptr, 0);
    // The widget's name stays empty whatever the text is, so the text has to be read from the
    // label string.
    EXPECT_STREQ(XtName(label), "");
    EXPECT_TRUE(XtIsManaged(label));
    EXPECT_EQ(labelType(label), XmSTRING);
    EXPECT_EQ(labelText(label), c.shown);
    unsigned char alignment = 0;
    XtVaGetValues(label, XmNalignment, &alignment, nullptr);
    EXPECT_EQ(alignment, c.motif) << c.shown;
  }
  // An index the picture table has no entry for shows the text.
  Widget noEntry = createXLabel(form, "text", 4, kAlignBeginning, nullptr, 0);
  EXPECT_EQ(labelType(noEntry), XmSTRING);
  EXPECT_EQ(labelText(noEntry), "text");
}

TEST(Labels, APictureIndexMakesAPictureLabelEvenWithoutThePicture) {
  Widget form = widgetkit::board();
  // Declared first so that it spans the realizing and drawing of a label that has no picture.
  testsupport::XErrorTrap trap;
  // The logo has not been read: a picture label without picture.
  Widget empty = createXLabel(form, "logo", kLogoPicture, kAlignCentre, nullptr, 0);
  EXPECT_EQ(labelType(empty), XmPIXMAP);
  // Starts at a value other than the expected one, so the check proves that Xt filled it in.
  Pixmap shown = 1;
  XtVaGetValues(empty, XmNlabelPixmap, &shown, nullptr);
  EXPECT_EQ(shown, static_cast<Pixmap>(XmUNSPECIFIED_PIXMAP));
  // Realizing and popping up the shell, then handling the pending events, gets the empty picture
  // label drawn and not merely created.
  XtRealizeWidget(XtParent(form));
  XtPopup(XtParent(form), XtGrabNone);
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
  // Once read, the logo is shown.
  xstart::environment().root().write("/usr/quorlin/etc/pixmap/icons/15/zentrok.xpm",
                                     widgetkit::xpm({". c #102030"}, {"...", "..."}));
  // Size 14 rounds up to 15, which is why the file was written under icons/15. The file must exist
  // before this call, and the table must be filled before the second label is made.
  initPixmapArray(form, 14);
  ASSERT_NE(getPixmap(kLogoPicture), 0u);
  Widget logo = createXLabel(form, "logo", kLogoPicture, kAlignCentre, nullptr, 0);
  XtVaGetValues(logo, XmNlabelPixmap, &shown, nullptr);
  EXPECT_EQ(shown, getPixmap(kLogoPicture));
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
}

TEST(Labels, ANewStringReplacesTheOldAndStaysTheCallers) {
  Widget form = widgetkit::board();
  Widget label = createXLabel(form, "before", 0, kAlignBeginning, nullptr, 0);
  XmString mine = xztCreateString("after");
  XztLabelSetXmString(label, mine);
  // A null label must leave the string alone as well, since it is still compared and freed below.
  XztLabelSetXmString(nullptr, mine);
  EXPECT_EQ(labelText(label), "after");
  XmString again = xztCreateString("after");
  // Comparing with a fresh string of the same text shows that mine is still intact after both
  // calls. The test then frees the two strings itself.
  EXPECT_TRUE(XmStringCompare(mine, again));
  XmStringFree(again);
  XmStringFree(mine);
}

struct FontEntry {
  std::string tag;
  int width = 0;  // the widest character: the face's cell width
};

std::vector<FontEntry> fontsOf(XmFontList list) {
  std::vector<FontEntry> fonts;
  XmFontContext context = nullptr;
  // A null list gives an empty vector, the same as a list without fonts.
  if (!list || !XmFontListInitFontContext(&context, list)) return fonts;
  XmStringCharSet tag = nullptr;
  XFontStruct *font = nullptr;
  while (XmFontListGetNextFont(context, &tag, &font)) {
    // The tag is copied into the entry before it is freed, because Motif allocates it anew for
    // each font. The font structure stays with the list and is not freed.
    fonts.push_back({tag ? tag : "", font ? font->max_bounds.width : 0});
    XtFree(tag);
  }
  XmFontListFreeFontContext(context);
  return fonts;
}

// Needed for comparing whole vectors of entries with EXPECT_EQ.
bool operator==(const FontEntry &a, const FontEntry &b) {
  return a.tag == b.tag && a.width == b.width;
}

// GoogleTest finds this by its name and prints a failing entry as, for example, normal:6 instead
// of raw bytes.
void PrintTo(const FontEntry &f, std::ostream *out) { *out << f.tag << ":" << f.width; }

TEST(FontLists, TheFirstRequestUnderANameFixesItsFonts) {
  // A missing face adds nothing, and a fourth pair is never looked at.
  XmFontList panel = getFontsList("Printer#1", "6x10", "normal", "-no-such-face-", "bold", "9x15",
                                  "underline", "10x20", "extra", nullptr);
  // The arguments are pairs of face and tag, ended by a null. The missing face uses up one of the
  // three places, so 6x10 and 9x15 remain and 10x20 in the fourth is ignored.
  EXPECT_EQ(fontsOf(panel), (std::vector<FontEntry>{{"normal", 6}, {"underline", 9}}));
  // The name alone decides: another face under a known name gives back the same list.
  EXPECT_EQ(getFontsList("Printer#1", "10x20", "normal", nullptr), panel);
  // One face, tagged "normal", under its own name.
  XmFontList single = getFontList("7x13");
  EXPECT_EQ(fontsOf(single), (std::vector<FontEntry>{{"normal", 7}}));
  EXPECT_EQ(getFontList("7x13"), single);
  // When none of the faces can be loaded there is no list at all, not an empty one.
  EXPECT_EQ(getFontsList("nothing", "-no-such-face-", "normal", nullptr), nullptr);
}

// A realized shell of its own, unmapped.
Widget ownerShell(const char *name) {
  Widget shell = XtVaCreatePopupShell(name, topLevelShellWidgetClass, topLevel, XmNwidth, 120,
                                      XmNheight, 80, XmNx, 0, XmNy, 0, nullptr);
  XtVaCreateManagedWidget("form", xmFormWidgetClass, shell, nullptr);
  // Realizing creates the window that XtWindow returns below. A popup shell is not mapped by this,
  // only by XtPopup or an explicit map request.
  XtRealizeWidget(shell);
  return shell;
}

Pixmap smallPicture() {
  // The depth is the screen's, as copying to a window of another depth would be an X error. The
  // contents are undefined, so the tests use only the pixmap's id and its 50 × 48 size.
  return XCreatePixmap(XtDisplay(topLevel), RootWindowOfScreen(XtScreen(topLevel)), 50, 48,
                       static_cast<unsigned>(DefaultDepthOfScreen(XtScreen(topLevel))));
}

TEST(IconWindows, TheIconShellCarriesAReplaceableButton) {
  testsupport::XErrorTrap trap;
  Widget shell = ownerShell("owner");
  const Pixmap first = smallPicture();
  // With no earlier button to replace, the call builds the icon shell as well as the button inside
  // it.
  Widget button = setIconWindow(shell, nullptr, first);
  Widget iconShell = XtParent(button);
  EXPECT_STREQ(XtName(button), "ICONWINDOW");
  EXPECT_STREQ(XtName(iconShell), "iconwindow");
  EXPECT_EQ(XtParent(iconShell), shell);
  EXPECT_TRUE(XtIsTransientShell(iconShell));
  EXPECT_TRUE(XtIsRealized(iconShell));
  Window icon = 0;
  XtVaGetValues(shell, XmNiconWindow, &icon, nullptr);
  // The owner's icon window is that of the shell, not of the button, so the button can be replaced
  // without setting it again.
  EXPECT_EQ(icon, XtWindow(iconShell));
  Dimension width = 0;
  Dimension height = 0;
  // Both start at 1 so that the expected zeros can only come from the widget.
  Dimension shadow = 1;
  Dimension highlight = 1;
  unsigned char multiClick = 0;
  unsigned char type = 0;
  Pixmap armed = 0;
  XtVaGetValues(button, XmNwidth, &width, XmNheight, &height, XmNshadowThickness, &shadow,
                XmNhighlightThickness, &highlight, XmNmultiClick, &multiClick, XmNlabelType, &type,
                XmNarmPixmap, &armed, nullptr);
  EXPECT_EQ(width, 50);
  EXPECT_EQ(height, 48);
  EXPECT_EQ(shadow, 0);
  EXPECT_EQ(highlight, 0);
  // With this setting a second quick click is reported with its count instead of being dropped,
  // and the count is what the deiconify callback goes by.
  EXPECT_EQ(multiClick, XmMULTICLICK_KEEP);
  EXPECT_EQ(type, XmPIXMAP);
  EXPECT_EQ(armed, first);

  bool destroyed = false;
  XtAddCallback(
      button, XmNdestroyCallback,
      [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }, &destroyed);
  const Pixmap second = smallPicture();
  Widget replacement = setIconWindow(shell, button, second);
  // Xt may put off part of a widget's destruction, so pending events are handled before the flag
  // is checked.
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(XtParent(replacement), iconShell);
  XtVaGetValues(replacement, XmNarmPixmap, &armed, nullptr);
  EXPECT_EQ(armed, second);
  // The replacement still brings back the owner, not the icon shell.
  XtVaGetValues(shell, XmNiconWindow, &icon, nullptr);
  EXPECT_EQ(icon, XtWindow(iconShell));
  // A double click made by hand, run through the callbacks that setIconWindow installed on the new
  // button.
  XmPushButtonCallbackStruct click = {};
  click.reason = XmCR_ACTIVATE;
  click.click_count = 2;
  XtCallCallbacks(replacement, XmNactivateCallback, &click);
  XSync(XtDisplay(topLevel), False);
  XWindowAttributes attributes = {};
  XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &attributes);
  EXPECT_EQ(attributes.map_state, IsViewable);
}

int mapState(Widget shell) {
  // Waits until the server has handled the earlier requests, so the state read next is current.
  // False keeps the queued events.
  XSync(XtDisplay(shell), False);
  XWindowAttributes attributes = {};
  XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &attributes);
  return attributes.map_state;
}

// The last of root's children that is one of the two windows.
Window topOf(Display *display, Window a, Window b) {
  Window root = 0;
  Window parent = 0;
  Window *children = nullptr;
  unsigned count = 0;
  // The server lists children from bottom to top, so the last match is the higher window. If
  // neither is a direct child of the root, the result is 0.
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  Window top = 0;
  for (unsigned i = 0; i < count; ++i)
    if (children[i] == a || children[i] == b) top = children[i];
  XFree(children);
  return top;
}

TEST(IconWindows, ADoubleClickMapsAndRaisesTheShell) {
  Widget shell = ownerShell("owner");
  Widget other = ownerShell("other");
  XtPopup(other, XtGrabNone);
  // Puts the other shell on top first, so that being above it later proves the raise.
  XMapRaised(XtDisplay(other), XtWindow(other));
  ASSERT_EQ(mapState(shell), IsUnmapped);
  XmPushButtonCallbackStruct click = {};
  click.reason = XmCR_ACTIVATE;
  click.click_count = 1;
  // The shell is passed as client data and the widget is null. One click, or no click record at
  // all, leaves the shell unmapped.
  deiconifyCallback(nullptr, shell, &click);
  EXPECT_EQ(mapState(shell), IsUnmapped);
  deiconifyCallback(nullptr, shell, nullptr);
  EXPECT_EQ(mapState(shell), IsUnmapped);
  click.click_count = 2;
  deiconifyCallback(nullptr, shell, &click);
  EXPECT_EQ(mapState(shell), IsViewable);
  EXPECT_EQ(topOf(XtDisplay(shell), XtWindow(shell), XtWindow(other)), XtWindow(shell));
  // Raised again from under the other.
  XRaiseWindow(XtDisplay(other), XtWindow(other));
  // A count above 2 works like a double click. The shell is mapped already, so raising it is the
  // visible effect.
  click.click_count = 3;
  deiconifyCallback(nullptr, shell, &click);
  XSync(XtDisplay(shell), False);
  EXPECT_EQ(topOf(XtDisplay(shell), XtWindow(shell), XtWindow(other)), XtWindow(shell));
}

}  // namespace
