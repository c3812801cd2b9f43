/*
 * Builds the path of a queue's file and loads such a file into the global option list, which is
 * emptied first.
 */
#include "Programs/filter_common/queue_files.h"

#include <cstdlib>

#include "datamodel/program_options.h"
#include "datamodel/spool_files.h"

std::string queue_file_path(const std::string &queue) {
  return virtualQueueDir() + "/" + queue + "/." + queue;
}

int get_printer_info(FILE *stream) {
  clear_options();
  char *line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  while ((length = getline(&line, &capacity, stream)) > 0) {
    std::string text(line, static_cast<size_t>(length));
    size_t equals = text.find('=');
    std::string key, value;
    if (equals == std::string::npos) {
      key = text;
    } else if (equals > 0) {
      key = text.substr(0, equals);
      value = text.substr(equals + 1);
      // The last line of a file may have no newline to remove.
      if (!value.empty() && value.back() == '\n') value.pop_back();
    }
    option_add(key.c_str(), value.c_str());
  }
  // getline reuses this one buffer for all lines, so it is freed once, after the loop.
  free(line);
  fclose(stream);
  return 0;
}
