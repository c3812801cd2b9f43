// What the parts of the status unit share among themselves, and what the
// tests check of them directly.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct ExtStatusBlock;
struct GeneralInfo;
struct GeneralInputTable;
struct NodeArray;
struct NodePtr;
struct StatusAlertEntry;

inline bool oneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value) return true;
  return false;
}

// A new definition from its fields; the texts are copied as they are.
NodePtr *makeStatusDefinition(const char *key, int statusClass, int priority, int graphicError,
                              int error, const char *shortText, const char *longText);
// Frees a definition with its node; accepts null.
void freeStatusDefinition(NodePtr *node);
// The general list ("NORMAL"), where definitions made at run time go.
NodeArray *generalStatusList();
// Appends to a list; false when memory runs out.
bool appendStatusNode(NodeArray *list, NodePtr *node);

// The keys of a regular status code, in order, for the printer type.
std::vector<std::string> regularStatusKeys(uint16_t code, int printerType);
// The kind of an extended status block: 0 plain, 1 input, 2 output, 3 other.
int extendedStatusKind(const ExtStatusBlock &block);
// The key of an extended status block in the list E or I. inputs is the
// printer's input table, or null.
std::string extendedStatusKey(char list, const ExtStatusBlock &block, int printerType,
                              const GeneralInputTable *inputs);
std::string alertStatusKey(const StatusAlertEntry &alert);

// Stores a supply text of the printer in the supply table.
void storeSupplyText(int printerNumber, int printerType, int slot, const char *text);
// The catalogue name of supply index in the printer's general information.
char *supplyColorName(uint8_t index, const GeneralInfo *info);

// The definition for an alert that no definition matches: one per severity,
// alert key and description, made on first use and reused.
NodePtr *unmatchedAlertDefinition(const StatusAlertEntry &alert, const std::string &key);

#ifdef QUORLIN_TEST_SEAMS
// Forgets the definitions made for unmatched alerts and their numbers.
void forgetStatusDefinitionsMade();
#endif
