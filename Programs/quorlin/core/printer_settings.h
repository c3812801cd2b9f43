// The next functions of the printers and print servers that the management
// server knows: the tool entries of the settings tools and of the firmware
// update, the lists of printers and of print servers, the request for one
// settings area, and the sending of changed settings with the question that
// comes before a reset of the print server. Each request waits for its
// answer in the protocol's select; the protocol's own time-outs end a
// request that the server never answers.
#pragma once

struct ListNode;
struct TagEntryType;

// Tool entries: CurrentlyExecuting set, then the first form; a privileged
// one refused ends the program (status -1) after message 350.
void chztkprt();
void lsztkprt();
void UPDZTKPRTSFUNCTNAME();

// The server's printers (message 343 when it has none), or its print
// servers, one item per host (message 335), reloaded from the server.
void make_printer_list();
void make_adapter_list();
// Settings area 0 of the printer or print server chosen in the list.
void printer_area_0();
void adapter_area_0();
// Asks one settings area (command 4 a printer, 5 a print server; index -1
// for none) and waits; the reply shows the settings menu.
void build_information_araea(int command, int area, int index);
// Sends the changed values of the settings menu on top and closes it;
// message 353 when nothing changed; a change that takes effect only after a
// reset asks question 558 (559 with a warning) first and sends nothing.
void set_menu();
// The yes of that question: the changed values are sent, then the print
// server is reset, whatever the set's answer (a set that timed out may have
// been applied).
void reset_current_adapter();

// 1 when one of the first count items of list has the label, else 0.
int isItInThere(const char *label, const ListNode *list, int count);
// 1 when the first entry whose tag needs a reset needs it after a plain
// change (access 3), 2 after a warning (access 4); 0 when none does.
int doesAdapterNeedsResetting(const TagEntryType *list);
