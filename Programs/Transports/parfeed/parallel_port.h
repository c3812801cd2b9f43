// The parallel port driver's ready test, and the pause between two tests.
//
// The driver this was written for answered a "test I/O" request with success
// when the printer could take data. Here the Linux lp driver's status request
// stands in: the port is ready when the printer is not busy, is selected,
// reports no error and has paper. A device that does not answer the request
// at all (a FIFO, a pty, a port without the lp driver) cannot be tested.
#pragma once

enum class PortState { ready, not_ready, unsupported };

// Asks the driver of the open device fd; unsupported leaves errno set.
PortState port_ready(int fd);

// Waits before the next test.
void port_wait(unsigned seconds);
