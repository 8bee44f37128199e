// Tests for reading a typed number or a text's kabir value.
#include "abjad/typed_number.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

TEST(TypedNumber, DigitSetsLettersAndBlanks) {
  struct Case {
    std::string_view input;
    std::optional<std::uint32_t> value;
  };
  const Case cases[] = {
      {"786", 786},
      {"  ۷۸۶ ", 786},                 // Persian digits
      {"٧٨٦", 786},                    // Arabic-Indic digits
      {"۱2٣", 123},                    // mixed sets still make one number
      {"+15", 15},
      {"4294967295", 4294967295u},
      {"4294967296", 0},               // too long for 32 bits: its characters are no letters
      {"محمد", 92},
      {"12 34", 0},                    // inner space makes it a text
      {"-5", 0},
      {"", std::nullopt},
      {" \t\n", std::nullopt},
  };
  for (const auto& c : cases) {
    const Result<std::uint32_t> read = number_or_kabir_value(c.input);
    ASSERT_EQ(read.ok(), c.value.has_value()) << c.input;
    if (read) {
      EXPECT_EQ(read.value(), *c.value) << c.input;
    } else {
      EXPECT_EQ(read.error(), "یک عدد یا واژه وارد کن.");
    }
  }
}

TEST(TypedNumber, AsciiDigitsLeavesOtherCharactersAlone) {
  EXPECT_EQ(ascii_digits("ب۱٢x3"), "ب12x3");
}

}  // namespace
}  // namespace velmora
