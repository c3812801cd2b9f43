// The spool directories of the virtual queue and device files, and the
// checks of the names in them.
#pragma once

#include <string>

std::string virtualDeviceDir();
std::string virtualQueueDir();

// 1 when the spool's virtual device (queue) directory has an entry of that
// name, else 0.
int Verify_device_name(const char *name);
int Verify_queue_name(const char *name);
char validDeviceFileName(const char *name);
char validQueueFileName(const char *name);
// 1 when name is a valid virtual queue (queue 1) or device (queue 0) file.
char validQueDevFileName(const char *name, int queue);

// Whether name may name a virtual queue or device. The name becomes a spool
// path and an argument of the LP commands: it must not climb out of its
// directory, name another one, pass for an option or break a line of the
// queue files.
bool isSpoolName(const char *name);
