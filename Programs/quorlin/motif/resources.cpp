/*
 * Builds the client's X resource database and installs it in one of two ways. clientResources
 * fills an empty database from the built-in tables and then lays the language's file over them, so
 * the file wins where both set the same resource. merge_resources combines the result into the
 * display's database, while forgetUserResources puts it in that database's place. Widgets read
 * their resources when they are created, so either call affects only widgets made after it.
 */
#include "Programs/quorlin/motif/resources.h"

#include <X11/Xresource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/motif/xclient.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"

const ResourceDefault def_resources[] = {
    {"*fontList", "-Monotype-Letter Gothic MT-Bold-R-Normal--14-140-75-75-C-60-iso8859-1"},
    {"*shellWindow.height", "500"},
    {"*shellWindow.width", "765"},
    {"*background", "#C0C0C0"},
    {"*foreground", "black"},
    {"*keyboardFocusPolicy", "EXPLICIT"},
    {"*scrollBarDisplayPolicy", "AS_NEEDED"},
    {"*ErrorWindow.borderWidth", "0"},
    {"*ErrorWindow.columns", "20"},
    {"*ErrorWindow.rows", "4"},
    {"*ErrorWindow.scrollHorizontal", "True"},
    {"*Error.foreground", "red"},
    {"*HELP.accelerator", "<KeyPress>F1"},
    {"*HELP.acceleratorText", "F1"},
    {"*Exit.accelerator", "Ctrl<Key>C"},
    {"*Exit.acceleratorText", "<Ctrl>C"},
    {nullptr, nullptr},
};

// The two fonts carry the tags "normal" and "underline", by which a compound string picks one for
// each of its segments.
const ResourceDefault def_quorlin[] = {
    {"*FrontPanel.fontList",
     "-monotype-letter gothic mt-regular-r-normal--10-100-75-75-c-40-iso8859-1=normal,"
     "-monotype-letter gothic mt underscore-regular-r-normal--10-100-75-75-c-40-iso8859-1="
     "underline"},
    {"*XmPushButton.borderWidth", "0"},
    {"*XmPushButton.borderColor", "black"},
    {"*FrontPanel.foreground", "white"},
    {"*FrontPanel.background", "#708090"},
    {"*FrontPanel.XmLabel.foreground", "black"},
    {"*FrontPanel.XmLabel.background", "#ffe9e3"},
    {nullptr, nullptr},
};

const ResourceDefault def_ztkprt[] = {
    {"*verifyBell", "True"},
    {"*Accept.accelerator", "Ctrl<Key>A"},
    {"*Accept.acceleratorText", "<Ctrl>A"},
    {"*Cancel.accelerator", "<Key>Escape"},
    {"*Cancel.acceleratorText", "<Escape>"},
    {nullptr, nullptr},
};

namespace {

// Joins class and name into a full specifier: "Quorlin" and "*background" give
// "Quorlin*background". The loop stops only at the null name, so a table must keep its last pair.
void putTable(XrmDatabase *database, const std::string &className, const ResourceDefault *table) {
  for (const ResourceDefault *entry = table; entry->name; ++entry) {
    XrmPutStringResource(database, (className + entry->name).c_str(), entry->value);
  }
}

// The language's resource file. The language is the catalogue's, which
// never names a folder outside the catalogs directory.
std::string resourceFile(const char *className) {
  return paths::install_path(std::string("/etc/catalogs/") + getLanguageVar() + "/" + className);
}

// The tables, then the language's file (an unreadable one reported on
// standard error when report is set).
XrmDatabase clientResources(const char *className, bool report) {
  XrmInitialize();
  // Starts as null; the first resource put into it creates the database, which is why putTable
  // takes a pointer to the handle.
  XrmDatabase database = nullptr;
  putTable(&database, className, def_resources);
  if (strcmp(className, kApplicationClass) == 0) putTable(&database, className, def_quorlin);
  // Depends on the flag alone, so these entries can join those of either kind of class.
  if (ZtkprtFlag) putTable(&database, className, def_ztkprt);
  const std::string file = resourceFile(className);
  // True lets the file's entries replace equal ones from the tables, so the file has to come after
  // them.
  if (!XrmCombineFileDatabase(file.c_str(), &database, True) && report) {
    fprintf(stderr, "%s %s\n", "Can't read the resources file", file.c_str());
  }
  return database;
}

}  // namespace

void merge_resources(Widget widget, const char *className) {
  XrmDatabase display = XtDatabase(XtDisplay(widget));
  // Combining uses up the source database, so it must not be destroyed here. True makes the
  // client's values replace equal ones of the display.
  XrmCombineDatabase(clientResources(className, true), &display, True);
}

void forgetUserResources() {
  // Without the top-level widget there is no display whose database could be replaced.
  if (!topLevel) return;
  // The user's database stays allocated: the toolkit may still hold it.
  XrmSetDatabase(XtDisplay(topLevel), clientResources(kApplicationClass, false));
}
