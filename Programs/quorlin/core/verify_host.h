// Learning the print-server type of a host from the management server, for
// the forms that make network devices: the printer's entry is asked for, and
// a printer the server does not know yet is added first.
#pragma once

struct PrinterHost;
struct ResponseRecord;

// The callback of the entry request: the type of a printer entry, -1 on an
// error (reported through qnErrors) or an unexpected reply; either way the
// tags-returned flag is set. Error code 4 (the server does not know the
// printer) adds the printer with the current form's community names, once
// per verification, and leaves the flag clear for the add's answer.
void verifyHostCallback(ResponseRecord *record, int user);

// Makes printer (taken over) the current printer node, asks the server for
// its entry with verifyHostCallback and waits until the flag is set. The
// print-server type, -1 when the server answered with an error.
int verifyHostWithServer(PrinterHost *printer);
