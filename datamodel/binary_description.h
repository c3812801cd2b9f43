// The binary description files (the tools' form tree ldd.b, the printer
// descriptions under pdd/bin, the device database under ddd/bin): the reader
// that turns a file into a node tree, the writer that the description
// compiler uses, and a debug dump of node trees.
//
// A file is a sequence of records without header or padding (the byte layer
// is binary_records.h). A menu's children are written as names and resolved
// on reading against the nodes before it, whose records they then share.
#pragma once

#include "datamodel/nodes.h"

// A file holds at most this many nodes (the reader's table keeps one slot
// empty to end its name search).
inline constexpr int kNodeTableSlots = 200;
inline constexpr int kMaxFileNodes = kNodeTableSlots - 1;

// Reading. The reader keeps its state in this unit and is not re-entrant.
//
// The tree of the file at path: a link of type 1 named "The Top Menu" whose
// menu holds every node read, in file order; null when the file cannot be
// opened (three lines on standard error) or holds no node. Free it with
// freeMenuNode(top->record, 0) and then the link alone: the file's menus
// share the records of the top menu's children.
NodePtr *read_parsed_node_ptr(const char *path);
// The same for a file of the installation the tools read at start-up: only a
// plain file is read, so that a fifo in its place is refused (the same three
// lines) instead of holding the tool for ever.
NodePtr *read_installed_node_ptr(const char *path);
// Reads one record; 0, or -1 when no full record code was left.
int read_node_ptr();
// Each reads one record after its code and stores its node in the table;
// 0, or -1 when the record is dropped.
int read_string_node();
int read_list_node();
int read_number_node();
int read_menu_node();
int read_pdd_node();
int read_ddd_node();
// The item records that follow a list record.
int read_list_struct(ListNode *list);
// The first node of a null-ended table whose name is name, or null.
NodePtr *find_node0(NodePtr **table, const char *name);

// Writing. Each returns 0, or -1 after its report on standard error.
//
// Writes the nodes of a null-ended list to name + ".b". The file is written
// under a temporary name beside it and renamed over the old one only when
// complete, so a failure leaves an existing file as it was.
int write_parsed_node_ptr(NodePtr **nodes, const char *name);
// One node by its type; nodes of types the files do not hold are skipped.
int write_node_ptr(int fd, const NodePtr *node);
int write_string_node(int fd, const StringNode *node);
int write_list_node(int fd, const ListNode *list);
int write_list_struct(int fd, const ListStruct *item);
int write_number_node(int fd, const NumberNode *node);
int write_menu_node(int fd, const MenuNode *menu);
int write_ddd_node(int fd, const DddNode *node);
int write_pdd_node(int fd, const PddNode *node);
// Describes a system error number on standard output.
void print_error_msg(int error);

// Debug dump, on standard output. A flag of 0 dumps a menu's children in
// full; any other flag lists only their types and names.
void print_node_ptr(const NodePtr *node, int flag);
void print_menu_node(const MenuNode *menu, int flag);
void print_list_node(const ListNode *list);
void print_list_struct(const ListStruct *item);
void print_string_node(const StringNode *node);
void print_number_node(const NumberNode *node);
void print_pdd_node(const PddNode *node);
void print_ddd_node(const DddNode *node);
void print_parsed_node_ptr(NodePtr **nodes, int count, int flag);
// A null-ended list of block names.
void print_parsed_node_block_list(char **names);
