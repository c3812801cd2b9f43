// NLSText: prints one catalogue message, or facts about it, for shell scripts.
//
//   NLSText [-qpemns12] identifier [argument ...]
//
// The identifier is a message number or a message key. Status 0 after
// printing, 1 after a usage error.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common_libraries/NLS/nls.h"
#include "common_libraries/NLS/operand_compose.h"

namespace {

constexpr int kMaxArguments = 100;

bool quiet = false;
bool toStdout = false;
bool toStderr = false;

struct Request {
  bool prefix = false;   // -p
  bool rawText = false;  // -s
  bool number = false;   // -n
  bool key = false;      // -e
  bool message = false;  // -m
  const char *identifier = nullptr;
  std::vector<std::string> arguments;
};

[[noreturn]] void usageError(int which) {
  printf("Usage: %d\n", which);
  exit(1);
}

void write(FILE *stream, const std::string &text) { fwrite(text.data(), 1, text.size(), stream); }

// Every piece goes out as data: a "%" in it is printed as it stands.
void output(const std::string &text) {
  if (toStdout) write(stdout, text);
  if (toStderr) write(stderr, text);
}

Request parseCommandLine(int argc, char **argv) {
  Request request;
  opterr = 0;
  // Options come before the identifier; what follows it, dashes included,
  // are the message's arguments.
  for (int c; (c = getopt(argc, argv, "+qpemns12")) != -1;) {
    switch (c) {
      case 'q':
        quiet = true;
        break;
      case 'p':
        request.prefix = true;
        break;
      case 's':
        request.rawText = true;
        break;
      case 'n':
        request.number = true;
        break;
      case 'e':
        request.key = true;
        break;
      case 'm':
        request.message = true;
        break;
      case '1':
        toStdout = true;
        break;
      case '2':
        toStderr = true;
        break;
      default:
        usageError(1);
    }
  }
  if (optind >= argc) usageError(2);
  if (!request.number && !request.rawText && !request.key && !request.prefix)
    request.message = true;
  if (!toStderr) toStdout = true;
  request.identifier = argv[optind++];
  for (; optind < argc && static_cast<int>(request.arguments.size()) < kMaxArguments; ++optind)
    request.arguments.emplace_back(argv[optind]);
  return request;
}

// A number when the text reads as a non-zero number, else a key. A number
// too large for an int counts as the largest one, which no message has.
int resolveIdentifier(const char *identifier) {
  const long n = strtol(identifier, nullptr, 10);
  const int number = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
  return number != 0 ? number : getNLSIntNum(identifier);
}

// The numbers without a row have neither key nor text: they print as empty.
std::string orEmpty(const char *text) { return text ? text : ""; }

std::string quotedRawText(const char *text) {
  std::string quoted = "\"";
  for (const char *p = text ? text : ""; *p; ++p) {
    if (*p == '\n')
      quoted += "\\n";
    else
      quoted += *p;
  }
  quoted += "\"\n";
  return quoted;
}

}  // namespace

void displayError(const char *text, int /*type*/, const char * /*name*/, const char * /*extra*/) {
  if (!quiet && text) fputs(text, stderr);
}

int main(int argc, char **argv) {
  quiet = argc > 1 && strcmp(argv[1], "-q") == 0;
  openNLSMessageCatalogue(1);
  const Request request = parseCommandLine(argc, argv);
  const int n = resolveIdentifier(request.identifier);
  if (n < NLSFirstMessage || n > NLSLastMessage) {
    printf("Incorrect ID number %d\n", n);
    usageError(3);
  }
  if (request.prefix) output(std::string(getCharIDPrefix()) + "\n");
  if (request.rawText) output(quotedRawText(getNLSStaticMessage(n)));
  if (request.number) output(std::to_string(n) + "\n");
  if (request.key) output(orEmpty(getNLSCharEnumID(n)) + "\n");
  if (request.message) {
    const char *format = NLSMessageFormat(n);
    output(format ? composeWithOperands(format, request.arguments) : std::string());
  }
  return 0;
}
