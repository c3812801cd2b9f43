// Virtual devices and virtual queues: their files in the spool tree
// ("vir_devices/{device}", "vir_queues/{queue}/.{queue}"), made from a filled
// form tree, rewritten, shown through the option list and removed, and the
// queue's life in the LP service beside its file.
//
// Every function returns 0, or -1 after reporting its failure by message.
// A name that cannot be a spool name (see isSpoolName) is refused with
// message 503 (device) or 552 (queue) before anything is touched.
#pragma once

#include "datamodel/nodes.h"

// Makes the spool directory and "vir_devices" for lp when missing, then the
// device file named by the tree's "device_name" value; a name already taken
// gives message 546 and the file there stays as it was.
int Create_device(NodePtr *tree);
// Needs the spool directory (else message 545: a device comes first); makes
// "vir_queues" when missing and the queue's directory for lp (a taken name:
// 546), writes the queue file named by the tree's "queue_name" value and
// installs the LP queue. When the file or the LP queue cannot be made, the
// file and the directory are removed again.
int Create_queue(NodePtr *tree);
// Rewrite the file of the tree's device or queue; the LP queue is left.
int Change_device(NodePtr *tree);
int Change_queue(NodePtr *tree);
// Refuses while a queue file names the device (message 501 for each such
// queue, then 505); a spool without "vir_queues" has no queue that could.
int Remove_device(const char *device);
// Removes the LP queue, then the queue's directory with its files; when the
// LP queue stays (it still holds requests, or a command failed) the files do.
int Remove_queue(const char *queue);
// Empty the option list and read the file into it.
int Show_device_info(const char *device);
int Show_queue_info(const char *queue);
