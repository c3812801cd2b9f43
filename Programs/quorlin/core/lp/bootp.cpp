#include "Programs/quorlin/core/lp/bootp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/commands.h"
#include "datamodel/host.h"

namespace {

constexpr int kNotWritten = 1;

// Characters that would end a value, escape the next one or end the entry.
constexpr const char *kFieldBreakers = ":\\\r\n";

struct FileCloser {
  void operator()(FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

struct LineBuffer {
  char *text = nullptr;
  size_t size = 0;
  ~LineBuffer() { std::free(text); }
};

std::string text(const char *value) { return value ? value : ""; }

bool hexPair(const std::string &s, size_t at) {
  return std::isxdigit(static_cast<unsigned char>(s[at])) &&
         std::isxdigit(static_cast<unsigned char>(s[at + 1]));
}

// Twelve hexadecimal digits, plain ("000400aabbcc") or as six pairs with
// ":" between them ("00:04:00:aa:bb:cc").
bool validHardwareAddress(const std::string &address) {
  constexpr size_t kPairs = 6;
  size_t step = address.size() == 2 * kPairs ? 2 : address.size() == 3 * kPairs - 1 ? 3 : 0;
  if (step == 0) return false;
  for (size_t at = 0; at < address.size(); at += step) {
    if (!hexPair(address, at)) return false;
    if (step == 3 && at + 2 < address.size() && address[at + 2] != ':') return false;
  }
  return true;
}

// Refuses a value that holds one of breakers with message 216; true when
// the value can stand in the entry.
bool plainValue(const std::string &value, const char *tag) {
  size_t bad = value.find_first_of(kFieldBreakers);
  if (bad == std::string::npos) return true;
  NLSCreateErrorNode(msg::GENBadChar_216, NLSInformationType, "BC", nullptr, value[bad],
                     value.c_str(), tag);
  return false;
}

// The dotted IPv4 address of host, or "" when it does not resolve.
std::string dottedAddress(const std::string &host) {
  HostEntry *entry = createHostEntryFromString(host.c_str());
  if (!entry) return {};
  in_addr address{};
  address.s_addr = hostAddress(entry);
  freeHostEntry(entry);
  char dotted[INET_ADDRSTRLEN] = "";
  if (!inet_ntop(AF_INET, &address, dotted, sizeof dotted)) return {};
  return dotted;
}

// The table opened for reading and writing; when there is none the
// template is copied in first. An existing table that cannot be opened is
// never copied over.
File openTable(const std::string &table) {
  File file(std::fopen(table.c_str(), "r+"));
  if (file || errno != ENOENT) return file;
  std::string copy = paths::copy_program();
  std::string source = paths::install_path("/etc/bootptab");
  darray *output = nullptr;
  srun_command("%s %s %s", copy.c_str(), source.c_str(), table.c_str(), &output);
  darray_free(&output);
  return File(std::fopen(table.c_str(), "r+"));
}

// Appends the entry past the table's end, straight to the file (no stream
// buffer left to be written later); a failed write is cut off again, so the
// table never keeps half an entry.
bool append(FILE *table, const std::string &entry) {
  int fd = fileno(table);
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  off_t end = info.st_size;
  size_t done = 0;
  while (done < entry.size()) {
    ssize_t n =
        pwrite(fd, entry.data() + done, entry.size() - done, end + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (done == entry.size()) return true;
  if (ftruncate(fd, end) != 0) {
    // The table keeps what went out; nothing more can be taken back.
  }
  return false;
}

}  // namespace

std::string mk_bootpEntry(const char *host, const char *hardwareType, const char *hardwareAddress,
                          const char *ip, const char *gateway, const char *subnetMask) {
  return "\n" + text(host) + ":ht=" + text(hardwareType) + ":ha=" + text(hardwareAddress) +
         ":ip=" + text(ip) + ":sm=" + text(subnetMask) + ":gw=" + text(gateway) + ":\n";
}

int fFindString(FILE *table, const char *name) {
  if (!table || !name) return 0;
  LineBuffer line;
  ssize_t length;
  while ((length = getline(&line.text, &line.size, table)) >= 0) {
    std::string_view entry(line.text, static_cast<size_t>(length));
    if (!entry.empty() && entry[0] == '#') continue;
    entry = entry.substr(0, entry.find_first_of(":\n"));
    if (entry == name) return 1;
  }
  return 0;
}

int insertBootpEntry(const char *host, const char *hardwareType, const char *hardwareAddress,
                     const char *gateway, const char *subnetMask) {
  std::string name = text(host);
  std::string address = text(hardwareAddress);
  if (name.find_first_of(kFieldBreakers) != std::string::npos) {
    NLSCreateErrorNode(msg::GENInvalidHostname_305, NLSInformationType, "invalidHostname", nullptr,
                       name.c_str());
    return kNotWritten;
  }
  if (!validHardwareAddress(address)) {
    NLSCreateErrorNode(msg::GENInvalidHardwareAddr_304, NLSInformationType, "IHA", nullptr,
                       address.c_str());
    return kNotWritten;
  }
  if (!plainValue(text(hardwareType), "ht") || !plainValue(text(subnetMask), "sm") ||
      !plainValue(text(gateway), "gw"))
    return kNotWritten;
  std::string ip = dottedAddress(name);
  if (ip.empty()) {
    NLSCreateErrorNode(msg::GENInvalidHostname_305, NLSInformationType, "invalidHostname", nullptr,
                       name.c_str());
    return kNotWritten;
  }

  std::string tablePath = paths::fixed_path("/etc/bootptab");
  File table = openTable(tablePath);
  if (!table) {
    NLSCreateErrorNode(msg::QNOpenBootpError_685, NLSInformationType, "cantOpenBootp", nullptr,
                       tablePath.c_str());
    return kNotWritten;
  }
  if (fFindString(table.get(), name.c_str())) {
    NLSCreateErrorNode(msg::QNDupBootpEntry_653, NLSInformationType, "duplicateBootpEntry", nullptr,
                       name.c_str());
    return kNotWritten;
  }
  std::string entry =
      mk_bootpEntry(name.c_str(), hardwareType, address.c_str(), ip.c_str(), gateway, subnetMask);
  if (!append(table.get(), entry)) {
    NLSCreateErrorNode(msg::QNBootpNoPermission_590, NLSInformationType, "BootpNoPermission",
                       nullptr, tablePath.c_str());
    return kNotWritten;
  }
  return 0;
}
