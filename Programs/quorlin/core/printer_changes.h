// The next functions of the Add, Remove and Refresh forms of the printer
// status screen: they hand the form's answer to the printer lists, then
// rewind the form so that the status screen returns.
#pragma once

// Adds the printer of the form's host, port and community names at the
// server; message 230 when the client knows it already.
void add_network_printer();
// Removes or refreshes (by the list's tag "REMOVE" or "REFRESH") the printer
// whose number the list's chosen item holds.
void remove_or_refresh();
