// The CSV form of a result table, read back by a strict RFC 4180 reader.
#include "app/csv.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/compare_words.hpp"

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

TEST(TableCsv, ReadsBackToTheSameTable) {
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
TEST(TableCsv, CellsNeverRunAsFormulas) {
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
