// The spool directories of the virtual queue and device files.
#pragma once

#include <string>

std::string virtualDeviceDir();
std::string virtualQueueDir();

// Whether name may name a virtual queue or device. The name becomes a spool
// path and an argument of the LP commands: it must not climb out of its
// directory, name another one, pass for an option or break a line of the
// queue files.
bool isSpoolName(const char *name);
