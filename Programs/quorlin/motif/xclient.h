// The Motif client's start-up state: the toolkit's top-level shell and
// application context, and the names the tools' resources go by. The
// start-up itself (setupXClient) is one of the core's Motif services.
#pragma once

#include <X11/Intrinsic.h>

// Made by the toolkit's start-up; the process's for its whole life.
extern Widget topLevel;
extern XtAppContext app_context;
// 1 under one of the twelve tool names: the tools' resources apply.
extern int ZtkprtFlag;
// "Quorlin" under the client's own name, empty under a tool name: the prefix
// of the operator-panel window's resource names.
constexpr int kQuorlinResourceNameSize = 100;
extern char QuorlinResourceName[kQuorlinResourceNameSize];

// The application class of every tool.
constexpr const char *kApplicationClass = "Quorlin";
