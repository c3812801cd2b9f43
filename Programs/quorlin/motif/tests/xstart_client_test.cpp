// The X start-up of the client under its own name, in a tree without the
// language's resource file and the splash picture: the built-in tables
// alone, and no splash.
#include <gtest/gtest.h>

#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/splash.h"
#include "Programs/quorlin/motif/tests/x_start_fixture.h"
#include "Programs/quorlin/motif/xclient.h"

namespace xstart {

StartOptions startOptions() { return {{"quorlin"}, false, false}; }

namespace {

TEST(ClientStart, TheMissingResourceFileIsReportedAndTheTablesApply) {
  EXPECT_EQ(environment().result(), 0);
  EXPECT_EQ(environment().errors(),
            "Can't read the resources file " +
                environment().root().path("/usr/quorlin/etc/catalogs/C/Quorlin") + "\n");
  EXPECT_EQ(resource("Quorlin.shellWindow.fontList", "Quorlin.Shell.FontList"),
            "-Monotype-Letter Gothic MT-Bold-R-Normal--14-140-75-75-C-60-iso8859-1");
  EXPECT_EQ(resource("Quorlin.shellWindow.height", "Quorlin.Shell.Height"), "500");
  EXPECT_EQ(resource("Quorlin.x.Exit.accelerator", "Quorlin.X.Button.Accelerator"), "Ctrl<Key>C");
  EXPECT_EQ(
      resource("Quorlin.x.FrontPanel.XmLabel.background", "Quorlin.X.Form.XmLabel.Background"),
      "#ffe9e3");
  // The tools' table is only for the tools.
  EXPECT_EQ(resource("Quorlin.form.verifyBell", "Quorlin.Form.VerifyBell"), "");
  EXPECT_EQ(resource("Quorlin.x.Accept.accelerator", "Quorlin.X.Button.Accelerator"), "");
}

TEST(ClientStart, TitlesAndNames) {
  String title = nullptr;
  String iconName = nullptr;
  XtVaGetValues(topLevel, XtNtitle, &title, XtNiconName, &iconName, nullptr);
  EXPECT_STREQ(title, "Quorlin");
  EXPECT_STREQ(iconName, "Quorlin");
  EXPECT_EQ(ZtkprtFlag, 0);
  EXPECT_STREQ(QuorlinResourceName, "Quorlin");
  char *name = nullptr;
  char *className = nullptr;
  XtGetApplicationNameAndClass(XtDisplay(topLevel), &name, &className);
  EXPECT_STREQ(className, "Quorlin");
}

TEST(ClientStart, WithoutItsPictureThereIsNoSplash) {
  // An empty shell would have no size, which the toolkit refuses.
  Popup_Splash_Screen();
  EXPECT_EQ(waitwin, nullptr);
  Destroy_Splash_Screen();
  testsupport::pump_pending(app_context, XtDisplay(topLevel));
}

}  // namespace

}  // namespace xstart
