// optlist: the job and banner options of a queue's printer description, or
// of a description named directly, listed for a person on standard output.
//
//   optlist -P queue | -f description [-j] [-b] [-l] [-w width]
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Programs/filter_common/option_lister.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

const char *const kProgram = "optlist";
const char *const kSectionRule = "--------------------------\n";

// A composed message as a string.
std::string message(int n, ...) {
  va_list args;
  va_start(args, n);
  std::unique_ptr<char, decltype(&FRee)> text(theNLSText(n, args), &FRee);
  va_end(args);
  return text ? text.get() : "";
}

void print_header(FILE *out, const std::string &title) {
  const char *rule = "-----------------------------------------------------------\n";
  fputs(rule, out);
  fprintf(out, ">>>>>>>>>>          %s          <<<<<<<<<<\n", title.c_str());
  fputs(rule, out);
}

// Only the blocks of the four data streams are listed, each under its title.
bool data_stream_heading(FILE *out, const std::string &name) {
  const struct {
    const char *name;
    int title;
  } streams[] = {{"ps", msg::GENPSOptions_368},
                 {"pcl", msg::GENPCLOptions_366},
                 {"ppds", msg::GENPPDSOptions_367},
                 {"gl", msg::GENGLOptions_289}};
  for (const auto &stream : streams) {
    if (name != stream.name) continue;
    print_header(out, message(stream.title));
    return true;
  }
  return false;
}

void string_entry(FILE *out, const char *default_text, int max_length) {
  fputs(message(msg::DSPDefaultLength_163, default_text, max_length).c_str(), out);
}

void number_entry(FILE *out, int minimum, int maximum, int default_value) {
  fputs(message(msg::DSPMinMax_167, minimum, maximum, default_value).c_str(), out);
}

ListingStyle optlist_style() {
  ListingStyle style;
  style.prints_description_line = true;
  style.data_stream_heading = data_stream_heading;
  style.job_heading =
      std::string("\n") + kSectionRule + message(msg::DSPJobOptions_166) + kSectionRule;
  style.no_job_options = message(msg::DSPNoJob_169);
  style.banner_heading = kSectionRule + message(msg::DSPBannerOptions_158) + kSectionRule;
  style.no_banner_options = message(msg::DSPNoBannerOption_168);
  style.entry_end = "\n\n";
  style.after_tag_field = " ";
  style.default_marker = message(msg::DSPDefault_162);
  style.value_separator = ", ";
  style.line_break = "\n" + std::string(26, ' ');
  style.string_entry = string_entry;
  style.number_entry = number_entry;
  style.end_of_output = "";
  return style;
}

}  // namespace

int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  ListingStyle style = optlist_style();
  return run_option_lister(kProgram, argc, argv, style, stdout);
}
