// The dispatcher's form steps on the main window's private X server: what
// each id does to the real form engine, the busy guard against a second
// Accept while the first still runs, Help and Restart.
#include <gtest/gtest.h>

#include <Xm/MessageB.h>
#include <Xm/Text.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/dispatcher.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/tests/forms_fixture.h"
#include "Programs/quorlin/motif/tests/main_window_fixture.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xztdialogs.h"
#include "Programs/quorlin/motif/xzthelp.h"
#include "Programs/quorlin/motif/xztparsenodes.h"
#include "Programs/quorlin/motif/xzttext.h"
#include "datamodel/nodes.h"

namespace {

XtPointer asData(intptr_t value) { return reinterpret_cast<XtPointer>(value); }

// Calls the dispatcher with no widget and no call data. The id travels as the value of the
// client-data pointer itself, so it must not be read as an address.
void press(int id) { menuCallback(nullptr, asData(id), nullptr); }

std::string titleLine() { return forms::labelOf(getTitleBarHandle()); }

// The text widget hands out an allocated copy, which is kept in a string and then released with
// XtFree. A null result reads as empty text.
std::string messages() {
  char *text = XmTextGetString(getErrorWidgetHandle());
  std::string kept = text ? text : "";
  XtFree(text);
  return kept;
}

class FormDispatch : public forms::FormTest {
 public:
  // A menu node opened on the menu stack, as a "..." button opens it.
  NodePtr *open(const char *title, int statics = 1) {
    auto *node = new NodePtr{const_cast<char *>("open"), NODE_MENU,
                             forms::menu(title, std::vector<std::string>(statics, "t"))};
    nodes_.push_back(node);
    // The stack receives the pointer itself, so the node is also noted in nodes_ and stays alive
    // until TearDown.
    pushMenuStack(node);
    return node;
  }

 protected:
  void TearDown() override {
    // The base teardown has to come first. It destroys the work area and resets the form stacks,
    // both of which may still refer to the nodes freed below.
    FormTest::TearDown();
    for (NodePtr *node : nodes_) {
      forms::freeMenu(static_cast<MenuNode *>(node->record));
      delete node;
    }
  }

 private:
  std::vector<NodePtr *> nodes_;
};

TEST_F(FormDispatch, FormStepsReachTheEngine) {
  struct Case {
    const char *label;
    int id;
  } accepts[] = {{"Accept", kMenuAccept}, {"Done", kMenuDone}};
  for (const Case &c : accepts) {
    // Without the reset, the menu opened for the first case could still influence the second.
    forms::resetForms();
    open(c.label);
    press(c.id);
    EXPECT_EQ(titleLine(), c.label) << "the engine descended into the opened menu";
  }

  forms::resetForms();
  open("Opened");
  // One value in error beforehand makes Cancel's effect visible, since the count has to drop from
  // one to zero.
  anotherValueInError();
  press(kMenuCancel);
  EXPECT_EQ(getValueInError(), 0) << "Cancel";
  EXPECT_EQ(inMenu(), 0) << "Cancel closes the open menu";

  press(kMenuApply);  // no settings menu on top: nothing to send
  EXPECT_EQ(messages(), "Nothing has changed.\n");
}

TEST_F(FormDispatch, ReturnToMainHidesAcceptAndApply) {
  if (forms::ownName()) GTEST_SKIP() << "no action bar under the client's own name";
  // Both buttons are shown first, so that finding them hidden afterwards is due to the dispatched
  // step.
  xShowAccept();
  xShowSetEntries();
  open("Top");
  setOkToRewind(0);
  press(kMenuReturnToMain);
  EXPECT_FALSE(forms::shown(getAcceptHandle()));
  EXPECT_FALSE(forms::shown(getSetEntriesHandle()));
  EXPECT_EQ(okToRewind(), 0) << "the rewind setting is restored";
}

// The second Accept arrives while the first builds a long form.
TEST_F(FormDispatch, AcceptInsideAcceptRunsOnce) {
  // The timer procedure is a plain function pointer, so its lambda cannot capture this and reaches
  // the fixture through a static.
  static FormDispatch *self;
  self = this;
  // A menu of 101 rows is the shortest that builds behind the waiting dialog. Events are handled
  // during such a build, so the zero-delay timer fires while the first Accept is still running.
  open("First", 101);
  XtAppAddTimeOut(
      app_context, 0,
      [](XtPointer, XtIntervalId *) {
        self->open("Second");
        press(kMenuAccept);
      },
      nullptr);
  press(kMenuAccept);
  forms::pump();
  // The inner Accept was ignored, but its menu stays on the stack. That is why the next press,
  // with nothing running, descends into "Second".
  EXPECT_EQ(titleLine(), "First");
  press(kMenuAccept);
  EXPECT_EQ(titleLine(), "Second") << "once the first is done, Accept runs again";
}

TEST_F(FormDispatch, HelpShowsTheHelpWindow) {
  press(kMenuHelp);
  forms::pump();
  ASSERT_NE(getHelpShell(), nullptr);
  char *text = XmTextGetString(getHelpText());
  EXPECT_STRNE(text, "");
  XtFree(text);
  ShowHelp_OK(nullptr, nullptr, nullptr);
}

TEST_F(FormDispatch, RestartAsksFirst) {
  press(kMenuRestart);
  forms::pump();
  std::vector<Widget> open = forms::dialogs("Question");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(forms::messageOf(open[0]), "Do you want to restart Quorlin ?");
  EXPECT_EQ(forms::labelOf(XmMessageBoxGetChild(open[0], XmDIALOG_CANCEL_BUTTON)), "Cancel");
  // Only the cancel branch is run. The pump after it lets the dialog's destruction finish before
  // the dialogs are looked up again.
  XtCallCallbacks(open[0], XmNcancelCallback, nullptr);
  forms::pump();
  EXPECT_TRUE(forms::dialogs("Question").empty());
}

TEST_F(FormDispatch, IdsWithoutAnArm) {
  press(99);
  // SetUp emptied the message window, so the whole text comes from this one press.
  EXPECT_EQ(messages(), "\nMenuButton: 99.");
}

}  // namespace
