// The pictures as installed: every file reads with libXpm, and every picture
// that the client loads under a fixed name is there, in the size its widget
// expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/pixmap/tests/installed_tree.h"

namespace {

namespace fs = std::filesystem;
using pixmap_test::installedPixmapDir;
using pixmap_test::readXpm;

TEST(InstalledPictures, EveryFileReadsWithLibXpm) {
  int count = 0;
  for (const auto &entry : fs::recursive_directory_iterator(installedPixmapDir())) {
    if (entry.path().extension() != ".xpm") continue;
    ++count;
    const pixmap_test::PictureSize size = readXpm(entry.path());
    EXPECT_TRUE(size.read) << entry.path() << ": libXpm status " << size.status;
    EXPECT_GT(size.width * size.height, 0u) << entry.path();
  }
  EXPECT_GT(count, 300);
}

// A picture loaded by name: its folder under the pixmap directory, and the
// size its widget gives it (0 x 0: the widget takes the picture's size).
struct FixedPicture {
  std::string folder;
  std::string name;
  unsigned width = 0;
  unsigned height = 0;
};

std::vector<FixedPicture> fixedPictures() {
  std::vector<FixedPicture> table = {
      {"icons", "splash_screen"},
      {"icons", "qn2"},
      {"icons", "ztkprt_icon"},
      // icon windows
      {"icons", "fpicon", 50, 48},
      {"icons", "fperror", 50, 48},
      // the status rows' bidirectional state
      {"icons", "blank"},
      {"icons", "unidi"},
      {"icons", "bidi"},
      {"icons", "bidi_esc"},
      // Find Printer
      {"icons", "search_idle"},
      {"icons", "search_start"},
      {"icons", "search_cancel_red"},
      {"icons", "search_cancel_yellow"},
      {"icons", "search_port_gray"},
      {"icons", "search_port_yellow"},
      // the graphic view's button bar, and its tabs
      {"icons", "chztkprt_icon"},
      {"icons", "resource_icon1"},
      {"icons", "quickup1_icon"},
      {"icons", "ztkprt_icon1"},
      {"icons", "exitup_icon"},
      {"icons", "lock_icon"},
      {"icons", "unlock_icon"},
      {"icons", "reset_printer_icon"},
      {"icons", "reset_adapter_icon"},
      {"icons", "Taboppanel", 63, 50},
      {"icons", "Taboption", 63, 50},
      {"icons", "Tabstatus", 63, 50},
      {"icons", "Tabink", 63, 50},
      // the graphic view's logos and the panel-lock indicator
      {"icons/20", "qn"},
      {"icons/20", "lock_oppanel", 25, 25},
      {"icons/20", "unlock_oppanel", 25, 25},
  };
  for (const char *size : {"10", "15", "20", "25", "30"}) {
    table.push_back({std::string("icons/") + size, "logo"});
    table.push_back({std::string("icons/") + size, "zentrok"});
  }
  for (const char *name :
       {"folder",           "folder_open",      "file_open",         "noinfo",
        "color_tree_icon",  "duplex_tree_icon", "serial_tree_icon",  "in_tree_icon",
        "manual_tree_icon", "env_tree_icon",    "tray_tree_icon",    "paper_tree_icon",
        "out_tree_icon",    "bin_tree_icon",    "options_tree_icon", "flash_tree_icon",
        "driver_tree_icon", "ram_tree_icon",    "ina_tree_icon",     "ink_tree_icon"})
    table.push_back({"icons/20", name, 20, 20});
  for (int step = 1; step <= 5; ++step)
    table.push_back({"icons/20", "toner_" + std::to_string(step)});
  for (const char *colour : {"b", "c", "m", "y"})
    for (int level = 1; level <= 10; ++level) {
      const std::string suffix = std::string(colour) + "_" + std::to_string(level);
      table.push_back({"icons/20", "toners_" + suffix});
      table.push_back({"icons/20", "tonerc_" + suffix});
    }
  return table;
}

TEST(InstalledPictures, EveryFixedNameIsThereInItsSize) {
  const std::vector<FixedPicture> table = fixedPictures();
  EXPECT_EQ(table.size(), 31u + 10u + 20u + 5u + 80u);
  for (const FixedPicture &picture : table) {
    const std::string path =
        installedPixmapDir() + "/" + picture.folder + "/" + picture.name + ".xpm";
    SCOPED_TRACE(picture.folder + "/" + picture.name);
    const pixmap_test::PictureSize size = readXpm(path);
    ASSERT_TRUE(size.read) << "libXpm status " << size.status;
    if (picture.width) {
      EXPECT_EQ(size.width, picture.width);
      EXPECT_EQ(size.height, picture.height);
    }
  }
}

// The pictures of one family sit side by side in one widget, so they share
// one size: the four bidirectional states in a status row, the levels of a
// supply on its card.
TEST(InstalledPictures, FamiliesShareOneSize) {
  const std::vector<std::vector<std::string>> families = {
      {"icons/blank", "icons/unidi", "icons/bidi", "icons/bidi_esc"},
      {"icons/20/toner_1", "icons/20/toner_3", "icons/20/toner_5"},
      {"icons/20/toners_b_1", "icons/20/toners_c_5", "icons/20/toners_m_10", "icons/20/toners_y_7"},
      {"icons/20/tonerc_b_1", "icons/20/tonerc_c_5", "icons/20/tonerc_m_10", "icons/20/tonerc_y_7"},
  };
  for (const auto &family : families) {
    const pixmap_test::PictureSize first = readXpm(installedPixmapDir() + "/" + family[0] + ".xpm");
    for (const std::string &member : family) {
      const pixmap_test::PictureSize size = readXpm(installedPixmapDir() + "/" + member + ".xpm");
      EXPECT_EQ(size.width, first.width) << member;
      EXPECT_EQ(size.height, first.height) << member;
    }
  }
}

}  // namespace
