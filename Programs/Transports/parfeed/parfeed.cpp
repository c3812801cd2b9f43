// parfeed: delivers a print job to a printer on a local parallel port.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Programs/Transports/common/device_feed.h"
#include "Programs/Transports/common/qnstrcpy.h"
#include "Programs/Transports/parfeed/bpp_write.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

// The most that copy_job is asked to handle in one block. The process tests send jobs of several
// such blocks plus a short last one.
constexpr size_t kBlockSize = 32768;

struct Options {
  char device[255] = "";
  char file[255] = "";
  bool ready_test = false;
  int job = STDIN_FILENO;
};

Options read_options(const feed::Program &program, int argc, char **argv) {
  Options o;
  int c;
  while ((c = getopt(argc, argv, "d:q:f:o")) != -1) {
    switch (c) {
      case 'd':
        qnstrcpy(o.device, optarg, sizeof o.device);
        break;
      // The option takes an argument and drops it, so a command line that carries -q is not
      // refused as unknown.
      case 'q':
        break;
      case 'f':
        feed::take_job_file(program, optarg, o.file, sizeof o.file, o.job);
        break;
      case 'o':
        o.ready_test = true;
        break;
      // getopt comes here for an unknown letter and for a missing argument alike.
      default:
        feed::usage(program);
        exit(1);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  const feed::Program program{argc > 0 ? argv[0] : "parfeed", msg::CATSparallelusage_54};
  Options o = read_options(program, argc, argv);
  // Abort handling is set up before the device is opened, because open_locked_device can wait for
  // another holder of the lock.
  feed::setup_abortjob(program);
  int fd = feed::open_locked_device(program, o.device);
  // The writer is chosen once for the whole job: only -o brings in write_buf, which waits for the
  // printer to be ready.
  feed::copy_job(program, o.job, fd, o.device, kBlockSize,
                 o.ready_test ? write_buf : feed::write_block);
  feed::release_device(program, fd, o.device);
  if (o.job != STDIN_FILENO) close(o.job);
  return 0;
}
