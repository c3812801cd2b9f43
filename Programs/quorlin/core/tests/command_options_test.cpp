// The option-list engine over the tools' flag lists: the pairs a command
// line gives, the refusals with their messages, and what is left over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/command_options.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/programs.h"
#include "datamodel/program_options.h"

namespace {

using Words = std::vector<std::string>;

// argv points into the strings of words_, so an Args is used where it is made and not copied; a
// copy would keep pointers into the first one.
struct Args {
  explicit Args(Words words) : words_(std::move(words)) {
    for (std::string &w : words_) argv.push_back(w.data());
    argv.push_back(nullptr);
    argc = static_cast<int>(words_.size());
  }
  // Starts at 1 to leave out the tool, and goes by argc as the engine has set it, so taken
  // arguments no longer appear.
  std::string left() const {
    std::string text;
    for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
    return text;
  }
  Words words_;
  std::vector<char *> argv;
  int argc;
};

// The option list in the order the pairs were added.
std::string pairs() {
  std::vector<std::string> added;
  // The list has its newest pair first, so each one is put in front to get back the order of
  // adding. A missing value is shown as nothing after the "=", as in "c=".
  for (const OptionList *pair = option_list; pair; pair = pair->next)
    added.insert(added.begin(), std::string(pair->name) + "=" + (pair->value ? pair->value : ""));
  std::string text;
  for (const std::string &pair : added) text += (text.empty() ? "" : " ") + pair;
  return text;
}

TEST(CommandOptions, TheToolListsGiveTheirPairsRefusalsAndLeftovers) {
  struct Case {
    const char *label;
    Words args;  // the tool first
    // The list decides what a flag means: -c is a bare switch for mkztkque but takes the contact
    // name for chztkprt.
    const CommandOption *const *list;
    // 0 when the whole command line was accepted, -1 when it was refused.
    int result;
    // Need not follow the order of the command line: mkbootp is given -h before -a, yet
    // bootp_hwaddr comes first. Pairs taken before a refusal stay, so the queue without -d still
    // gives queue_name=x.
    const char *pairs;
    const char *err;
    // What the engine did not take. Where it stops at a refusal the rest stays untouched: without
    // -c, "-q x" is left; after a -q that lacks its value, "-d d" is.
    const char *left;
  } cases[] = {
      {"a complete queue",
       {"mkztkque", "-c", "-q", "q1", "-d", "d1", "-p", "a.b", "-s", "ps"},
       mkztkprtFlags,
       0,
       "queue_name=q1 device_name=d1 pdd=a.b ds_list=ps",
       "",
       ""},
      {"no -d",
       {"mkztkque", "-c", "-q", "x"},
       mkztkprtFlags,
       -1,
       "queue_name=x",
       "ERROR: mkztkque: flag -d not present.\nUnable to complete operation.\n",
       ""},
      {"no -c",
       {"mkztkque", "-q", "x"},
       mkztkprtFlags,
       -1,
       "",
       "ERROR: mkztkque: flag -c not present.\nUnable to complete operation.\n",
       "-q x"},
      {"no transport switch",
       {"mkztkdev", "-c", "-d", "d"},
       mkvirdevFlags,
       -1,
       "device_name=d",
       "ERROR: mkztkdev: not enough flags present.\nUnable to complete operation.\n",
       ""},
      {"the parallel switch's list",
       {"mkztkdev", "-par", "-a", "/dev/x", "-c", "-p", "other", "-d", "d"},
       mkvirdevFlags,
       0,
       "device_name=d transport_type=parallel parallel_device=other other_parallel_device=/dev/x",
       "",
       ""},
      {"-o takes every later argument, flags too",
       {"mkztkque", "-c", "-q", "q", "-d", "d", "-p", "a.b", "-s", "ps", "-o", "a=b=c", "c", "-z"},
       mkztkprtFlags,
       0,
       "queue_name=q device_name=d pdd=a.b ds_list=ps a=b=c c= -z=",
       "",
       ""},
      {"-o with nothing after it",
       {"mkztkque", "-c", "-q", "q", "-d", "d", "-p", "a.b", "-s", "ps", "-o"},
       mkztkprtFlags,
       -1,
       "queue_name=q device_name=d pdd=a.b ds_list=ps",
       "ERROR: mkztkque: flag -o requires at least one argument.\n",
       "-o"},
      {"unknown arguments",
       {"mkztkque", "-c", "-q", "q", "-d", "d", "-p", "a.b", "-s", "ps", "word", "-y"},
       mkztkprtFlags,
       -1,
       "queue_name=q device_name=d pdd=a.b ds_list=ps",
       "ERROR: mkztkque: the following flags are not known:\n\tword\n\t-y\n",
       "word -y"},
      {"an attached value", {"rmztkque", "-qfoo"}, rmztkprtFlags, 0, "queue_name=foo", "", ""},
      {"a value beginning with - is not taken",
       {"mkztkque", "-c", "-q", "-d", "d"},
       mkztkprtFlags,
       -1,
       "",
       "ERROR: mkztkque: flag -q requires an argument.\n",
       "-d d"},
      {"an optional flag without its value",
       {"mkztkque", "-c", "-q", "q", "-b"},
       mkztkprtFlags,
       -1,
       "queue_name=q",
       "ERROR: mkztkque: flag -b requires an argument.\n",
       ""},
      {"the list tool's -c",
       {"lsztkque", "-q", "q"},
       lsvirprtFlags,
       -1,
       "queue_name=q",
       "ERROR: lsztkque: flag -c not present.\nUnable to complete operation.\n",
       ""},
      {"the first display flag wins",
       {"lsztkprt", "-l", "-s"},
       lsztkprtFlags,
       -1,
       "lsztkprt_display_type=short_list",
       "ERROR: lsztkprt: the following flags are not known:\n\t-l\n",
       "-l"},
      {"the adapter switch is taken when given",
       {"lsztkprt", "-a", "-i", "-q", "-v"},
       lsztkprtFlags,
       0,
       "adpt_or_pri_tag=adapter interactive_tag=interactive lsztkprt_output_type=colon "
       "lsztkprt_display_type=verbose_list",
       "",
       ""},
      {"the printer switch's list is empty",
       {"lsztkprt", "-p", "-R", "5"},
       lsztkprtFlags,
       0,
       "adpt_or_pri_tag=printer",
       "",
       ""},
      {"the adapter settings",
       {"chztkprt", "-c", "Alice", "-t", "30", "-R"},
       chztkprtFlags,
       0,
       "adpt_contact_name=Alice adpt_job_timeout=30 reset_adapter=reset",
       "",
       ""},
      {"a BOOTP entry",
       {"mkbootp", "-c", "-t", "ethernet", "-h", "h", "-m", "255.0.0.0", "-g", "1.2.3.4", "-a",
        "08005a123456"},
       mkbootpFlags,
       0,
       "bootp_hwaddr=08005a123456 bootp_gateway=1.2.3.4 bootp_subnet=255.0.0.0 network_host=h "
       "bootp_nettype=ethernet",
       "",
       ""},
  };
  initProgramNames();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh copy of the words for each row, since the engine shortens argv in place.
    Args a(c.args);
    // A vector of its own with just the tool; the messages checked below begin with that name.
    char *name[] = {a.argv[0], nullptr};
    setRealName(name);
    // No operation runs: the pairs stay in the option list.
    setCurrentlyExecuting(TOOL_QUORLIN);
    testing::internal::CaptureStderr();
    // Runs before the other checks, which look at what it has done to the count, the vector and
    // the option list.
    EXPECT_EQ(createCommandlineOptionList(&a.argc, a.argv.data(), c.list), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    // Nothing in this loop empties the list directly, so this also shows that the pairs of the row
    // before are gone.
    EXPECT_EQ(pairs(), c.pairs);
    EXPECT_EQ(a.left(), c.left);
    // The shortened vector must still end in null at its new count.
    EXPECT_EQ(a.argv[a.argc], nullptr);
  }
  // Leaves no pairs of the last row to later tests in the same program.
  clear_options();
}

}  // namespace
