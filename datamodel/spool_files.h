// The spool directories of the virtual queue and device files.
#pragma once

#include <string>

std::string virtualDeviceDir();
std::string virtualQueueDir();
