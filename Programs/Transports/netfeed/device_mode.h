// netfeed's device mode: a pseudo-terminal whose slave is linked as
// "/dev/" + name, so that programs printing to a device file reach the
// network printer.
#pragma once

#include <string>

// "/dev/" + name. A name that is empty or could lead out of /dev is refused
// (message 47, 255).
std::string device_path_for(const char *name);

// Tests that the real user may create the device path (messages 47 and 43 or
// 16, 255, leaving an existing file alone), becomes a daemon unless tracing,
// and links the path to a new pty. Returns the pty master, the job input.
int start_device_mode(const std::string &path, bool tracing);

// Opens a pty, keeps its slave open in raw mode, makes it writable for all,
// waits 5 s, and replaces the device path by a link to the slave in one
// step. The master, or -1 when no pty could be opened; a link that cannot be
// made ends the program.
int open_pty(const std::string &path);
