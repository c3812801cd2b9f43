// The character client's start against a minimal management server: the
// time from starting `quorlin -C` on an 80 x 24 terminal to its first full
// status screen (every row on the screen with its status and the entry
// prompt drawn), for 3,000 and 6,000 printers, next to the raw exchange of
// the same requests and replies by a bare protocol client in the same run
// (registration, tags, the printer list, every printer's entry and status
// registration, every first status). The ratio of the two is the client's
// own cost on top of the exchange.
//
// Everything runs in a mount and network namespace of the benchmark's own:
// /tmp is a fresh tmpfs, /usr gets an overlay whose writes land there (the
// installation under /usr/quorlin), the name server is loopback's, and the
// server's fixed port is free on the private loopback. Nothing stays behind.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "protocol/qn_clock.h"
#include "protocol/qn_codec.h"
#include "protocol/qn_commands.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "tests/support/tmux_session.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

constexpr const char *kWork = "/tmp/statusbench";
constexpr const char *kServer = "127.0.0.1";

void put_word(Bytes &out, uint16_t value) {
  out.push_back(static_cast<unsigned char>(value >> 8));
  out.push_back(static_cast<unsigned char>(value));
}

void put_string(Bytes &out, const std::string &text) {
  out.push_back(static_cast<unsigned char>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// Printer n: 10.7.x.y, port character '1'.
NetAddress printer_address(int n) {
  return {QN_ADDRESS_PORT_CHARACTER, htonl((10u << 24) | (7u << 16) | static_cast<uint32_t>(n)),
          '1'};
}

void put_address(Bytes &out, const NetAddress &address) {
  unsigned char bytes[8];
  int size = qn_put_adapter(bytes, &address);
  out.insert(out.end(), bytes, bytes + size);
}

// The server side for the client's start: ACK every command packet, FIN a
// complete command, answer it in one go, DONE the client's FIN. Nothing is
// resent: loopback in a namespace of its own loses nothing.
//   6/1 -> 6/3 the version; 6/6 -> 6/7 an empty tag table; 1/1 -> 1/9 the
//   list; 1/2 -> 1/8 the entry of the printer asked for; 3/5 -> 3/5, then
//   3/4 "ready"; anything else -> an empty reply of its own kind.
class Responder {
 public:
  explicit Responder(int printers) : printers_(printers) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int size = 8 << 20;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size);
    setsockopt(fd_, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof size);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(qn_server_port());
    inet_pton(AF_INET, kServer, &local.sin_addr);
    bound_ = bind(fd_, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0;
    if (bound_) thread_ = std::thread([this] { run(); });
  }
  ~Responder() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(fd_);
  }
  bool bound() const { return bound_; }

 private:
  static constexpr size_t kPacketData = 1474;

  void send(const unsigned char *bytes, size_t size, const sockaddr_in &to) {
    sendto(fd_, bytes, size, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
  }

  void reply(const PacketHeader &request, qn::Command kind, const Bytes &data,
             const sockaddr_in &to) {
    const uint16_t server = next_server_++;
    if (next_server_ == 0) next_server_ = 1;
    const size_t packets = data.empty() ? 1 : (data.size() + kPacketData - 1) / kPacketData;
    Bytes out;
    for (size_t i = 0; i < packets; ++i) {
      const size_t offset = i * kPacketData;
      const size_t size = std::min(kPacketData, data.size() - std::min(offset, data.size()));
      out.assign(QN_HEADER_SIZE + size, 0);
      PacketHeader h{static_cast<uint16_t>(data.size() + QN_LENGTH_BIAS),
                     static_cast<uint16_t>(i + 1 < packets ? QN_CONTINUE : 0),
                     static_cast<uint16_t>(i),
                     request.client_ident,
                     server,
                     kind.command,
                     kind.subcommand};
      qn_write_header(out.data(), h);
      if (size) memcpy(out.data() + QN_HEADER_SIZE, data.data() + offset, size);
      send(out.data(), out.size(), to);
    }
  }

  Bytes entry(const unsigned char *request, size_t size) const {
    Bytes out(request, request + std::min<size_t>(size, 6));
    char name[32];
    uint32_t ip = 0;
    if (size >= 5) memcpy(&ip, request + 1, 4);
    snprintf(name, sizeof name, "printer-%05u", ntohl(ip) & 0xFFFFu);
    put_string(out, name);
    put_string(out, "Laser");
    put_string(out, "public");
    put_word(out, 5);   // printer type
    put_word(out, 7);   // adapter type
    put_word(out, 32);  // features: an operator panel
    put_string(out, "private");
    for (int i = 0; i < 6; ++i) put_word(out, 0);  // no general information
    return out;
  }

  void answer(const PacketHeader &h, const unsigned char *data, size_t size,
              const sockaddr_in &from) {
    const qn::Command asked{h.command, h.subcommand};
    if (asked == qn::kRegisterClient) {
      const std::string version = "statusbench responder 1.0";
      Bytes out(version.begin(), version.end());
      out.push_back(0);
      reply(h, qn::kServerVersion, out, from);
    } else if (asked == qn::kGetTagDefinitions) {
      reply(h, qn::kTagDefinitions, Bytes{0, 0}, from);
    } else if (asked == qn::kGetPrinterList) {
      Bytes out;
      put_word(out, static_cast<uint16_t>(printers_));
      for (int n = 1; n <= printers_; ++n) put_address(out, printer_address(n));
      reply(h, qn::kListOfPrinters, out, from);
    } else if (asked == qn::kGetPrinterEntry) {
      reply(h, qn::kPrinterEntry, entry(data, size), from);
    } else if (asked == qn::kRegisterStatus) {
      reply(h, qn::kRegisterStatus, {}, from);
      reply(h, qn::kCurrentStatus, Bytes{1, 0, 0, 0, 0}, from);  // type 1, state 0, code 0
    } else {
      reply(h, asked, {}, from);
    }
  }

  void handle(const unsigned char *datagram, size_t size, const sockaddr_in &from) {
    PacketHeader h;
    if (!qn_read_header(datagram, size, h)) return;
    if (h.flags & (QN_ACK | QN_DONE)) return;
    ControlPacket control = qn_control_from(datagram, size);
    if (h.flags & QN_FIN) {
      qn_write_flags(control.bytes, QN_DONE);
      send(control.bytes, sizeof control.bytes, from);
      return;
    }
    qn_write_flags(control.bytes, h.flags | QN_ACK);
    send(control.bytes, sizeof control.bytes, from);
    // Every request of the start fits one packet.
    if (h.flags & QN_CONTINUE) return;
    unsigned char fin[QN_HEADER_SIZE + 1] = {};
    qn_write_header(
        fin, PacketHeader{QN_LENGTH_BIAS, QN_FIN, 0, h.client_ident, 0, h.command, h.subcommand});
    send(fin, sizeof fin, from);
    answer(h, datagram + QN_HEADER_SIZE, size - QN_HEADER_SIZE, from);
  }

  void run() {
    unsigned char buffer[9000];
    while (!stop_) {
      pollfd fds{fd_, POLLIN, 0};
      if (poll(&fds, 1, 50) <= 0) continue;
      sockaddr_in from{};
      socklen_t from_size = sizeof from;
      ssize_t n =
          recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &from_size);
      if (n > 0) handle(buffer, static_cast<size_t>(n), from);
    }
  }

  int printers_;
  int fd_ = -1;
  bool bound_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  uint16_t next_server_ = 1;
};

// ---- the raw exchange ----

constexpr int kOutstanding = 8;
NetAddress **raw_list = nullptr;
int raw_entries = 0, raw_statuses = 0, raw_pending = 0;

void raw_status(ResponseRecord *record, int) {
  if (record->kind == QN_STATUS_CODE) ++raw_statuses;
}

void raw_entry(ResponseRecord *record, int user) {
  --raw_pending;
  if (record->kind != QN_PRINTER_ENTRY) return;
  ++raw_entries;
  qn_reg_status(raw_list[user], raw_status, user);
}

// Registration, tags, list, then every entry (a window of requests out at a
// time) and its status registration, until every first status is in.
bool raw_exchange(int printers) {
  char *version = nullptr;
  if (qn_reg_client(kServer, 0, &version) != 1) return false;
  // Room for the replies of the whole window at once: nothing is resent.
  int room = 8 << 20;
  setsockopt(qn_cli_sd, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room);
  if (qn_download_tags() != 1) return false;
  uint16_t count = 0;
  if (qn_get_printer_list(&raw_list, &count) != 1 || count != printers) return false;
  raw_entries = raw_statuses = raw_pending = 0;
  int next = 0;
  const auto limit = Clock::now() + std::chrono::seconds(30);
  while (raw_statuses < count && Clock::now() < limit) {
    while (next < count && raw_pending < kOutstanding) {
      qn_get_printer(raw_list[next], raw_entry, next);
      ++next;
      ++raw_pending;
    }
    qn_select(-1, 1, 0);
  }
  const bool whole = raw_statuses == count;
  for (int i = 0; i < count; ++i) free(raw_list[i]);
  free(raw_list);
  raw_list = nullptr;
  qn_unreg_client();
  return whole;
}

// ---- the client ----

// Every row of the screen is a printer with its status, the prompt is drawn
// and the screen holds as many rows as the printers allow.
bool full_screen(const std::string &screen, int wanted_rows) {
  if (screen.find("Choice:") == std::string::npos) return false;
  std::istringstream lines(screen);
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Laser") == std::string::npos) continue;
    if (line.find("Ready") == std::string::npos) return false;
    ++rows;
  }
  return rows >= wanted_rows;
}

int rows_shown = 0;

// Seconds from the client's start to its first full status screen; < 0
// when it did not come within the limit.
double client_run(int printers) {
  const std::string dir = std::string(kWork) + "/tmux";
  fs::remove_all(dir);
  fs::create_directories(dir);
  testsupport::TmuxSession session(dir);
  const auto start = Clock::now();
  if (!session.start({std::string(kWork) + "/run/quorlin", "-C"}, {})) return -1;
  const auto limit = start + std::chrono::seconds(60);
  bool notice = false;
  // The screen holds at least this many rows of a long list.
  const int wanted = std::min(printers, 10);
  while (Clock::now() < limit) {
    const std::string screen = session.screen();
    if (!notice && screen.find("Press Any Key") != std::string::npos) {
      session.keys({"x"});
      notice = true;
    }
    if (notice && full_screen(screen, wanted)) {
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      std::istringstream lines(screen);
      rows_shown = 0;
      for (std::string line; std::getline(lines, line);)
        rows_shown += line.find("Laser") != std::string::npos;
      session.keys({"e", "Enter"});
      return seconds;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return -1;
}

void BM_FirstStatusScreen(benchmark::State &state) {
  const int printers = static_cast<int>(state.range(0));
  Responder responder(printers);
  if (!responder.bound()) {
    state.SkipWithError("the server's port is taken");
    return;
  }
  double raw_total = 0, client_total = 0;
  for (auto _ : state) {
    const auto raw_start = Clock::now();
    if (!raw_exchange(printers)) {
      state.SkipWithError("the raw exchange did not complete");
      return;
    }
    const double raw = std::chrono::duration<double>(Clock::now() - raw_start).count();
    const double client = client_run(printers);
    if (client < 0) {
      state.SkipWithError("no full status screen within the limit");
      return;
    }
    state.SetIterationTime(client);
    raw_total += raw;
    client_total += client;
    printf("  %d printers: status screen %.3f s, raw exchange %.3f s, ratio %.2f (%d rows)\n",
           printers, client, raw, client / raw, rows_shown);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["raw_s"] = raw_total / n;
  state.counters["client_s"] = client_total / n;
  state.counters["ratio"] = client_total / raw_total;
}
BENCHMARK(BM_FirstStatusScreen)
    ->Arg(3000)
    ->Arg(6000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// ---- the private installation ----

void write(const std::string &path, const std::string &text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

bool install() {
  if (!bench::private_tmp() || !bench::private_loopback()) return false;
  const std::string work = kWork;
  if (!bench::private_usr(work)) return false;
  // Names of printers are asked of loopback, where no one answers.
  write(work + "/resolv.conf", "nameserver 127.0.0.1\n");
  if (mount((work + "/resolv.conf").c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
    perror("mount --bind /etc/resolv.conf");
    return false;
  }
  const std::string etc = "/usr/quorlin/etc";
  fs::create_directories(etc);
  fs::copy_file(FORM_TREE, etc + "/ldd.b");
  write(etc + "/qn_server_hostname", std::string("qn_server_host=") + kServer + "\n");
  write(etc + "/pixmap/printers.def",
        "{\n  \"1\"\n  \"5 plain plain_ok plain_err plain_unk\"\n}\n");
  write(etc + "/pixmap/status.def",
        "{\n  \"R0 1 900 0 0\" \"Ready\" \"The printer is ready.\"\n  \"LAST\"\n}\n");
  write(etc + "/pixmap/plain/oppanel.def", "{\n  \"2 16 0 0 0 0\"\n}\n");
  // The client goes by the name it is started under.
  fs::create_directories(work + "/run");
  fs::create_symlink(QUORLIN_CHAR, work + "/run/quorlin");
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!install()) {
    fprintf(stderr, "bench_status_screen: needs root for its namespaces; skipped\n");
    return 0;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
