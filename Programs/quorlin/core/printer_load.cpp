// The start-up load watch: for the client under its own name, each printer
// of AllPrinters is counted once as its first status (or error) reply
// arrives, and the load ends (FLAG) when all are in; a load that takes longer
// than the time-out ends the program.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/printers_internal.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "protocol/qn_clock.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"

namespace {

constexpr int kDefaultTimeout = 360;
constexpr int kLongestTimeout = 5 * kDefaultTimeout;
constexpr int kLockTries = 8;
constexpr int kLoadFailed = -1;

constexpr const char *kTimedOut =
    "(Timeout) Loading printers failed, please try again\n or check if the server is running! \n";
constexpr const char *kLockFailed =
    "Loading printers failed, please try again\n or check if the server is running! \n";

bool firstCallDone = false;
int loadTimeout = 0;
bool haveTimeBase = false;
time_t timeBase = 0;
int loadCounter = 0;
// The server's printer count with "-h" or "-v", for the first call only.
int listCount = 0;
// One flag per index of AllPrinters: that printer was counted. Sized to the
// list, so no count the server sends reaches past it.
std::vector<unsigned char> counted;

// The counter's lock lives in a directory of this process's own, so that no
// other user can hold it or point it elsewhere; the directory goes at exit.
class CounterLock {
 public:
  ~CounterLock() {
    if (!directory_.empty()) rmdir(directory_.c_str());
  }
  const std::string &path() {
    if (path_.empty()) {
      std::string pattern = paths::tmp_dir() + "/quorlin-counter-XXXXXX";
      if (mkdtemp(pattern.data())) {
        directory_ = pattern;
        path_ = directory_ + "/.printerCounterLOCK";
      }
    }
    return path_;
  }

 private:
  std::string directory_;
  std::string path_;
};
CounterLock counterLock;

[[noreturn]] void loadFailed(const char *text) {
  fputs(text, stderr);
  cleanUpAndExit(kLoadFailed);
}

// The scan's length: the first call's count with "-h", else the size of the
// list, and never past the list.
int scanLength(int size) {
  const int n = hFlag ? listCount : size;
  return n < size ? n : size;
}

void count(int index) {
  if (!lock_file_for_counter()) loadFailed(kLockFailed);
  counted[static_cast<size_t>(index)] = 1;
  ++loadCounter;
  unlock_file_for_counter();
}

bool ended(int size) {
  if ((hFlag || View_Flag_ON) && loadCounter >= listCount) return true;
  return !hFlag && loadCounter >= size - 1;
}

void statusVariant(NodeArray *all, int number) {
  const int size = all->last + 1;
  if (size <= 1 && !hFlag) {
    FLAG = 1;
    return;
  }
  if (!haveTimeBase) {
    timeBase = qn_now();
    haveTimeBase = true;
  }
  if (FLAG || printers::addFlag) return;
  counted.resize(static_cast<size_t>(size), 0);
  const int n = scanLength(size);
  for (int i = 0; i < n; ++i) {
    if (qn_now() - timeBase > loadTimeout) loadFailed(kTimedOut);
    auto *printer = static_cast<PrinterHost *>(all->items[i]->record);
    if (counted[static_cast<size_t>(i)] || printer->number != number) continue;
    count(i);
    if (getDisplayMode() == DISPLAY_MOTIF) setPrinterCount(loadCounter + 1, 4);
    if (ended(size)) FLAG = 1;
  }
  if (ended(size)) FLAG = 1;
}

void errorVariant(NodeArray *all, int number) {
  const int size = all->last + 1;
  if (size <= 1) {
    FLAG = 1;
    return;
  }
  counted.resize(static_cast<size_t>(size), 0);
  const int n = scanLength(size);
  for (int i = 0; i < n && !FLAG; ++i) {
    auto *printer = static_cast<PrinterHost *>(all->items[i]->record);
    if (counted[static_cast<size_t>(i)] || printer->number != number) continue;
    count(i);
    FLAG = 1;
  }
}

}  // namespace

int loadTimeoutFrom(const char *value) {
  if (!value) return kDefaultTimeout;
  const int seconds = atoi(value);
  if (seconds < kDefaultTimeout) return kDefaultTimeout;
  return seconds > kLongestTimeout ? kLongestTimeout : seconds;
}

int lock_file_for_counter() {
  const std::string &path = counterLock.path();
  if (path.empty()) return 0;
  for (int tries = 0; tries < kLockTries; ++tries) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      close(fd);
      return 1;
    }
    sleep(1);
  }
  return 0;
}

void unlock_file_for_counter() {
  const std::string &path = counterLock.path();
  if (!path.empty()) unlink(path.c_str());
}

namespace printers {

void firstReply() {
  if (firstCallDone) {
    listCount = 0;
    return;
  }
  firstCallDone = true;
  loadTimeout = loadTimeoutFrom(getenv("QN_CLIENT_TIMEOUT"));
  if (!hFlag && !View_Flag_ON) return;
  NetAddress **list = nullptr;
  uint16_t n = 0;
  if (requests().getPrinterList(&list, &n) > 0) {
    listCount = n;
    for (uint16_t i = 0; i < n; ++i) free(list[i]);
    free(list);
  }
  counted.assign(static_cast<size_t>(clientAllPrinters()->last + 1), 0);
}

void watchLoad(const ResponseRecord *record, int number) {
  if (FLAG) return;
  if (clientRealName() != TOOL_QUORLIN) {
    FLAG = 1;
    return;
  }
  NodeArray *all = clientAllPrinters();
  if (record->kind == QN_STATUS_CODE)
    statusVariant(all, number);
  else
    errorVariant(all, number);
}

int currentLoadTimeout() { return loadTimeout; }

void resetLoadWatch() {
  firstCallDone = false;
  loadTimeout = 0;
  haveTimeBase = false;
  loadCounter = 0;
  listCount = 0;
  counted.clear();
}

}  // namespace printers
