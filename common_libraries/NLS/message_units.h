// The thirty table units that fill the built-in message table, in fill order.
#pragma once

#include <cstddef>

struct MessageRow {
  int number;
  const char *key;
  const char *text;
};

// Stores rows into MessageTable at their numbers.
void storeMessageRows(const MessageRow *rows, std::size_t count);
template <std::size_t N>
void storeMessageRows(const MessageRow (&rows)[N]) {
  storeMessageRows(rows, N);
}

void initBANmsg();
void initCATNmsg();
void initCATPmsg();
void initCATSmsg();
void initCATWmsg();
void initDDDmsg();
void initDIGmsg();
void initDSPmsg();
void initFORmsg();
void initGENmsg();
void initHLPmsg();
void initLDDmsg();
void initZTKmsg();
void initMUPDLmsg();
void initQNmsg();
void initQNDmsg();
void initQNWEBmsg();
void initNPSmsg();
void initOPmsg();
void initPADMmsg();
void initPDDmsg();
void initQSmsg();
void initRESmsg();
void initSCRmsg();
void initSMITmsg();
void initSTAmsg();
void initTDDmsg();
void initTJSmsg();
void initTRANmsg();
void initUPDLmsg();
