// How an option lister prints each piece of its listing: optlist for a
// person, deskopts for the desktop's print dialog. The walk over a printer
// description is the same for both; only these pieces differ.
#pragma once

#include <cstdio>
#include <string>

struct ListingStyle {
  // The description line of the description's text.
  bool prints_description_line;
  // Writes the heading of the description block named name; false when a
  // block of that name is not listed.
  bool (*data_stream_heading)(FILE *out, const std::string &name);
  std::string job_heading;
  std::string no_job_options;
  std::string banner_heading;
  std::string no_banner_options;
  std::string entry_end;
  // What follows an option's name, left-aligned in its field.
  std::string after_tag_field;
  std::string default_marker;
  std::string value_separator;
  std::string line_break;
  // A string option by its default and longest length, a number option by
  // its range and default.
  void (*string_entry)(FILE *out, const char *default_text, int max_length);
  void (*number_entry)(FILE *out, int minimum, int maximum, int default_value);
  std::string end_of_output;
};

// What to list, and how wide.
struct ListingSettings {
  bool job = false;
  bool banner = false;
  bool long_format = false;
  int width = 79;
};
