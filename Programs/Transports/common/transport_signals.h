// How a network transport ends: on its signals, and through exit_prog.
#pragma once

// SIGALRM, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGUSR1 and SIGUSR2 end
// the program with 0, SIGPIPE with 255; each removes the device link first.
void setup_signals();
// Removes the device link when there is one, clears O_NDELAY on standard
// input and output, and exits with the status.
[[noreturn]] void exit_prog(int status);

// Sets (on = 1) or clears O_NDELAY on a descriptor.
void tty_ndelay(int fd, int on);
// A raw terminal: no input translation or checks, no output processing, no
// signals, echo or line editing; reads return after one byte.
void tty_raw(int fd);
