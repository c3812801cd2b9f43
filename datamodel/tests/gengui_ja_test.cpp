// Panel text in Japanese keeps its bytes from 0x80 on. A program of its own,
// since the language is fixed by the first time it is asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui_panel.h"

namespace {

TEST(PanelTextInJapanese, HighBytesStay) {
  setenv("LANG", "ja", 1);
  ASSERT_STREQ(getLanguageVar(), "ja");
  char text[] = "a\x01\x82\xff";
  PrinterOpPanel panel{};
  panel.screen = text;
  OPmapPanelText(&panel);
  EXPECT_EQ(std::string(text), std::string("a \x82\xff"));
}

}  // namespace
