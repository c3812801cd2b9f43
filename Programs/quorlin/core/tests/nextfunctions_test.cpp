// The table of next functions: its names in their order, whole-name look-up,
// and which rows an operation is bound to.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "Programs/quorlin/core/nextfunctions.h"

namespace {

// The names the description files use, in the table's order.
const char *const kNames[kNextFunctionNames] = {
    "mkvirdev()",
    "chvirdev()",
    "lsvirdev()",
    "rmvirdev()",
    "mkztkprt()",
    "chvirprt()",
    "lsvirprt()",
    "rmztkprt()",
    "get_transports()",
    "get_printer()",
    "get_print_list()",
    "get_queue_list()",
    "get_device_list()",
    "install_device()",
    "install_queue()",
    "process_ip()",
    "popErrorNodeStack()",
    "remove_que_dev_quest()",
    "remove_que_dev()",
    "show_que_dev()",
    "change_dev_or_que()",
    "mkbootp()",
    "add_bootp_entry()",
    "lpc_status()",
    "run_old_prog()",
    "chztkprt()",
    "lsztkprt()",
    "make_printer_list()",
    "make_adapter_list()",
    "printer_area_0()",
    "adapter_area_0()",
    "build_information_araea()",
    "set_menu()",
    "updztkprt()",
    "add_printer()",
    "mkztkprt_add()",
    "reset_current_adapter()",
    "restart()",
    "run_new_prog()",
    "remove_errors()",
    "updztkprt_multi()",
    "add_network_printer()",
    "remove_or_refresh()",
    "updztkprts_start()",
};

// The rows of the operations on the system's own devices, queues and BOOTP
// entries, and those of the printers' and print servers' settings, the
// firmware update, the companion programs and the printer status screen's
// Add, Remove and Refresh forms.
const std::set<int> kBoundRows = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                  30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};

int lastRow = -1;

template <int Row>
void handler(int, int, int) {
  lastRow = Row;
}

template <int... Rows>
void bindAll(NextFunctionEntry *table, std::integer_sequence<int, Rows...>) {
  ((table[Rows].handler = handler<Rows>), ...);
}

class NextFunctions : public ::testing::Test {
 protected:
  void SetUp() override { initNextFunctionArray(); }
  void TearDown() override { initNextFunctionArray(); }
};

TEST_F(NextFunctions, TheTableHoldsTheNamesInOrderAndSixEmptyRows) {
  const NextFunctionEntry *table = getNextFunctArray();
  for (int row = 0; row < kNextFunctionRows; ++row) {
    SCOPED_TRACE(row);
    if (row < kNextFunctionNames)
      EXPECT_STREQ(table[row].name, kNames[row]);
    else
      EXPECT_EQ(table[row].name, nullptr);
    // The operations built so far are bound; the rest are not part of the
    // client yet.
    EXPECT_EQ(table[row].handler != nullptr, kBoundRows.count(row) == 1);
  }
}

TEST_F(NextFunctions, EveryNameFindsItsOwnRow) {
  bindAll(getNextFunctArray(), std::make_integer_sequence<int, kNextFunctionNames>{});
  for (int row = 0; row < kNextFunctionNames; ++row) {
    SCOPED_TRACE(kNames[row]);
    NextFunction found = getNextFunct(kNames[row]);
    ASSERT_NE(found, nullptr);
    lastRow = -1;
    found(0, 0, 0);
    EXPECT_EQ(lastRow, row);
  }
}

TEST_F(NextFunctions, OnlyAWholeNameIsFound) {
  bindAll(getNextFunctArray(), std::make_integer_sequence<int, kNextFunctionNames>{});
  struct Case {
    const char *label;
    const char *name;
  };
  const Case cases[] = {
      {"without its brackets", "set_menu"},
      {"a longer name", "set_menu()x"},
      {"the empty string", ""},
      {"null meets the first empty row", nullptr},
      {"another case", "SET_MENU()"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(getNextFunct(c.name), nullptr);
  }
  EXPECT_NE(getNextFunct("set_menu()"), nullptr);
}

int operationCalls = 0;
void operation() { ++operationCalls; }

TEST_F(NextFunctions, AnOperationWithoutIntegersIgnoresThem) {
  getNextFunctArray()[23].handler = withoutArguments<operation>;
  getNextFunct("lpc_status()")(4, 5, 6);
  EXPECT_EQ(operationCalls, 1);
}

}  // namespace
