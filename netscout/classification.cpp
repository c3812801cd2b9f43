/*
 * Turns device answers into adapter-type numbers, keeping no state between calls. A system
 * description settles the type, calls for the HP status text or says nothing. On the NPA path a
 * reply gives first the model code, then the port counts and the bytes of the next command;
 * npa_adapter_type combines these with the port count, and the last reply is split into ports.
 */
#include "netscout/classification.h"

namespace netscout {
namespace {

bool has(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// Codes 7, 15, 16, 21 and 22 are already adapter-type numbers, while 1, 2 and 9 still need the
// port count in npa_adapter_type. Unlisted values outside 257 to 383 give 0.
int model_from_value(unsigned v) {
  switch (v) {
    case 0:
      return 7;
    case 1:
      return 16;
    case 2:
      return 15;
    case 128:
    case 129:
      return 9;
    case 130:
      return 2;
    case 131:
      return 1;
    case 256:
      return 21;
    default:
      return v >= 257 && v <= 383 ? 22 : 0;
  }
}

void append(std::vector<std::uint8_t> &out, std::initializer_list<std::uint8_t> bytes) {
  out.insert(out.end(), bytes);
}

}  // namespace

SysDescrVerdict classify_sysdescr(const std::string &t) {
  if (has(t, "JETDIRECT")) return {SysDescrVerdict::kAskHpStatus, 0, ""};
  if (has(t, "Xerox") && has(t, "DocuPrint")) return {SysDescrVerdict::kReport, 13, t};
  if (has(t, "KYOCERA") || has(t, "Kyocera")) return {SysDescrVerdict::kReport, 14, t};
  if (has(t, "IBM")) {
    bool network = has(t, "Network");
    if ((network && (has(t, "Printer") || has(t, "InfoPrint"))) ||
        (!network && has(t, "InfoPrint")))
      return {SysDescrVerdict::kReport, 11, t};
    return {};
  }
  if (has(t, "Tektronix") && has(t, "Phaser")) {
    // The search starts at "Phaser" so that a comma after the maker's name does not cut the text
    // short. Without a later comma the whole text is kept.
    std::size_t comma = t.find(',', t.find("Phaser"));
    return {SysDescrVerdict::kReport, 12, t.substr(0, comma)};
  }
  return {};
}

std::string hp_model(const std::string &status) {
  std::size_t at = status.find("MODEL:");
  if (at == std::string::npos) return "Unknown Printer";
  at += 6;
  // With no ';' the length is still larger than what remains, and substr stops at the end of the
  // text.
  return status.substr(at, status.find(';', at) - at);
}

bool npa_model_failed(std::uint8_t status) {
  return status == 1 || status == 2 || status == 0x80 || status == 0x88;
}

bool npa_ports_failed(std::uint8_t status) { return npa_model_failed(status) || status == 0x84; }

std::optional<int> npa_model_code(std::uint8_t status, Reply r) {
  if (npa_model_failed(status)) return std::nullopt;
  // This must come before the length check, since a four-byte reply is a valid answer here. Status
  // 0x84 passes for the model but ends the probe in npa_ports_failed.
  if (r.size() > 3 && r[3] == 4 && (status == 0x84 || r.size() == 4)) return kNoModel;
  if (r.size() < 6) return std::nullopt;
  // High byte first: 0x01 0x2C is 300, which gives model 22.
  return model_from_value(static_cast<unsigned>(r[4]) << 8 | r[5]);
}

std::optional<PortTypes> npa_port_types(std::uint8_t status, Reply r) {
  if (npa_ports_failed(status) || r.size() < 19) return std::nullopt;
  PortTypes p;
  p.command_c.push_back(0x00);
  // Eight slots, two bytes apart, with the type in the first byte; the last is at offset 18, hence
  // the minimum of 19 bytes.
  for (std::size_t at = 4; at <= 18; at += 2) {
    std::uint8_t type = r[at];
    if (type == 0xFF) continue;
    if (type > 2) return std::nullopt;
    // The count decides which bytes are added: types 0, 1, 1 give 00, 91 02 91 01, 81 02 81 01, 82
    // 02 82 01. A third port of type 1 is counted but adds nothing.
    int nth = ++p.count[type];
    if (type == 0 && nth == 1) append(p.command_c, {0x91, 0x02, 0x91, 0x01});
    if (type == 1 && nth == 1) append(p.command_c, {0x81, 0x02, 0x81, 0x01});
    if (type == 1 && nth == 2) append(p.command_c, {0x82, 0x02, 0x82, 0x01});
    if (type == 2) append(p.command_c, {0x10, 0x03, 0x10, 0x02});
  }
  return p;
}

int npa_adapter_type(long port_count, int model, int type1_ports) {
  if (model == kNoModel) {
    if (port_count == 1 || port_count == 2) return 3;
    if (port_count == 3) return 4;
    return 0;
  }
  if (port_count == 1) {
    if (type1_ports > 0) {
      if (model == 1) return 17;
      if (model == 2) return 19;
      if (model == 9) return 8;
    } else if (model == 7 || model == 15 || model == 16 || model == 21 || model == 22) {
      return model;
    }
    return 0;
  }
  if (port_count == 2) return 9;
  if (port_count == 3) {
    if (model == 1) return 18;
    if (model == 2) return 20;
    if (model == 9) return 10;
  }
  return 0;
}

// Entry: id, one byte, L1, L1 bytes (the status first), two bytes, L2, L2
// bytes of text. An entry that does not fit in the reply ends the listing;
// a text that runs past the end is not taken.
std::vector<ReportedPort> npa_port_listing(Reply r, bool ignore_status) {
  std::vector<ReportedPort> ports;
  std::size_t at = 1;
  while (at < r.size()) {
    if (r.size() - at < 3) break;
    std::uint8_t id = r[at];
    std::size_t l1 = r[at + 2];
    std::size_t after_status = at + 3 + l1;
    // L1 counts the status byte, so 0 leaves no status to read. For an entry at 1 with L1 = 1, the
    // status is at 4, L2 at 7 and the text at 8.
    if (l1 == 0 || after_status + 3 > r.size()) break;
    std::uint8_t status = r[at + 3];
    std::size_t l2 = r[after_status + 2];
    std::size_t text_at = after_status + 3;
    bool text_fits = text_at + l2 <= r.size();
    int port;
    if (id == 0x10 || id == 0x11 || id == 0x80 || id == 0x81)
      port = 1;
    else if (id == 0x82)
      port = 2;
    else if (id == 0x91)
      port = 9;
    else
      break;
    // Entry 0x11 keeps its status even when statuses are ignored, so a status of 1 still hides it.
    if (ignore_status && id != 0x11) status = 0;
    if (status != 1 && port != 9)
      ports.push_back(
          {port, text_fits ? std::string(r.begin() + text_at, r.begin() + text_at + l2) : ""});
    // The port has been reported with an empty description, but no next entry can be located past
    // a text that overruns the reply.
    if (!text_fits) break;
    at = text_at + l2;
  }
  return ports;
}

}  // namespace netscout
