/*
 * Turns a tool's command line into stored options by walking a null-terminated list of flag
 * records. Each flag found is cut out of argc and argv and its value goes to option_add(), so
 * whatever is left after the program name at the end is unknown and refused. A switch record
 * exchanges the rest of the list for its own sub-list and the walk never comes back. The user may
 * therefore give flags in varied order, but the order of records within a list decides what is
 * looked for.
 */
#include "Programs/quorlin/core/command_options.h"

#include <string>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_forms.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/quorlin_commandline.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/memory.h"
#include "datamodel/program_options.h"

namespace {

using List = const CommandOption *const[];

// The records.
constexpr CommandOption errorOccured = {nullptr, nullptr, nullptr, OPT_NOT_ENOUGH, nullptr};
// Has no tag, so add() stores nothing: the flag must be present and is merely removed.
constexpr CommandOption commandlineSwitch = {"-c", nullptr, nullptr, OPT_REQUIRED, nullptr};
// Swallows all arguments up to the end of the line, so it stands last in each list that holds it;
// a record placed after it would find its flag already consumed as a pair.
constexpr CommandOption optionList = {"-o", nullptr, nullptr, OPT_PAIRS, nullptr};
constexpr CommandOption queueName = {"-q", "queue_name", nullptr, OPT_REQUIRED_VALUE, nullptr};
constexpr CommandOption bannerTitle = {"-b", "printer_desc", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption deviceName = {"-d", "device_name", nullptr, OPT_REQUIRED_VALUE, nullptr};
constexpr CommandOption printerName = {"-p", "pdd", nullptr, OPT_REQUIRED_VALUE, nullptr};
constexpr CommandOption dataStream = {"-s", "ds_list", nullptr, OPT_REQUIRED_VALUE, nullptr};
constexpr CommandOption portNumber = {"-p", "harrok_ports", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption serialDevice = {"-p", "serial_device", nullptr, OPT_REQUIRED_VALUE,
                                        nullptr};
constexpr CommandOption otherSerialDevice = {"-a", "other_serial_device", nullptr, OPT_VALUE,
                                             nullptr};
constexpr CommandOption parallelDevice = {"-p", "parallel_device", nullptr, OPT_REQUIRED_VALUE,
                                          nullptr};
constexpr CommandOption otherParallelDevice = {"-a", "other_parallel_device", nullptr, OPT_VALUE,
                                               nullptr};
constexpr CommandOption hostName = {"-h", "network_host", nullptr, OPT_REQUIRED_VALUE, nullptr};
constexpr CommandOption hostAddress = {"-a", "bootp_hwaddr", nullptr, OPT_REQUIRED_VALUE, nullptr};
constexpr CommandOption gatewayAddress = {"-g", "bootp_gateway", nullptr, OPT_REQUIRED_VALUE,
                                          nullptr};
constexpr CommandOption subnetMask = {"-m", "bootp_subnet", nullptr, OPT_REQUIRED_VALUE, nullptr};
constexpr CommandOption networkType = {"-t", "bootp_nettype", nullptr, OPT_REQUIRED_VALUE, nullptr};
constexpr CommandOption interactiveOutputLs = {"-i", "interactive_tag", "interactive", OPT_OPTIONAL,
                                               nullptr};
constexpr CommandOption colonOutputLs = {"-q", "lsztkprt_output_type", "colon", OPT_OPTIONAL,
                                         nullptr};
// The records sharing this tag exclude one another: the first one found in list order sets the
// value and ends the walk. With "-l -s" the list reaches -s first and stores "short_list"; -l
// stays in argv and is refused as unknown.
constexpr const char *kDisplayType = "lsztkprt_display_type";
constexpr CommandOption fileLs = {"-f", kDisplayType, "file_list", OPT_EXCLUSIVE, nullptr};
constexpr CommandOption printerListLs = {"-L", kDisplayType, "printer_list", OPT_EXCLUSIVE,
                                         nullptr};
constexpr CommandOption longLs = {"-l", kDisplayType, "long_list", OPT_EXCLUSIVE, nullptr};
constexpr CommandOption shortLs = {"-s", kDisplayType, "short_list", OPT_EXCLUSIVE, nullptr};
constexpr CommandOption verboseLs = {"-v", kDisplayType, "verbose_list", OPT_EXCLUSIVE, nullptr};
constexpr CommandOption hostIPLs = {"-d", kDisplayType, "ip_list", OPT_EXCLUSIVE, nullptr};
constexpr CommandOption repeateLs = {"-R", nullptr, nullptr, OPT_OPTIONAL_VALUE, nullptr};
constexpr CommandOption printerHostsLsCh = {"-h", nullptr, nullptr, OPT_HOSTS, nullptr};
// From here to -u the tags double as setting names: chztkprt passes them to get_tag_byname(), so a
// renamed tag would be reported as not setable.
constexpr CommandOption contactCh = {"-c", "adpt_contact_name", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption locationCh = {"-l", "adpt_contact_loc", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption ztkLinkCh = {"-L", "adpt_ztklink_active", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption netwareCh = {"-N", "adpt_ipx_active", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption appleTalkCh = {"-A", "adpt_apple_active", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption tcpIPCh = {"-P", "adpt_tcpip_active", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption bootPCh = {"-B", "adpt_tcpip_bootp", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption jobTimeOutCh = {"-t", "adpt_job_timeout", nullptr, OPT_VALUE, nullptr};
constexpr CommandOption LAACh = {"-u", "adpt_LAA", nullptr, OPT_VALUE, nullptr};
// chztkprtProg() deletes this option before it cycles the settings and compares its value with
// "reset", so tag and value must match there.
constexpr CommandOption resetCh = {"-R", "reset_adapter", "reset", OPT_OPTIONAL, nullptr};
constexpr CommandOption displayChLs = {"-D", nullptr, nullptr, OPT_SWITCH, nullptr};

// The sub-lists of the switches.
constexpr List qndSerFlags = {&serialDevice, &otherSerialDevice, &optionList, nullptr};
constexpr List qndParFlags = {&parallelDevice, &otherParallelDevice, &optionList, nullptr};
constexpr List qndNetFlags = {&hostName, &portNumber, &optionList, nullptr};
constexpr List printerArgsLs = {nullptr};
// The interactive and colon records come before the exclusive ones, because the first exclusive
// flag found ends the walk and anything behind it would not be looked for.
constexpr List adapterArgsLs = {
    &interactiveOutputLs, &colonOutputLs, &verboseLs, &hostIPLs, &shortLs, &longLs, &fileLs,
    &printerListLs,       nullptr};
constexpr List printerArgsCh = {nullptr};
constexpr List adapterArgsCh = {&contactCh,   &locationCh, &ztkLinkCh, &netwareCh,
                                &appleTalkCh, &tcpIPCh,    &bootPCh,   &jobTimeOutCh,
                                &LAACh,       &resetCh,    nullptr};

// The switches.
constexpr const char *kAdapterOrPrinter = "adpt_or_pri_tag";
constexpr const char *kTransportType = "transport_type";
// A default switch: its sub-list is followed even when -a is absent, though the option itself is
// then not stored. It has to be the last record of its list, since nothing behind it can be
// reached.
constexpr CommandOption adapterLs = {"-a", kAdapterOrPrinter, "adapter", OPT_DEFAULT_SWITCH,
                                     adapterArgsLs};
// chztkprtProg() deletes this option too, as cycleTags() treats each option that remains as a
// setting to change.
constexpr CommandOption adapterCh = {"-a", kAdapterOrPrinter, "adapter", OPT_DEFAULT_SWITCH,
                                     adapterArgsCh};
constexpr CommandOption printerLs = {"-p", kAdapterOrPrinter, "printer", OPT_SWITCH, printerArgsLs};
constexpr CommandOption printerCh = {"-p", kAdapterOrPrinter, "printer", OPT_SWITCH, printerArgsCh};
constexpr CommandOption serialPath = {"-ser", kTransportType, "serial", OPT_SWITCH, qndSerFlags};
constexpr CommandOption parallelPath = {"-par", kTransportType, "parallel", OPT_SWITCH,
                                        qndParFlags};
constexpr CommandOption networkPath = {"-net", kTransportType, "network", OPT_SWITCH, qndNetFlags};

// Node names of the refusals.
constexpr const char *kMissingArgument = "MA";
constexpr const char *kMissingFlag = "MF";
constexpr const char *kMissingFlagWithoutArgument = "MNA";

const char *toolName() { return clientProgramNames()[clientRealName()]; }

// The flag is an argument of the message text; messages that name no flag are given a null one and
// receive the tool's name alone.
void refuse(int message, const char *name, const char *flag) {
  if (flag)
    NLSCreateErrorNode(message, NLSErrorType, name, nullptr, toolName(), flag);
  else
    NLSCreateErrorNode(message, NLSErrorType, name, nullptr, toolName());
  printUsage();
}

// A given value wins over the fixed one, even if it is empty; with neither, the option is stored
// with an empty value. For -R of chztkprt the value is null, so "reset" is stored.
void add(const CommandOption &record, const char *value) {
  if (!record.tag) return;
  option_add(record.tag, value ? value : record.fixedValue ? record.fixedValue : "");
}

// The types whose absence is an error; a missing flag of another type is passed over or, for a
// default switch, assumed.
bool requiredFlag(int type) {
  return type == OPT_REQUIRED || type == OPT_REQUIRED_ANY_VALUE || type == OPT_REQUIRED_VALUE ||
         type == OPT_REQUIRED_PAIRS || type == OPT_REQUIRED_SWITCH;
}

// "-o name=value word": every argument after the flag is a pair; all of it
// is removed.
bool takePairs(int *argc, char **argv, int index, const CommandOption &record) {
  // A flag at the very end has no pair to take, and is refused before anything is stored or
  // removed.
  if (index + 1 >= *argc) {
    refuse(msg::GENMissingArgs_326, kMissingArgument, record.flag);
    return false;
  }
  for (int i = index + 1; i < *argc; ++i) {
    const std::string pair = argv[i];
    const size_t equals = pair.find('=');
    // Only the first equals sign splits, so "a=b=c" stores "b=c" under "a"; a word without one
    // becomes a name with an empty value.
    if (equals == std::string::npos)
      option_add(pair.c_str(), "");
    else
      option_add(pair.substr(0, equals).c_str(), pair.c_str() + equals + 1);
  }
  // The count includes the flag itself: at index 3 of 6 arguments, 3 are removed, the flag and its
  // two pairs.
  shiftArguments(argc, argv, index, *argc - index);
  return true;
}

// Both next and stop are successes, stop leaving the rest of the list unread; failed means the
// refusal has already been reported.
enum class Step { next, stop, failed };

// One present record: its flag taken off the command line, its option
// added.
Step takePresent(int *argc, char **argv, int index, const CommandOption &record) {
  switch (record.type) {
    case OPT_EXCLUSIVE:
      shiftArguments(argc, argv, index, 1);
      add(record, nullptr);
      return Step::stop;
    case OPT_OPTIONAL:
    case OPT_REQUIRED:
      shiftArguments(argc, argv, index, 1);
      add(record, nullptr);
      return Step::next;
    // A missing value is accepted here: add() then falls back on the fixed value or an empty one.
    case OPT_OPTIONAL_VALUE:
    case OPT_REQUIRED_ANY_VALUE: {
      char *value = getArgument(argc, argv, record.flag);
      add(record, value);
      Free(value);
      return Step::next;
    }
    case OPT_VALUE:
    case OPT_REQUIRED_VALUE: {
      // Here a null value is refused, unlike above. The string belongs to this function and is
      // freed after use.
      char *value = getArgument(argc, argv, record.flag);
      if (!value) {
        refuse(msg::GENMissingArg_325, kMissingArgument, record.flag);
        return Step::failed;
      }
      add(record, value);
      Free(value);
      return Step::next;
    }
    case OPT_PAIRS:
    case OPT_REQUIRED_PAIRS:
      return takePairs(argc, argv, index, record) ? Step::next : Step::failed;
    default:
      return Step::next;
  }
}

bool isSwitch(int type) {
  return type == OPT_SWITCH || type == OPT_REQUIRED_SWITCH || type == OPT_DEFAULT_SWITCH;
}

// For mkvirdev, "-c -d vd0 -par -p lp0" removes -c, stores device_name=vd0, passes over the absent
// -ser, stores transport_type=parallel, moves to qndParFlags and stores parallel_device=lp0. On a
// refusal, options stored so far remain.
bool processList(int *argc, char **argv, const CommandOption *const *list) {
  for (const CommandOption *const *at = list; at && *at;) {
    const CommandOption &record = **at;
    // Merely reaching this record is the error: it stands behind alternatives of which one had to
    // be found.
    if (record.type == OPT_NOT_ENOUGH) {
      refuse(msg::GENMissingFlags_329, kMissingFlag, nullptr);
      return false;
    }
    // The hosts take "-h" and every argument after it, present or not.
    if (record.type == OPT_HOSTS || record.type == OPT_HOSTS_TOO) {
      parseQuorlinCommandline(argc, argv);
      ++at;
      continue;
    }
    // The range test depends on the numeric order of the OPT_ codes. A new code inside it would
    // count as known and, without a case in takePresent(), leave its flag in argv.
    const bool known = (record.type >= OPT_EXCLUSIVE && record.type <= OPT_REQUIRED_VALUE) ||
                       record.type == OPT_PAIRS || record.type == OPT_REQUIRED_PAIRS ||
                       isSwitch(record.type);
    // Other codes are passed over.
    if (!known) {
      ++at;
      continue;
    }
    const int index = findFlag(*argc, argv, record.flag);
    if (index < 0) {
      if (requiredFlag(record.type)) {
        refuse(msg::GENMissingFlag_328,
               record.type == OPT_REQUIRED ? kMissingFlagWithoutArgument : kMissingFlag,
               record.flag);
        return false;
      }
      // An absent default switch falls through with index -1; it must go no further than the
      // switch branch below, as takePresent() needs a real index.
      if (record.type != OPT_DEFAULT_SWITCH) {
        ++at;
        continue;
      }
    } else if (isSwitch(record.type)) {
      shiftArguments(argc, argv, index, 1);
      add(record, nullptr);
    }
    if (isSwitch(record.type)) {
      // The outer list is dropped for good. A null sub-list, as -D has, ends the loop with
      // success.
      at = record.subList;
      continue;
    }
    const Step step = takePresent(argc, argv, index, record);
    if (step == Step::failed) return false;
    if (step == Step::stop) return true;
    ++at;
  }
  return true;
}

}  // namespace

// The extern gives the array external linkage, which a const at namespace scope lacks by default.
// The device name precedes the transports because a transport switch leaves this list;
// errorOccured is reached only when none of the three was given.
extern const CommandOption *const mkvirdevFlags[] = {
    &commandlineSwitch, &deviceName,   &serialPath, &parallelPath,
    &networkPath,       &errorOccured, nullptr};
extern const CommandOption *const mkztkprtFlags[] = {&commandlineSwitch, &queueName,   &bannerTitle,
                                                     &deviceName,        &printerName, &dataStream,
                                                     &optionList,        nullptr};
extern const CommandOption *const mkbootpFlags[] = {
    &commandlineSwitch, &hostAddress, &gatewayAddress, &subnetMask,
    &hostName,          &networkType, nullptr};
extern const CommandOption *const rmvirdevFlags[] = {&deviceName, nullptr};
extern const CommandOption *const chvirdevFlags[] = {&deviceName, nullptr};
extern const CommandOption *const rmztkprtFlags[] = {&queueName, nullptr};
extern const CommandOption *const chvirprtFlags[] = {&queueName, nullptr};
extern const CommandOption *const lsvirdevFlags[] = {&deviceName, &commandlineSwitch, nullptr};
extern const CommandOption *const lsvirprtFlags[] = {&queueName, &commandlineSwitch, nullptr};
// The hosts precede the switches, which do not return here, and -p precedes -a, which is taken
// even when absent.
extern const CommandOption *const lsztkprtFlags[] = {&displayChLs, &repeateLs, &printerHostsLsCh,
                                                     &printerLs,   &adapterLs, nullptr};
extern const CommandOption *const chztkprtFlags[] = {&displayChLs, &printerHostsLsCh, &printerCh,
                                                     &adapterCh, nullptr};

// Returns 0 on success and -1 once an error node exists or the queue node fails. Options of an
// earlier call are cleared first.
int createCommandlineOptionList(int *argc, char **argv, const CommandOption *const *list) {
  clear_options();
  if (!processList(argc, argv, list)) return -1;
  // A successful walk leaves just the program name, a count of 1. If "-z foo" remains, the count
  // is 3 and two nodes follow the general one, one per word.
  if (*argc > 1) {
    NLSCreateErrorNode(msg::GENUnknownFlags_423, NLSErrorType, "UF", nullptr, toolName());
    for (int i = 1; i < *argc; ++i)
      NLSCreateErrorNode(msg::GENNextFlag_332, NLSErrorType, "NF", nullptr, argv[i]);
    return -1;
  }
  // Depends on the order of the tool codes: only those above TOOL_ZTKPRT need the node, made once
  // the options are complete.
  if (getCurrentlyExecuting() > TOOL_ZTKPRT && createDevQueNode() != 0) return -1;
  return 0;
}

void printUsage() {}
