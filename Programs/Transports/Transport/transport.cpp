// Transport: prints the command line of the transport program that
// delivers the jobs of a virtual queue (or of a virtual device).
//
//   Transport -q queue | -v device [-u user] [-h host] [-j job_information]
//             [-d mask -t trace_file]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Programs/Transports/Transport/transport_line.h"
#include "Programs/Transports/common/qnstrcpy.h"
#include "Programs/filter_common/filter_trace.h"
#include "Programs/filter_common/queue_files.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/program_options.h"
#include "datamodel/spool_files.h"

namespace {

const char *program = "Transport";

// Does not return, so the checks that call it need no way out of their own.
[[noreturn]] void usage_error() {
  NLSfprintf(stderr, msg::TRANUsage_2353, program);
  exit(255);
}

// The command-line values, cut to the lengths the program keeps.
struct Arguments {
  // The arrays start empty and a flag tells whether an option was given at all, since an empty
  // value would look the same. Job information has no flag: without -j it is passed on as an empty
  // text.
  char queue[255] = "";
  char device[255] = "";
  char user[255] = "";
  char host[255] = "";
  char info[1024] = "";
  bool has_queue = false, has_device = false, has_user = false, has_host = false;
};

// Leaves through usage_error on any mistake, so main receives only arguments that fit together.
Arguments read_arguments(int argc, char **argv) {
  Arguments a;
  FilterTrace tracing(program);
  if (argc == 1) usage_error();
  for (int c; (c = getopt(argc, argv, "q:h:u:v:d:t:j:")) != -1;) {
    switch (c) {
      case 'q':
        qnstrcpy(a.queue, optarg, sizeof a.queue), a.has_queue = true;
        break;
      case 'v':
        qnstrcpy(a.device, optarg, sizeof a.device), a.has_device = true;
        break;
      case 'u':
        qnstrcpy(a.user, optarg, sizeof a.user), a.has_user = true;
        break;
      case 'h':
        qnstrcpy(a.host, optarg, sizeof a.host), a.has_host = true;
        break;
      case 'j':
        qnstrcpy(a.info, optarg, sizeof a.info);
        break;
      default:
        // The options d and t arrive here, and so does the question mark getopt returns for an
        // unknown option or a missing value. What tracing does not take is a usage error.
        if (!tracing.take(c, optarg)) usage_error();
    }
  }
  // Checked only after all options are read, because -t may come after -d.
  if (!tracing.complete()) {
    fputs("\n\nSpecify a writable tracefile name\n", stderr);
    usage_error();
  }
  if (a.has_queue && a.has_device) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::TRANReason_2351);
    NLSfprintf(stderr, msg::TRANSolution_2352);
    usage_error();
  }
  return a;
}

}  // namespace

int main(int argc, char **argv) {
  // Opened before the arguments are read, as their errors already print messages from the
  // catalogue.
  openNLSMessageCatalogue(1);
  Arguments a = read_arguments(argc, argv);
  std::string devices = virtualDeviceDir() + "/";
  std::string vdd = devices + a.device;
  // Without -v the queue's file names the device. Both together cannot get here, since
  // read_arguments refuses them.
  if (!a.has_device) {
    std::string vqd = queue_file_path(a.queue);
    FILE *queue_file = fopen(vqd.c_str(), "r");
    if (!queue_file) {
      fputs("\n", stderr);
      NLSfprintf(stderr, msg::GENCantOpen_231, program, vqd.c_str());
      usage_error();
    }
    get_printer_info(queue_file);
    // When the queue has no device_name, vdd is left as the directory with its final slash.
    // Opening that for reading succeeds on Linux, and the error then comes from the missing
    // transport_type below.
    vdd = devices + option_value("device_name");
  }
  trace("device file %s\n", vdd);
  FILE *device_file = fopen(vdd.c_str(), "r");
  if (!device_file) {
    NLSfprintf(stderr, msg::TRANCantOpenDevice_2345, program, vdd.c_str());
    usage_error();
  }
  get_printer_info(device_file);

  std::string type = option_value("transport_type");
  if (type.empty()) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::TRANCouldNotFind_2346, "transport_type", vdd.c_str());
    NLSfprintf(stderr, msg::GENMissingField_327, "transport_type", vdd.c_str());
    exit(255);
  }
  trace("transport type %s\n", type);
  std::string ddd = paths::install_path("/etc/ddd/bin/solaris_2.b");
  // Stays empty unless one of the set-up functions fills it, so an unknown type and a failed
  // set-up both end in the check that follows.
  TransportLine line;
  if (type == "network" || type == "network_ejn")
    line = setup_network_device(a.has_user ? a.user : nullptr, a.has_host ? a.host : nullptr,
                                a.has_queue ? a.queue : nullptr, program, ddd, vdd, type, a.info);
  else if (type == "serial")
    line = setup_serial_device(program, ddd, vdd);
  else if (type == "parallel")
    line = setup_parallel_device(program, ddd, vdd);
  if (!line) {
    fprintf(stderr, "\n%s: transport failed. Program aborted.\n\n", program);
    exit(255);
  }
  trace("line %s\n", *line);
  // Reached only with a finished line. Messages go to the standard error output, so a caller that
  // runs this output gets the command and nothing else.
  printf("%s\n", line->c_str());
  return 0;
}
