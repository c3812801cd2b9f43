// The filter library: queue files, escapes, code expressions, code lookup
// and value checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Programs/filter_common/code_expression.h"
#include "Programs/filter_common/code_lookup.h"
#include "Programs/filter_common/printer_codes.h"
#include "Programs/filter_common/queue_files.h"
#include "Programs/filter_common/value_checks.h"
#include "datamodel/program_options.h"

namespace {

// The stream reads from copy, which lives until the function returns; get_printer_info has closed
// the stream by then.
void read_queue(const std::string &text) {
  std::string copy = text;
  get_printer_info(fmemopen(copy.data(), copy.size(), "r"));
}

TEST(QueueFiles, ReadEveryLineIntoTheOptionList) {
  // One text holds the odd cases together: a key given twice, a line without "=", one that begins
  // with "=", an empty value and a last line without a newline.
  read_queue("ds_list=pcl\npdd=laser.b\npdd\n=ignored\nempty=\nds_list=ps\nlast=no newline");
  EXPECT_STREQ(option_value("ds_list"), "ps");
  EXPECT_STREQ(option_value("pdd"), "laser.b");
  EXPECT_STREQ(option_value("pdd\n"), "");
  // An absent key also answers "", so only the search shows that the line without "=" was added,
  // newline included.
  EXPECT_NE(find_option("pdd\n"), nullptr);
  EXPECT_STREQ(option_value(""), "");
  EXPECT_STREQ(option_value("empty"), "");
  EXPECT_STREQ(option_value("last"), "no newline");
  EXPECT_STREQ(option_value("absent"), "");
  // A new file replaces what was read before.
  read_queue("a=1\n");
  // get_printer_info empties the list before it reads, so the keys of the first text are gone.
  EXPECT_STREQ(option_value("ds_list"), "");
}

TEST(QueueFiles, ReadLongLinesWhole) {
  // The line is 100 + 1 + 1500 + 1 = 1602 characters long. The key after it shows that no rest of
  // the long line was taken for a line of its own.
  std::string value(1500, 'v');
  read_queue(std::string(100, 'k') + "=" + value + "\nnext=1\n");
  EXPECT_EQ(option_value(std::string(100, 'k').c_str()), value);
  EXPECT_STREQ(option_value("next"), "1");
}

TEST(PrinterCodes, ConvertEscapesToBytes) {
  // The expected bytes are a std::string because one case holds zero bytes, which would end a C
  // string; its length of 6 is given for the same reason. "\x1b" and "E" are separate literals,
  // since E would otherwise be read as a further hex digit. Escapes that are out of range,
  // unclosed, empty or not all digits must come back unchanged, and the raw newline after "${10}"
  // must vanish, leaving one line end.
  const struct {
    const char *code;
    std::string bytes;
  } cases[] = {
      {"${27}E",
       "\x1b"
       "E"},
      {"${27}&l${0}${0}X", std::string("\x1b&l\0\0X", 6)},
      {"A${256}B", "A${256}B"},
      {"${07}${255}${100}", "\x07\xff\x64"},
      {"${007}${1000}${ 7}${}${x}", "${007}${1000}${ 7}${}${x}"},
      {"$${27}", "$\x1b"},
      {"${27", "${27"},
      {"$", "$"},
      {"@PJL SET JOBNAME = \"x\"${10}\n", "@PJL SET JOBNAME = \"x\"\n"},
      {"\xe9${9}", "\xe9\t"},
  };
  for (const auto &c : cases) EXPECT_EQ(convert_codes(c.code), c.bytes) << c.code;
}

// Gives the value as text, or "(none)" when there is none, so that tables can hold both outcomes.
// Standard error is captured in each call and handed over through err when the caller wants it.
std::string result(const char *expression, std::string *err = nullptr) {
  testing::internal::CaptureStderr();
  std::optional<std::string> r = evaluate_code_expression(expression);
  std::string e = testing::internal::GetCapturedStderr();
  if (err) *err = e;
  return r.value_or("(none)");
}

TEST(CodeExpressions, BindAndGroupAsArithmetic) {
  // The option list is global, so what earlier tests left in it has to go before names are looked
  // up.
  clear_options();
  // Only the leading number counts: x evaluates to 12.
  option_add("x", "12abc");
  option_add("ps_x", "6");
  // "1-2-3" is -4 because subtraction groups to the left; the other way it would be 2. "-2-3" is
  // -5, so the sign binds to the 2 alone. A name that is not in the list counts as 0, and a "}"
  // ends the expression without a message, unlike the stray characters in the syntax error cases.
  // "1000000" comes out as "1e+06", so large results change their form.
  const struct {
    const char *expression, *result;
  } cases[] = {
      {"1-2-3", "-4"}, {"8/2/2", "2"},   {"-2-3", "-5"},       {"2*-3", "-6"},
      {"10-4/2", "8"}, {".5*2", "1"},    {"1000000", "1e+06"}, {"5/2", "2.5"},
      {"--2", "2"},    {"(1+2)*3", "9"}, {" 7 \t", "7"},       {"x", "12"},
      {"unset", "0"},  {"ps_x*2", "12"}, {"1.25+1", "2.25"},   {"2}3", "2"},
  };
  for (const auto &c : cases) {
    std::string err;
    EXPECT_EQ(result(c.expression, &err), c.result) << c.expression;
    EXPECT_EQ(err, "") << c.expression;
  }
}

TEST(CodeExpressions, ReportDivisionByZeroAndGoOn) {
  std::string err;
  // A division by zero reports and leaves the dividend as the result: 1/0+5 goes on as 1+5.
  EXPECT_EQ(result("1/0+5", &err), "6");
  EXPECT_EQ(err, "divide by zero\n");
  EXPECT_EQ(result("3/0", &err), "3");
  EXPECT_EQ(err, "divide by zero\n");
}

TEST(CodeExpressions, KeepACompleteExpressionBeforeASyntaxError) {
  // "2 3" and "2)" hold a whole expression before the error, so 2 is kept. "2+" and "(2" stop
  // inside one and give nothing, and a leading plus is not accepted, though a leading minus is.
  const struct {
    const char *expression, *result;
  } cases[] = {
      {"2 3", "2"},     {"2)", "2"},      {"2 (", "2"},     {"5.", "(none)"}, {"a % 2", "(none)"},
      {"(2", "(none)"}, {"2+", "(none)"}, {"+2", "(none)"}, {"", "(none)"},   {"*", "(none)"},
  };
  for (const auto &c : cases) {
    std::string err;
    EXPECT_EQ(result(c.expression, &err), c.result) << c.expression;
    EXPECT_EQ(err, "syntax error\n") << c.expression;
  }
  std::string err;
  // Nesting this deep is too much for the parser's stack, which gives its own message instead of
  // the syntax error and no result.
  EXPECT_EQ(result((std::string(5000, '(') + "1").c_str(), &err), "(none)");
  EXPECT_EQ(err, "yacc stack overflow\n");
}

// A printer description held in memory, as the reader gives it.
class Description {
 public:
  // Ten nodes are added, matching the 10 given to create_menu_node; keep the two in step when
  // adding one. The tests depend on the values, defaults and codes chosen here, so a change to one
  // node can alter several expected results.
  Description() {
    MenuNode *top = create_menu_node("wow", "we", "did", "it!", "Really?", 10, nullptr);
    int i = 0;
    // Takes the next place in the menu through i, captured by reference. def is the index of the
    // default item: 1 for "ps_orient" makes "landscape" the default.
    auto list = [&](const char *tag, std::vector<std::pair<const char *, const char *>> items,
                    int def) {
      ListNode *l = createListNode("L", "D", tag, "H", def, static_cast<int>(items.size()));
      for (size_t n = 0; n < items.size(); n++)
        addListItem(l, static_cast<int>(n), "l", "d", items[n].first, items[n].second, "none");
      addMenuNode(top, i++, tag, NODE_LIST, l);
    };
    list("ps_jobname", {{"yes", "@PJL SET JOBNAME = "}, {"no", "none"}}, 0);
    list("ps_username", {{"yes", "@PJL SET USERNAME = "}, {"no", "none"}}, 1);
    list("ps_orient", {{"portrait", "${27}&l0O"}, {"landscape", "${27}&l1O"}, {"auto", "none"}}, 1);
    list("ps_fax_page", {{"on", "x"}, {"off", "y"}}, 1);
    addMenuNode(top, i++, "ps_fax_no", NODE_STRING,
                createStringNode("T", "P", "ps_fax_no", "H", "none", " ", 1 | 4, "+-", "#", 20,
                                 "none", "ignored"));
    addMenuNode(top, i++, "ps_form_name", NODE_STRING,
                createStringNode("T", "P", "ps_form_name", "H", "none", "Letter", 2, "_", "#", 10,
                                 "none", "ignored"));
    addMenuNode(top, i++, "ps_size", NODE_NUMBER,
                createNumberNode("T", "P", "ps_size", "H", "none", 6, 0, 1, 99, "none",
                                 "${27}(s$${ps_size*2}H", 1));
    addMenuNode(top, i++, "ps_pitch", NODE_NUMBER,
                createNumberNode("T", "P", "ps_pitch", "H", "none", 6, 0, 1, 99, "none",
                                 "${27}(s$${ps_pitch*2}H$${ps_pitch*2}$${ps_pitch}", 0));
    addMenuNode(
        top, i++, "ps_bad", NODE_NUMBER,
        createNumberNode("T", "P", "ps_bad", "H", "none", 6, 0, 1, 99, "none", "[$${ps_bad+}]", 0));
    // The fields carry different short strings so that a mix-up shows in the result: "b" is the
    // banner sequence, "m" the init modes and "e" the end string. The second special string is
    // "none", which must read as no code.
    PddNode *pdd =
        create_pdd_node(dupstr("ps"), dupstr("ps_jobname,ps_orient"), dupstr("b"), dupstr("m"),
                        dupstr("e"), dupstr("s1"), dupstr("none"), dupstr("s3"), 0, 0, 0);
    addMenuNode(top, i++, "ps", NODE_PDD, pdd);
    top->count = i;
    top_ = create_node_ptr(NODE_MENU, top, "The Top Menu");
  }
  ~Description() { freeNodePtr(top_, 0); }
  // The tree is freed with the object, so a pointer from here or from menu() must not be used
  // after it.
  const NodePtr *top() const { return top_; }
  MenuNode *menu() const { return static_cast<MenuNode *>(top_->record); }

  // The default title and user bring their own quotation marks, which is why the expected PJL
  // lines contain them. Messages on standard error are captured and dropped, not checked.
  std::string code(const char *tag, const char *value, int kind = CODE_OPTION,
                   const char *title = "\"T\"", const char *user = "\"U\"") {
    testing::internal::CaptureStderr();
    Code c = get_printer_code(tag, value, top_, kind, title, user);
    testing::internal::GetCapturedStderr();
    return c.value_or("(none)");
  }

 private:
  NodePtr *top_;
};

TEST(CodeLookup, FindsTheCodeOfAValueOrTheDefault) {
  Description d;
  // An unknown value and a null one both fall back to the default item, but "auto" is a known
  // value whose code is "none", so it gives no code instead of the default. A string option such
  // as "ps_form_name" answers with the value itself.
  const struct {
    const char *tag, *value, *code;
  } cases[] = {
      {"ps_orient", "portrait", "${27}&l0O"},
      {"ps_orient", "sideways", "${27}&l1O"},
      {"ps_orient", nullptr, "${27}&l1O"},
      {"ps_orient", "auto", "(none)"},
      {"missing", "x", "(none)"},
      {"ps_jobname", "yes", "@PJL SET JOBNAME = \"T\"${10}\n"},
      {"ps_jobname", "no", "(none)"},
      {"ps_username", "yes", "@PJL SET USERNAME = \"U\"${10}\n"},
      {"ps_form_name", "A4", "A4"},
      {"ps_fax_no", "123", "(none)"},
  };
  for (const auto &c : cases) EXPECT_EQ(d.code(c.tag, c.value), c.code) << c.tag;
  // With no title the line is still made, only without the name.
  EXPECT_EQ(d.code("ps_jobname", "yes", CODE_OPTION, nullptr, nullptr),
            "@PJL SET JOBNAME = ${10}\n");
}

TEST(CodeLookup, GivesTheFieldsOfDescriptionBlocks) {
  Description d;
  // 42 stands for a kind that does not exist. CODE_TRANSPORT gives nothing here because that
  // string belongs to the other sort of block, checked below.
  const struct {
    int kind;
    const char *code;
  } cases[] = {{CODE_INIT_MODES, "m"},           {CODE_INIT_SEQUENCE, "ps_jobname,ps_orient"},
               {CODE_BANNER_INIT_SEQUENCE, "b"}, {CODE_END_STRING, "e"},
               {CODE_SPECIAL_STRING1, "s1"},     {CODE_SPECIAL_STRING2, "(none)"},
               {CODE_SPECIAL_STRING3, "s3"},     {CODE_TRANSPORT, "(none)"},
               {CODE_OPTION, "(none)"},          {42, "(none)"}};
  for (const auto &c : cases) EXPECT_EQ(d.code("ps", nullptr, c.kind), c.code) << c.kind;
  DddNode *ddd = create_ddd_node("/usr/quorlin/bin/parfeed");
  EXPECT_EQ(get_ddd_block_string(ddd, CODE_TRANSPORT).value_or(""), "/usr/quorlin/bin/parfeed");
  EXPECT_FALSE(get_ddd_block_string(ddd, CODE_INIT_MODES));
  freeDddNode(ddd);
}

TEST(CodeLookup, MakesTheFaxLineOnlyAfterTheFaxPage) {
  Description d;
  // The request is kept outside the Description, so this first check needs a process in which no
  // earlier test has given "on".
  EXPECT_FALSE(fax_page_requested());
  EXPECT_EQ(d.code("ps_fax_page", "off"), "(none)");
  EXPECT_EQ(d.code("ps_fax_no", "555"), "(none)");
  // Turning the fax page on yields no code itself, although its item has one; it only sets the
  // request that the next number needs.
  EXPECT_EQ(d.code("ps_fax_page", "on"), "(none)");
  EXPECT_TRUE(fax_page_requested());
  EXPECT_EQ(d.code("ps_fax_no", "555"), "@PJL LFAX PHONENUMBER = \"555\" STATIONID = \"U\"${10}\n");
}

TEST(CodeLookup, EvaluatesTheFirstExpressionOfACode) {
  Description d;
  clear_options();
  // The expressions take their numbers from the option list: 6 * 2 gives the 12 expected below.
  option_add("ps_size", "6");
  option_add("ps_pitch", "6");
  // Number type 1 makes the result a byte.
  EXPECT_EQ(d.code("ps_size", "6"), "${27}(s${12}H");
  // Asked again to show that the first lookup did not alter the code stored in the description.
  EXPECT_EQ(d.code("ps_size", "6"), "${27}(s${12}H");
  // Every occurrence of the same expression, and no other.
  EXPECT_EQ(d.code("ps_pitch", "6"), "${27}(s12H12$${ps_pitch}");
  // An expression that does not parse leaves nothing in its place.
  EXPECT_EQ(d.code("ps_bad", "6"), "[]");
}

TEST(CodeLookup, ExtractsAndInsertsText) {
  // The text ends at the first closing mark after the opening one, so the second "}" plays no
  // part.
  EXPECT_EQ(extract_pcode_dependency("a$${x+1}b}", "$${", "}").value_or("(none)"), "x+1");
  EXPECT_FALSE(extract_pcode_dependency("a$${x", "$${", "}"));
  EXPECT_FALSE(extract_pcode_dependency("abc", "$${", "}"));
  EXPECT_EQ(insert_string("a-b-c", "-", "+="), "a+=b+=c");
  EXPECT_EQ(insert_string("", "-", "x"), "");
}

TEST(ValueChecks, AcceptWhatTheDescriptionAllows) {
  Description d;
  // A list value must match in case as well. For the strings, "_" and "+-" are let in by the
  // include sets and "#" is kept out by the exclude set. "ps" exists but is a block, which takes
  // no value, and "missing" has no node; both are refused.
  const struct {
    const char *tag, *value;
    int result;
  } cases[] = {
      {"ps_orient", "portrait", 0},   {"ps_orient", "Portrait", -1},
      {"ps_form_name", "Legal", 0},   {"ps_form_name", "A4", -1},
      {"ps_form_name", "My_Form", 0}, {"ps_form_name", "a#b", -1},
      {"ps_fax_no", "+1 555-12", 0},  {"ps_fax_no", "555x", -1},
      {"ps_size", "42", 0},           {"ps", "x", -1},
      {"missing", "x", -1},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(verify_value(c.tag, c.value, d.menu()), c.result) << c.tag << " " << c.value;
    testing::internal::GetCapturedStderr();
  }
}

TEST(ValueChecks, ReportANumberOutOfRange) {
  Description d;
  testing::internal::CaptureStderr();
  // The range is 1 to 99, so 100 and 0 lie just outside it. Each call has its own capture, so that
  // a message can only come from that call.
  EXPECT_EQ(verify_value("ps_size", "100", d.menu()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("The number is too large."),
            std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(verify_value("ps_size", "0", d.menu()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("The number is too small."),
            std::string::npos);
}

}  // namespace
