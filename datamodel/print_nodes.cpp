// The debug dump of node trees.
#include <cstdio>

#include "datamodel/binary_description.h"

namespace {

// Passing null for %s is undefined, so absent strings are printed as empty ones.
const char *text(const char *s) { return s ? s : ""; }

// The title line that starts the dump of each node record.
void heading(const char *kind) { printf("Printing -------  %s NODE ---------------\n", kind); }

// The word of a child's type in a short menu listing.
const char *type_word(int type) {
  switch (type) {
    case NODE_MENU:
      return "\tMENU";
    case NODE_LIST:
      return "\tSCLIST";
    case NODE_STRING:
      return "\tSTRING";
    case NODE_NUMBER:
      return "\tNUMBER";
    default:
      return "\tUnknown";
  }
}

}  // namespace

// Flag 0 dumps every child in full and goes down into submenus; any other flag lists just the type
// code, its word and the name of each child. The menu itself must not be null.
void print_menu_node(const MenuNode *m, int flag) {
  heading("MENU");
  printf("Title\t\t\t:%s \n", text(m->title));
  printf("Tag\t\t\t:%s \n", text(m->tag));
  printf("Prompt\t\t\t:%s \n", text(m->prompt));
  printf("Help\t\t\t:%s \n", text(m->help));
  printf("Next\t\t\t:%s \n", text(m->next));
  printf("Count\t\t\t:%d \n", m->count);
  // For a menu used as a stack, count is the capacity, so the loop meets empty children too. The
  // full dump skips them because their record is null, while the short listing shows them as type
  // 0, "Unknown".
  for (int i = 0; i < m->count; i++) {
    const NodePtr *child = &m->children[i];
    if (flag == 0) {
      // The flag is passed on, so submenus are dumped in full as well. In a tree read from a
      // description file the top menu also lists the nodes of its submenus, so those appear more
      // than once.
      print_node_ptr(child, flag);
    } else {
      printf("value is = %d\n", child->type);
      printf("%s\n", type_word(child->type));
      printf("\t%s\n", text(child->name));
    }
  }
}

// Indented by a tab to set the items apart from the list they belong to.
void print_list_struct(const ListStruct *item) {
  printf("\tPrinting -------  SCLIST STRUCTURE ---------------\n");
  printf("\tLabel\t\t\t:%s \n", text(item->label));
  printf("\tDescription\t\t:%s \n", text(item->description));
  printf("\tValue\t\t\t:%s \n", text(item->value));
  printf("\tPrinter Code\t\t:%s \n", text(item->printer_code));
  printf("\tNext\t\t\t:%s \n", text(item->next));
}

// Shows the item now selected and the default as indexes into the items; the committed selection
// in saved is not printed.
void print_list_node(const ListNode *l) {
  heading("SCLIST");
  printf("Label\t\t\t:%s \n", text(l->label));
  printf("Description\t\t:%s \n", text(l->description));
  printf("Tag\t\t\t:%s \n", text(l->tag));
  printf("Help\t\t\t:%s \n", text(l->help));
  printf("Current Item\t\t:%d \n", l->current);
  printf("Default Item\t\t:%d \n", l->defaultItem);
  printf("Count\t\t\t:%d \n", l->count);
  // The items lie in one block by value, so their addresses are passed and no item can be null.
  for (int i = 0; i < l->count; i++) print_list_struct(&l->items[i]);
}

// Value is the text being edited, not the committed one.
void print_string_node(const StringNode *s) {
  heading("STRING");
  printf("Title\t\t\t:%s \n", text(s->title));
  printf("Description\t\t:%s \n", text(s->description));
  printf("Tag\t\t\t:%s \n", text(s->tag));
  printf("Help\t\t\t:%s \n", text(s->help));
  printf("Next\t\t\t:%s \n", text(s->next));
  printf("Value\t\t\t:%s \n", text(s->value));
  printf("Default\t\t\t:%s \n", text(s->defaultValue));
  // A sum of ValidCharClass bits in decimal: 3 means digits and letters.
  printf("Valid Type\t\t:%d \n", s->validType);
  printf("Include Set\t\t:%s \n", text(s->includeSet));
  printf("Exclude Set\t\t:%s \n", text(s->excludeSet));
  printf("Max Length\t\t:%d \n", s->maxLength);
  printf("Validation Function\t:%s \n", text(s->validationFunction));
  printf("Printer Code\t\t:%s \n", text(s->printerCode));
}

// Value is the text as the user sees it, while the default and the range are raw integers in the
// node's units. With two decimals a maximum of 150 stands for 1.50.
void print_number_node(const NumberNode *n) {
  heading("NUMBER");
  printf("Title\t\t\t:%s \n", text(n->title));
  printf("Description\t\t:%s \n", text(n->description));
  printf("Tag\t\t\t:%s \n", text(n->tag));
  printf("Help\t\t\t:%s \n", text(n->help));
  printf("Next\t\t\t:%s \n", text(n->next));
  printf("Value\t\t\t:%s \n", text(n->valueText));
  printf("Default\t\t\t:%d \n", n->defaultValue);
  printf("Decimals\t\t:%d \n", n->decimals);
  printf("Mim Range\t\t:%d \n", n->minimum);
  printf("Max Range\t\t:%d \n", n->maximum);
  printf("Number Type\t\t:%d \n", n->numberType);
  printf("Validation Function\t:%s \n", text(n->validationFunction));
  printf("Printer Code\t\t:%s \n", text(n->printerCode));
}

// The sequences are written as stored, without escaping, so control characters in them reach the
// output unchanged. The special characters are printed as numbers.
void print_pdd_node(const PddNode *p) {
  heading("PDD");
  printf("Tag\t\t\t:%s \n", text(p->tag));
  printf("Initializaiton Sequence :%s \n", text(p->init_sequence));
  printf("Banner Init Sequence\t:%s \n", text(p->banner_init_sequence));
  printf("Init Modes\t\t:%s \n", text(p->init_modes));
  printf("End String\t\t:%s \n", text(p->end_string));
  printf("Special String 1\t:%s \n", text(p->special_string1));
  printf("Special String 2\t:%s \n", text(p->special_string2));
  printf("Special String 3\t:%s \n", text(p->special_string3));
  printf("Special Char 1\t\t:%d \n", p->special_char1);
  printf("Special Char 2\t\t:%d \n", p->special_char2);
  printf("Special Char 3\t\t:%d \n", p->special_char3);
}

// The transport program's text is printed whole and may run over several lines.
void print_ddd_node(const DddNode *d) {
  heading("DDD");
  printf("Tag\t\t\t:%s \n", text(d->tag));
  printf("Transport\t\t:%s \n", text(d->transport));
}

// Picks the printer by the type code, which must match the record because the cast is unchecked.
// Null links and empty records are skipped, which lets menus pass their children without testing
// them.
void print_node_ptr(const NodePtr *node, int flag) {
  if (!node || !node->record) return;
  switch (node->type) {
    case NODE_MENU:
      print_menu_node(static_cast<const MenuNode *>(node->record), flag);
      break;
    case NODE_LIST:
      print_list_node(static_cast<const ListNode *>(node->record));
      break;
    case NODE_STRING:
      print_string_node(static_cast<const StringNode *>(node->record));
      break;
    case NODE_NUMBER:
      print_number_node(static_cast<const NumberNode *>(node->record));
      break;
    case NODE_PDD:
      print_pdd_node(static_cast<const PddNode *>(node->record));
      break;
    case NODE_DDD:
      print_ddd_node(static_cast<const DddNode *>(node->record));
      break;
    // Types without a case above, NODE_EXISTING_LIST among them, print nothing.
    default:
      break;
  }
}

// Stops at count or at the first null entry, whichever comes first, so a partly filled array can
// be passed with its full size.
void print_parsed_node_ptr(NodePtr **nodes, int count, int flag) {
  for (int i = 0; i < count && nodes[i]; i++) print_node_ptr(nodes[i], flag);
}

// There is no count here: the array must end with a null pointer, and the array itself must not be
// null.
void print_parsed_node_block_list(char **names) {
  for (int i = 0; names[i]; i++) printf("\t%s\n", names[i]);
}
