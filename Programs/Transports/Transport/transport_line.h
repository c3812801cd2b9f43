// The command line of a virtual device's transport program: the transport
// text of the device database's block for the device's transport type,
// followed by the options that the device's settings (in the option list)
// ask for. Every value put into the line is quoted for a POSIX shell, since
// the line is run by one.
#pragma once

#include <optional>
#include <string>

using TransportLine = std::optional<std::string>;

// user, host and info as given on the command line (user and host must be
// given), queue none when no queue was named; vdd the device file. None,
// after the messages, when the line cannot be made, and when the device's
// network_host begins with "-" (it would be an option of the transport).
TransportLine setup_network_device(const char *user, const char *host, const char *queue,
                                   const char *program, const std::string &ddd,
                                   const std::string &vdd, const std::string &type,
                                   const char *info);
TransportLine setup_serial_device(const char *program, const std::string &ddd,
                                  const std::string &vdd);
TransportLine setup_parallel_device(const char *program, const std::string &ddd,
                                    const std::string &vdd);

// value as one shell word: unchanged when it holds only characters no
// shell treats specially, else in single quotes. Line ends and other
// control characters become blanks, so that the line stays one line.
std::string shell_word(const std::string &value);
// value for a double-quoted argument: in double quotes when nothing in it
// is special there, else as shell_word quotes it.
std::string shell_text(const std::string &value);
