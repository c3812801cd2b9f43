// Chains of setting values that the client builds for the management server
// from the texts of its forms, in the value forms of the tag codec.
#pragma once

#include "protocol/tag_vars.h"

// A new element for the tag named tagName with the value converted from
// valueText by the tag's type; null for a tag the table does not know.
TagEntryType *createTagEntryType(const char *tagName, const char *valueText, TagEntryType *next);
// Stores the value of text for tag's type at value (a TagValue). For an
// index of array, text carries the index itself.
void convertToDataType(int tag, void *value, const char *text);
// list with the chain tail appended at its end.
TagEntryType *addTagEntry(TagEntryType *tail, TagEntryType *list);
// A copy of the one element (its string copied too), not of its chain.
TagEntryType *copyTagEntryType(const TagEntryType *entry);
// Frees the chain, with the string values of the STRING_TYPE tags.
void freeTagEntryType(TagEntryType *list);
