// Services the client, the filters and the tools share: the privilege
// decision, the description list, tag files, file kinds and the listings of
// virtual devices, virtual queues and printer descriptions, commands with
// their output collected, the program's option list, and small number
// helpers.
#pragma once

#include "datamodel/darray.h"
#include "datamodel/nodes.h"

// Privilege. Decided on the first call, which also sets the process's user
// id (root for a privileged tool other than quorlin, else the real user);
// later calls return the kept answer.
char isPrivilidged();
// setuid(0): 0, or -1 on failure.
int makeRoot();
// 1 when the user's primary group is gid or the user is a member of it.
int is_in_group(unsigned uid, unsigned gid);
// A copy in a static buffer without leading and trailing blanks and
// backspaces.
char *strip_name(const char *name);

// The description list "desc.file" of the compiled printer descriptions.
void readInPrinterDescriptionFile();
void writeOutPrinterDescriptionFile();
void addPrinterDescription(const char *name, const char *description);
// A copy of name's description, the pair removed from the list; null when
// there is none.
char *getQueueDescription(const char *name);
// Records the "DESCRIPTION:" line of a description source under the base
// name of output followed by ".b".
void addPrinterDescriptionToFile(const char *source, const char *output);
// A new copy of the text after the last "/".
char *baseName(const char *path);
void setDescriptionOptionList(OptionList *list);
OptionList *getDescriptionOptionList();

// Tag files: lines "tag=value".
// The size value must have.
constexpr int TAG_VALUE_SIZE = 1024;
// 0 and the value of the first line whose key is tag; -1 otherwise.
int Get_tag_value(const char *path, const char *tag, char *value);
// Kinds of Check_name (by lstat); -1 for a socket or a missing path.
enum FileKind : int {
  FILE_REGULAR = 0,
  FILE_DIRECTORY = 1,
  FILE_CHARACTER = 2,
  FILE_BLOCK = 3,
  FILE_LINK = 4,
  FILE_FIFO = 6,
};
int Check_name(const char *path);
// 0 when path is of the named kind ("regular", "directory", "character",
// "block", "link", "socket", "fifo", "unknown"), else -1.
int file_type(const char *path, const char *kind);
// 1 when the spool's virtual device (queue) directory has an entry of that
// name, else 0.
int Verify_device_name(const char *name);
int Verify_queue_name(const char *name);
char validDeviceFileName(const char *name);
char validQueueFileName(const char *name);
// 1 when name is a valid virtual queue (queue 1) or device (queue 0) file.
char validQueDevFileName(const char *name, int queue);

// Listings: sorted names; null when the directory cannot be read.
darray *List_devices();
darray *List_queues();
darray *List_printers();
// Kinds of get_dir and isThisType.
enum ListingKind : int {
  LIST_ALL = 0,
  LIST_DEVICES = 1,
  LIST_QUEUES = 2,
  LIST_DESCRIPTIONS = 3,
};
darray *get_dir(const char *path, int kind);
int isThisType(const char *name, int kind);

// Commands. The program named by words[0] runs with the other words as its
// arguments, without a shell, its standard error joined to its output; each
// output line goes to a new array in *output. 0 when it exits with status 0,
// else -1.
int run_command(char **words, darray **output);
// The words come from format split at blanks ("..." one word without its
// quotes); every "%s" takes the next argument as it stands; any other "%x"
// is dropped. The output array's address follows the last argument.
int srun_command(const char *format, ...);

// The program's option list, newest pair first.
extern OptionList *option_list;
int option_add(const char *name, const char *value);
OptionList *find_option(const char *name);
// The value, or a constant "" when there is none.
const char *option_value(const char *name);
int option_change(const char *name, const char *value);
// A copy of the value (a new "" when there is none); the pair is removed.
char *option_delete(const char *name);
void clear_options();

// The decimal character of the user's language.
char *getDecimalChar();
// base to the power of exponent, wrapping on overflow; 1 for exponent <= 0.
int power(int base, int exponent);
void setSendAllStatuses(char flag);
char getSendAllStatuses();
