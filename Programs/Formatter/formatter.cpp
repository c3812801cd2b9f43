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
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/program_options.h"

namespace {

enum : int {
  MSG_BANNER_PATH = 174,
  MSG_CANNOT_OPEN_INPUT = 177,
  MSG_COMPILING = 178,
  MSG_README = 179,
  MSG_CORRECT = 180,
  MSG_DEFINITION_EXISTS = 181,
  MSG_FILE_CORRUPT = 182,
  MSG_MISSPELLED = 183,
  MSG_FILE_NOT_FOUND_ERROR = 184,
  MSG_FIX_QUEUE = 185,
  MSG_MISSING_QUEUE = 186,
  MSG_NO_BANNER = 187,
  MSG_NO_DATA_STREAM = 188,
  MSG_NO_NAME = 189,
  MSG_NO_PERMISSION = 190,
  MSG_PRINTING_ERROR = 192,
  MSG_REASON = 193,
  MSG_RECOMPILE = 194,
  MSG_SUPPORT = 195,
  MSG_TEMPORARY_FIX = 196,
  MSG_USAGE = 197,
  MSG_ERROR = 219,
  MSG_CANNOT_OPEN_QUEUE = 225,
  MSG_CANNOT_OPEN = 231,
  MSG_NOT_FOUND = 282,
  MSG_MISSING_FIELD = 327,
};

const char *program = "Formatter";

// The printer description of the queue, kept where a run that ends early
// still finds it.
DescriptionTree tree;

void usage() { NLSfprintf(stderr, MSG_USAGE, program); }

[[noreturn]] void fail() { exit(255); }

[[noreturn]] void usage_error() {
  usage();
  fail();
}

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
        o.input = open(optarg, O_RDONLY | O_CLOEXEC);
        if (o.input < 0) {
          NLSfprintf(stderr, MSG_CANNOT_OPEN_INPUT, program, optarg);
          usage_error();
        }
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
        if (!tracing.take(c, optarg)) usage_error();
    }
  }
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
    size_t equals = pairs.find('=', at);
    if (equals == std::string::npos) break;
    size_t end = pairs.find(' ', equals + 1);
    if (end == std::string::npos) end = pairs.size();
    std::string key = ds + "_" + pairs.substr(at, equals - at);
    std::string value = pairs.substr(equals + 1, end - equals - 1);
    if ((key == "ps_form_name" || *option_value(key.c_str())) &&
        verify_value(key.c_str(), value.c_str(), menu) == 0) {
      option_change(key.c_str(), value.c_str());
      trace("job option %s\n", key + "=" + value);
    }
    at = end + 1;
  }
}

bool is_regular_file(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The banner file of data stream ds: a full path, or a name in the
// installation's banners folder; a relative path with folders is refused.
std::string banner_path(const std::string &ds) {
  std::string name = option_value((ds + "_banner_file").c_str());
  if (name.starts_with("/")) return name;
  if (name.find('/') != std::string::npos) {
    NLSfprintf(stderr, MSG_ERROR, program);
    NLSfprintf(stderr, MSG_BANNER_PATH, name.c_str());
    fail();
  }
  std::string path = paths::install_path("/etc/banners") + "/" + name;
  if (!is_regular_file(path)) {
    NLSfprintf(stderr, MSG_NOT_FOUND, program, path.c_str());
    fail();
  }
  return path;
}

void read_description(const std::string &queue, const std::string &pdd) {
  std::string compiled = paths::install_path("/etc/pdd/bin") + "/" + pdd;
  std::string text = paths::install_path("/etc/pdd/text") + "/" + pdd.substr(0, pdd.find(".b"));
  struct stat st;
  if (lstat(text.c_str(), &st) != 0) {
    NLSfprintf(stderr, MSG_NOT_FOUND, program, text.c_str());
    fail();
  }
  if (lstat(compiled.c_str(), &st) != 0)
    NLSfprintf(stderr, MSG_COMPILING, program, compiled.c_str());
  trace("description %s\n", compiled);
  tree = DescriptionTree::read(compiled);
  if (!tree) {
    NLSfprintf(stderr, MSG_ERROR, program);
    NLSfprintf(stderr, MSG_PRINTING_ERROR, queue.c_str());
    NLSfprintf(stderr, MSG_REASON);
    NLSfprintf(stderr, MSG_FILE_NOT_FOUND_ERROR, compiled.c_str());
    NLSfprintf(stderr, MSG_MISSPELLED);
    NLSfprintf(stderr, MSG_FILE_CORRUPT);
    NLSfprintf(stderr, MSG_CORRECT);
    NLSfprintf(stderr, MSG_RECOMPILE, compiled.c_str());
    NLSfprintf(stderr, MSG_DEFINITION_EXISTS);
    NLSfprintf(stderr, MSG_README, "quorlin");
    NLSfprintf(stderr, MSG_SUPPORT);
    fail();
  }
}

}  // namespace

int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  Options o = read_options(argc, argv);
  if (!o.queue) {
    NLSfprintf(stderr, MSG_MISSING_QUEUE, program);
    usage_error();
  }
  std::string queue = o.queue;
  std::string vqd = queue_file_path(queue);
  FILE *queue_file = fopen(vqd.c_str(), "r");
  if (!queue_file) {
    NLSfprintf(stderr, MSG_CANNOT_OPEN_QUEUE, program, vqd.c_str());
    usage_error();
  }
  get_printer_info(queue_file);
  JobStream input(o.input);

  std::string ds = option_value("ds_list");
  trace("data stream %s\n", ds);
  if (ds.empty()) {
    NLSfprintf(stderr, MSG_ERROR, program);
    NLSfprintf(stderr, MSG_REASON);
    NLSfprintf(stderr, MSG_NO_DATA_STREAM);
    NLSfprintf(stderr, MSG_MISSING_FIELD, "ds_list", vqd.c_str());
    NLSfprintf(stderr, MSG_TEMPORARY_FIX);
    NLSfprintf(stderr, MSG_FIX_QUEUE, vqd.c_str());
    NLSfprintf(stderr, MSG_SUPPORT);
    fail();
  }
  if (ds == "passthrough") return o.banner || input.copy_to_output() ? 0 : 255;
  if (ds == "automatic") ds = sniff_stream(input) == STREAM_POSTSCRIPT ? "ps" : "pcl";

  std::string pdd = option_value("pdd");
  if (pdd.empty()) {
    NLSfprintf(stderr, MSG_ERROR, program);
    NLSfprintf(stderr, MSG_NO_NAME, pdd.c_str());
    NLSfprintf(stderr, MSG_MISSING_FIELD, "pdd", vqd.c_str());
    fail();
  }
  read_description(queue, pdd);
  if (o.pairs) apply_job_options(o.pairs, ds);

  std::string title = quoted_title(o.title);
  std::string user = quoted_user(o.user);
  const char *user_text = o.user ? user.c_str() : nullptr;
  int sequence_kind = CODE_INIT_SEQUENCE;
  std::string banner_file;
  if (o.banner) {
    if (strcmp(option_value((ds + "_banner_page").c_str()), "yes") != 0) return 0;
    if (*option_value("banner_type")) ds = option_value("banner_type");
    banner_file = banner_path(ds);
    sequence_kind = CODE_BANNER_INIT_SEQUENCE;
  }
  auto block_code = [&](int kind) {
    return get_printer_code(ds.c_str(), nullptr, tree.get(), kind, title.c_str(), user_text)
        .value_or("");
  };
  std::string sequence = block_code(sequence_kind);
  std::string init_modes = remove_string_separator(block_code(CODE_INIT_MODES), ',');
  std::string end_string = block_code(CODE_END_STRING);

  if (!init_modes.empty()) write_codes(init_modes);
  std::string converted = get_converted_strings(sequence, tree.get(), ',', title, user_text);
  if (!converted.empty()) write_codes(converted);
  if (!end_string.empty()) write_codes(end_string);

  int status = 0;
  if (!o.banner) {
    if (!input.copy_to_output()) status = 255;
  } else if (strcmp(option_value((ds + "_execute_banner").c_str()), "yes") == 0) {
    BannerArguments a{o.title,
                      o.user,
                      o.host,
                      queue,
                      option_value("printer_desc"),
                      option_value((ds + "_banner_paper_size").c_str())};
    status = run_banner_program(program, banner_file, a);
    if (status < 0) fail();
  } else if (!is_regular_file(banner_file)) {
    NLSfprintf(stderr, MSG_NO_BANNER, program, banner_file.c_str());
    fail();
  } else if (!copy_file_to_output(banner_file)) {
    NLSfprintf(stderr, MSG_CANNOT_OPEN, program, banner_file.c_str());
    fail();
  }
  std::string special = block_code(CODE_SPECIAL_STRING1);
  if (!special.empty()) write_codes(special);
  return status;
}
