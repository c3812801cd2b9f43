#include "Programs/quorlin/core/nextfunctions.h"

#include "Programs/quorlin/core/restart.h"
#include "datamodel/memory.h"

namespace {

// The names stand in the description files; their order is the table's.
constexpr NextFunctionEntry kRows[kNextFunctionNames] = {
    {"mkvirdev()", nullptr},
    {"chvirdev()", nullptr},
    {"lsvirdev()", nullptr},
    {"rmvirdev()", nullptr},
    {"mkztkprt()", nullptr},
    {"chvirprt()", nullptr},
    {"lsvirprt()", nullptr},
    {"rmztkprt()", nullptr},
    {"get_transports()", nullptr},
    {"get_printer()", nullptr},
    {"get_print_list()", nullptr},
    {"get_queue_list()", nullptr},
    {"get_device_list()", nullptr},
    {"install_device()", nullptr},
    {"install_queue()", nullptr},
    {"process_ip()", nullptr},
    {"popErrorNodeStack()", nullptr},
    {"remove_que_dev_quest()", nullptr},
    {"remove_que_dev()", nullptr},
    {"show_que_dev()", nullptr},
    {"change_dev_or_que()", nullptr},
    {"mkbootp()", nullptr},
    {"add_bootp_entry()", nullptr},
    {"lpc_status()", nullptr},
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
    {"mkztkprt_add()", nullptr},
    {"reset_current_adapter()", nullptr},
    {"restart()", withoutArguments<restart>},
    {"run_new_prog()", nullptr},
    {"remove_errors()", nullptr},
    {"updztkprt_multi()", nullptr},
    {"add_network_printer()", nullptr},
    {"remove_or_refresh()", nullptr},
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
