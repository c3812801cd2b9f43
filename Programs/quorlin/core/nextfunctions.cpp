/*
 * Turns the name of an operation, as the description files spell it, into the function that
 * carries it out. Constant rows pair the names with handlers; withoutArguments adapts operations
 * that take nothing to the three-integer signature, while build_information_araea has that
 * signature itself. initNextFunctionArray copies the rows into a writable table, and both the
 * lookup and the direct access work on that copy. It must therefore run before the first lookup,
 * or no name is found.
 */
#include "Programs/quorlin/core/nextfunctions.h"

#include "Programs/quorlin/core/companion_programs.h"
#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/network_device.h"
#include "Programs/quorlin/core/printer_changes.h"
#include "Programs/quorlin/core/printer_settings.h"
#include "Programs/quorlin/core/restart.h"
#include "datamodel/memory.h"

namespace {

// The names stand in the description files; their order is the table's.
constexpr NextFunctionEntry kRows[kNextFunctionNames] = {
    {"mkvirdev()", withoutArguments<mkvirdev>},
    {"chvirdev()", withoutArguments<chvirdev>},
    {"lsvirdev()", withoutArguments<lsvirdev>},
    {"rmvirdev()", withoutArguments<rmvirdev>},
    {"mkztkprt()", withoutArguments<mkztkprt>},
    {"chvirprt()", withoutArguments<chvirprt>},
    {"lsvirprt()", withoutArguments<lsvirprt>},
    {"rmztkprt()", withoutArguments<rmztkprt>},
    {"get_transports()", withoutArguments<get_transports>},
    {"get_printer()", withoutArguments<get_printer>},
    {"get_print_list()", withoutArguments<get_print_list>},
    {"get_queue_list()", withoutArguments<get_queue_list>},
    {"get_device_list()", withoutArguments<get_device_list>},
    {"install_device()", withoutArguments<install_device>},
    {"install_queue()", withoutArguments<install_queue>},
    {"process_ip()", withoutArguments<process_ip>},
    {"popErrorNodeStack()", withoutArguments<popErrorNodeStack>},
    {"remove_que_dev_quest()", withoutArguments<remove_que_dev_quest>},
    {"remove_que_dev()", withoutArguments<remove_que_dev>},
    {"show_que_dev()", withoutArguments<show_que_dev>},
    {"change_dev_or_que()", withoutArguments<change_dev_or_que>},
    {"mkbootp()", withoutArguments<mkbootp>},
    {"add_bootp_entry()", withoutArguments<add_bootp_entry>},
    {"lpc_status()", withoutArguments<lpc_status>},
    {"run_old_prog()", withoutArguments<run_old_prog>},
    {"chztkprt()", withoutArguments<chztkprt>},
    {"lsztkprt()", withoutArguments<lsztkprt>},
    {"make_printer_list()", withoutArguments<make_printer_list>},
    {"make_adapter_list()", withoutArguments<make_adapter_list>},
    {"printer_area_0()", withoutArguments<printer_area_0>},
    {"adapter_area_0()", withoutArguments<adapter_area_0>},
    {"build_information_araea()", build_information_araea},
    {"set_menu()", withoutArguments<set_menu>},
    {"updztkprt()", withoutArguments<updztkprt>},
    {"add_printer()", withoutArguments<add_printer>},
    {"mkztkprt_add()", withoutArguments<mkztkprt_add>},
    {"reset_current_adapter()", withoutArguments<reset_current_adapter>},
    {"restart()", withoutArguments<restart>},
    {"run_new_prog()", withoutArguments<run_new_prog>},
    {"remove_errors()", withoutArguments<remove_errors>},
    {"updztkprt_multi()", withoutArguments<UPDZTKPRTMULTIFUNCTNAME>},
    {"add_network_printer()", withoutArguments<add_network_printer>},
    {"remove_or_refresh()", withoutArguments<remove_or_refresh>},
    {"updztkprts_start()", withoutArguments<UPDZTKPRTSFUNCTNAME>},
};

// Static storage starts zeroed, so until the table is filled each row has a null name and a null
// handler.
NextFunctionEntry table[kNextFunctionRows];

}  // namespace

// The rows past the named ones are emptied explicitly, so a second call brings back the starting
// state of all 50 rows, including those changed through getNextFunctArray.
void initNextFunctionArray() {
  for (int i = 0; i < kNextFunctionRows; ++i)
    table[i] = i < kNextFunctionNames ? kRows[i] : NextFunctionEntry{};
}

// The pointer leads to the live table: a row changed through it changes what getNextFunct returns.
// It carries no length, so a caller must stop at kNextFunctionRows.
NextFunctionEntry *getNextFunctArray() { return table; }

// The search goes through the rows in order and takes the first match, so a later row of the same
// name would never be reached. The parentheses belong to the name: "restart()" is found, "restart"
// is not. Null comes back both for an unknown name and for a row without a handler, and the caller
// cannot tell the two apart.
NextFunction getNextFunct(const char *name) {
  for (const NextFunctionEntry &row : table)
    if (cmpstr(row.name, name) == 0) return row.handler;
  return nullptr;
}
