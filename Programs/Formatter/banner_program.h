// A queue's banner program: run directly, without a command interpreter,
// its output being the banner page.
#pragma once

#include <string>

// The six arguments: title, user and host ("-" when not given), queue,
// printer description, and the paper size (left out when empty).
struct BannerArguments {
  const char *title;
  const char *user;
  const char *host;
  std::string queue;
  std::string printer_desc;
  std::string paper_size;
};

// Runs the program at path with standard output inherited and waits for
// it: its exit status, 255 when it cannot be started or a signal ended it,
// or -1 after a message when it is missing or its owner may not execute it.
int run_banner_program(const char *program, const std::string &path, const BannerArguments &a);
