// The names of the print-server types.
#include <gtest/gtest.h>

#include "Programs/quorlin/core/adapter_types.h"

namespace {

TEST(AdapterTypes, EachTypeHasItsName) {
  struct Case {
    int type;
    const char *name;
  };
  // Types 5 and 6 share a name, as do 9 and 10, so a name cannot be turned back into its type. The
  // last three rows are 0 and 21, just outside the range 1 to 20, and a negative number; they must
  // give the fallback name.
  const Case cases[] = {
      {1, "Pelrix"},
      {2, "Pelrix Dorv"},
      {3, "Pelrix Hesk"},
      {4, "Zentrok Pelrix Hesk Serial"},
      {5, "HP JETDIRECT"},
      {6, "HP JETDIRECT"},
      {7, "Pelrix Tolm"},
      {8, "Pelrix Gryn 1"},
      {9, "Pelrix Gryn 3"},
      {10, "Pelrix Gryn 3"},
      {11, "IBM Print Server"},
      {12, "Tektronix Print Server"},
      {13, "Xerox Print Server"},
      {14, "Kyocera Print Server"},
      {15, "Pelrix JT71XX"},
      {16, "Pelrix JT86XX"},
      {17, "Pelrix WQ35Xx"},
      {18, "Pelrix WQ35Xx 3 Port"},
      {19, "Pelrix WQ38Xx"},
      {20, "Pelrix WQ38Xx 3 Port"},
      {0, "Unknown print server"},
      {21, "Unknown print server"},
      {-1, "Unknown print server"},
  };
  for (const Case &c : cases) {
    // Names the type in a failure, which the shared names would leave open.
    SCOPED_TRACE(c.type);
    EXPECT_EQ(adapterTypeName(c.type), c.name);
  }
}

}  // namespace
