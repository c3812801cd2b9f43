// The session with the management server at start-up: which server, the
// registration and the tag table, and the server's version texts.
#pragma once

struct HostEntry;

// The server's host entry, resolved by the first call that passes an
// argument vector and kept for the life of the process; every other call
// returns what was resolved, or null when no server is known. Resolving:
// a tool other than quorlin started with "-NS" has none ("-NS" is removed);
// quorlin takes the server of a readable view file named by "-v"; else "-S"
// names it (both removed); else "qn_server_host" of the server host file
// when not empty; else "localhost". "-S" without a value (message 395) and a
// name that does not resolve (406) end the program with status -2.
HostEntry *getLocalServer(int *argc, char **argv);
// The language code sent at registration (0).
int getLanguage();

// The registration step: server, message 239, registration, tag table,
// version, message 238. A failed registration or tag-table load ends the
// program with status -2 after message 348.
void initServer(int *argc, char **argv);

// The start of the client built for print-only mode, which asks no server:
// the client under its own name, lsztkprt and chztkprt, whose printers only
// a server knows, end with status -2 after message 406, as when no server
// can be found.
void initWithoutServer();

// Stores the registration answer: the server version up to the first
// newline, the internal version after it ("No Internal Version Available."
// without one).
void setServerVersion(const char *text);
const char *getServerVersion();
const char *getServerInternalVersion();
