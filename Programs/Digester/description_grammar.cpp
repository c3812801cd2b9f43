// A recursive-descent parser of the description grammar. It reads a token
// only when the grammar needs one to go on, so that every action runs, and
// every report names the token it names, as in a table-driven LALR(1)
// parser without error recovery.
#include "Programs/Digester/description_grammar.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Programs/Digester/description_lexer.h"
#include "Programs/Digester/reference_checks.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/binary_description.h"
#include "datamodel/binary_records.h"
#include "datamodel/nodes.h"

// Set by the caller before the parse starts; write_description passes it to the writer unchanged.
std::string file_name;

int bit_wise_OR(int a, int b) { return a | b; }

namespace {

// Table limits. A file holds at most 199 nodes and 100 names per menu.
constexpr size_t kMaxBlocks = kMaxFileNodes;
constexpr size_t kMaxDescriptionBlocks = 9;
// Counted over the tables, not per block: the 200th next_ptr since the last clear fails the parse.
constexpr size_t kMaxNextNames = 199;
constexpr size_t kMaxListItems = 50;
constexpr size_t kMaxMenuEntries = kMaxBlockStrings;

// The tables of the run: filled in input order and kept across parses.
struct Tables {
  std::vector<NodePtr *> nodes;               // every block, owned
  // Borrowed pointers: each one also stands in nodes, and clear frees it only through there, since
  // freeing both tables would free a block twice.
  std::vector<NodePtr *> description_blocks;  // the description blocks among them
  // Names of the list, string, number and menu blocks; the names of description blocks are left
  // out.
  std::vector<std::string> option_names;
  std::vector<std::string> next_names;
  // Stays 0 with a single description block, so that item never matches it. With three blocks it
  // is 3, which equals the node count only while the first list is being read; once that list is
  // filed the count is 4 and later lists go unchecked.
  size_t first_list_marker = 0;  // node count when the first list is due
  int last_description_kind = NODE_PDD;

  ~Tables() { clear(); }

  // Frees every block of a written description and starts afresh, so that
  // a later description of the run is neither mixed with it nor checked
  // against it.
  void clear() {
    for (NodePtr *node : nodes) freeNodePtr(node, 0);
    nodes.clear();
    description_blocks.clear();
    option_names.clear();
    next_names.clear();
    first_list_marker = 0;
    last_description_kind = NODE_PDD;
  }
};
Tables tables;

// Works on a copy, so the ending null never gets into the tables. The blocks themselves are
// shared, and the array lasts only as long as the caller's vector.
std::vector<NodePtr *> null_ended(std::vector<NodePtr *> nodes) {
  nodes.push_back(nullptr);
  return nodes;
}

// Ends a parse with its result.
struct ParseStop {
  // 1 for a syntax error, after which the caller may parse on; -1 for a failed check or write.
  int result;
};

// Frees a node that is made but not yet filed when a missing closing brace throws out of the
// block.
struct StringNodeDeleter {
  void operator()(StringNode *n) const { freeStringNode(n); }
};
struct NumberNodeDeleter {
  void operator()(NumberNode *n) const { freeNumberNode(n); }
};

// A list item as read, made into a record with its list.
struct Item {
  // Plain strings until the whole list has been read, so that a throw between items leaves no
  // record to free by hand.
  std::string label, description, value, printer_code, next;
};

// A menu entry as read: the name and type of the block it stands for.
struct Entry {
  std::string name;
  int type;
};

// Serves a single parse with one token of lookahead. After a syntax error the token at fault has
// already left the lexer and is dropped with this object, which is why the next parse starts
// behind it.
class Parser {
 public:
  int parse() {
    try {
      description();
      return 0;
    } catch (const ParseStop &stop) {
      return stop.result;
    }
  }

 private:
  bool have_lookahead_ = false;
  int lookahead_ = END_OF_INPUT;
  TokenValue lookahead_value_;
  TokenValue value_;  // of the token last taken

  // Reads from the lexer only when no token is held. A negative code, which follows a blank string
  // or a number too large, becomes the end of the input. The value is copied at once because the
  // next yylex call may overwrite yylval.
  int peek() {
    if (!have_lookahead_) {
      lookahead_ = yylex();
      if (lookahead_ < 0) lookahead_ = END_OF_INPUT;
      lookahead_value_ = yylval;
      have_lookahead_ = true;
    }
    return lookahead_;
  }

  int take() {
    int token = peek();
    value_ = std::move(lookahead_value_);
    have_lookahead_ = false;
    return token;
  }

  // Each caller has peeked first, so the lexer's last token, which yyerror names, is the one that
  // did not fit. yyerror itself ends the run once its limits are passed.
  [[noreturn]] void syntax_error() {
    yyerror("syntax error", -1);
    throw ParseStop{1};
  }

  void expect(int token) {
    if (peek() != token) syntax_error();
    take();
  }

  std::string string() {
    expect(STRING);
    return value_.text;
  }

  int number() {
    expect(NUMBER);
    return value_.number;
  }

  // keyword STRING / keyword NUMBER.
  std::string text_field(int keyword) {
    expect(keyword);
    return string();
  }
  int number_field(int keyword) {
    expect(keyword);
    return number();
  }

  // [keyword STRING], "none" when absent.
  std::string optional_field(int keyword) {
    // An absent field and one that spells out "none" give the same text. For next_ptr they still
    // differ: only a written one enters next_names.
    if (peek() != keyword) return "none";
    return text_field(keyword);
  }

  // [next_ptr STRING]: every next text is kept for the reference check.
  std::string optional_next() {
    if (peek() != NEXT_PTR) return "none";
    std::string next = text_field(NEXT_PTR);
    if (tables.next_names.size() >= kMaxNextNames) fail("Too many next_ptr fields");
    tables.next_names.push_back(next);
    return next;
  }

  // A failed check: message 148 and a report with the check's text.
  [[noreturn]] void fail(const char *report) {
    NLSfprintf(stderr, msg::DIG_failed_148);
    yyerror(report, -1);
    throw ParseStop{-1};
  }
  // The owning pointer frees the message text while the throw from the other overload passes
  // through.
  [[noreturn]] void fail(int message) {
    std::unique_ptr<char, decltype(&FRee)> report(NLSText(message), &FRee);
    fail(report.get());
  }

  // The order matters: references are checked before anything is written, and the token behind the
  // last block is judged only after the write. A stray token there gives result 1 although the
  // description has been written and its tables cleared.
  void description() {
    int kind;
    if (peek() == PDD_FILE) {
      take();
      kind = NODE_PDD;
      do pdd_block();
      while (peek() == PDD_BLOCK);
    } else if (peek() == DDD_FILE) {
      take();
      kind = NODE_DDD;
      do ddd_block();
      while (peek() == DDD_BLOCK);
    } else {
      syntax_error();
    }
    option_groups();
    check_references();
    write_description(kind);
    if (peek() != END_OF_INPUT) syntax_error();
  }

  void pdd_block() {
    expect(PDD_BLOCK);
    std::string name = string();
    expect('{');
    // Only the two sequences go through remove_string_char with a space; the other texts are kept
    // as read.
    std::string init = remove_string_char(text_field(INIT_SEQUENCE), ' ');
    std::string banner = remove_string_char(text_field(BANNER_INIT_SEQUENCE), ' ');
    std::string modes = text_field(INIT_MODES);
    std::string end = text_field(END_STRING);
    std::string s1 = text_field(SPECIAL_STRING1);
    std::string s2 = text_field(SPECIAL_STRING2);
    std::string s3 = text_field(SPECIAL_STRING3);
    int c1 = number_field(SPECIAL_CHAR1);
    int c2 = number_field(SPECIAL_CHAR2);
    int c3 = number_field(SPECIAL_CHAR3);
    expect('}');
    PddNode *pdd =
        create_pdd_node(dupstr(name.c_str()), dupstr(init.c_str()), dupstr(banner.c_str()),
                        dupstr(modes.c_str()), dupstr(end.c_str()), dupstr(s1.c_str()),
                        dupstr(s2.c_str()), dupstr(s3.c_str()), c1, c2, c3);
    add_description_block(NODE_PDD, pdd, name);
  }

  void ddd_block() {
    expect(DDD_BLOCK);
    std::string name = string();
    expect('{');
    std::string transport = text_field(TRANSPORT);
    expect('}');
    DddNode *ddd = create_ddd_node(transport.c_str());
    // A null ddd is not reported here but by add_block, so only the access to the tag needs the
    // guard.
    if (ddd) ddd->tag = dupstr(name.c_str());
    add_description_block(NODE_DDD, ddd, name);
  }

  // Lists, strings, numbers and menus, in this order; every combination of
  // more than one of the first three kinds ends with menus.
  void option_groups() {
    int kinds = 0;
    bool menus = false;
    if (peek() == LIST_KW) {
      kinds++;
      while (peek() == LIST_KW) list_block();
    }
    if (peek() == STRING_KW) {
      kinds++;
      while (peek() == STRING_KW) string_block();
    }
    if (peek() == NUMBER_KW) {
      kinds++;
      while (peek() == NUMBER_KW) number_block();
    }
    if (peek() == MENUS) {
      menus = true;
      while (peek() == MENUS) menu_block();
    }
    // Lists alone leave kinds at 1 and pass, and menus alone pass too. Lists and strings without
    // menus make it 2, and a description with no option block leaves it 0: both are syntax errors.
    if (!menus && kinds != 1) syntax_error();
  }

  // title prompt help, common to every option block.
  struct Texts {
    std::string title, prompt, help;
  };
  Texts texts() {
    Texts t;
    t.title = text_field(TITLE);
    t.prompt = text_field(PROMPT);
    t.help = text_field(HELP);
    return t;
  }

  // "option_type" and the body's keyword, which must be the block's own:
  // any other body (and a menus body anywhere) would leave the block
  // without a record.
  void body_keyword(int block) {
    // A body of another option kind is a failed check and gives -1, which ends the compilation;
    // any other token is a syntax error, after which a new parse can follow.
    expect(OPTION_TYPE);
    int body = peek();
    if (body == block) {
      take();
    } else if (body == LIST_KW || body == STRING_KW || body == NUMBER_KW || body == MENUS) {
      fail(body == MENUS ? "A menus body makes no option" : "The body is not of its block's kind");
    } else {
      syntax_error();
    }
    expect('{');
  }

  void list_block() {
    expect(LIST_KW);
    std::string name = string();
    expect('{');
    Texts t = texts();
    body_keyword(LIST_KW);
    std::vector<Item> items;
    // Remains 0, the first item, when no item is marked as default.
    int default_index = 0;
    do item(items, default_index);
    while (peek() == DEFAULT_ITEM || peek() == TITLE);
    // The first brace closes the body, the second the block. Both are taken before any record is
    // made, so a missing brace cannot leak one.
    expect('}');
    expect('}');
    std::vector<ListStruct *> structs;
    for (const Item &i : items) {
      ListStruct *s = create_list_struct(i.label.c_str(), i.description.c_str(), i.value.c_str(),
                                         i.printer_code.c_str(), i.next.c_str());
      if (!s) {
        // No list node owns these records yet, so the ones already made must be freed by hand.
        for (ListStruct *made : structs) free_list_struct(made);
        fail("Not enough memory");
      }
      structs.push_back(s);
    }
    ListNode *list =
        create_list_node(t.title.c_str(), t.prompt.c_str(), t.help.c_str(), default_index,
                         static_cast<int>(structs.size()), structs.data());
    if (list) list->tag = dupstr(name.c_str());
    add_option_block(NODE_LIST, list, name);
  }

  // For records that no list has taken over. The texts go first, since they cannot be reached once
  // s is freed.
  static void free_list_struct(ListStruct *s) {
    Free(s->label);
    Free(s->description);
    Free(s->value);
    Free(s->printer_code);
    Free(s->next);
    Free(s);
  }

  void item(std::vector<Item> &items, int &default_index) {
    bool is_default = false;
    if (peek() == DEFAULT_ITEM) {
      take();
      is_default = true;
    }
    Item i;
    i.label = text_field(TITLE);
    i.description = text_field(DESC);
    i.value = text_field(VALUE);
    i.printer_code = optional_field(P_CODE);
    i.next = optional_next();
    if (items.size() >= kMaxListItems) fail("Too many items in this list");
    // Taken before the push, so it is the item's index from 0: a marked third item gives 2. If
    // several items are marked, the last one wins.
    if (is_default) default_index = static_cast<int>(items.size());
    items.push_back(i);
    // The first list after two or more description blocks chooses among
    // them: its values must name one.
    if (tables.nodes.size() == tables.first_list_marker) {
      // Words handed to find_sub_item beside the description blocks, ended by null as the block
      // array is.
      static const char *const extra[] = {"automatic", "passthrough", "done()", nullptr};
      std::vector<NodePtr *> blocks = null_ended(tables.description_blocks);
      if (find_sub_item(i.value.c_str(), blocks.data(), tables.last_description_kind, extra))
        fail(msg::DIG_missing_init_block_149);
    }
  }

  void string_block() {
    expect(STRING_KW);
    std::string name = string();
    expect('{');
    Texts t = texts();
    std::string next = optional_next();
    body_keyword(STRING_KW);
    // One or more numbers folded into one mask: valid_type 1 2 4 gives 7.
    int mask = number_field(VALID_TYPE);
    while (peek() == NUMBER) mask = bit_wise_OR(mask, number());
    std::string def = text_field(DEFAULT_STRING);
    std::string exclude = text_field(EXCLUDE_CHARS_SET);
    std::string include = text_field(INCLUDE_CHARS_SET);
    int max_length = number_field(MAX_LENGTH);
    std::string validation = text_field(VALIDATION_FUNCTION);
    std::string printer_code = optional_field(P_CODE);
    expect('}');
    // Made between the two closing braces, so that a refusal is reported at the body's brace,
    // before the block's own is read. Until release, the smart pointer frees the node if that
    // second brace is missing.
    std::unique_ptr<StringNode, StringNodeDeleter> node(
        create_string_option(mask, def.c_str(), exclude.c_str(), include.c_str(), max_length,
                             validation.c_str(), printer_code.c_str()));
    if (!node) fail("The string block is refused");
    expect('}');
    create_string_node(node.get(), t.title.c_str(), t.prompt.c_str(), t.help.c_str(), next.c_str());
    node->tag = dupstr(name.c_str());
    // From release on, add_block is responsible for the node and frees it if it cannot be filed.
    add_option_block(NODE_STRING, node.release(), name);
  }

  void number_block() {
    expect(NUMBER_KW);
    std::string name = string();
    expect('{');
    Texts t = texts();
    std::string next = optional_next();
    body_keyword(NUMBER_KW);
    int def = number_field(DEFAULT_VALUE);
    int decimals = number_field(DECIMAL);
    int minimum = number_field(MIN);
    int maximum = number_field(MAX);
    int number_type = number_field(NUMBER_TYPE);
    std::string validation = text_field(VALIDATION_FUNCTION);
    std::string printer_code = optional_field(P_CODE);
    expect('}');
    // number_type is read before the validation function but passed last; keep the two orders
    // apart when changing either.
    std::unique_ptr<NumberNode, NumberNodeDeleter> node(create_number_option(
        def, decimals, minimum, maximum, validation.c_str(), printer_code.c_str(), number_type));
    if (!node) fail("The number block is refused");
    expect('}');
    create_number_node(node.get(), t.title.c_str(), t.prompt.c_str(), t.help.c_str(), next.c_str());
    node->tag = dupstr(name.c_str());
    add_option_block(NODE_NUMBER, node.release(), name);
  }

  // Must accept the same tokens as the switch in entry: one missing here would end the menu early,
  // one missing there would be a syntax error.
  static bool is_entry(int token) {
    return token == SUB_MENU || token == SUB_STRING || token == SUB_NUMBER || token == SUB_LIST;
  }

  void menu_block() {
    expect(MENUS);
    std::string name = string();
    expect('{');
    Texts t = texts();
    std::string next = optional_next();
    std::vector<Entry> entries;
    do entry(entries);
    while (is_entry(peek()));
    expect('}');
    std::vector<NodePtr *> links;
    for (const Entry &e : entries) {
      // A link carries only type and name, with no record: it refers to the block by name and owns
      // nothing of it.
      NodePtr *link = create_node_ptr(e.type, nullptr, e.name.c_str());
      if (!link) {
        for (NodePtr *made : links) freeNodePtr(made, 0);
        fail("Not enough memory");
      }
      links.push_back(link);
    }
    // The name goes in with the other texts, so unlike the other option blocks no tag is set
    // afterwards.
    MenuNode *menu =
        create_menu_node(t.title.c_str(), name.c_str(), t.prompt.c_str(), t.help.c_str(),
                         next.c_str(), static_cast<int>(links.size()), links.data());
    add_option_block(NODE_MENU, menu, name);
  }

  // An entry must name a block of its kind that stands before the menu.
  void entry(std::vector<Entry> &entries) {
    int type, missing;
    switch (peek()) {
      case SUB_MENU:
        type = NODE_MENU, missing = msg::DIG_missing_menu_block_151;
        break;
      case SUB_STRING:
        type = NODE_STRING, missing = msg::DIG_missing_string_block_153;
        break;
      case SUB_NUMBER:
        type = NODE_NUMBER, missing = msg::DIG_missing_number_block_152;
        break;
      case SUB_LIST:
        type = NODE_LIST, missing = msg::DIG_missing_list_block_150;
        break;
      default:
        syntax_error();
    }
    take();
    std::string name = string();
    if (entries.size() >= kMaxMenuEntries) fail("Too many entries in this menu");
    entries.push_back({name, type});
    // The menu being read is not in the table yet, so it cannot satisfy an entry that names
    // itself, and a submenu has to be written before the menu that uses it.
    std::vector<NodePtr *> nodes = null_ended(tables.nodes);
    if (find_sub_item(name.c_str(), nodes.data(), type, nullptr)) fail(missing);
  }

  // Files a new block; a record that could not be made fails the parse.
  NodePtr *add_block(int type, void *record, const std::string &name) {
    // Takes charge of the record from here on: each later failure frees it by its type before
    // throwing, and success leaves it to the node in the table.
    if (!record) fail("Not enough memory");
    if (tables.nodes.size() >= kMaxBlocks) {
      freeNodeRecord(type, record);
      fail("Too many blocks in this description");
    }
    NodePtr *node = create_node_ptr(type, record, name.c_str());
    if (!node) {
      freeNodeRecord(type, record);
      fail("Not enough memory");
    }
    tables.nodes.push_back(node);
    return node;
  }

  void add_description_block(int type, void *record, const std::string &name) {
    // Tested before add_block is called, so the record has to be freed here. The tenth block is
    // the first one refused.
    if (tables.description_blocks.size() >= kMaxDescriptionBlocks) {
      freeNodeRecord(type, record);
      fail("Too many description blocks");
    }
    tables.description_blocks.push_back(add_block(type, record, name));
    tables.last_description_kind = type;
    // Moves on with each further description block, so it ends as the node count after the last
    // one.
    if (tables.description_blocks.size() >= 2) tables.first_list_marker = tables.nodes.size();
  }

  void add_option_block(int type, void *record, const std::string &name) {
    add_block(type, record, name);
    // Added only once the block is filed, since add_block throws on failure; a name here therefore
    // has a block in nodes.
    tables.option_names.push_back(name);
  }

  // Failures here throw without calling yyerror: they concern the description as a whole, so no
  // token is named and the error count stays as it is.
  void check_references() {
    fputs(".........................", stderr);
    NLSfprintf(stderr, msg::DIG_successful_156);
    NLSfprintf(stderr, msg::DIG_checking_blocks_141);
    if (verify_node_blocks(tables.option_names, tables.next_names)) {
      NLSfprintf(stderr, msg::DIG_failed_148);
      throw ParseStop{-1};
    }
    NLSfprintf(stderr, msg::DIG_successful_156);
    NLSfprintf(stderr, msg::DIG_checking_init_blocks_142);
    std::vector<NodePtr *> nodes = null_ended(tables.nodes);
    if (verify_init_string(nodes.data(), tables.option_names, ',')) {
      NLSfprintf(stderr, msg::DIG_failed_148);
      throw ParseStop{-1};
    }
    NLSfprintf(stderr, msg::DIG_successful_156);
  }

  void write_description(int kind) {
    NLSfprintf(stderr, kind == NODE_PDD ? msg::DIG_parsing_pdd_complete_155
                                        : msg::DIG_parsing_ddd_complete_154);
    std::vector<NodePtr *> nodes = null_ended(tables.nodes);
    if (write_parsed_node_ptr(nodes.data(), file_name.c_str())) throw ParseStop{-1};
    NLSfprintf(stderr, msg::DIG_successful_156);
    // Reached only after a successful write. After a failure the tables keep their blocks until a
    // later clear or the end of the process. The local array points at freed blocks from here on.
    tables.clear();
  }
};

}  // namespace

// Each call starts with no lookahead, while the block tables and the lexer's position and counters
// carry over from the call before.
int yyparse() { return Parser().parse(); }

#ifdef QUORLIN_TEST_SEAMS
void reset_description_tables() { tables.clear(); }
#endif
