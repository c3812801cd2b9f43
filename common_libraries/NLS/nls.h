// The message catalogue: every text a program shows or prints is a numbered
// message with a key and a built-in English text; the catalogue file of the
// user's language overrides the texts it holds.
#pragma once

#include <nl_types.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

struct MessageSlot {
  const char *key;
  const char *text;
};

// Slots 0 to 2901; 0 and the numbers without a row stay empty.
constexpr int NLSSlotCount = 2902;
constexpr int NLSFirstMessage = 1;
constexpr int NLSLastMessage = 2901;

extern MessageSlot MessageTable[NLSSlotCount];

// The language of the run, a heap copy the catalogue owns.
extern char *session_language;

// Opening and state.
nl_catd openNLSMessageCatalogue(int warn);
void closeNLSMessageCatalogue();
nl_catd getNLSFileHandle();
void setNLSFileHandle(nl_catd handle);
void initNLSArray();
char *getLanguageVar();
char *getLanguageRootDir();

// The type NLSCreateErrorNode hands on with a message: the kind of error
// node the client makes of it (3 and 4 are yes-or-no questions).
constexpr int NLSErrorType = 1;
constexpr int NLSInformationType = 6;

// Composition. Every result is a new heap string of at most 1,023 characters
// that the caller frees; a number outside 1..2901 or naming an empty slot
// composes "".
char *NLSText(int n, ...);
char *theNLSText(int n, va_list args);
void NLSCreateErrorNode(int n, int type, const char *name, const char *extra, ...);
void NLSprintf(int n, ...);
void NLSfprintf(FILE *stream, int n, ...);
void NLSsprintf(char *buffer, int n, ...);
// Message n without operands, as NLSText composes it, kept in a string.
std::string NLSTextString(int n);

// The text composition would use for message n: the catalogue's when it holds
// one with the same conversions as the built-in text, else the built-in one;
// null for a number without a text.
const char *NLSMessageFormat(int n);

// Look-ups in the built-in table.
const char *getNLSStaticMessage(int n);
const char *getNLSCharEnumID(int n);
int getNLSIntNum(const char *key);
int findNLSMessageNum(const char *text);

// References "MSG#" followed by 2 to 4 digits.
const char *getCharIDPrefix();
int NLSFindMessageNumber(const char *s);
char *NLSTranslate(char *s, int freeInput);

// Null-tolerant string helpers.
void FRee(void *p);
char *Strdup(const char *s);
int Strcmp(const char *a, const char *b);
int Strlen(const char *s);

// Provided by every program: receives every message raised through
// NLSCreateErrorNode. The text is freed when the hook returns.
void displayError(const char *text, int type, const char *name, const char *extra);
