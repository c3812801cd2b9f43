// Node values: numbers as text and back, and the rules a value must meet.
#pragma once

// The text of value in units of 10 to the power of minus decimals: "12.05"
// for (1205, 2), "-0.05" for (-5, 2), "7" for (7, 0), with the decimal
// character of the user's language. A new string of at most 100 characters.
char *longPlusDecToString(long value, int decimals);
