// The client's X resources: built-in tables for every run, for the class
// "Quorlin" and for the tools, overridden by the language's resource file,
// the whole overriding the user's own resources.
#pragma once

#include <X11/Intrinsic.h>

struct ResourceDefault {
  const char *name;  // appended to the application class
  const char *value;
};

// Each ends with a pair whose name is null.
extern const ResourceDefault def_resources[];
extern const ResourceDefault def_quorlin[];
extern const ResourceDefault def_ztkprt[];

// Builds the client's database (the tables, then the file named by the
// language and className under the catalogs directory) and merges it over
// the display's database of widget. An unreadable file is reported on
// standard error; the tables apply all the same.
void merge_resources(Widget widget, const char *className);
// forgetUserResources (the client core's call) puts the same database, for the
// class "Quorlin", in place of the display's.
