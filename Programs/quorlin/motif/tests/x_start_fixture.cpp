/*
 * Starts the X client once per test binary and keeps what the start left for the cases to read.
 * Loading the binary builds the one environment and registers it; GoogleTest then calls SetUp
 * before the first case and TearDown after the last. SetUp lays out the file tree, brings up the
 * server and only then runs the client's start, with standard error captured around that call. The
 * free functions depend on it, as they use the client's shell or the environment's tree.
 */
#include "Programs/quorlin/motif/tests/x_start_fixture.h"

#include <X11/Xresource.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Programs/quorlin/core/motif_services.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/motif/xclient.h"
#include "datamodel/gengui.h"

namespace xstart {

namespace {

// A plain picture in two colours, kSplashWidth by kSplashHeight.
std::string splashPicture() {
  std::string xpm = "/* XPM */\nstatic char *splash[] = {\n\"" + std::to_string(kSplashWidth) +
                    " " + std::to_string(kSplashHeight) +
                    " 2 1\",\n\". c #203040\",\n\"o c #f0e0d0\",\n";
  // Every third row, from row 0, is light and the others dark; the last row goes without the comma
  // that separates XPM strings.
  for (int row = 0; row < kSplashHeight; ++row) {
    std::string line(kSplashWidth, row % 3 ? '.' : 'o');
    xpm += "\"" + line + "\"" + (row + 1 < kSplashHeight ? ",\n" : "\n");
  }
  return xpm + "};\n";
}

// Collects what fd 2 receives while it lives.
class StandardErrorCapture {
 public:
  StandardErrorCapture() {
    // What is already buffered goes to the old target first, or it would land in the captured
    // text.
    fflush(stderr);
    saved_ = dup(2);
    file_ = tmpfile();
    dup2(fileno(file_), 2);
  }
  std::string finish() {
    // The flush comes before fd 2 is put back, or text still buffered would miss the file. The
    // file and the saved descriptor are closed below, so finish() can be called only once.
    fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    std::string text;
    rewind(file_);
    for (int c; (c = fgetc(file_)) != EOF;) text += static_cast<char>(c);
    fclose(file_);
    return text;
  }

 private:
  int saved_ = -1;
  FILE *file_ = nullptr;
};

}  // namespace

void Environment::SetUp() {
  root_ = std::make_unique<testsupport::TempRoot>();
  setenv("LANG", "C", 1);
  unsetenv("LC_MESSAGES");
  unsetenv("XENVIRONMENT");
  if (setup_.installResourceFile) {
    std::filesystem::create_directories(root_->path("/usr/quorlin/etc/catalogs/C"));
    std::filesystem::copy_file(QUORLIN_SOURCE_DIR "/Programs/quorlin/motif/data/Quorlin",
                               root_->path("/usr/quorlin/etc/catalogs/C/Quorlin"));
  }
  if (setup_.installSplashPicture) {
    root_->write("/usr/quorlin/etc/pixmap/icons/splash_screen.xpm", splashPicture());
  }
  server_ = std::make_unique<testsupport::XServer>();
  server_->export_display();
  trap_ = std::make_unique<testsupport::XErrorTrap>();
  // vector_ points into the strings of texts_, so texts_ must be complete before the loop and keep
  // its size afterwards.
  texts_ = setup_.args;
  for (std::string &text : texts_) vector_.push_back(text.data());
  vector_.push_back(nullptr);
  // As the client starts: its hooks first.
  installClientHooks();
  int argc = static_cast<int>(texts_.size());
  StandardErrorCapture capture;
  result_ = setupXClient(&argc, vector_.data());
  errors_ = capture.finish();
  for (int i = 0; i < static_cast<int>(texts_.size()); ++i) after_.push_back(vector_[i]);
}

void Environment::TearDown() {
  // The toolkit stays up until the process ends; the server goes first.
  trap_.reset();
  server_.reset();
  root_.reset();
}

Environment &environment() {
  static Environment *const made = [] {
    auto *e = new Environment(startOptions());
    ::testing::AddGlobalTestEnvironment(e);
    return e;
  }();
  return *made;
}

namespace {

[[maybe_unused]] Environment &registered = environment();

}  // namespace

std::string resource(const std::string &name, const std::string &className) {
  char *type = nullptr;
  XrmValue value = {};
  if (!XrmGetResource(XtDatabase(XtDisplay(topLevel)), name.c_str(), className.c_str(), &type,
                      &value)) {
    return "";
  }
  // The size of a string resource counts its ending null: "500" has size 4 and gives three
  // characters. The check for 0 keeps the subtraction from wrapping.
  return std::string(value.addr, value.size ? value.size - 1 : 0);
}

void installShippedPixmaps() {
  namespace fs = std::filesystem;
  const fs::path pixmap = environment().root().path("/usr/quorlin/etc/pixmap");
  fs::create_directories(pixmap);
  constexpr auto kOptions = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
  fs::copy(QUORLIN_SHIPPED_DEFINITIONS, pixmap, kOptions);
  fs::copy(QUORLIN_SHIPPED_PICTURES, pixmap, kOptions);
  GenGuiForgetTypeList();
}

}  // namespace xstart
