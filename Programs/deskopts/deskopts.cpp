// deskopts: the job and banner options of a queue's printer description, or
// of a description named directly, written for the desktop's print dialog
// to the user's option file.
//
//   deskopts -P queue | -f description [-j] [-b] [-l] [-w width]
#include <cstdio>
#include <string>

#include "Programs/deskopts/option_file.h"
#include "Programs/filter_common/option_lister.h"
#include "common_libraries/NLS/nls.h"

namespace {

const char *const kProgram = "deskopts";

// Every description block is listed; the dialog knows the data streams by
// a "==" mark, which for "gl" runs on into what follows.
bool data_stream_heading(FILE *out, const std::string &name) {
  if (name == "ps" || name == "pcl" || name == "ppds") fputs("==\n", out);
  if (name == "gl") fputs("==", out);
  return true;
}

void string_entry(FILE *out, const char *default_text, int max_length) {
  fprintf(out, "%s  -default, %d", default_text, max_length);
}

void number_entry(FILE *out, int minimum, int maximum, int default_value) {
  fprintf(out, "min=%d  max=%d default=%d ", minimum, maximum, default_value);
}

ListingStyle deskopts_style() {
  ListingStyle style;
  style.prints_description_line = false;
  style.data_stream_heading = data_stream_heading;
  style.no_job_options = "noJob";
  style.no_banner_options = "noBannerOptions";
  style.entry_end = " ##\n\n";
  style.default_marker = "-default";
  style.value_separator = "  ";
  style.line_break = "\n" + std::string(25, ' ');
  style.string_entry = string_entry;
  style.number_entry = number_entry;
  style.end_of_output = "%%";
  return style;
}

}  // namespace

int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  FILE *out = open_option_file(option_file_name());
  if (!out) {
    usage(kProgram);
    return 255;
  }
  int status = run_option_lister(kProgram, argc, argv, deskopts_style(), out);
  // A file the dialog would read short is no success.
  if (fclose(out) != 0 && status == 0) status = 255;
  return status;
}
