// The programs that the forms start beside the client: the companion
// programs of the installation's bin directory, the firmware update
// programs, and the programs of the older print utility. Each runs in a
// child process started with fork and exec and an argument vector (never a
// shell); in the Motif mode the update programs and the older utility run in
// a terminal window program. Outside the Motif mode the client waits for the
// companion programs and the older utility; it never waits for the update
// programs, nor for any program in the Motif mode: those run detached.
#pragma once

#include <string>
#include <vector>

// The values of the multi-printer update form, in the order their flags go.
struct MultiUpdateValues {
  std::string list, log, small, large, hesk, tolm, gryn;
};

// Argument vectors, the program first. display is empty outside the Motif
// mode, where the update programs are not wrapped in the terminal window.
std::vector<std::string> newProgramArguments(const std::string &program, const std::string &server,
                                             const std::string &display);
std::vector<std::string> oldProgramArguments(const std::string &program,
                                             const std::string &display);
std::vector<std::string> updateArguments(const std::string &program, const std::string &flash,
                                         const std::string &host, const std::string &display);
std::vector<std::string> multiUpdateArguments(const std::string &program,
                                              const MultiUpdateValues &values,
                                              const std::string &display);

// The next functions.
void run_new_prog();
void run_old_prog();
void updztkprt();
void UPDZTKPRTMULTIFUNCTNAME();
