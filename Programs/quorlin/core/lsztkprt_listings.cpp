// The listings of lsztkprt: long, short, address, file and printer lists of
// the viewed printers, with the status wait that the long, short and
// verbose ones share.
#include <cstdio>
#include <cstring>
#include <string>

#include "Programs/quorlin/core/adapter_types.h"
#include "Programs/quorlin/core/lschztkprt.h"
#include "Programs/quorlin/core/lschztkprt_internal.h"
#include "Programs/quorlin/core/lsztkprt_status.h"
#include "Programs/quorlin/core/printers.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/program_options.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"

namespace {

using lschztkprt::dottedAddress;
using lschztkprt::portOf;

constexpr uint16_t kStatusCapability = 0x80;
// The rules under the headers: each field cuts what it needs from it.
constexpr const char *kDashes = "-------------------------------------------------------";

// The file listing's names of the print-server types; the types from 11 on
// are named as in the long listing.
constexpr int kFirstNamedElsewhere = 11;
constexpr int kLastNamedElsewhere = 20;
struct FileTypeName {
  int type;
  const char *name;  // null: message 309
};
constexpr FileTypeName kFileTypeNames[] = {
    {1, "Zentrok Pelrix"},
    {2, "Zentrok Pelrix Dorv"},
    {3, "Zentrok Pelrix Hesk"},
    {4, "Zentrok Pelrix Hesk"},
    {5, nullptr},
    {6, nullptr},
    {7, "Zentrok Pelrix Tolm"},
    {8, "Zentrok Pelrix Gryn 1"},
    {9, "Zentrok Pelrix Gryn 3"},
    {10, "Zentrok Pelrix Gryn 3"},
};

// The name of the file listing, or false for a type it does not list.
bool fileTypeName(int type, std::string *name) {
  // Tested before the table, so type 15 takes its name from adapterTypeName, while type 5 reaches
  // its null row and gets message 309.
  if (type >= kFirstNamedElsewhere && type <= kLastNamedElsewhere) {
    *name = adapterTypeName(type);
    return true;
  }
  for (const FileTypeName &row : kFileTypeNames) {
    if (row.type != type) continue;
    *name = row.name ? row.name : NLSTextString(msg::GENJetDirectAdapter_309);
    return true;
  }
  // Type 0, which adapterType gives for a printer without an entry, ends here, as does 21; name is
  // left untouched.
  return false;
}

NodeArray *viewed() { return clientViewedPrinters(); }
// last is an index, so an empty list holds -1 and counts as 0, which checkForHosts turns into
// message 661.
int viewedCount() { return viewed()->last + 1; }
// The index is not checked here; callers keep it below viewedCount().
PrinterHost *viewedPrinter(int i) { return static_cast<PrinterHost *>(viewed()->items[i]->record); }

int adapterType(const PrinterHost *printer) {
  return printer->entry ? printer->entry->adapter_type : 0;
}

bool reportsStatus(const PrinterHost *printer) {
  return printer->entry && (printer->entry->features & kStatusCapability);
}

// With no printer viewed the header is left out too, so message 661 does not follow an empty
// table.
bool withHeader() { return !getColonDisplay() && viewedCount() > 0; }

// The top description of a status the server is still looking for is
// shown as the printer being off line.
std::string shownStatus(PrinterStatus *status, const char *offline) {
  // Tested first, so a description already present does not show while the status is still being
  // retrieved.
  if (status->retrieving != 0) return offline;
  const char *top = getTopDescription(status);
  return top ? top : "";
}

}  // namespace

// Waits for outstanding answers first, so that printers which have just answered are counted. The
// colon flag has to be set before a listing runs, since the listings read it through
// getColonDisplay.
int lsztkprtProg() {
  lschztkprt::waitForResponses();
  char *output = option_delete("lsztkprt_output_type");
  setColonDisplay(strcmp(output, "colon") == 0);
  Free(output);
  char *display = option_delete("lsztkprt_display_type");
  // Copied because the buffer is freed before the name is compared below.
  const std::string type = display;
  Free(display);
  struct Listing {
    const char *name;
    int (*run)();
  };
  static constexpr Listing kListings[] = {
      {"short_list", shortList}, {"verbose_list", verboseList}, {"ip_list", ipList},
      {"long_list", longList},   {"file_list", fileList},       {"printer_list", printerList},
  };
  for (const Listing &listing : kListings)
    if (type == listing.name) return listing.run();
  // A name that matches no row, an empty one included, gives the long listing.
  return longList();
}

// Each printer is registered, waited for, printed and released in turn. A printer that yields no
// status still gets a line and still counts, so the result is 0 whenever at least one printer is
// viewed.
int longList() {
  if (withHeader()) {
    const std::string printer = NLSTextString(msg::LDDPrinter_459);
    const std::string address = NLSTextString(msg::QNIPAddress_664);
    const std::string port = NLSTextString(msg::QNPort_690);
    const std::string card = NLSTextString(msg::QNCardType_592);
    const std::string status = NLSTextString(msg::GENStatus_411);
    printf("%-16.16s  %-15.15s  %-4.4s %-14.14s  %-26.26s\n", printer.c_str(), address.c_str(),
           port.c_str(), card.c_str(), status.c_str());
    // The precision cuts the rule to the column: %15.15s takes 15 dashes.
    printf("%16.16s  %15.15s  %4.4s %14.14s  %26.26s\n", kDashes, kDashes, kDashes, kDashes,
           kDashes);
  }
  // Read once, so that the loop and the closing check agree although the waits in between run the
  // protocol.
  const int count = viewedCount();
  for (int i = 0; i < count; ++i) {
    PrinterHost *printer = viewedPrinter(i);
    if (!reportsStatus(printer)) {
      fputs("Unable to register with server for status!\n", stdout);
      continue;
    }
    // The second wait, which lasts until retrieving ends or the time limit passes, is kept for a
    // lone printer: one of type 1 gets it, one of type 2 does not, and with three viewed none
    // does.
    PrinterStatus *status = lsztkprt::awaitStatus(printer, count == 1 && adapterType(printer) != 2);
    if (!status) {
      printf("NO STATUS: %s\n", getHostName(printer));
      continue;
    }
    // The text is taken before releaseStatus ends the registration.
    const std::string shown = shownStatus(status, "offline");
    const std::string address = dottedAddress(printer);
    const std::string card = adapterTypeName(adapterType(printer));
    // The colon form prints values whole, while the table cuts them: a host name of 20 characters
    // loses its last 4.
    if (getColonDisplay())
      printf("%s:%s:%c:%s:%s\n", getHostName(printer), address.c_str(), portOf(printer),
             card.c_str(), shown.c_str());
    else
      printf("%-16.16s  %-15.15s   %c   %-14.14s  %-26.26s\n", getHostName(printer),
             address.c_str(), portOf(printer), card.c_str(), shown.c_str());
    // Must finish before the next awaitStatus overwrites listedPrinter, because statusCallback
    // ends a wait only for the printer named there.
    lsztkprt::releaseStatus(printer);
  }
  return checkForHosts(count);
}

// Unlike the long listing, it passes over printers without the capability or a status in silence:
// three viewed printers may give two rows and still return 0.
int shortList() {
  if (withHeader()) {
    const std::string printer = NLSTextString(msg::LDDPrinter_459);
    const std::string port = NLSTextString(msg::QNPort_690);
    const std::string status = NLSTextString(msg::GENStatus_411);
    printf("%-16.16s  %-4.4s  %-56.56s\n", printer.c_str(), port.c_str(), status.c_str());
    printf("%-16.16s  %-4.4s %56.56s\n", kDashes, kDashes, kDashes);
  }
  const int count = viewedCount();
  for (int i = 0; i < count; ++i) {
    PrinterHost *printer = viewedPrinter(i);
    if (!reportsStatus(printer)) continue;
    // No second wait here, even for a lone printer.
    PrinterStatus *status = lsztkprt::awaitStatus(printer, false);
    if (!status) continue;
    const std::string shown = shownStatus(status, "offline");
    if (getColonDisplay())
      printf("%s:%c:%s\n", getHostName(printer), portOf(printer), shown.c_str());
    else
      printf("%-16.16s    %c   %s\n", getHostName(printer), portOf(printer), shown.c_str());
    lsztkprt::releaseStatus(printer);
  }
  return checkForHosts(count);
}

// Needs no registration or wait, since the address comes from the entry already held; a printer
// without an entry gets a row with an empty address.
int ipList() {
  if (withHeader()) {
    const std::string printer = NLSTextString(msg::LDDPrinter_459);
    const std::string address = NLSTextString(msg::QNIPAddress_664);
    printf("%-35.35s     %-15.15s\n", printer.c_str(), address.c_str());
    printf("%35.35s     %15.15s\n", kDashes, kDashes);
  }
  const int count = viewedCount();
  for (int i = 0; i < count; ++i) {
    PrinterHost *printer = viewedPrinter(i);
    const std::string address = dottedAddress(printer);
    if (getColonDisplay())
      printf("%s:%s\n", getHostName(printer), address.c_str());
    else
      printf("%-35.35s     %s\n", getHostName(printer), address.c_str());
  }
  return checkForHosts(count);
}

// The row format is fixed, with a colon at both ends and no header, whatever the colon flag says.
int fileList() {
  const int count = viewedCount();
  for (int i = 0; i < count; ++i) {
    PrinterHost *printer = viewedPrinter(i);
    std::string name;
    // A type without a name is reported as an error node instead of a row, and the loop goes on;
    // the return value does not reflect it.
    if (!fileTypeName(adapterType(printer), &name)) {
      const std::string unknown = NLSTextString(msg::GENUnknownAdapterType_421);
      NLSCreateErrorNode(msg::ZTKInvalidAdapter_2371, NLSInformationType, "IA", nullptr,
                         getHostName(printer), unknown.c_str());
      continue;
    }
    const std::string address = dottedAddress(printer);
    printf(":%s:%s:%c:%s:\n", getHostName(printer), address.c_str(), portOf(printer), name.c_str());
  }
  return checkForHosts(count);
}

// Also ignores the colon flag and prints no header; the address comes first here, where the other
// listings start with the host name.
int printerList() {
  const int count = viewedCount();
  for (int i = 0; i < count; ++i) {
    PrinterHost *printer = viewedPrinter(i);
    const std::string address = dottedAddress(printer);
    printf("%s:%c:%s:%s:%s\n", address.c_str(), portOf(printer), getReadCommunityName(printer),
           getWriteCommunityName(printer), getNickName(printer));
  }
  return checkForHosts(count);
}
