// npafeed's data connection: the print server's port 9400 with the port
// header, and the job's control packets on it.
#pragma once

#include <cstdint>
#include <string>

#include "Programs/Transports/common/port_header.h"
#include "Programs/Transports/npafeed/job_packets.h"

// Connects, retrying while the print server refuses or does not answer,
// sends the header and makes the connection non-blocking. A print server
// that cannot be reached at all ends the program with status 1.
int open_printer(const std::string &host, const PortHeader &header);

// Each waits until the connection takes the packet; a failure is reported
// and ends the job with 255.
void send_startjob(int fd);
void send_namejob(int fd, uint16_t job_id, const std::string &text);
// The end of the job's data, then End Job.
void send_endjob(int fd, uint16_t job_id);

// The job id of the Start Job reply; each wait for its bytes lasts at most
// 80 s and at most 100 reads make it up, else the job fails.
uint16_t read_startjob(int fd);
