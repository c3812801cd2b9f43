// Which printers the client under its own name shows, from its command line:
// "-h" with host strings, "-v" with a printer view file, "-G" with the host
// whose graphic view opens, or nothing for every printer the server knows;
// and the printer or print server of the "-D" form runs of lsztkprt and
// chztkprt.
//
// A host string is host[:port][:read[:write[:name]]]; an empty port is
// written "host::read". Communities default to "public" and every part is
// cut to 80 characters.
#pragma once

#include <optional>
#include <string>

struct HostString {
  std::string host;  // the host and its port, as addPrinter takes it
  std::string readCommunity;
  std::string writeCommunity;
  std::optional<std::string> name;
};

// Splits a host string; the text is not changed.
HostString findCommunityAndPrinterServerName(const std::string &text);

// "-v", "-h" and "-G" of the client under its own name; "-h" and "-G" of
// lsztkprt and chztkprt, which view only the hosts they are given.
void parseQuorlinCommandline(int *argc, char **argv);
// Adds the hosts after the first "-h" (wholeList: from argv[0] on) and views
// them; without wholeList "-h" and what follows are removed.
void getCommandlineHosts(int *argc, char **argv, int wholeList);
// 0 when the view file of "-v" was read (its hosts added unless serverOnly),
// 1 when the caller falls back: no value, or an unreadable file.
int getCommandlineViewFile(int *argc, char **argv, int serverOnly, std::string *server);
// "-G": the one printer whose graphic view opens becomes AllPrinters.
void getCommandlineFullGUIs(int *argc, char **argv);
// The printer or print server of a "-D" form run; -1 ends the program
// when "-h" has no value.
void setupViewedList(int *argc, char **argv);
