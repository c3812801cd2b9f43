// "Printer's Web Page": the embedded web page of a chosen printer opened in
// the user's own browser. The browser's path is kept in ".quorlin/.browser"
// in the real user's home directory and asked for when that file is
// missing.
#pragma once

#include <X11/Intrinsic.h>

#include <optional>
#include <string>

// The menu id of the entry.
constexpr int kMenuPrinterWebPage = 54;

// Opens the printer choice for the web page, or raises it when it is open.
void LaunchPrinterSpecificBrowser(int id);
// The dialog's OK: the chosen printer's page, or message 2783 without a
// choice and 679 for a printer gone meanwhile.
void OkCallback_For_Browser();
// After every choice in the dialog's list (client data: the dialog): OK is
// sensitive only while a printer with a web page is chosen.
void browserChoiceChanged(Widget list, XtPointer dialog, XtPointer callData);
// 1 when the printer of that number has a web page (print-server type 7 or
// above); else 0 after message 679 (no such printer) or 2786.
int IsBrowsable(int printerNumber);
// Starts the browser on "http://<address>/", asking for the browser first
// when its file is missing; message 2682 when there is still none.
void OpenPrinterBrowser(const char *address);
// The dotted IPv4 address of a host: a dotted address as it stands, else
// the first address of its name lookup; null when it cannot be resolved.
// Valid until the next call.
const char *Get_host_ip(const char *hostName);

// The browser prompt: runs its own event loop until the path file is
// written or the user chose "Ignore".
void Get_Browser_Path();
// The prompt's OK (client data: the text field) and "Ignore".
void Create_Path_File(Widget button, XtPointer textField, XtPointer callData);
void Ignore_Browser(Widget button, XtPointer clientData, XtPointer callData);
// 1 ends the prompt's event loop.
extern int Path_Saved;

// The browser path file of the real user; "" without a password entry.
std::string browserPathFile();
// The browser the file names (its first word); none when the file is
// missing, unreadable or holds no word.
std::optional<std::string> configuredBrowser();
