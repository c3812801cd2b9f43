// The command-line options both network transports take alike.
#pragma once

#include <unistd.h>

struct TransportOptions {
  // The fields keep the lengths the command line has always been cut to.
  char host[128] = "";          // the printer host (-h or the one argument)
  char hostname[255] = " ";     // the host the job came from (-s)
  char job_name[255] = " ";     // -j
  char user[255] = "";          // -u or -M
  char admin[255] = "";         // -a
  char printer_name[255] = "";  // -n
  char logfile[1024] = "";      // -l
  int job = STDIN_FILENO;       // -f
  bool have_host = false;
};

// One of the shared option letters (x D u M a n f m w l r s j h) into the
// options and the notification settings; false for any other letter. A -f
// file that cannot be opened ends the program with 1, a -m or -w value
// outside its syntax with 255.
bool read_transport_option(int letter, const char *value, TransportOptions &o);

// After the options: without -h exactly one argument, not empty, names the
// printer host (otherwise message 53 and 255); the notification settings
// take the user, administrator, queue, host and log file.
void finish_transport_options(int argc, char **argv, TransportOptions &o);
