// The client's entry: the start-up sequence, the initialisation of the
// application, the orderly end, and the hooks through which the libraries
// reach the client.
#pragma once

// The client built for print-only mode: its main says so before the
// start-up, which then registers with no server and sets QNprint.
void setPrintOnlyBuild();
// The start-up sequence; ends the program (status 0 when the display's main
// loop returns).
[[noreturn]] void actualMain(int argc, char **argv);
// File mask, locale, display mode 4, base name, print-only flag, privilege
// and rights, tables, memory, "-Version", status tables, signal handlers.
void initApplication(int *argc, char **argv);
// The form roots and the tools' form tree; then the memory-ready flag.
void initMemory();
void cleanUpMemory();
// The four printer lists; for the client under its own name also the
// server's printer list.
void initQuorlinMemory();
// The client under its own name asks every printer's entry.
void startQuorlin();
// The top node of the form engine, and Cancel unless it is the first node.
void startZtkprt();

// Closes the display; unless the status is -2, the client under its own name
// turns the cursor on, marks itself exiting and unregisters; with a trace
// on, the memory is freed; then the program exits with the status.
[[noreturn]] void cleanUpAndExit(int status);

// Installs the client's versions of the library hooks.
void installClientHooks();

// An empty routine kept for the Motif error dialog.
void free_str();
