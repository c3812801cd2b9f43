// The X start-up of a tool (mkbootp) on a private X server: the arguments
// the tool keeps, the toolkit's shell, the resources and the splash.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <dlfcn.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/splash.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "tests/support/x_blackbox.h"

namespace xstart {

StartOptions startOptions() {
  return {{"/opt/tools/mkbootp", "-g", "10.0.0.1", "-d", "dev1", "-xrm", "Quorlin*userValue: mine",
           "-xrm", "Quorlin*shellWindow.width: 1", "-xrm", "Quorlin*fontList: user", "-xrm",
           "Quorlin*verifyBell: False"}};
}

namespace {

TEST(ToolStart, TheToolKeepsItsArguments) {
  EXPECT_EQ(environment().result(), 0);
  EXPECT_EQ(environment().argsAfter(),
            (std::vector<std::string>{
                "mkbootp", "-g", "10.0.0.1", "-d", "dev1", "-xrm", "Quorlin*userValue: mine",
                "-xrm", "Quorlin*shellWindow.width: 1", "-xrm", "Quorlin*fontList: user", "-xrm",
                "Quorlin*verifyBell: False"}));
  // Neither "-g" nor "-d" reached the toolkit: no geometry, the server's own
  // display.
  char *geometry = nullptr;
  String title = nullptr;
  Boolean iconic = True;
  XtVaGetValues(topLevel, XtNgeometry, &geometry, XtNtitle, &title, XtNiconic, &iconic, nullptr);
  EXPECT_EQ(geometry, nullptr);
  EXPECT_FALSE(iconic);
  EXPECT_STREQ(title, "Ztkprt");
  EXPECT_EQ(std::string(DisplayString(XtDisplay(topLevel))), environment().server().display());
  EXPECT_EQ(ZtkprtFlag, 1);
  EXPECT_STREQ(QuorlinResourceName, "");
}

TEST(ToolStart, TheTopLevelShellIsMotifs) {
  // Motif's vendor shell comes from libXm only while libXm is linked before
  // libXaw7, which defines one of its own.
  WidgetClass vendor = XtClass(topLevel);
  while (vendor && std::string(vendor->core_class.class_name) != "VendorShell") {
    vendor = vendor->core_class.superclass;
  }
  ASSERT_NE(vendor, nullptr);
  Dl_info where = {};
  ASSERT_NE(dladdr(vendor, &where), 0);
  EXPECT_NE(std::string(where.dli_fname).find("libXm."), std::string::npos) << where.dli_fname;
}

TEST(ToolStart, ResourcePrecedence) {
  struct Case {
    const char *name;
    const char *className;
    const char *value;
  } cases[] = {
      // Built in, beating the user's "-xrm" for the same name (a more
      // specific name of the user's wins, as everywhere in X).
      {"Quorlin.shellWindow.width", "Quorlin.Shell.Width", "765"},
      // The "C" file beats the built-in name and the user's.
      {"Quorlin.shellWindow.fontList", "Quorlin.Shell.FontList",
       "-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso8859-1"},
      {"Quorlin.shellWindow.FrontPanel.fontList", "Quorlin.Shell.Form.FontList",
       "6x10=normal,6x10=underline"},
      {"Quorlin.statusLine.fontList", "Quorlin.Label.FontList", "6x13"},
      // The tools' table, again over the user's.
      {"Quorlin.form.verifyBell", "Quorlin.Form.VerifyBell", "True"},
      {"Quorlin.box.Accept.accelerator", "Quorlin.Box.Button.Accelerator", "Ctrl<Key>A"},
      {"Quorlin.x.FrontPanel.background", "Quorlin.X.Form.Background", "#708090"},
      // What nothing overrides stays the user's.
      {"Quorlin.userValue", "Quorlin.UserValue", "mine"},
  };
  for (const Case &c : cases) EXPECT_EQ(resource(c.name, c.className), c.value) << c.name;
  EXPECT_EQ(environment().errors(), "");
}

TEST(ToolStart, TheResourceFontsExistWithTheirMetrics) {
  Display *display = XtDisplay(topLevel);
  struct Case {
    const char *font;
    int ascent;
    int width;
  } cases[] = {
      {"-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso8859-1", 11, 7},
      {"6x10", 8, 6},
      {"6x13", 11, 6},
  };
  for (const Case &c : cases) {
    XFontStruct *font = XLoadQueryFont(display, c.font);
    ASSERT_NE(font, nullptr) << c.font;
    EXPECT_EQ(font->ascent, c.ascent) << c.font;
    EXPECT_EQ(font->max_bounds.width, c.width) << c.font;
    XFreeFont(display, font);
  }
}

TEST(Splash, AtAThirdOfTheScreenWithThePicturesSize) {
  Popup_Splash_Screen();
  ASSERT_NE(waitwin, nullptr);
  const std::string display = environment().server().display();
  const auto windows = testsupport::find_windows(display, "Quorlin");
  ASSERT_EQ(windows.size(), 1u);
  const auto geometry = testsupport::window_geometry(display, windows[0]);
  ASSERT_TRUE(geometry);
  Screen *screen = XtScreen(topLevel);
  EXPECT_EQ(geometry->x, WidthOfScreen(screen) / 3);
  EXPECT_EQ(geometry->y, HeightOfScreen(screen) / 3);
  EXPECT_EQ(geometry->width, kSplashWidth);
  EXPECT_EQ(geometry->height, kSplashHeight);
  testsupport::screenshot(display, "xstart_splash");
  Destroy_Splash_Screen();
  EXPECT_EQ(waitwin, nullptr);
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
  EXPECT_TRUE(testsupport::find_windows(display, "Quorlin", 0).empty());
}

TEST(Splash, ClosedByTheWindowManagerFirst) {
  Popup_Splash_Screen();
  ASSERT_NE(waitwin, nullptr);
  ASSERT_TRUE(testsupport::send_wm_delete(environment().server().display(), XtWindow(waitwin)));
  EXPECT_TRUE(testsupport::pump(app_context, [] { return waitwin == nullptr; }));
  // The client's own destroy afterwards finds nothing left to destroy.
  Destroy_Splash_Screen();
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
}

}  // namespace

}  // namespace xstart
