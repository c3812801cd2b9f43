// The built-in message table against the key list and the quoted texts.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "common_libraries/NLS/nls.h"
#include "common_libraries/NLS/printf_conversions.h"
#include "common_libraries/NLS/tests/test_data.h"

namespace {

// The gaps between the first listed key at 4 and the last at 2900. That range has 2897 numbers,
// and without these 16 it leaves the 2881 keys expected below.
const std::set<int> kNumbersWithoutRow = {588, 589, 591, 608, 609, 657,  666,  675,
                                          676, 686, 726, 731, 741, 2648, 2649, 2650};

// Lets a missing text be compared and printed, as a std::string must not be built from null.
std::string orNull(const char *s) { return s ? s : "(null)"; }

TEST(MessageTable, HoldsEveryListedKeyAtItsNumber) {
  const std::map<int, std::string> keys = expectedKeys();
  ASSERT_EQ(keys.size(), 2881u);
  for (const auto &[n, key] : keys) {
    // Numbers 1 to 3 and 2901 are not in the key list; they have a test of their own.
    ASSERT_GE(n, 4);
    ASSERT_LE(n, 2900);
    EXPECT_EQ(orNull(getNLSCharEnumID(n)), key) << "message " << n;
    // The way back from key to number also shows that keys are unique: if two rows shared a key,
    // one of them would get the other's number.
    EXPECT_EQ(getNLSIntNum(key.c_str()), n) << key;
    EXPECT_NE(getNLSStaticMessage(n), nullptr) << "message " << n;
  }
}

TEST(MessageTable, LeavesTheNumbersWithoutRowEmpty) {
  const std::map<int, std::string> keys = expectedKeys();
  std::set<int> empty;
  // The gaps are worked out from the key list first, so the list and the set above have to agree
  // before the table itself is checked.
  for (int n = 4; n <= 2900; ++n)
    if (!keys.count(n)) empty.insert(n);
  EXPECT_EQ(empty, kNumbersWithoutRow);
  for (int n : kNumbersWithoutRow) {
    EXPECT_EQ(getNLSCharEnumID(n), nullptr) << n;
    EXPECT_EQ(getNLSStaticMessage(n), nullptr) << n;
  }
  EXPECT_EQ(getNLSCharEnumID(0), nullptr);
  EXPECT_EQ(getNLSStaticMessage(0), nullptr);
}

TEST(MessageTable, HoldsTheMarkersAndFixedMessages) {
  EXPECT_STREQ(getNLSCharEnumID(1), "NLSFirstValue");
  EXPECT_STREQ(getNLSCharEnumID(2), "NLSErrorMsgNotOpened");
  EXPECT_STREQ(getNLSCharEnumID(3), "NLSCannotFindMessage");
  EXPECT_STREQ(getNLSCharEnumID(2901), "NLSLastValue");
  EXPECT_EQ(getNLSIntNum("NLSFirstValue"), 1);
  EXPECT_EQ(getNLSIntNum("NLSLastValue"), 2901);
  // 0 is the answer for an unknown, empty or null key, which is unambiguous because row 0 has
  // neither key nor text.
  EXPECT_EQ(getNLSIntNum("NoSuchKey"), 0);
  EXPECT_EQ(getNLSIntNum(""), 0);
  EXPECT_EQ(getNLSIntNum(nullptr), 0);
}

TEST(MessageTable, HoldsEveryQuotedTextExactly) {
  const std::map<int, std::string> texts = expectedTexts();
  // Without a lower limit, an empty or shortened data file would let the loop pass with little or
  // nothing compared.
  EXPECT_GE(texts.size(), 600u);
  for (const auto &[n, text] : texts)
    EXPECT_EQ(orNull(getNLSStaticMessage(n)), text) << "message " << n;
}

// Expands a quoted text by hand with the stand-in arguments below, so that
// the composed result can be compared with what the caller will see.
constexpr const char *kStrings[] = {"alpha", "beta", "gamma", "delta"};
constexpr int kNumbers[] = {7, 42, 9001};
constexpr char kChar = 'q';
// A whole number, so that "%0.0f" prints "2" without depending on rounding.
constexpr double kDouble = 2.0;

// Strings and numbers are counted separately, each taken in order of appearance: "%s: %d%%"
// becomes "alpha: 7%". A text may hold at most four "%s" and three "%d", the sizes of the two
// arrays. Each branch moves i to the last character of its conversion, and the loop's own step
// goes past it, hence 4 for the five characters of "%0.0f".
std::string expandByHand(const std::string &text) {
  std::string out;
  size_t s = 0, d = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (text.compare(i, 2, "%%") == 0)
      out += '%', ++i;
    else if (text.compare(i, 2, "%s") == 0)
      out += kStrings[s++], ++i;
    else if (text.compare(i, 2, "%d") == 0)
      out += std::to_string(kNumbers[d++]), ++i;
    else if (text.compare(i, 2, "%c") == 0)
      out += kChar, ++i;
    else if (text.compare(i, 5, "%0.0f") == 0)
      out += "2", i += 4;
    else
      ADD_FAILURE() << "no stand-in for the conversion in " << text;
  }
  return out;
}

// Gives the conversion letters in order, "sd" for "%s: %d". Each search resumes at the end of the
// conversion before it. The result is a key for the calls below, which have no entry containing
// "%", so "%%" must not be reported as a conversion.
std::string signatureOf(const std::string &text) {
  std::string sig;
  PrintfConversion c;
  for (const char *p = text.c_str(); nextPrintfConversion(p, c); p = c.end) sig += c.conversion;
  return sig;
}

// Composes message n with the stand-ins its conversions ask for.
std::string composeWithStandIns(int n, const std::string &signature) {
  // Variable arguments cannot be put together at run time, so each signature has its own call with
  // arguments of matching type and order. A quoted text with a new combination of conversions
  // needs a new entry here.
  static const std::map<std::string, std::function<char *(int)>> calls = {
      {"", [](int n) { return NLSText(n); }},
      {"s", [](int n) { return NLSText(n, kStrings[0]); }},
      {"ss", [](int n) { return NLSText(n, kStrings[0], kStrings[1]); }},
      {"sss", [](int n) { return NLSText(n, kStrings[0], kStrings[1], kStrings[2]); }},
      {"ssss",
       [](int n) { return NLSText(n, kStrings[0], kStrings[1], kStrings[2], kStrings[3]); }},
      {"d", [](int n) { return NLSText(n, kNumbers[0]); }},
      {"c", [](int n) { return NLSText(n, kChar); }},
      {"f", [](int n) { return NLSText(n, kDouble); }},
      {"sd", [](int n) { return NLSText(n, kStrings[0], kNumbers[0]); }},
      {"sc", [](int n) { return NLSText(n, kStrings[0], kChar); }},
      {"cs", [](int n) { return NLSText(n, kChar, kStrings[0]); }},
      {"ds", [](int n) { return NLSText(n, kNumbers[0], kStrings[0]); }},
      {"css", [](int n) { return NLSText(n, kChar, kStrings[0], kStrings[1]); }},
      {"dss", [](int n) { return NLSText(n, kNumbers[0], kStrings[0], kStrings[1]); }},
      {"sdd", [](int n) { return NLSText(n, kStrings[0], kNumbers[0], kNumbers[1]); }},
      {"ddd", [](int n) { return NLSText(n, kNumbers[0], kNumbers[1], kNumbers[2]); }},
      {"dscs", [](int n) { return NLSText(n, kNumbers[0], kStrings[0], kChar, kStrings[1]); }},
  };
  const auto call = calls.find(signature);
  // Calling with a wrong set of arguments would be undefined, so an unknown signature fails the
  // test without composing anything.
  if (call == calls.end()) {
    ADD_FAILURE() << "no composing call for conversions \"" << signature << "\" of message " << n;
    return {};
  }
  char *composed = call->second(n);
  // The copy has to be made before the buffer from NLSText is freed.
  std::string result = composed;
  free(composed);
  return result;
}

TEST(MessageTable, ComposesEveryQuotedTextExactly) {
  for (const auto &[n, text] : expectedTexts())
    EXPECT_EQ(composeWithStandIns(n, signatureOf(text)), expandByHand(text)) << "message " << n;
}

// Every text is expanded as a printf format, so each "%" must be "%%" or one
// of the conversions the callers pass.
TEST(MessageTable, HoldsOnlyWellFormedFormats) {
  // Covers rows that no data file quotes as well; rows without text are skipped.
  for (int n = 0; n <= NLSLastMessage; ++n) {
    const char *text = getNLSStaticMessage(n);
    if (!text) continue;
    PrintfConversion c;
    for (const char *p = text; nextPrintfConversion(p, c); p = c.end) {
      // The letter is tested for zero first because strchr also finds the terminating NUL and
      // would accept a conversion that has no letter. A length modifier would call for another
      // argument type, and a "*" would use up an extra argument.
      EXPECT_TRUE(c.conversion && strchr("sdcf", c.conversion) && c.length.empty() &&
                  !c.widthFromArgument && !c.precisionFromArgument)
          << "message " << n << ": " << std::string(c.begin, c.end);
    }
  }
}

// Rows whose text the callers do not quote but compose with arguments: their
// text takes those arguments in the callers' order.
TEST(MessageTable, GivesComposedRowsTheirCallersConversions) {
  // Each of these rows takes exactly one string; a "%d" here would misread the pointer that is
  // passed.
  const std::map<int, std::string> expected = {
      {11, "s"}, {54, "s"}, {173, "s"}, {197, "s"}, {2353, "s"}, {486, "s"}, {533, "s"},
  };
  for (const auto &[n, signature] : expected)
    EXPECT_EQ(signatureOf(getNLSStaticMessage(n)), signature) << n;
}

}  // namespace
