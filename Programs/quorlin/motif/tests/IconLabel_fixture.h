// The process-wide set-up of the graphic view's widget tests: a private X
// server, the toolkit on it with the client's application class, and small
// helpers to build boards of pictures and look at what the server shows.
#pragma once

#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"
#include "tests/support/x_client.h"
#include "tests/support/x_server.h"

namespace iconlabel_test {

struct Options {
  std::string language = "C";
  // Lines put into the display's resource database before any widget.
  std::vector<std::string> resources;
};

// What the binary starts with, given by its test file.
Options options();

class Environment : public ::testing::Environment {
 public:
  explicit Environment(Options options) : options_(std::move(options)) {}
  void SetUp() override;
  void TearDown() override;
  const testsupport::XServer &server() const { return *server_; }

 private:
  Options options_;
  std::unique_ptr<testsupport::TempRoot> root_;
  std::unique_ptr<testsupport::XServer> server_;
  std::unique_ptr<testsupport::XErrorTrap> trap_;
};

Environment &environment();
Display *display();

// Processes what is pending and what a round trip brings.
void settle();
// A colour by name.
Pixel pixel(const char *name);
// A loaded font the caller may keep for the process.
XFontStruct *font(const char *name);

// A picture made from XPM rows (the header line, the colours, the pixels);
// "None" pixels leave holes in its mask.
class Picture {
 public:
  explicit Picture(const std::vector<std::string> &xpm);
  ~Picture();
  Picture(const Picture &) = delete;
  Picture &operator=(const Picture &) = delete;
  Pixmap pixmap = 0;
  Pixmap mask = 0;
  int width = 0;
  int height = 0;
};

// A top-level shell at (x, y) holding a board of width by height on which
// children keep the places and sizes they ask for. Destroyed with the object.
class Board {
 public:
  Board(int x, int y, int width, int height);
  ~Board();
  Board(const Board &) = delete;
  Board &operator=(const Board &) = delete;
  Widget board() const { return board_; }
  // Pops the shell up and waits until it is shown and drawn.
  void show();

 private:
  Widget shell_ = nullptr;
  Widget board_ = nullptr;
};

// The pixels of a window's area, row by row.
std::vector<std::vector<Pixel>> pixels(Window window, int x, int y, int width, int height);
// A window's bounding shape as rows of '#' (inside) and '.' (outside).
std::vector<std::string> outline(Window window, int width, int height);
// Whether the window carries a bounding shape.
bool boundingShaped(Window window);

// Counts the Expose events a widget receives while it lives.
class ExposeCounter {
 public:
  explicit ExposeCounter(Widget w);
  ~ExposeCounter();
  ExposeCounter(const ExposeCounter &) = delete;
  ExposeCounter &operator=(const ExposeCounter &) = delete;
  int count = 0;

 private:
  static void seen(Widget, XtPointer self, XEvent *event, Boolean *);
  Widget widget_;
};

}  // namespace iconlabel_test
