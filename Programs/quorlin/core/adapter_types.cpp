/*
 * Turns a print-server type number into its catalogue text. One type has a name composed with an
 * argument and is tested first; the others are searched in a table, and a number found in neither
 * gets the text for unknown types. Each path ends in the same helper, which copies the text and
 * frees it, so callers have nothing to release.
 */
#include "Programs/quorlin/core/adapter_types.h"

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/memory.h"

namespace {

// The serial model's name is composed around the product name.
constexpr int kHeskSerial = 4;
constexpr const char *kHeskProduct = "Zentrok Pelrix Hesk";

struct TypeName {
  int type;
  int message;
};

// Type 4 is left out because it is handled before the search. Types may share a text, as 5 and 6
// do.
constexpr TypeName kNames[] = {
    {1, msg::GENPelrixPelrixString_2850},       {2, msg::GENPelrixPelrixDorvString_2851},
    {3, msg::GENPelrixPelrixHeskString_2853},   {5, msg::GENJetDirectAdapter_309},
    {6, msg::GENJetDirectAdapter_309},          {7, msg::GENPelrixPelrixTolmString_2852},
    {8, msg::GENPelrixPelrixGRYN1String_2854},  {9, msg::GENPelrixPelrixGRYN3String_2855},
    {10, msg::GENPelrixPelrixGRYN3String_2855}, {11, msg::GENIbmNetworkAdapter_2775},
    {12, msg::GENTektronixNetworkAdapter_2776}, {13, msg::GENXeroxNetworkAdapter_2777},
    {14, msg::GENKyoceraNetworkAdapter_2778},   {15, msg::GENPelrixJT71Adapter_2825},
    {16, msg::GENPelrixJT86Adapter_2826},       {17, msg::GENPelrixWQ35XX1PAR_2846},
    {18, msg::GENPelrixWQ35XX2PAR1SER_2847},    {19, msg::GENPelrixWQ38XX1PAR_2848},
    {20, msg::GENPelrixWQ38XX2PAR1SER_2849},
};

// Takes over the text and frees it after copying; null becomes an empty string.
std::string taken(char *text) {
  std::string kept = text ? text : "";
  Free(text);
  return kept;
}

}  // namespace

std::string adapterTypeName(int type) {
  if (type == kHeskSerial) return taken(NLSText(msg::GENPelrixHeskSerialAdapter_323, kHeskProduct));
  for (const TypeName &name : kNames)
    if (name.type == type) return taken(NLSText(name.message));
  return taken(NLSText(msg::GENUnknownAdapterType_421));
}
