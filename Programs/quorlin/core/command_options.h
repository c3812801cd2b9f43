// The tools' flags as data, and the engine that turns a command line into
// the program's option list (name and value pairs) by those descriptions.
//
// A tool describes its flags as a list of CommandOption records, processed
// in order: a record says whether its flag is required, whether it takes a
// value, and for a switch ("-ser", "-a") which list applies once it is
// seen. Flags match by prefix (findFlag), and a value is taken from the text
// attached to the flag or from a next argument that does not begin with
// "-". Whatever no record takes is an unknown flag.
#pragma once

// Type codes of a record.
enum CommandOptionType : int {
  OPT_NOT_ENOUGH = 0,          // reaching it fails (message 329)
  OPT_EXCLUSIVE = 1,           // optional, no value; present ends the processing
  OPT_OPTIONAL = 2,            // optional, no value
  OPT_REQUIRED = 3,            // required, no value
  OPT_OPTIONAL_VALUE = 4,      // optional, optional value
  OPT_VALUE = 5,               // optional, required value
  OPT_REQUIRED_ANY_VALUE = 6,  // required, optional value
  OPT_REQUIRED_VALUE = 7,      // required, required value
  OPT_PAIRS = 10,              // optional; every later argument a name=value pair
  OPT_REQUIRED_PAIRS = 11,     // required; as 10
  OPT_HOSTS = 12,              // the client's host arguments
  OPT_HOSTS_TOO = 13,          // the same
  OPT_SWITCH = 14,             // optional; present: its sub-list applies
  OPT_REQUIRED_SWITCH = 15,    // required; as 14
  OPT_DEFAULT_SWITCH = 16,     // its sub-list applies, present or not
};

struct CommandOption {
  const char *flag;
  const char *tag;                      // the option's name; null: nothing is added
  const char *fixedValue;               // added for a flag without value; null: ""
  int type;                             // CommandOptionType
  const CommandOption *const *subList;  // the switches' list, or null
};

// The tools' lists, each ended by a null pointer.
extern const CommandOption *const mkvirdevFlags[];  // mkztkdev
extern const CommandOption *const mkztkprtFlags[];  // mkztkque
extern const CommandOption *const mkbootpFlags[];
extern const CommandOption *const rmvirdevFlags[];
extern const CommandOption *const chvirdevFlags[];
extern const CommandOption *const rmztkprtFlags[];  // rmztkque
extern const CommandOption *const chvirprtFlags[];  // chztkque
extern const CommandOption *const lsvirdevFlags[];  // lsztkdev
extern const CommandOption *const lsvirprtFlags[];  // lsztkque
extern const CommandOption *const lsztkprtFlags[];
extern const CommandOption *const chztkprtFlags[];

// Empties the option list and fills it from the arguments by list, removing
// what it takes. Every refusal names the running tool (and the flag) in its
// message: 325, 326, 328 or 329, each followed by printUsage; arguments
// left over give 423 and one 332 per argument. With an operation above
// ztkprt's code running, the options then fill its forms
// (createDevQueNode). 0, or -1 after a failure. A record of code 12 or 13
// reads the client's host arguments (parseQuorlinCommandline).
int createCommandlineOptionList(int *argc, char **argv, const CommandOption *const *list);

// The usage of a tool whose command line was refused: nothing is printed.
void printUsage();
