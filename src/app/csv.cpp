// CSV writing in the common RFC 4180 form.
#include "app/csv.hpp"

#include <string_view>

namespace velmora {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void append_field(std::string& out, const nlohmann::json& field) {
  if (!field.is_string()) {
    out += field.dump();
    return;
  }
  const std::string& text = field.get_ref<const std::string&>();
  // A spreadsheet would run such a text as a formula (a line "=HYPERLINK(...)" becomes a live link);
  // the apostrophe makes it show as the text it is.
  const bool formula_like = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  if (!formula_like && text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  if (formula_like) out += '\'';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void append_record(std::string& out, const nlohmann::json& fields) {
  bool first = true;
  for (const auto& field : fields) {
    if (!first) out += ',';
    first = false;
    append_field(out, field);
  }
  out += "\r\n";
}

}  // namespace

std::string table_csv(const nlohmann::json& table) {
  std::string out(kByteOrderMark);
  append_record(out, table.at("columns"));
  for (const auto& row : table.at("rows")) append_record(out, row);
  return out;
}

}  // namespace velmora
