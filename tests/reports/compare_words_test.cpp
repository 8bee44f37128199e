// Tests for the comparison table and its CSV form, read back by a strict RFC 4180 reader.
#include "reports/compare_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/csv.hpp"

namespace velmora {
namespace {

using Records = std::vector<std::vector<std::string>>;

// A reader written from the RFC, independent of the writer: quoted fields, doubled quotes, CRLF records.
Records read_csv(std::string_view text) {
  Records records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    std::string& field = records.back().back();
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      if (i + 1 < text.size()) records.emplace_back(1);
    } else {
      field += c;
    }
  }
  return records;
}

TEST(CompareWords, OneRowPerLineWithEverySystem) {
  const auto table = compare_words("محمد\n\n  شمس \r\n");
  ASSERT_TRUE(table);
  const nlohmann::json& t = table.value();
  EXPECT_EQ(t["columns"], nlohmann::json({"متن", "ابجد کبیر", "ابجد وضعی", "ابتث", "اهطم", "ایقغ", "اویلمنع",
                                          "ابجد مغربی", "تعداد حروف", "ریشه رقمی"}));
  ASSERT_EQ(t["rows"].size(), 2u);
  EXPECT_EQ(t["rows"][0][0], "محمد");
  EXPECT_EQ(t["rows"][0][1], 92);
  EXPECT_EQ(t["rows"][0][2], 38);
  EXPECT_EQ(t["rows"][0][7], 92);
  EXPECT_EQ(t["rows"][0][8], 4);
  EXPECT_EQ(t["rows"][0][9], 2);
  EXPECT_EQ(t["rows"][1][0], "شمس");
  EXPECT_EQ(t["rows"][1][1], 400);
  EXPECT_EQ(t["rows"][1][7], 1340);
  EXPECT_EQ(t["rows"][1][9], 4);
}

// Our own table sums exactly: a line of 4,294,968 × غ is 4,294,968,000, not 704.
TEST(CompareWords, TotalsDoNotWrap) {
  std::string line;
  for (int i = 0; i < 4294968; ++i) line += "غ";
  const auto table = compare_words(line + "\nغ");
  ASSERT_TRUE(table);
  const nlohmann::json& row = table.value()["rows"][0];
  EXPECT_EQ(row[1].get<std::uint64_t>(), 4294968000u);
  EXPECT_EQ(row[2].get<std::uint64_t>(), 28u * 4294968);
  EXPECT_EQ(row[8], 4294968);
  EXPECT_EQ(row[9], 6);  // 4+2+9+4+9+6+8 = 42 → 6
}

TEST(CompareWords, RefusesNothingAndTooMuch) {
  EXPECT_FALSE(compare_words(" \n \n"));
  std::string many;
  for (std::size_t i = 0; i <= COMPARE_MAX_LINES; ++i) many += "علی\n";
  const auto refused = compare_words(many);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("5001"), std::string::npos);
}

TEST(CompareWords, CsvReadsBackToTheSameTable) {
  // Commas, quotes and a phrase with a space must survive the trip.
  const auto table = compare_words("بسم الله الرحمن الرحیم\nعلی, \"ولی\"\nمحمد");
  ASSERT_TRUE(table);
  const std::string csv = table_csv(table.value());
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);
  const Records records = read_csv(std::string_view(csv).substr(3));
  const nlohmann::json& t = table.value();
  ASSERT_EQ(records.size(), t["rows"].size() + 1);
  for (std::size_t c = 0; c < t["columns"].size(); ++c) EXPECT_EQ(records[0][c], t["columns"][c]);
  for (std::size_t r = 0; r < t["rows"].size(); ++r) {
    const auto& row = t["rows"][r];
    ASSERT_EQ(records[r + 1].size(), row.size());
    for (std::size_t c = 0; c < row.size(); ++c) {
      EXPECT_EQ(records[r + 1][c], row[c].is_string() ? row[c].get<std::string>() : row[c].dump());
    }
  }
  EXPECT_EQ(records[2][0], "علی, \"ولی\"");
  EXPECT_EQ(records[1][1], "786");
}

// A spreadsheet runs a cell that starts with = + - @ (or a tab or CR) as a formula: such a text is
// kept as text by a leading apostrophe inside quotes, while numbers stay plain numbers.
TEST(CompareWords, CsvCellsNeverRunAsFormulas) {
  struct Case {
    std::string text;
    std::string field;  // as written in the file
  };
  const Case cases[] = {
      {"=1+1", "\"'=1+1\""},
      {"=HYPERLINK(\"http://x.example\",\"محمد\")", "\"'=HYPERLINK(\"\"http://x.example\"\",\"\"محمد\"\")\""},
      {"+98", "\"'+98\""},
      {"-2+3", "\"'-2+3\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tعلی", "\"'\tعلی\""},
      {"\rعلی", "\"'\rعلی\""},
      {"محمد=علی", "محمد=علی"},
      {"'quoted", "'quoted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    nlohmann::json table = {{"columns", {"متن", "ابجد کبیر"}}, {"rows", nlohmann::json::array()}};
    table["rows"].push_back(nlohmann::json::array({c.text, -92}));
    const std::string csv = table_csv(table);
    const std::string record = "\r\n" + c.field + ",-92\r\n";
    EXPECT_NE(csv.find(record), std::string::npos) << csv;
  }
  // A column title is a cell too.
  const nlohmann::json titled = {{"columns", {"=cmd|' /C calc'!A0"}}, {"rows", nlohmann::json::array()}};
  EXPECT_EQ(table_csv(titled), "\xEF\xBB\xBF\"'=cmd|' /C calc'!A0\"\r\n");
}

}  // namespace
}  // namespace velmora
