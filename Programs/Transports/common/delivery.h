// Delivery of report lines: to a user's terminal, the console, a terminal
// device, or by mail. Terminals are written by a child process with the
// transport's effective identity.
#pragma once

#include <string>

#include "datamodel/darray.h"

// By terminal where the address is a user logged in on this machine, else by
// mail; an empty address goes to the console.
void write_message(const std::string &address, const darray *lines);
// By mail through sendmail; an empty address goes to the console.
void mail_message(const std::string &address, const darray *lines);
// To the user's terminal: 0, or -1 when the user has no terminal to write.
int write_user(const std::string &user, const darray *lines);
// To the system console.
void write_console(const darray *lines);
// To a terminal device, with newline translation while writing.
void write_device(const std::string &path, const darray *lines);
// A mail in mail_message's form, through the given mail program.
void error_mail(const char *mail_program, const char *address, const char *subject,
                const char *text);
