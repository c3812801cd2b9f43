/*
 * Starts a private X server and the Xt toolkit for the whole test binary and offers helpers that
 * build windows there and read them back. The environment is made and registered during static
 * initialisation, with options() supplied by the test file; GoogleTest runs SetUp before the first
 * test and TearDown after the last. SetUp fills the_display, app_context and topLevel, which the
 * helpers share, so none of them may be used earlier. Pictures, boards and counters give back what
 * they hold in their destructors.
 */
#include "Programs/quorlin/motif/tests/IconLabel_fixture.h"

#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <X11/extensions/shape.h>
#include <X11/xpm.h>
#include <Xm/BulletinB.h>

#include <cstdlib>

#include "Programs/quorlin/motif/xclient.h"

namespace iconlabel_test {

namespace {

Display *the_display = nullptr;

}  // namespace

void Environment::SetUp() {
  root_ = std::make_unique<testsupport::TempRoot>();
  setenv("LANG", options_.language.c_str(), 1);
  // LC_MESSAGES takes precedence over LANG and would override the language chosen above.
  unsetenv("LC_MESSAGES");
  server_ = std::make_unique<testsupport::XServer>();
  // XtOpenDisplay below gets no display name and takes it from the process's environment, so this
  // has to come first.
  server_->export_display();
  trap_ = std::make_unique<testsupport::XErrorTrap>();
  XtToolkitInitialize();
  app_context = XtCreateApplicationContext();
  int argc = 1;
  char name[] = "quorlin";
  char *argv[] = {name, nullptr};
  the_display =
      XtOpenDisplay(app_context, nullptr, "quorlin", kApplicationClass, nullptr, 0, &argc, argv);
  ASSERT_NE(the_display, nullptr);
  XrmDatabase database = XtDatabase(the_display);
  // Xt looks resources up while a widget is created, so a line added after the shell would not
  // reach it.
  for (const std::string &line : options_.resources) XrmPutLineResource(&database, line.c_str());
  topLevel = XtVaAppCreateShell("quorlin", kApplicationClass, applicationShellWidgetClass,
                                the_display, XtNwidth, 50, XtNheight, 50, nullptr);
}

void Environment::TearDown() {
  // The toolkit stays until the process ends; the server goes first.
  trap_.reset();
  server_.reset();
  root_.reset();
}

Environment &environment() {
  static Environment *const made = [] {
    // GoogleTest takes ownership of a registered environment and deletes it, hence the plain new
    // and no delete here.
    auto *e = new Environment(options());
    ::testing::AddGlobalTestEnvironment(e);
    return e;
  }();
  return *made;
}

namespace {

// Forces the registration before main, since an environment has to be added before the tests are
// run.
[[maybe_unused]] Environment &registered = environment();

}  // namespace

Display *display() { return the_display; }

void settle() { testsupport::pump_pending(app_context, the_display); }

Pixel pixel(const char *name) {
  XColor shown = {};
  XColor exact = {};
  const Colormap colormap = DefaultColormap(the_display, DefaultScreen(the_display));
  EXPECT_TRUE(XAllocNamedColor(the_display, colormap, name, &shown, &exact)) << name;
  // The pixel the screen really uses for the name, which is what a comparison with pixels read
  // from a window needs.
  return shown.pixel;
}

XFontStruct *font(const char *name) {
  XFontStruct *loaded = XLoadQueryFont(the_display, name);
  EXPECT_NE(loaded, nullptr) << name;
  return loaded;
}

Picture::Picture(const std::vector<std::string> &xpm) {
  std::vector<char *> rows;
  // Xpm wants plain char pointers; they borrow the strings of xpm, which outlive the call.
  for (const std::string &row : xpm) rows.push_back(const_cast<char *>(row.c_str()));
  XpmAttributes attributes = {};
  attributes.valuemask = XpmSize;
  const int status = XpmCreatePixmapFromData(the_display, DefaultRootWindow(the_display),
                                             rows.data(), &pixmap, &mask, &attributes);
  EXPECT_EQ(status, XpmSuccess);
  width = static_cast<int>(attributes.width);
  height = static_cast<int>(attributes.height);
  XpmFreeAttributes(&attributes);
}

Picture::~Picture() {
  if (pixmap) XFreePixmap(the_display, pixmap);
  // A picture without transparent pixels has no mask, so there may be nothing to free.
  if (mask) XFreePixmap(the_display, mask);
}

Board::Board(int x, int y, int width, int height) {
  shell_ = XtVaCreatePopupShell("board", topLevelShellWidgetClass, topLevel, XtNx, x, XtNy, y,
                                XtNwidth, width, XtNheight, height, nullptr);
  // Zero margins and XmRESIZE_NONE keep the board from shifting its children or resizing itself
  // around them.
  board_ = XtVaCreateManagedWidget("pictures", xmBulletinBoardWidgetClass, shell_, XmNmarginWidth,
                                   0, XmNmarginHeight, 0, XmNresizePolicy, XmRESIZE_NONE, XtNwidth,
                                   width, XtNheight, height, nullptr);
}

Board::~Board() {
  XtDestroyWidget(shell_);
  settle();
}

void Board::show() {
  XtPopup(shell_, XtGrabNone);
  // IsViewable also requires every ancestor to be mapped. The realized check comes first because
  // the board has no window before that.
  testsupport::pump(app_context, [&] {
    XWindowAttributes attributes = {};
    return XtIsRealized(board_) &&
           XGetWindowAttributes(the_display, XtWindow(board_), &attributes) &&
           attributes.map_state == IsViewable;
  });
  settle();
}

std::vector<std::vector<Pixel>> pixels(Window window, int x, int y, int width, int height) {
  std::vector<std::vector<Pixel>> rows;
  XImage *image = XGetImage(the_display, window, x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // An area that cannot be read gives no rows at all, so callers have to check the size before
  // indexing.
  if (!image) return rows;
  for (int row = 0; row < height; ++row) {
    rows.emplace_back();
    for (int column = 0; column < width; ++column) {
      rows.back().push_back(XGetPixel(image, column, row));
    }
  }
  XDestroyImage(image);
  return rows;
}

std::vector<std::string> outline(Window window, int width, int height) {
  std::vector<std::string> rows(static_cast<size_t>(height), std::string(width, '.'));
  int count = 0;
  int ordering = 0;
  // For a window without a bounding shape the server reports its default rectangle, so an unshaped
  // window comes out as '#'.
  XRectangle *rectangles =
      XShapeGetRectangles(the_display, window, ShapeBounding, &count, &ordering);
  for (int i = 0; i < count; ++i) {
    const XRectangle &r = rectangles[i];
    for (int row = r.y; row < r.y + r.height; ++row) {
      for (int column = r.x; column < r.x + r.width; ++column) {
        // A shape may reach beyond the area asked for; those parts are dropped instead of written
        // outside rows.
        if (row >= 0 && row < height && column >= 0 && column < width) rows[row][column] = '#';
      }
    }
  }
  if (rectangles) XFree(rectangles);
  return rows;
}

bool boundingShaped(Window window) {
  Bool bounding = False;
  Bool clip = False;
  int x = 0, y = 0, cx = 0, cy = 0;
  unsigned w = 0, h = 0, cw = 0, ch = 0;
  XShapeQueryExtents(the_display, window, &bounding, &x, &y, &w, &h, &clip, &cx, &cy, &cw, &ch);
  return bounding;
}

ExposeCounter::ExposeCounter(Widget w) : widget_(w) {
  XtAddEventHandler(widget_, ExposureMask, False, seen, this);
}

// Removal needs the same mask, handler and closure as the registration. The widget must still
// exist, so a counter has to be declared after its board.
ExposeCounter::~ExposeCounter() { XtRemoveEventHandler(widget_, ExposureMask, False, seen, this); }

void ExposeCounter::seen(Widget, XtPointer self, XEvent *event, Boolean *) {
  if (event->type == Expose) ++static_cast<ExposeCounter *>(self)->count;
}

}  // namespace iconlabel_test
