// Fuzzes every report body that takes free text: no crash, and valid UTF-8 in gives valid UTF-8 out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dictionary/rabete.hpp"
#include "reports/calc_abjad.hpp"
#include "reports/calc_jafr.hpp"
#include "reports/tahlil_riyazi.hpp"
#include "support/utf8.hpp"

namespace {

bool input_valid = false;

// Reports may echo their input, so only valid input (all the command table can pass) must give valid output.
void check(const char* which, const std::string& report) {
  if (input_valid && !velmora::is_valid_utf8(report)) {
    std::fprintf(stderr, "%s produced invalid UTF-8\n", which);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  if (size == 0) return 0;
  // The first byte picks the report, so each one gets its own coverage.
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  input_valid = is_valid_utf8(input);
  switch (data[0] % 4) {
    case 0: check("calc_abjad_report", calc_abjad_report(input)); break;
    case 1: check("calc_jafr", calc_jafr(input)); break;
    case 2: check("tahlil_riyazi", tahlil_riyazi(input)); break;
    default: check("rabete_do_kalame", rabete_do_kalame(input)); break;
  }
  return 0;
}
