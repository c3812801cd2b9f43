// The installed printer-type definitions, read by the client's own readers:
// every type of printers.def has its folder and icons, a fullgui.def that
// reads cleanly and names only pictures that exist, an oppanel.def whose
// picture-form places lie on its panel picture, status.def files whose
// every definition is made, and status pictures only under keys that the
// status code makes for a status that is defined.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Programs/quorlin/motif/fullgui.h"
#include "Programs/quorlin/motif/picture_composition.h"
#include "Programs/quorlin/motif/pixmap/tests/installed_tree.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/nodes.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"
#include "datamodel/tests/message_spy.h"
#include "protocol/qn_response.h"

namespace {

using pixmap_test::readXpm;
using testsupport::raisedNames;
using Strings = std::vector<std::string>;

// The picture of a widget whose size is fixed.
constexpr unsigned kIconWidth = 50, kIconHeight = 48;
constexpr unsigned kPanelWidth = 405, kPanelHeight = 280;
constexpr unsigned kHeadTool = 55;

class TypeDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::clearMessages(); }
  void TearDown() override {
    FullGuiForgetUncachedDefinitions();
    forgetStatusArray();
  }

  std::vector<PrinterTypeEntry *> types() const {
    std::vector<PrinterTypeEntry *> out;
    PrinterTypeList *list = GenGuiGetTypeList();
    for (int i = 0; i < list->count; ++i) out.push_back(&list->entries[i]);
    return out;
  }
  // A picture of the type's folder.
  pixmap_test::PictureSize typePicture(const PrinterTypeEntry &entry,
                                       const std::string &name) const {
    return readXpm(std::string(entry.directory) + "/" + name + ".xpm");
  }
  pixmap_test::PictureSize iconPicture(const std::string &name) const {
    return readXpm(tree.pixmap("icons/") + name + ".xpm");
  }

  pixmap_test::InstalledTree tree;
};

std::vector<const PictureNode *> picturesOf(const FullGuiGraphic &area) {
  std::vector<const PictureNode *> out;
  for (int g = 0; g <= area.sizes->last; ++g) {
    const NodeArray *group = static_cast<const NodeArray *>(area.sizes->items[g]->record);
    for (int p = 0; p <= group->last; ++p)
      out.push_back(static_cast<const PictureNode *>(group->items[p]->record));
  }
  return out;
}

TEST_F(TypeDefinitionsTest, EveryTypeRuleHasItsType) {
  std::set<int> numbers;
  for (const PrinterTypeEntry *entry : types()) numbers.insert(entry->type);
  EXPECT_EQ(raisedNames(), Strings{});
  // A plain printer, informational status, one toner, four toners, ink with
  // its head tool, ink by totals, a wide and a tall picture area, two print
  // servers.
  for (int type : {5, 7, 8, 9, 13, 15, 18, 20, 1005, 2000})
    EXPECT_EQ(numbers.count(type), 1u) << "type " << type;
}

TEST_F(TypeDefinitionsTest, EveryTypeHasItsFolderAndIcons) {
  for (const PrinterTypeEntry *entry : types()) {
    SCOPED_TRACE(entry->directory);
    for (char state : {0, 1, 2}) {
      const pixmap_test::PictureSize icon =
          typePicture(*entry, GenGuiGetPrinterIcon(entry->type, state));
      ASSERT_TRUE(icon.read) << GenGuiGetPrinterIcon(entry->type, state);
      EXPECT_EQ(icon.width, kIconWidth);
      EXPECT_EQ(icon.height, kIconHeight);
    }
  }
}

TEST_F(TypeDefinitionsTest, EveryFullGuiReadsCleanlyAndNamesOnlyPicturesThatExist) {
  for (const PrinterTypeEntry *entry : types()) {
    SCOPED_TRACE(entry->directory);
    const FullGuiDefinition *def = FullGuiGetStruct(entry->type);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(raisedNames(), Strings{});
    EXPECT_GT(def->panelCount, 0);
    EXPECT_GT(def->barCount, 0);
    // Each information area puts a tree on the options card: one is enough.
    EXPECT_EQ(def->areaCount, 1);
    ASSERT_EQ(def->graphicCount, 1);
    for (int b = 0; b < def->barCount; ++b)
      for (int i = 0; i < def->bars[b].count; ++i) {
        const FullGuiButton &button = def->bars[b].buttons[i];
        for (const char *picture : {button.picture, button.armed, button.insensitive})
          if (picture) EXPECT_TRUE(iconPicture(picture).read) << picture;
      }
    for (int i = 0; i < def->areas[0].count; ++i) {
      const FullGuiStatusItem &item = def->areas[0].items[i];
      if (std::string(item.second) != "*")
        EXPECT_TRUE(typePicture(*entry, item.second).read) << item.second;
    }
    const FullGuiGraphic &area = def->graphics[0];
    EXPECT_GT(area.sizes->last, -1);
    for (const PictureNode *picture : picturesOf(area)) {
      const pixmap_test::PictureSize size = typePicture(*entry, picture->file);
      ASSERT_TRUE(size.read) << picture->key << ": " << picture->file;
      // A stacked picture moves its neighbours by its stated height.
      if (picture->yRelation != 0)
        EXPECT_EQ(static_cast<unsigned>(picture->height), size.height)
            << picture->key << ": " << picture->file;
    }
  }
}

// Placed as the view places them, with every picture of a size group in the
// list at once (all trays stacked, all bins), the pictures stay on the
// area's tile board.
TEST_F(TypeDefinitionsTest, PicturesStayOnTheTileBoard) {
  constexpr int kWideType = 18, kWiderTile = 100;
  for (const PrinterTypeEntry *entry : types()) {
    SCOPED_TRACE(entry->directory);
    const FullGuiGraphic *area = FullGuiGetGraphics(entry->type, 0);
    ASSERT_NE(area, nullptr);
    const int width = area->tileWidth + (entry->type == kWideType ? kWiderTile : 0);
    for (int g = 0; g <= area->sizes->last; ++g) {
      const NodeArray *group = static_cast<const NodeArray *>(area->sizes->items[g]->record);
      for (int p = 0; p <= group->last; ++p) {
        const PictureNode *picture = static_cast<const PictureNode *>(group->items[p]->record);
        const pixmap_test::PictureSize size = typePicture(*entry, picture->file);
        const int x = calcXCoord(picture), y = calcYCoord(picture, group);
        SCOPED_TRACE(std::string(area->sizes->items[g]->name) + " " + picture->key);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + static_cast<int>(size.width), width);
        EXPECT_LE(y + static_cast<int>(size.height), area->tileHeight);
      }
    }
  }
}

// The bar's buttons call the named callbacks; those whose menu entries need
// a privileged user are offered to privileged users only.
TEST_F(TypeDefinitionsTest, ButtonsCallNamedCallbacksAndGuardPrivilegedOnes) {
  const std::set<std::string> named = {"lock_oppanel()",
                                       "unlock_oppanel()",
                                       "detailed_settings()",
                                       "quick_setup()",
                                       "resource_manager()",
                                       "ztkprt()",
                                       "exit()",
                                       "display_button_bar_one()",
                                       "display_button_bar_two()",
                                       "display_button_bar_three()",
                                       "display_button_bar_four()",
                                       "reset_adapter()",
                                       "reset_printer()",
                                       "create_ext_status()"};
  const std::set<std::string> privileged = {"lock_oppanel()",  "unlock_oppanel()",
                                            "reset_adapter()", "reset_printer()",
                                            "quick_setup()",   "ztkprt()"};
  for (const PrinterTypeEntry *entry : types()) {
    SCOPED_TRACE(entry->directory);
    const FullGuiDefinition *def = FullGuiGetStruct(entry->type);
    ASSERT_NE(def, nullptr);
    for (int b = 0; b < def->barCount; ++b)
      for (int i = 0; i < def->bars[b].count; ++i) {
        const FullGuiButton &button = def->bars[b].buttons[i];
        EXPECT_EQ(named.count(button.callback), 1u) << button.callback;
        if (privileged.count(button.callback)) EXPECT_EQ(button.privileged, 1) << button.callback;
      }
  }
}

TEST_F(TypeDefinitionsTest, EveryPanelLiesOnItsPicture) {
  for (const PrinterTypeEntry *entry : types()) {
    SCOPED_TRACE(entry->directory);
    ASSERT_NE(OPgetDefinition(entry->type), nullptr);
    EXPECT_EQ(raisedNames(), Strings{});
    const pixmap_test::PictureSize face = typePicture(*entry, "oppanel_GUI");
    ASSERT_TRUE(face.read);
    EXPECT_LE(face.width, kPanelWidth);
    EXPECT_LE(face.height, kPanelHeight);
    const int width = static_cast<int>(face.width), height = static_cast<int>(face.height);
    ASSERT_GT(OPgetScreens(entry->type), 0);
    // A sound raises a notice every time a panel is built.
    EXPECT_EQ(OPgetSounds(entry->type), 0);
    for (int i = 0; i < OPgetScreens(entry->type); ++i) {
      const PanelScreen *s = OPgetScreen(entry->type, i);
      EXPECT_GE(s->x, 0);
      EXPECT_LT(s->x, width);
      EXPECT_LT(s->y, height);
    }
    for (int i = 0; i < OPgetLEDs(entry->type); ++i) {
      const PanelLed *l = OPgetLED(entry->type, i);
      EXPECT_LE(l->x + l->windowWidth, width) << l->label;
      EXPECT_LE(l->y + l->windowHeight, height) << l->label;
    }
    for (int i = 0; i < OPgetButtons(entry->type); ++i) {
      const PanelButton *b = OPgetButton(entry->type, i);
      EXPECT_LE(b->x + b->pixelWidth, width) << b->label;
      EXPECT_LE(b->y + b->pixelHeight, height) << b->label;
    }
  }
}

TEST_F(TypeDefinitionsTest, EveryStatusDefinitionIsMade) {
  initStatusArray();
  EXPECT_EQ(raisedNames(), Strings{});
  // The files as the reader sees them: the threes before "LAST".
  std::map<std::string, int> expected;
  auto threes = [](const std::string &path) {
    char **strings = GenGuiReadFile(path.c_str());
    int n = 0;
    while (strings && strings[n][0] && std::string(strings[n]) != "LAST") ++n;
    return n / 3;
  };
  expected["NORMAL"] = threes(tree.pixmap("status.def"));
  for (const PrinterTypeEntry *entry : types()) {
    const std::string path = std::string(entry->directory) + "/status.def";
    if (!std::filesystem::exists(path)) continue;
    expected["Printer#" + std::to_string(entry->type)] = threes(path);
  }
  NodeArray *lists = getStatusArray();
  ASSERT_EQ(lists->last + 1, static_cast<int>(expected.size()));
  for (int i = 0; i <= lists->last; ++i) {
    const std::string name = lists->items[i]->name;
    const NodeArray *list = static_cast<const NodeArray *>(lists->items[i]->record);
    EXPECT_EQ(list->last + 1, expected[name]) << name;
    for (int d = 0; d <= list->last; ++d) EXPECT_NE(list->items[d], nullptr) << name << " " << d;
  }
}

// Keys of the configuration (the printer's general information).
bool isConfigurationKey(const std::string &key) {
  static const std::regex kConfiguration(
      "BASE_PRINTER|SIDEVIEW|DUPLEX|TENV[0-9]+|(U|T|F|MP|ME|MT)[0-9]+F[01]C[0-9]+|O[0-9]+C[0-9]+|"
      "PH[0-9]+L[0-9]+|F([0-9]+[01][0-9]+)*(DUP)?|S[0-9]+|O[0-9]+");
  return std::regex_match(key, kConfiguration);
}

ExtStatusBlock block(int area, int location, int id, int code, int low) {
  ExtStatusBlock b{};
  b.area = static_cast<uint8_t>(area);
  b.location = static_cast<uint8_t>(location);
  b.id = static_cast<uint8_t>(id);
  b.alert_code = static_cast<uint8_t>(code);
  b.value_type = QN_VALUE_WORD;
  b.value.word = static_cast<uint16_t>(low);
  return b;
}

// Whether the status code makes key for some status record of a printer of
// the type: the key is read back into the record it names and made again.
bool statusCodeMakes(const std::string &key, int type) {
  static const std::regex kRegular("[RH]([0-9]+)");
  static const std::regex kExtended(
      "([EI])A([0-9]+)L([0-9]+)I([0-9]+|I(MP|ME|MT|U|T|F)[0-9]+|I|O[0-9]+|S[0-9]+|)"
      "C([0-9]+)(T2N([0-9]))?");
  static const std::regex kAlert("ESCS([0-9]+)G([0-9]+)I([0-9]+)C([0-9]+)");
  std::smatch m;
  if (std::regex_match(key, m, kRegular)) {
    for (const std::string &made : regularStatusKeys(std::stoi(m[1]), type))
      if (made == key) return true;
    return false;
  }
  if (std::regex_match(key, m, kAlert)) {
    StatusAlertEntry alert{};
    alert.columns[0] = std::stoul(m[1]);
    alert.columns[2] = std::stoul(m[2]);
    alert.columns[3] = std::stoul(m[3]);
    alert.columns[5] = std::stoul(m[4]);
    return alertStatusKey(alert) == key;
  }
  if (!std::regex_match(key, m, kExtended)) return false;
  const char list = m.str(1)[0];
  const int area = std::stoi(m[2]), location = std::stoi(m[3]), code = std::stoi(m[6]);
  const int low = m[8].matched ? std::stoi(m[8]) : 0;
  const std::string middle = m[4];
  static const std::regex kNumber("[0-9]+");
  std::smatch n;
  const int number = std::regex_search(middle, n, kNumber) ? std::stoi(n[0]) : 0;
  const ExtStatusBlock b = block(area, location, number, code, low);
  if (extendedStatusKey(list, b, type, nullptr) == key) return true;
  // An input named by the printer's input table: its kind and number.
  static const char *const kKinds[] = {"U", "T", "F", "MP", "ME", "MT"};
  GeneralInput input{};
  GeneralInputTable inputs{};
  for (uint8_t kind = 0; kind < 6; ++kind) {
    input.first = kind;
    input.number = static_cast<uint8_t>(number);
    input.third = static_cast<uint8_t>(number);
    inputs.count = middle == "I" ? 0 : 1;
    inputs.rows[0] = &input;
    if (middle != "I" && m.str(5) != kKinds[kind]) continue;
    if (extendedStatusKey(list, b, type, &inputs) == key) return true;
  }
  return false;
}

// An "II" status picture variant names the capacity of an input that the
// same size group draws: "<key>#500" for a 500-sheet tray 2 needs a tray 2
// of 500 sheets.
bool variantHasItsInput(const std::string &key, int capacity,
                        const std::set<std::string> &configuration) {
  static const std::regex kMarked(".*II(MP|ME|MT|U|T|F)([0-9]+).*");
  std::smatch m;
  if (!std::regex_match(key, m, kMarked)) return false;
  const std::regex input(m.str(1) + m.str(2) + "F[01]C" + std::to_string(capacity));
  for (const std::string &k : configuration)
    if (std::regex_match(k, input)) return true;
  return false;
}

TEST_F(TypeDefinitionsTest, StatusPicturesUseKeysTheStatusCodeMakes) {
  initStatusArray();
  int statusPictures = 0;
  for (const PrinterTypeEntry *entry : types()) {
    SCOPED_TRACE(entry->directory);
    const FullGuiDefinition *def = FullGuiGetStruct(entry->type);
    ASSERT_NE(def, nullptr);
    const FullGuiGraphic &area = def->graphics[0];
    for (int g = 0; g <= area.sizes->last; ++g) {
      const NodeArray *group = static_cast<const NodeArray *>(area.sizes->items[g]->record);
      std::set<std::string> configuration;
      for (int p = 0; p <= group->last; ++p)
        if (isConfigurationKey(group->items[p]->name)) configuration.insert(group->items[p]->name);
      for (int p = 0; p <= group->last; ++p) {
        std::string key = group->items[p]->name;
        if (configuration.count(key)) continue;
        SCOPED_TRACE(std::string(area.sizes->items[g]->name) + " " + key);
        const size_t hash = key.find('#');
        if (hash != std::string::npos) {
          EXPECT_TRUE(variantHasItsInput(key, std::stoi(key.substr(hash + 1)), configuration));
          key.resize(hash);
        }
        ++statusPictures;
        EXPECT_TRUE(statusCodeMakes(key, entry->type));
        EXPECT_NE(findStatusNode(key.c_str(), entry->type), nullptr);
      }
    }
    for (int i = 0; i < def->areas[0].count; ++i) {
      const std::string key = def->areas[0].items[i].key;
      EXPECT_TRUE(statusCodeMakes(key, entry->type)) << key;
      EXPECT_NE(findStatusNode(key.c_str(), entry->type), nullptr) << key;
    }
  }
  EXPECT_GT(statusPictures, 20);
}

// The types whose view the Parts treat apart show what makes them apart.
TEST_F(TypeDefinitionsTest, SpecialTypesShowTheirRules) {
  // ink: the head tool's picture
  const pixmap_test::PictureSize cart = readXpm(std::string(GenGuiGetDirectory(13)) + "/cart1.xpm");
  ASSERT_TRUE(cart.read);
  EXPECT_EQ(cart.width, kHeadTool);
  EXPECT_EQ(cart.height, kHeadTool);
  // the wide and the tall printer: scrolled picture areas
  for (uint16_t type : {18, 20}) {
    ASSERT_NE(FullGuiGetGraphics(type, 0), nullptr) << type;
    EXPECT_EQ(FullGuiGetGraphics(type, 0)->scrolled, 1) << type;
  }
  // four toners: two button bars
  EXPECT_EQ(FullGuiGetNumButtonBars(9), 2);
  // the print server: lock, unlock and both resets
  std::set<std::string> pictures;
  const FullGuiButtonBar *bar = FullGuiGetButtonBars(2000, 0);
  ASSERT_NE(bar, nullptr);
  for (int i = 0; i < bar->count; ++i) pictures.insert(bar->buttons[i].picture);
  for (const char *picture :
       {"lock_icon", "unlock_icon", "reset_adapter_icon", "reset_printer_icon"})
    EXPECT_EQ(pictures.count(picture), 1u) << picture;
}

}  // namespace
