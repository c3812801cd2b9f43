/*
 * Opens a printer's web page in the user's browser: the choice in the printer dialog is checked,
 * the printer's host turned into an address, and the browser's path read from a file under the
 * home directory. When that file yields no path, a prompt built in the top-level shell runs a
 * nested event loop until one of its callbacks sets Path_Saved. The path reaches the launch only
 * through the file: the prompt writes it and OpenPrinterBrowser reads it again afterwards.
 */
#include "Programs/quorlin/motif/web_browser.h"

#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>
#include <arpa/inet.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "Programs/quorlin/core/child_launcher.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/motif/menu_handles.h"
#include "Programs/quorlin/motif/printer_selection.h"
#include "Programs/quorlin/motif/xclient.h"
#include "Programs/quorlin/motif/xzt_string.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/resolver.h"

int Path_Saved = 0;

namespace {

// Print servers from this type on serve a web page.
constexpr int kFirstWebServerType = 7;
constexpr int kBrowserFailure = 255;

constexpr Dimension kPromptWidth = 400;
constexpr Dimension kPromptHeight = 100;
// The prompt's form is divided into 40 parts each way and its children are placed in these units.
// At 400 pixels wide, positions 1 to 39 leave 10 pixels free on either side, and a button from 5
// to 15 is 100 pixels wide.
constexpr int kPromptFractions = 40;

void information(int message, const char *name) {
  NLSCreateErrorNode(message, NLSInformationType, name, nullptr);
}

PrinterHost *printerNumbered(int number) { return findPrinter(number, clientAllPrinters()); }

std::string dotted(uint32_t networkOrder) {
  char text[INET_ADDRSTRLEN] = "";
  in_addr address = {};
  address.s_addr = networkOrder;
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

// Copies the catalogue text and frees the original, so callers have nothing to release; a null
// text becomes an empty string.
std::string messageText(int message) {
  char *text = NLSText(message);
  std::string copy = text ? text : "";
  FRee(text);
  return copy;
}

// The two errors of the prompt, in a dialog of their own over it.
void fileError(Widget over, const std::string &text, bool okOnly) {
  XmString message = xztCreateString(text.c_str());
  XmString title = xztCreateString("File Error");
  Widget dialog = XmCreateErrorDialog(over, const_cast<char *>("msg"), nullptr, 0);
  XtVaSetValues(dialog, XmNmessageString, message, XmNdialogTitle, title, nullptr);
  // The dialog made its own copies when the resources were set, so both strings are released here.
  XmStringFree(message);
  XmStringFree(title);
  if (okOnly) {
    XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
    XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  }
  XtManageChild(dialog);
}

bool writeBrowserFile(const std::string &browser) {
  const std::string file = browserPathFile();
  if (file.empty()) return false;
  // A user without the directory gets one only the user can enter.
  const std::string directory = file.substr(0, file.rfind('/'));
  // Only the last directory level is created, so the home directory itself must exist. EEXIST is
  // the usual result once a path has been saved before.
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    perror("Can't open the file");
    std::printf("File: %s\n", file.c_str());
    return false;
  }
  FILE *out = std::fopen(file.c_str(), "w");
  if (!out) {
    perror("Can't open the file");
    std::printf("File: %s\n", file.c_str());
    return false;
  }
  std::fprintf(out, "%s\n", browser.c_str());
  // The buffered line may reach the disk only in fclose, so its result decides; on false the
  // prompt stays open.
  return std::fclose(out) == 0;
}

Widget attachedChild(Widget form, const char *name, WidgetClass type, int top, int bottom, int left,
                     int right) {
  return XtVaCreateManagedWidget(name, type, form, XmNtopAttachment, XmATTACH_POSITION,
                                 XmNtopPosition, top, XmNbottomAttachment, XmATTACH_POSITION,
                                 XmNbottomPosition, bottom, XmNleftAttachment, XmATTACH_POSITION,
                                 XmNleftPosition, left, XmNrightAttachment, XmATTACH_POSITION,
                                 XmNrightPosition, right, nullptr);
}

void labelWith(Widget w, int message) {
  XmString text = xztCreateString(messageText(message).c_str());
  XtVaSetValues(w, XmNlabelString, text, nullptr);
  XmStringFree(text);
}

}  // namespace

std::string browserPathFile() {
  // The home directory comes from the password entry of the real user id, not from HOME or the
  // effective id.
  const passwd *user = getpwuid(getuid());
  if (!user || !user->pw_dir) return "";
  return paths::fixed_path(user->pw_dir) + "/.quorlin/.browser";
}

// Reads the file anew on every call and keeps nothing, which is how OpenPrinterBrowser sees a path
// the prompt has just written.
std::optional<std::string> configuredBrowser() {
  const std::string file = browserPathFile();
  if (file.empty()) return std::nullopt;
  std::ifstream in(file);
  std::string word;
  if (!in || !(in >> word)) return std::nullopt;
  return word;
}

const char *Get_host_ip(const char *hostName) {
  static std::string answer;
  if (!hostName || !*hostName) return nullptr;
  in_addr address = {};
  if (inet_pton(AF_INET, hostName, &address) == 1) {
    answer = hostName;
    return answer.c_str();
  }
  // The printers' own resolver, which test builds can answer for.
  const std::optional<ResolvedHost> host = resolveHostName(hostName);
  if (!host) return nullptr;
  answer = dotted(host->address);
  return answer.c_str();
}

// Does more than test: a printer that fails also posts its message, so a caller should ask only
// when the user is to be told. A print server of type 6 is refused, one of type 7 accepted.
int IsBrowsable(int printerNumber) {
  PrinterHost *printer = printerNumbered(printerNumber);
  if (!printer || !printer->entry) {
    information(msg::QNNoPrinterInfo_679, "CAST");
    return 0;
  }
  if (printer->entry->adapter_type < kFirstWebServerType) {
    information(msg::QNNoBrowserRunning_2786, "CAST");
    return 0;
  }
  return 1;
}

void LaunchPrinterSpecificBrowser(int id) {
  // The id's slot holds its menu item until the dialog takes it.
  Widget before = getHandle(id);
  // Noted before displayPrinterSelection runs, because afterwards the slot no longer tells a
  // dialog that was already open from a new one.
  const bool open = before && XmIsSelectionBox(before);
  displayPrinterSelection(id);
  Widget dialog = getHandle(id);
  // A dialog that was already open has the callback from its first launch; adding it again would
  // run the check, and post its message, twice for each choice.
  if (open || !dialog || !XmIsSelectionBox(dialog)) return;
  // After the dialog's own record of the choice; the active printer was
  // chosen already.
  XtAddCallback(XmSelectionBoxGetChild(dialog, XmDIALOG_LIST), XmNsingleSelectionCallback,
                browserChoiceChanged, dialog);
  // Sets the OK button for the choice the dialog starts with. The callback ignores its first and
  // third arguments, so null will do.
  browserChoiceChanged(nullptr, dialog, nullptr);
}

void browserChoiceChanged(Widget, XtPointer dialog, XtPointer) {
  const std::vector<int> &chosen = selectionOf(kMenuPrinterWebPage).chosen;
  // An empty choice stops before IsBrowsable, so it disables OK without a message.
  const bool browsable = !chosen.empty() && IsBrowsable(chosen.front());
  XtSetSensitive(XmSelectionBoxGetChild(static_cast<Widget>(dialog), XmDIALOG_OK_BUTTON),
                 browsable ? True : False);
}

void OkCallback_For_Browser() {
  PrinterSelection &selection = selectionOf(kMenuPrinterWebPage);
  if (selection.chosen.empty()) {
    information(msg::QNNoPrinterSelectionForBrowser_2783, "CAST");
    return;
  }
  const int number = selection.chosen.front();
  // The number is copied first because selection refers to the shared record. Once that is
  // cleared, a further OK without a new choice ends in message 2783.
  selection.chosen.clear();
  PrinterHost *printer = printerNumbered(number);
  if (!printer || !printer->entry) {
    information(msg::QNNoPrinterInfo_679, "CAST");
    return;
  }
  // A name that does not resolve still has the address the server knows.
  const char *resolved = Get_host_ip(getHostName(printer));
  // Copied into a string of its own, since the result of Get_host_ip lies in a static buffer that
  // the next call overwrites.
  const std::string address = resolved ? resolved : dotted(printer->entry->address.ip);
  OpenPrinterBrowser(address.c_str());
}

void OpenPrinterBrowser(const char *address) {
  if (!configuredBrowser()) Get_Browser_Path();
  // Read a second time because the prompt returns no result: after "Ignore" there is still no path
  // and the launch is given up.
  const std::optional<std::string> browser = configuredBrowser();
  if (!browser) {
    information(msg::GENNoBrowserFound_2682, "NOONS");
    return;
  }
  ChildProgram program;
  program.words = {*browser, std::string("http://") + (address ? address : "") + "/"};
  program.notice = "Launching Web browser, please wait.\n";
  const std::string path = *browser;
  // The path is captured by value, so the handler does not depend on this function's locals.
  program.failed = [path] { std::fprintf(stderr, "%s was unable to execl.\n", path.c_str()); };
  program.failStatus = kBrowserFailure;
  launchDetached(program);
}

// Returns at once when there is no top-level shell; otherwise it blocks its caller in a nested
// event loop, during which other callbacks of the client can run.
void Get_Browser_Path() {
  if (!topLevel) return;
  Screen *screen = XtScreen(topLevel);
  // Places the prompt a third of the way in from the left and the top, at 640, 360 on a 1920 by
  // 1080 screen. XmDO_NOTHING keeps the window manager's close from destroying the shell while the
  // loop below still uses it.
  XtVaSetValues(topLevel, XmNwidth, kPromptWidth, XmNheight, kPromptHeight, XmNx,
                WidthOfScreen(screen) / 3, XmNy, HeightOfScreen(screen) / 3, XmNdeleteResponse,
                XmDO_NOTHING, XmNiconic, False, nullptr);
  // Created unmanaged and managed only when all its children exist, so that the form is laid out
  // once.
  Widget form = XtVaCreateWidget("Form", xmFormWidgetClass, topLevel, XmNfractionBase,
                                 kPromptFractions, nullptr);
  Widget label = attachedChild(form, "path", xmLabelWidgetClass, 1, 8, 1, 39);
  labelWith(label, msg::QNEnterBrowserPath_2651);
  Widget field = attachedChild(form, "path", xmTextWidgetClass, 8, 22, 1, 39);
  Widget ok = attachedChild(form, "OK", xmPushButtonWidgetClass, 24, 39, 5, 15);
  labelWith(ok, msg::HLPOk_2461);
  XtAddCallback(ok, XmNactivateCallback, Create_Path_File, field);
  Widget ignore = attachedChild(form, "Ignore", xmPushButtonWidgetClass, 24, 39, 25, 35);
  XtAddCallback(ignore, XmNactivateCallback, Ignore_Browser, nullptr);
  XtVaSetValues(form, XmNinitialFocus, field, nullptr);
  XtManageChild(form);
  XtPopup(topLevel, XtGrabNone);
  XmProcessTraversal(field, XmTRAVERSE_CURRENT);
  // An earlier prompt leaves the flag at 1; without this reset the loop would end before the user
  // could answer.
  Path_Saved = 0;
  XtAppContext context = XtWidgetToApplicationContext(topLevel);
  while (!Path_Saved) XtAppProcessEvent(context, XtIMAll);
  XtPopdown(topLevel);
  // Only the form goes; the shell is popped down but kept, and a later prompt builds a new form in
  // it.
  XtDestroyWidget(form);
}

// Ends the loop without writing a file, so OpenPrinterBrowser finds no browser and posts message
// 2682.
void Ignore_Browser(Widget, XtPointer, XtPointer) { Path_Saved = 1; }

void Create_Path_File(Widget button, XtPointer textField, XtPointer) {
  char *typed = XmTextGetString(static_cast<Widget>(textField));
  const std::string path = typed ? typed : "";
  // XmTextGetString returns a copy the caller owns, which must go back through XtFree.
  XtFree(typed);
  Widget over = XtParent(button);
  struct stat seen = {};
  // lstat looks at a link itself and not at its target, hence the separate test for links below.
  // An empty field fails here and is reported as a file that does not exist.
  if (lstat(path.c_str(), &seen) != 0) {
    fileError(over, "Sorry! File:  " + path + " \ndoes not exist.", true);
    return;
  }
  if (!S_ISREG(seen.st_mode) && !S_ISLNK(seen.st_mode)) {
    fileError(over, "Sorry! The file:  " + path + " \nis not a regular file.", false);
    return;
  }
  // When the write fails the flag stays 0, so the prompt remains and the user can try again.
  if (writeBrowserFile(path)) Path_Saved = 1;
}
