// netfeed's command line.
#pragma once

#include <unistd.h>

#include <string>

struct NetfeedOptions {
  // The fields keep the lengths the command line has always been cut to.
  char host[128] = "";
  char hostname[255] = " ";  // the host the job came from (-s)
  char job_name[255] = " ";  // -j
  char user[255] = "";       // -u or -M
  char admin[255] = "";
  char printer_name[255] = "";
  char logfile[1024] = "";
  char device[255] = "";  // -d: device mode
  bool device_mode = false;
  bool harrok = false;    // -p n: the print server takes the port header on 9400
  int adapter_port = -1;  // none until -p n or the probe of 9400 sets it
  int ir_port = 9200;
  int job = STDIN_FILENO;
};

// Reads the command line into the options and the notification settings
// (delivery bits, -r, the trace); ends the program on an error.
NetfeedOptions read_netfeed_options(int argc, char **argv);
