// The operations of the forms on the system's own objects: the tool entries
// of the device, queue and BOOTP tools, the lists of existing devices, queues
// and printer descriptions, the device database's transports, and the
// creation, listing, change and removal of virtual devices and queues, BOOTP
// entries and the LP status screen. Each is a row of the next-function
// table; they keep no state of their own (the form engine's stacks and
// CurrentlyExecuting say what is going on).
#pragma once

// Ends the program (status -1) after message 350 naming the running tool
// unless the user is privileged.
void requirePrivilege();

// Tool entries. A privileged one refused ends the program (status -1) after
// message 350; then CurrentlyExecuting is set and the first form opened.
void mkvirdev();
void chvirdev();
void lsvirdev();
void rmvirdev();
void mkztkprt();
void chvirprt();
void lsvirprt();
void rmztkprt();
void mkbootp();
// Takes an error node off the current stack, then opens the queue form.
void mkztkprt_add();

// The list of existing devices (queues) for the operation now running, or a
// static message 538 (541) when there is none; an operation without a list
// ends the program (status -1) after message 270.
void get_device_list();
void get_queue_list();
// The device database's transport choice (without the network transports
// when no management server can be asked); message 217 when the database
// cannot be read.
void get_transports();
// The printer descriptions ("*.b"), by their descriptions.
void get_print_list();
// The chosen printer description's data streams; message 486 when it cannot
// be read.
void get_printer();

// Writing a new device or queue (the spool's signals blocked meanwhile):
// message 513/515 and back to the first form (the end of a single-purpose
// run), or 514/516.
void install_device();
void install_queue();
// The question whether to remove the chosen device or queue.
void remove_que_dev_quest();
// Removes it, reports, and shows the list again.
void remove_que_dev();
// Replays the stored device or queue into its forms on the Extra stack, then
// shows its listing or its change menu; message 498/499 when it does not
// replay.
void show_que_dev();
// Rewrites the changed device or queue; the change menu closes unless that
// failed.
void change_dev_or_que();
// Back to the first form, for every tool but quorlin, lsztkprt and chztkprt.
void popErrorNodeStack();
// Cancels the node on top.
void remove_errors();
// Appends the BOOTP form's entry to the table and goes back to the first
// form; a refused entry (after its message) keeps the form.
void add_bootp_entry();
// The LP service's printer status, one static line per line of lpstat -p.
void lpc_status();
