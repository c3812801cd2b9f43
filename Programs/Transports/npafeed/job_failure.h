// How npafeed ends a job that failed: the report goes out as an
// intervention (and to the log), then the program ends with 255.
#pragma once

#include <string>

#include "Programs/Transports/common/report_text.h"

[[noreturn]] void job_failed(const MessageLines &lines);

// The heading of a report about the job's packets (message 39).
std::string queue_heading();
