// Name/value chains in the order their pairs were added.
#include "datamodel/nodes.h"

// Returns the head of the chain, which callers must store because it is new when list was null.
// When memory runs out the chain comes back unchanged.
OptionList *addOptionValue(const char *name, const char *value, OptionList *list) {
  OptionList *pair = createOptionList(name, value);
  if (!pair) return list;
  if (!list) return pair;
  OptionList *last = list;
  while (last->next) last = last->next;
  last->next = pair;
  return list;
}

OptionList *findOptionList(const char *name, OptionList *list) {
  for (; list; list = list->next)
    if (cmpstr(list->name, name) == 0) return list;
  return nullptr;
}

// The text still belongs to the pair; it must not be freed and is gone once the pair is changed or
// deleted.
char *getOptionValue(const char *name, OptionList *list) {
  OptionList *pair = findOptionList(name, list);
  return pair ? pair->value : nullptr;
}

// Changes the first pair of the name, the one look-ups find; later duplicates keep their values.
OptionList *changeOptionList(const char *name, const char *value, OptionList *list) {
  OptionList *pair = findOptionList(name, list);
  if (!pair) return addOptionValue(name, value, list);
  replaceString(&pair->value, value);
  return list;
}

char *deleteOptionList(const char *name, OptionList **list) {
  // Walking the links rather than the pairs lets the head be removed like any other pair.
  for (OptionList **link = list; *link; link = &(*link)->next) {
    OptionList *pair = *link;
    if (cmpstr(pair->name, name) != 0) continue;
    char *value = dupstr(pair->value);
    *link = pair->next;
    // freeOptionList frees a whole chain, so the pair is cut off first to spare the rest.
    pair->next = nullptr;
    freeOptionList(pair);
    return value;
  }
  return nullptr;
}

// Null means either an empty source or a lack of memory; a partial copy is freed.
OptionList *copyOptionList(const OptionList *list) {
  OptionList *copy = nullptr;
  OptionList **tail = &copy;
  for (; list; list = list->next) {
    *tail = createOptionList(list->name, list->value);
    if (!*tail) {
      freeOptionList(copy);
      return nullptr;
    }
    tail = &(*tail)->next;
  }
  return copy;
}

void freeOptionList(OptionList *list) {
  while (list) {
    OptionList *next = list->next;
    Free(list->name);
    Free(list->value);
    Free(list);
    list = next;
  }
}
