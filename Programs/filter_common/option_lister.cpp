/*
 * Turns a lister's arguments into a listing: the options become a request, the request the paths
 * of a compiled description and its text, the compiled file a tree, and the tree is walked in the
 * caller's style. A queue takes one step more, since its file is read into the program's global
 * option list to find the description's name, and the list is emptied again afterwards. A step
 * that fails ends the run with 255, and nothing is written to out until the tree has been read.
 */
#include "Programs/filter_common/option_lister.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Programs/filter_common/description_line.h"
#include "Programs/filter_common/description_tree.h"
#include "Programs/filter_common/option_walk.h"
#include "Programs/filter_common/queue_files.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/program_options.h"

namespace {

constexpr int kFailure = 255;

struct Request {
  const char *queue = nullptr;
  const char *description = nullptr;
  ListingSettings settings;
};

// The request of the command line; false on an unknown option.
bool read_options(int argc, char **argv, Request &request) {
  // The pointers kept from optarg point into argv, so the request must not outlive it. Arguments
  // left after the options are not looked at.
  for (int c; (c = getopt(argc, argv, "f:P:w:jbl")) != -1;) {
    switch (c) {
      case 'f':
        request.description = optarg;
        break;
      case 'P':
        request.queue = optarg;
        break;
      case 'w':
        // Text that is not a number gives 0, and then each list value starts on a line of its own.
        request.settings.width = atoi(optarg);
        break;
      case 'j':
        request.settings.job = true;
        break;
      case 'b':
        request.settings.banner = true;
        break;
      case 'l':
        request.settings.long_format = true;
        break;
      default:
        return false;
    }
  }
  // With -b alone the job section stays off; listing both sections takes -j and -b.
  if (!request.settings.job && !request.settings.banner) request.settings.job = true;
  return true;
}

// The compiled description and its text.
struct DescriptionFiles {
  std::string binary;
  std::string text;
};

DescriptionFiles named_description(const std::string &name) {
  return {paths::install_path("/etc/pdd/bin") + "/" + name + ".b",
          paths::install_path("/etc/pdd/text") + "/" + name};
}

// The files of the description a queue's "pdd" names: the compiled file as
// named, the text by the name before its ".b" (none without one).
DescriptionFiles queue_description(const std::string &pdd) {
  size_t suffix = pdd.find(".b");
  std::string text;
  if (suffix != std::string::npos)
    text = paths::install_path("/etc/pdd/text") + "/" + pdd.substr(0, suffix);
  return {paths::install_path("/etc/pdd/bin") + "/" + pdd, text};
}

// The description of the queue's file; false after the messages when the
// file cannot be read or names none.
bool read_queue(const char *program, const std::string &queue, DescriptionFiles &files) {
  std::string path = queue_file_path(queue);
  FILE *stream = fopen(path.c_str(), "re");
  if (!stream) {
    NLSfprintf(stderr, msg::GENCanNotOpenQueueDef_225, program, path.c_str());
    usage(program);
    return false;
  }
  // The call closes stream, so no path below has to.
  get_printer_info(stream);
  // Copied into a string before the list is emptied, so the name no longer depends on the list.
  std::string pdd = option_value("pdd");
  clear_options();
  if (pdd.empty()) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::GENMissingField_327, "pdd", path.c_str());
    return false;
  }
  files = queue_description(pdd);
  return true;
}

// The tree of a compiled description; null after the messages when the file
// is missing or gives no description.
DescriptionTree read_tree(const char *program, const std::string &binary) {
  // lstat does not follow a link, so a link to a missing file passes here and is left to the read
  // below.
  struct stat st;
  if (lstat(binary.c_str(), &st) != 0) {
    NLSfprintf(stderr, msg::GENFileNotFound_282, program, binary.c_str());
    return {};
  }
  DescriptionTree tree = DescriptionTree::read(binary);
  if (!tree) {
    NLSfprintf(stderr, msg::GENBigError_219, program);
    NLSfprintf(stderr, msg::DSPReasons_172, binary.c_str());
    NLSfprintf(stderr, msg::DSPCorrectProblem_159, binary.c_str(), "quorlin");
  }
  return tree;
}

}  // namespace

void usage(const char *program) { NLSfprintf(stderr, msg::DSPUsage_173, program); }

int run_option_lister(const char *program, int argc, char **argv, const ListingStyle &style,
                      FILE *out) {
  Request request;
  if (!read_options(argc, argv, request)) {
    usage(program);
    return kFailure;
  }
  // The negations reduce both pointers to present or absent. They are equal when both were given
  // or neither, and a set queue then means both.
  if (!request.queue == !request.description) {
    NLSfprintf(stderr, request.queue ? msg::DSPOnlyOne_171 : msg::DSPOneArg_170);
    usage(program);
    return kFailure;
  }
  DescriptionFiles files;
  if (request.queue) {
    if (!read_queue(program, request.queue, files)) return kFailure;
  } else {
    files = named_description(request.description);
  }
  DescriptionTree tree = read_tree(program, files.binary);
  if (!tree) return kFailure;

  std::string line = description_line(files.text);
  if (style.prints_description_line && !line.empty()) fprintf(out, "\n%s\n", line.c_str());
  OptionWalk(style, out).print_tag_value(*tree.get(), request.settings);
  fputs(style.end_of_output.c_str(), out);
  return 0;
}
