// Printer codes of any bytes, as a description file may hold them: the
// escape conversion and the code expression of their first "$${...}".
#include <cstdint>
#include <string>

#include "Programs/filter_common/code_expression.h"
#include "Programs/filter_common/code_lookup.h"
#include "Programs/filter_common/printer_codes.h"
#include "datamodel/program_options.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  option_add("ps_copies", "3");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string code(reinterpret_cast<const char *>(data), size);
  std::string bytes = convert_codes(code);
  if (bytes.size() > code.size()) abort();
  if (std::optional<std::string> expression = extract_pcode_dependency(code, "$${", "}"))
    evaluate_code_expression(*expression);
  evaluate_code_expression(code);
  return 0;
}
