// The Motif client's status rows on a private Xvfb: the first pass over
// 1,500 and 3,000 printers that all have a status, from the pass's start to
// the rows built and drawn (against the one-second limit for the first
// screen, and the ratio of the two sizes); and with 6,000 printers, the time
// to scroll from the first row to the last one row at a time, as a drag of
// the scroll bar does.
//
// Each measurement runs in a child of its own, which starts the toolkit
// afresh. The installation lies in a mount namespace of the benchmark's own
// (/tmp a fresh tmpfs, /usr an overlay whose writes land there).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Intrinsic.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/main_window.h"
#include "Programs/quorlin/motif/row_window.h"
#include "Programs/quorlin/motif/xclient.h"
#include "bench/bench_support.h"
#include "datamodel/host.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "tests/support/x_server.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char *kWork = "/tmp/statusrowsbench";
constexpr double kFirstScreenLimit = 1.0;

double seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void flush() {
  XSync(XtDisplay(topLevel), False);
  while (XtAppPending(app_context)) XtAppProcessEvent(app_context, XtIMAll);
}

void addPrinters(int n) {
  for (int i = 0; i < n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%05d", i);
    PrinterHost *printer = createPrinterFromHostEntry(
        createHostEntry(name, htonl(0x0A000000u + static_cast<uint32_t>(i))), newPrinterNumber(),
        '1');
    printer->entry->nickname = strdup(name);
    printer->entry->description = strdup("Laser printer");
    printer->entry->printer_type = 8;
    printer->entry->features = 0x20;
    createPrinterStatus(printer);
    PrinterStatus *status = findStatus(printer);
    status->changed = 1;
    status->down = 0;
    NodePtr *node = create_node_ptr(NODE_PRINTER, printer, name);
    pushNodeArray(clientAllPrinters(), node);
    pushNodeArray(clientViewedPrinters(), node);
  }
}

struct Times {
  double firstPass = -1;
  double scroll = -1;
};

// In the child: the client's main window, n printers, the first pass, and
// with scroll the walk to the last row.
Times measureHere(int n, bool scroll) {
  testsupport::XServer server;
  server.export_display();
  installClientHooks();
  char program[] = "quorlin";
  char *argv[] = {program, nullptr};
  int argc = 1;
  setupXClient(&argc, argv);
  setupMotifWindow(argc, argv);
  flush();
  addPrinters(n);
  Times times;
  const auto start = Clock::now();
  xPrinterStatusLines(clientViewedPrinters());
  flush();
  times.firstPass = seconds(start);
  if (scroll) {
    const auto walk = Clock::now();
    for (int first = 1; first < n; ++first) {
      scrollRowsTo(first);
      flush();
    }
    times.scroll = seconds(walk);
  }
  return times;
}

Times measure(int n, bool scroll) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const Times times = measureHere(n, scroll);
    if (write(fds[1], &times, sizeof times) != sizeof times) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Times times;
  if (read(fds[0], &times, sizeof times) != sizeof times) times = {};
  close(fds[0]);
  bench::wait_status(child);
  return times;
}

double firstPass1500 = 0;

void BM_FirstPass(benchmark::State &state) {
  const int printers = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const Times times = measure(printers, false);
    if (times.firstPass < 0) {
      state.SkipWithError("the client did not start");
      return;
    }
    state.SetIterationTime(times.firstPass);
    std::printf("  %d printers: first pass %.3f s (limit %.1f s for the first screen)", printers,
                times.firstPass, kFirstScreenLimit);
    if (printers == 1500) firstPass1500 = times.firstPass;
    if (printers == 3000 && firstPass1500 > 0)
      std::printf(", 3000 : 1500 = %.2f (aim <= 2.1)", times.firstPass / firstPass1500);
    std::printf("\n");
  }
}
BENCHMARK(BM_FirstPass)
    ->Arg(1500)
    ->Arg(3000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ScrollFirstToLast(benchmark::State &state) {
  const int printers = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const Times times = measure(printers, true);
    if (times.scroll < 0) {
      state.SkipWithError("the client did not start");
      return;
    }
    state.SetIterationTime(times.scroll);
    std::printf("  %d printers: first pass %.3f s, first row to last %.3f s (%.1f ms a row)\n",
                printers, times.firstPass, times.scroll, 1000 * times.scroll / (printers - 1));
  }
}
BENCHMARK(BM_ScrollFirstToLast)
    ->Arg(6000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void copyTree(const fs::path &from, const fs::path &to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

bool install() {
  if (!bench::private_tmp() || !bench::private_usr(kWork)) return false;
  const fs::path etc = "/usr/quorlin/etc";
  copyTree(PIXMAP_DEFINITIONS, etc / "pixmap");
  copyTree(PIXMAP_PICTURES, etc / "pixmap");
  fs::create_directories(etc / "catalogs/C");
  fs::copy_file(RESOURCE_FILE, etc / "catalogs/C/Quorlin", fs::copy_options::overwrite_existing);
  setenv("LANG", "C", 1);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!install()) {
    std::fprintf(stderr, "bench_status_rows: needs root for its namespaces; skipped\n");
    return 0;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
