// The LP print service's side of a virtual queue: installing the queue with
// the interface model every virtual queue prints through, and removing it
// once it holds no requests. A failing command's output lines are shown in
// an error-lines node ("srun error", type 28): one for installing, one for
// removing, made on first use and kept for the run.
#pragma once

#include "datamodel/nodes.h"

// The interface model of every virtual queue.
constexpr const char *kInterfaceModel = "pelrix_model";

// lpadmin makes the queue (printing to /dev/null through the interface
// model, content types PS, simple, ascii and postscript, no banner); accept
// and enable follow, and their failures are shown but do not stop the
// installation. 0; -1 after message 552 (a name that is no queue name) or
// when lpadmin fails.
int Install_printer(const char *queue);

// reject and disable (failures shown, the removal goes on), then lpstat: a
// first output line without "Warning:" is a request still queued, message
// 553, -1, and the queue stays rejected and disabled. Otherwise lpadmin -x
// deletes the queue: 0, or -1 when lpstat or the delete failed (shown).
int Remove_printer(const char *queue);

// How the client shows a node (its display dispatcher); until one is set the
// error-lines nodes are kept but not shown.
void setLpDisplay(void (*display)(NodePtr *node));
