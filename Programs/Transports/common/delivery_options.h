// The -m and -w options: which reports go to whom, by mail or to terminals.
#pragma once

// Adds the delivery bits (notify_settings.h) the value names: message
// letters i (interventions) and l (printer responses), then addressee
// letters u (user) and a (administrator). A value outside the syntax prints
// its message on standard output and ends the program with 255.
void set_delivery_bits(const char *value, int &bits);
