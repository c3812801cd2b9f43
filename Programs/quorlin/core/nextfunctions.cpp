#include "Programs/quorlin/core/nextfunctions.h"

#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/printer_changes.h"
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
    {"process_ip()", nullptr},
    {"popErrorNodeStack()", withoutArguments<popErrorNodeStack>},
    {"remove_que_dev_quest()", withoutArguments<remove_que_dev_quest>},
    {"remove_que_dev()", withoutArguments<remove_que_dev>},
    {"show_que_dev()", withoutArguments<show_que_dev>},
    {"change_dev_or_que()", withoutArguments<change_dev_or_que>},
    {"mkbootp()", withoutArguments<mkbootp>},
    {"add_bootp_entry()", withoutArguments<add_bootp_entry>},
    {"lpc_status()", withoutArguments<lpc_status>},
    {"run_old_prog()", nullptr},
    {"chztkprt()", nullptr},
    {"lsztkprt()", nullptr},
    {"make_printer_list()", nullptr},
    {"make_adapter_list()", nullptr},
    {"printer_area_0()", nullptr},
    {"adapter_area_0()", nullptr},
    {"build_information_araea()", nullptr},
    {"set_menu()", nullptr},
    {"updztkprt()", nullptr},
    {"add_printer()", nullptr},
    {"mkztkprt_add()", withoutArguments<mkztkprt_add>},
    {"reset_current_adapter()", nullptr},
    {"restart()", withoutArguments<restart>},
    {"run_new_prog()", nullptr},
    {"remove_errors()", withoutArguments<remove_errors>},
    {"updztkprt_multi()", nullptr},
    {"add_network_printer()", withoutArguments<add_network_printer>},
    {"remove_or_refresh()", withoutArguments<remove_or_refresh>},
    {"updztkprts_start()", nullptr},
};

NextFunctionEntry table[kNextFunctionRows];

}  // namespace

void initNextFunctionArray() {
  for (int i = 0; i < kNextFunctionRows; ++i)
    table[i] = i < kNextFunctionNames ? kRows[i] : NextFunctionEntry{};
}

NextFunctionEntry *getNextFunctArray() { return table; }

NextFunction getNextFunct(const char *name) {
  for (const NextFunctionEntry &row : table)
    if (cmpstr(row.name, name) == 0) return row.handler;
  return nullptr;
}
