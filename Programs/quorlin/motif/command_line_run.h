// Under X a tool may still be a pure command-line run that opens no window:
// which one it is follows from the tool and the flags it was given alone, so
// the decision is a function of those.
#pragma once

enum class XRun {
  Window,       // the toolkit starts
  CommandLine,  // no window: the tool works on the command line
  MissingC,     // mkztkdev's "-d" or mkztkque's "-q" without "-c"
};

// The run of tool (a tool index) with arguments argv[1..argc-1]. Flags match
// by prefix, as everywhere on the tools' command lines: "-d" also finds
// "-dev" and "-display"; "-d" counts as the device flag only while no
// argument begins with "-display". The client under its own name, ztkprt,
// chztkdev, chztkque and mkbootp always open their window.
XRun isCommandLineRun(int tool, int argc, char **argv);
