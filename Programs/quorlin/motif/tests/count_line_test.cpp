// The count line's texts as a table, its labels' lifecycle in the action
// bar, and the "Contacting" notice.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <Xm/MessageB.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/contacting_dialog.h"
#include "Programs/quorlin/motif/count_line.h"
#include "Programs/quorlin/motif/tests/status_rows_fixture.h"
#include "Programs/quorlin/motif/xzt_string.h"

namespace statusrows_test {
namespace {

using Texts = std::vector<std::string>;

// Row numbers go in from 0 and are shown from 1, while the percentage is cut to a whole number: at
// 42 printers, row 0 reads 1 of 42 and 100 / 42 gives 2. A block spans 51 rows and takes its
// percentage from its first: 51 of 500 shows 52 to 102 and 52 * 100 / 500 = 10. The last block
// stops at the total, 500, and an index past the end shows the total with 100 %.
TEST(CountLineTexts, ByModeAndNumberOfPrinters) {
  struct Case {
    const char *label;
    int n;
    int mode;
    // Counted from 0 in the start, first and block modes; the receiving mode shows it as it
    // stands, so 7 reads "  7".
    int k;
    Texts texts;
  };
  const Case cases[] = {
      {"42, first row", 42, kCountStart, 0, {"Enumerating", "  1", "of  42(", "  2", "% done)..."}},
      {"42, past the end",
       42,
       kCountFirst,
       42,
       {"Enumerating", " 42", "of  42(", "100", "% done)..."}},
      {"500, a block",
       500,
       kCountBlock,
       51,
       {"Enumerating", " 52 to 102", "of 500(", " 10", "% done)..."}},
      {"500, the last block",
       500,
       kCountBlock,
       480,
       {"Enumerating", "481 to 500", "of 500(", " 96", "% done)..."}},
      {"1000, four digits",
       1000,
       kCountBlock,
       51,
       {"Enumerating", "  52 to  102", "of 1000(", "  5", "% done)..."}},
      {"no printers", 0, kCountFirst, 0, {"Enumerating", "  0", "of   0(", "100", "% done)..."}},
      {"zero total", 42, kCountZero, 0, {"Total printers:    0"}},
      {"receiving", 42, kCountReceiving, 7, {"Receiving status of", "  7", "of  42 printers..."}},
      {"receiving, four digits",
       1000,
       kCountReceiving,
       7,
       {"Receiving status of", "   7", "of 1000 printers..."}},
      {"total", 42, kCountTotal, 0, {"Total printers:   42"}},
      {"sorting", 42, kCountSorting, 0, {"Sorting..."}},
  };
  // The call takes index, mode, total, the reverse of the order in the table's rows.
  for (const Case &c : cases) EXPECT_EQ(countLineTexts(c.k, c.mode, c.n), c.texts) << c.label;
}

class CountLine : public StatusRows {
 protected:
  static std::string text(const char *name) {
    Widget label = countLineLabel(name);
    return label ? labelText(label) : "<none>";
  }
};

// Walks the modes in one sequence, because each step checks both the new labels and that those of
// the mode before are gone.
TEST_F(CountLine, LabelsComeAndGoByMode) {
  addMany(42, {});
  setPrinterCount(0, kCountZero);
  EXPECT_EQ(text("zeroLabel"), "Total printers:    0");
  setPrinterCount(3, kCountReceiving);
  pump();
  EXPECT_EQ(countLineLabel("zeroLabel"), nullptr) << "mode 4 removes the zero total";
  EXPECT_EQ(text("statusLab2"), "Receiving status of");
  EXPECT_EQ(text("statusLab1"), "  3");
  EXPECT_EQ(text("statusLab0"), "of  42 printers...");

  // Destroyed from elsewhere, the labels are made again.
  for (const char *name : {"statusLab0", "statusLab1", "statusLab2"})
    XtDestroyWidget(countLineLabel(name));
  pump();
  // The mode is the same as in the call before, so the labels must come back without a change of
  // mode to prompt it.
  setPrinterCount(5, kCountReceiving);
  EXPECT_EQ(text("statusLab1"), "  5");
  EXPECT_EQ(text("statusLab0"), "of  42 printers...");

  setPrinterCount(0, kCountStart);
  pump();
  EXPECT_EQ(countLineLabel("statusLab0"), nullptr);
  EXPECT_EQ(text("entryLab4"), "Enumerating");
  EXPECT_EQ(text("entryLab3"), "  1");
  // Same labels as the start mode, with new texts: index 41 is the 42nd of 42, hence 100.
  setPrinterCount(41, kCountFirst);
  EXPECT_EQ(text("entryLab3"), " 42");
  EXPECT_EQ(text("entryLab1"), "100");

  setPrinterCount(0, kCountTotal);
  pump();
  for (const char *name : {"entryLab0", "entryLab1", "entryLab2", "entryLab3", "entryLab4"})
    EXPECT_EQ(countLineLabel(name), nullptr) << name;
  EXPECT_EQ(text("totalLabel"), "Total printers:   42");
}

TEST_F(CountLine, ContactingStandsModalBetweenTheTwoCalls) {
  EXPECT_EQ(workingCreatingDialog, nullptr);
  CreatingDevice();
  ASSERT_NE(workingCreatingDialog, nullptr);
  // Motif keeps this resource as an unsigned char, and XtVaGetValues writes through the pointer at
  // the resource's own size, so the variable's type must match.
  unsigned char style = 0;
  XtVaGetValues(workingCreatingDialog, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_FULL_APPLICATION_MODAL);
  char *title = nullptr;
  // The title belongs to the dialog's shell, which is the message box's parent.
  XtVaGetValues(XtParent(workingCreatingDialog), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Contacting");
  EXPECT_TRUE(XtIsManaged(workingCreatingDialog));
  // With no button managed, the user has none to dismiss the notice with; it stands until
  // DestroyWindow().
  for (unsigned char child : {XmDIALOG_CANCEL_BUTTON, XmDIALOG_HELP_BUTTON, XmDIALOG_OK_BUTTON})
    EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(workingCreatingDialog, child)));
  DestroyWindow();
  EXPECT_EQ(workingCreatingDialog, nullptr);
  // A second call, with the pointer already null, has to be harmless.
  DestroyWindow();
  pump();
}

}  // namespace
}  // namespace statusrows_test
