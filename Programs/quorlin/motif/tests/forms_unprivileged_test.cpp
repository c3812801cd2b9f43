// A list table for a user who is not privileged: the binary runs its main
// window as the user "nobody" (uid 65534), so the privilege decision, made
// once per process, says no. Root is back for the fixture's clean-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/tests/forms_fixture.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "datamodel/nodes.h"
#include "datamodel/privilege.h"

namespace {

constexpr uid_t kNobody = 65534;

class UnprivilegedList : public forms::FormTest {
 protected:
  static void SetUpTestSuite() {
    // The saved user id stays root, so the fixture can give it back.
    ASSERT_EQ(setresuid(kNobody, kNobody, 0), 0);
    FormTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() { ASSERT_EQ(setresuid(0, 0, 0), 0); }
};

TEST_F(UnprivilegedList, OnlyItemsWithPrinterCodeAreUsable) {
  ASSERT_EQ(isPrivilidged(), 0);
  ListNode *choices = forms::list("Printers", 2);
  addListItem(choices, 0, "plain", "no code", "a", "", "");
  addListItem(choices, 1, "coded", "with code", "b", "${27}E", "");
  xSCList(choices, 0);
  for (Widget column : forms::children(getWorkAreaHandle())) {
    std::vector<Widget> buttons = forms::children(column);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(XtIsSensitive(buttons[0]));
    EXPECT_TRUE(XtIsSensitive(buttons[1]));
  }
  XtDestroyWidget(getWorkAreaHandle());
  freeListNode(choices);
}

}  // namespace
