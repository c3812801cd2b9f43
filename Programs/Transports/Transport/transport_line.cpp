/*
 * Builds a device's transport command line by string appending. Each of the three setup functions
 * first gets its base text from transport_text, and the serial and parallel ones then settle the
 * device through local_device. Options follow in a fixed order, each piece starting with its own
 * blank so that pieces join without separators. Failure travels as an empty optional after
 * messages on standard error, so a caller tests the result before using it. Setting values pass
 * through shell_word or shell_text, while the flags and the database text go in as they are.
 */
#include "Programs/Transports/Transport/transport_line.h"

#include <cctype>
#include <cstring>

#include "Programs/filter_common/code_lookup.h"
#include "Programs/filter_common/description_tree.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/program_options.h"

namespace {

// The callers below take an empty result to mean that the setting is unset.
std::string value(const char *key) { return option_value(key); }

// One blank replaces one control byte, so "a\nb" becomes "a b" and the length stays the same. The
// cast to unsigned char keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative and
// being blanked too.
std::string printable(const std::string &text) {
  std::string out = text;
  for (char &c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return out;
}

// " option value" when the value is set; with none_unset, "none" is unset.
std::string option(const char *flag, const char *key, bool none_unset) {
  // With flag "-b" and value "9600" the result is " -b 9600". Where none_unset is false, as for
  // parity, "none" is an ordinary value and gives " -p none".
  std::string v = value(key);
  if (v.empty() || (none_unset && v == "none")) return "";
  return std::string(" ") + flag + " " + shell_word(v);
}

// The options of a delivery setting: mail or write.
std::string delivery(const char *key, const char *mail, const char *write) {
  // A value other than these two, the empty one included, adds nothing to the line.
  std::string v = value(key);
  if (v == "mail") return std::string(" ") + mail;
  if (v == "write") return std::string(" ") + write;
  return "";
}

// The transport text of the device database's block named type; none after
// the messages.
TransportLine transport_text(const char *program, const std::string &ddd, const std::string &type) {
  DescriptionTree tree = DescriptionTree::read(ddd);
  if (!tree) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::TRANDeviceCorrupt_2347, ddd.c_str());
    return std::nullopt;
  }
  // A lookup without result ends in the same empty optional as an unreadable database, only with
  // another message, so callers need a single test. The tree serves this one lookup and is given
  // up before the text is used.
  Code text = get_printer_code(type.c_str(), nullptr, tree.get(), CODE_TRANSPORT, nullptr, nullptr);
  tree.reset();
  if (!text) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::TRANInitString_2348, ddd.c_str());
  }
  return text;
}

// The device of a serial or parallel line: key, or other_key when key is
// empty or "other"; none after the messages when that is not set.
std::optional<std::string> local_device(const char *program, const std::string &vdd,
                                        const char *key, const char *other_key) {
  // With key set to "other" and other_key to "/dev/ttyS5" the result is "/dev/ttyS5"; other_key is
  // not read while key names a device itself.
  std::string device = value(key);
  if (!device.empty() && device != "other") return device;
  device = value(other_key);
  if (!device.empty() && device != "none") return device;
  NLSfprintf(stderr, msg::GENBigError_219, program);
  NLSfprintf(stderr, msg::TRANCouldNotFind_2346, other_key, vdd.c_str());
  return std::nullopt;
}

}  // namespace

std::string shell_word(const std::string &text) {
  std::string v = printable(text);
  // Empty text counts as not plain and comes out as '' below. Without the quotes the argument
  // would vanish and the shell would hand the next word to the option in its place.
  bool plain = !v.empty();
  // printable has already turned a NUL byte into a blank. That matters here, since strchr would
  // find a NUL as the end of its list and take it for a plain character.
  for (char c : v)
    if (!isalnum(static_cast<unsigned char>(c)) && !strchr("@%_+=:,./-", c)) plain = false;
  if (plain) return v;
  std::string out = "'";
  // A single quote cannot be escaped within single quotes, so the quoting is closed, an escaped
  // quote is added and the quoting is opened again: it's becomes 'it'\''s'.
  for (char c : v) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string shell_text(const std::string &text) {
  std::string v = printable(text);
  // The four characters searched for are those that keep a meaning within double quotes. Text such
  // as a b stays in double quotes, while cost $5 goes to shell_word and comes back in single
  // quotes, so the shell does not expand $5.
  if (v.find_first_of("\"\\$`") == std::string::npos) return "\"" + v + "\"";
  return shell_word(v);
}

TransportLine setup_network_device(const char *user, const char *host, const char *queue,
                                   const char *program, const std::string &ddd,
                                   const std::string &vdd, const std::string &type,
                                   const char *info) {
  // The host is the line's last word, where a leading "-" would make it an
  // option of the transport program.
  const std::string network_host = value("network_host");
  if (network_host.starts_with('-')) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::TRANDeviceCorrupt_2347, vdd.c_str());
    return std::nullopt;
  }
  // Both arguments are joined into user@host for -u, so a null one ends here with the usage text
  // before the database is read.
  if (!user || !host) {
    fputs("\n\n", stderr);
    NLSfprintf(stderr, msg::TRANMissingArg_2349);
    NLSfprintf(stderr, msg::TRANUsage_2353, program);
    return std::nullopt;
  }
  TransportLine line = transport_text(program, ddd, type);
  if (!line) return line;
  *line += " -u " + shell_word(std::string(user) + "@" + host);
  // A null queue leaves out -n altogether. A null info, by contrast, still gives -j with an empty
  // quoted argument.
  if (queue) *line += " -n " + shell_word(queue);
  *line += " -r";
  *line += option("-l", "logfile", true);
  *line += option("-S", "qn_server_hostname", true);
  *line += option("-a", "administrator", true);
  *line += delivery("ir_user", "-miu", "-wiu");
  *line += delivery("pr_user", "-mlu", "-wlu");
  *line += delivery("ir_admin", "-mia", "-wia");
  *line += delivery("pr_admin", "-mla", "-wla");
  *line += option("-c", "alt_mail_hostname", false);
  *line += option("-S", "alt_qn_server_hostname", false);
  *line += " -j " + shell_text(info ? info : "");
  *line += option("-p", "harrok_ports", false);
  // The host has no flag of its own, so options added later belong before this line. An empty host
  // leaves the word off.
  if (!network_host.empty()) *line += " " + shell_word(network_host);
  return line;
}

TransportLine setup_serial_device(const char *program, const std::string &ddd,
                                  const std::string &vdd) {
  // The database text comes before the device, so when both fail only the database messages
  // appear. With device "/dev/ttyS0", baud rate "9600" and the other settings empty, the line is
  // the database text followed by " -d /dev/ttyS0 -b 9600".
  TransportLine line = transport_text(program, ddd, "serial");
  if (!line) return line;
  std::optional<std::string> device =
      local_device(program, vdd, "serial_device", "other_serial_device");
  if (!device) return std::nullopt;
  *line += " -d " + shell_word(*device);
  *line += option("-b", "baud_rate", true);
  *line += option("-c", "data_bits", true);
  *line += option("-p", "parity", false);
  *line += option("-s", "serial_protocol", true);
  return line;
}

TransportLine setup_parallel_device(const char *program, const std::string &ddd,
                                    const std::string &vdd) {
  TransportLine line = transport_text(program, ddd, "parallel");
  if (!line) return line;
  std::optional<std::string> device =
      local_device(program, vdd, "parallel_device", "other_parallel_device");
  if (!device) return std::nullopt;
  *line += " -d " + shell_word(*device);
  // Only the exact value "yes" adds the flag; an empty or different value leaves it out.
  if (value("bpp_device") == "yes") *line += " -o";
  return line;
}
