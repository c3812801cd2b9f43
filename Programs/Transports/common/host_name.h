// Whether a printer host is given by name or by number.
#pragma once

// 1 when the text holds a letter (a name to resolve), else 0.
int is_hostname(const char *text);
