// Small number helpers: the decimal character, integer powers and the
// send-all-statuses flag.
#pragma once

// The decimal character of the user's language.
char *getDecimalChar();
// base to the power of exponent, wrapping on overflow; 1 for exponent <= 0.
int power(int base, int exponent);
void setSendAllStatuses(char flag);
char getSendAllStatuses();
