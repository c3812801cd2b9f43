// The job's notification state in the network transports: the job's log,
// the collection of printer responses, the delivery of interventions and
// responses to the job's user and the administrator, and the trace stream.
#pragma once

#include <cstdio>

#include "datamodel/darray.h"

// Report types of write_info.
constexpr int INFO_INTERVENTION = 1;
constexpr int INFO_RESPONSE = 2;

// Starts the notification state: the response collection when responses are
// to be delivered, and the log, which is opened with the real user's rights.
void open_info();
// Logs the lines; echoes interventions with return_resp; collects responses;
// delivers interventions at once.
void write_info(int type, const darray *lines);
// Closes the log and delivers the collected responses, if any arrived.
void close_info();

// The trace stream: the log when one is open, else standard error.
FILE *debug_log();
// One trace line when the trace is on.
void transport_trace(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Logs "name:value" when the environment variable is set.
void print_env(const char *name);
