// The command-line set-ups of the device, queue and BOOTP tools, run by the
// tool's parser. A command-line run ("-c", or the flag naming an existing
// device or queue) does its work and ends the program: status 0 when the
// operation succeeded, -1 after its messages on standard error otherwise.
// Without such flags the set-up returns (or opens the first form) and the
// form run starts. Every tool but the two list tools first needs the
// privilege (else message 350 and status -1).
#pragma once

// mkztkdev, mkztkque, mkbootp: with "-c", the flags fill the forms, which
// are accepted.
void setupMkvirdevProg(int *argc, char **argv);
void setupMkztkprtProg(int *argc, char **argv);
void setupMkBootpProg(int *argc, char **argv);
// rmztkdev "-d", rmztkque "-q": the named device or queue is removed without
// a question (message 503 or 552 when it does not exist).
void setupRmvirdevProg(int *argc, char **argv);
void setupRmztkprtProg(int *argc, char **argv);
// chztkdev "-d", chztkque "-q": the form run opens on the settings of the
// named device or queue; without the flag, on the list to choose from.
void setupChvirdevProg(int *argc, char **argv);
void setupChvirprtProg(int *argc, char **argv);
// lsztkdev "-d", lsztkque "-q": the settings of the named device or queue;
// with "-c" as well they are printed in line mode and the program ends.
void setupLsvirdevProg(int *argc, char **argv);
void setupLsvirprtProg(int *argc, char **argv);
// lsztkprt, chztkprt: with "-D" the form run opens on the printer or print
// server that "-p", "-a" and "-h" select. Otherwise the hosts of "-h" are
// asked at the server, the listing or the changes run and the program ends:
// status 0, or -1 after a refused command line or a failed run. lsztkprt's
// "-i" waits for Return after the listing; chztkprt needs the privilege.
void setupLsztkprtProg(int *argc, char **argv);
void setupChztkprtProg(int *argc, char **argv);
