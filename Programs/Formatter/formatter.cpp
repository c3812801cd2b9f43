// Formatter: writes a job for the printer of a virtual queue, wrapped in the
// printer's initialisation codes, or the queue's banner page instead.
//
//   Formatter -q queue [-f file] [-s title] [-u user] [-h host]
//             [-p "tag=value ..."] [-b] [-d mask -t trace_file]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Programs/Formatter/banner_program.h"
#include "Programs/Formatter/formatter_codes.h"
#include "Programs/Formatter/job_stream.h"
#include "Programs/filter_common/code_lookup.h"
#include "Programs/filter_common/description_tree.h"
#include "Programs/filter_common/filter_trace.h"
#include "Programs/filter_common/printer_codes.h"
#include "Programs/filter_common/queue_files.h"
#include "Programs/filter_common/value_checks.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/program_options.h"

namespace {

const char *program = "Formatter";

// The printer description of the queue, kept where a run that ends early
// still finds it.
DescriptionTree tree;

void usage() { NLSfprintf(stderr, msg::FORUsage_197, program); }

// Callable from any depth. exit still destroys the static tree, but not the locals of main.
[[noreturn]] void fail() { exit(255); }

[[noreturn]] void usage_error() {
  usage();
  fail();
}

// The pointers refer to argv's own text and so last for the whole run; null means the flag was not
// given.
struct Options {
  const char *queue = nullptr;
  const char *host = nullptr;
  const char *user = nullptr;
  const char *title = nullptr;
  const char *pairs = nullptr;
  bool banner = false;
  int input = STDIN_FILENO;
};

Options read_options(int argc, char **argv) {
  Options o;
  FilterTrace tracing(program);
  for (int c; (c = getopt(argc, argv, "q:f:h:t:u:s:p:d:b")) != -1;) {
    switch (c) {
      case 'q':
        o.queue = optarg;
        break;
      case 'f':
        // Close-on-exec keeps the job file from being inherited by a banner program started later.
        o.input = open(optarg, O_RDONLY | O_CLOEXEC);
        if (o.input < 0) {
          NLSfprintf(stderr, msg::FORCanNotOpenThisInput_177, program, optarg);
          usage_error();
        }
        // The file name serves as title, and the later flag wins: "-f job.ps -s Report" gives
        // Report, the reverse order gives job.ps.
        o.title = optarg;
        break;
      case 's':
        o.title = optarg;
        break;
      case 'h':
        o.host = optarg;
        break;
      case 'u':
        o.user = optarg;
        break;
      case 'p':
        o.pairs = optarg;
        break;
      case 'b':
        o.banner = true;
        break;
      default:
        // -d and -t arrive here along with getopt's '?'. What the trace object does not take ends
        // the run.
        if (!tracing.take(c, optarg)) usage_error();
    }
  }
  // Asked only after the loop, since -d and -t may come in either order.
  if (!tracing.complete()) {
    fputs("\n\nERROR !! Specify a writable tracefile name\n", stderr);
    usage_error();
  }
  return o;
}

// The -p pairs: "tag=value" separated by one blank. A value replaces the
// queue's for this job when the queue has the option (or it is the form
// name) and the description accepts it.
void apply_job_options(const std::string &pairs, const std::string &ds) {
  MenuNode *menu = tree.menu();
  size_t at = 0;
  while (at < pairs.size()) {
    // With ds "ps" and pairs "copies=2 orient=landscape", the first round finds '=' at 6 and the
    // blank at 8, giving key ps_copies and value 2; the next round starts at 9 with ps_orient.
    // Text left without an '=' ends the loop.
    size_t equals = pairs.find('=', at);
    if (equals == std::string::npos) break;
    size_t end = pairs.find(' ', equals + 1);
    if (end == std::string::npos) end = pairs.size();
    std::string key = ds + "_" + pairs.substr(at, equals - at);
    std::string value = pairs.substr(equals + 1, end - equals - 1);
    // ps_form_name is let through even when the queue has no value for it. A pair that fails
    // either test is skipped, and the queue's own value stays in force.
    if ((key == "ps_form_name" || *option_value(key.c_str())) &&
        verify_value(key.c_str(), value.c_str(), menu) == 0) {
      option_change(key.c_str(), value.c_str());
      trace("job option %s\n", key + "=" + value);
    }
    at = end + 1;
  }
}

// stat follows symbolic links, so a link to a regular file counts; a path that cannot be read
// gives false.
bool is_regular_file(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The banner file of data stream ds: a full path, or a name in the
// installation's banners folder; a relative path with folders is refused.
std::string banner_path(const std::string &ds) {
  std::string name = option_value((ds + "_banner_file").c_str());
  // A full path is returned untested; main checks it when the banner is copied, and
  // run_banner_program when it is executed.
  if (name.starts_with("/")) return name;
  if (name.find('/') != std::string::npos) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::FORBannerError_174, name.c_str());
    fail();
  }
  std::string path = paths::install_path("/etc/banners") + "/" + name;
  // An empty name also ends here, since the path is then the banners folder itself.
  if (!is_regular_file(path)) {
    NLSfprintf(stderr, msg::GENFileNotFound_282, program, path.c_str());
    fail();
  }
  return path;
}

void read_description(const std::string &queue, const std::string &pdd) {
  std::string compiled = paths::install_path("/etc/pdd/bin") + "/" + pdd;
  // The text name is the compiled name cut at its first ".b": laser.b gives laser. Without a ".b"
  // the whole name is used.
  std::string text = paths::install_path("/etc/pdd/text") + "/" + pdd.substr(0, pdd.find(".b"));
  struct stat st;
  if (lstat(text.c_str(), &st) != 0) {
    NLSfprintf(stderr, msg::GENFileNotFound_282, program, text.c_str());
    fail();
  }
  // Unlike a missing text file, a missing compiled file only brings a message here; the test of
  // the tree below decides whether the run goes on.
  if (lstat(compiled.c_str(), &st) != 0)
    NLSfprintf(stderr, msg::FORCantFindCompile_178, program, compiled.c_str());
  trace("description %s\n", compiled);
  tree = DescriptionTree::read(compiled);
  if (!tree) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::FORPrintingError_192, queue.c_str());
    NLSfprintf(stderr, msg::FORReason_193);
    NLSfprintf(stderr, msg::FORFileNotFoundError_184, compiled.c_str());
    NLSfprintf(stderr, msg::FORFileMisspelled_183);
    NLSfprintf(stderr, msg::FORFileCorrupt_182);
    NLSfprintf(stderr, msg::FORCorrectProblem_180);
    NLSfprintf(stderr, msg::FORRecompile_194, compiled.c_str());
    NLSfprintf(stderr, msg::FORDefExists_181);
    NLSfprintf(stderr, msg::FORCheckReadme_179, "quorlin");
    NLSfprintf(stderr, msg::FORTSC_195);
    fail();
  }
}

}  // namespace

int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  Options o = read_options(argc, argv);
  if (!o.queue) {
    NLSfprintf(stderr, msg::FORMissingQueueDef_186, program);
    usage_error();
  }
  std::string queue = o.queue;
  std::string vqd = queue_file_path(queue);
  FILE *queue_file = fopen(vqd.c_str(), "r");
  if (!queue_file) {
    NLSfprintf(stderr, msg::GENCanNotOpenQueueDef_225, program, vqd.c_str());
    usage_error();
  }
  // Loads the queue's options, which the option_value calls below rely on.
  get_printer_info(queue_file);
  JobStream input(o.input);

  std::string ds = option_value("ds_list");
  trace("data stream %s\n", ds);
  if (ds.empty()) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::FORReason_193);
    NLSfprintf(stderr, msg::FORNoDataStream_188);
    NLSfprintf(stderr, msg::GENMissingField_327, "ds_list", vqd.c_str());
    NLSfprintf(stderr, msg::FORTempFix_196);
    NLSfprintf(stderr, msg::FORFixQueue_185, vqd.c_str());
    NLSfprintf(stderr, msg::FORTSC_195);
    fail();
  }
  // Passthrough needs no description. With -b it succeeds at once, without reading the job or
  // writing a page.
  if (ds == "passthrough") return o.banner || input.copy_to_output() ? 0 : 255;
  // Whatever is not recognised as PostScript is treated as pcl. From here on ds is the prefix of
  // option names such as ps_banner_file.
  if (ds == "automatic") ds = sniff_stream(input) == STREAM_POSTSCRIPT ? "ps" : "pcl";

  std::string pdd = option_value("pdd");
  if (pdd.empty()) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::FORNoName_189, pdd.c_str());
    NLSfprintf(stderr, msg::GENMissingField_327, "pdd", vqd.c_str());
    fail();
  }
  read_description(queue, pdd);
  // Must follow read_description, whose menu checks the values, and come before the option codes
  // are looked up, so that they use the job's values.
  if (o.pairs) apply_job_options(o.pairs, ds);

  std::string title = quoted_title(o.title);
  std::string user = quoted_user(o.user);
  // Keeps "no user given" apart from an empty user, as quoted_user returns an empty text for both
  // a missing user and nothing else would show the difference.
  const char *user_text = o.user ? user.c_str() : nullptr;
  int sequence_kind = CODE_INIT_SEQUENCE;
  std::string banner_file;
  if (o.banner) {
    if (strcmp(option_value((ds + "_banner_page").c_str()), "yes") != 0) return 0;
    // The switch was read for the original stream; everything after uses the banner's. With ds pcl
    // and banner_type ps, pcl_banner_page decides whether to print, but the file, its codes and
    // ps_execute_banner come from ps.
    if (*option_value("banner_type")) ds = option_value("banner_type");
    banner_file = banner_path(ds);
    sequence_kind = CODE_BANNER_INIT_SEQUENCE;
  }
  // Looks up one kind of code in the block named by ds. It captures ds by reference and so sees
  // the banner type set above; a missing code becomes an empty text.
  auto block_code = [&](int kind) {
    return get_printer_code(ds.c_str(), nullptr, tree.get(), kind, title.c_str(), user_text)
        .value_or("");
  };
  std::string sequence = block_code(sequence_kind);
  // Here the commas only separate codes and must not reach the printer. The sequence keeps its
  // commas, because get_converted_strings splits the names at them.
  std::string init_modes = remove_string_separator(block_code(CODE_INIT_MODES), ',');
  std::string end_string = block_code(CODE_END_STRING);

  // The order on the output is fixed: modes, option codes, end string, then the job or banner, and
  // last the special string.
  if (!init_modes.empty()) write_codes(init_modes);
  std::string converted = get_converted_strings(sequence, tree.get(), ',', title, user_text);
  if (!converted.empty()) write_codes(converted);
  if (!end_string.empty()) write_codes(end_string);

  int status = 0;
  if (!o.banner) {
    // A failed copy only sets the status, so the closing code below is still sent. A banner
    // program's own exit status is passed on the same way.
    if (!input.copy_to_output()) status = 255;
  } else if (strcmp(option_value((ds + "_execute_banner").c_str()), "yes") == 0) {
    // The program gets the title and user as given, not in their PJL quoting; missing ones stay
    // null and become "-" in run_banner_program.
    BannerArguments a{o.title,
                      o.user,
                      o.host,
                      queue,
                      option_value("printer_desc"),
                      option_value((ds + "_banner_paper_size").c_str())};
    status = run_banner_program(program, banner_file, a);
    // Only -1 is negative, and its message has already been printed.
    if (status < 0) fail();
  } else if (!is_regular_file(banner_file)) {
    NLSfprintf(stderr, msg::FORNoBanner_187, program, banner_file.c_str());
    fail();
  } else if (!copy_file_to_output(banner_file)) {
    NLSfprintf(stderr, msg::GENCantOpen_231, program, banner_file.c_str());
    fail();
  }
  std::string special = block_code(CODE_SPECIAL_STRING1);
  if (!special.empty()) write_codes(special);
  return status;
}
