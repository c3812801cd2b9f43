// The description list "desc.file" of the compiled printer descriptions: one
// "name=description" line per description, kept in memory as an option list
// while the program changes it.
#pragma once

#include "datamodel/nodes.h"

void readInPrinterDescriptionFile();
void writeOutPrinterDescriptionFile();
void addPrinterDescription(const char *name, const char *description);
// A copy of name's description, the pair removed from the list; null when
// there is none.
char *getQueueDescription(const char *name);
// Records the "DESCRIPTION:" line of a description source under the base
// name of output followed by ".b".
void addPrinterDescriptionToFile(const char *source, const char *output);
// A new copy of the text after the last "/".
char *baseName(const char *path);
void setDescriptionOptionList(OptionList *list);
OptionList *getDescriptionOptionList();
