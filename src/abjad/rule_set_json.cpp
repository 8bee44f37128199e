// Reading and writing a rule set's JSON form, with a Persian account of the first thing wrong in a file.
#include "abjad/rule_set_json.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "abjad/normalize.hpp"
#include "abjad/numeral_systems.hpp"
#include "support/utf8.hpp"

namespace velmora {

namespace {

Failure bad_file(std::string_view what) {
  return failure(ErrorCode::invalid_input, fmt::format("پرونده قواعد شمارش پذیرفته نشد: {}", what));
}

// One code point, or none.
std::optional<char32_t> single_letter(const std::string& key) {
  if (!is_valid_utf8(key)) return std::nullopt;
  const std::u32string letters = decode_utf8(key);
  if (letters.size() != 1) return std::nullopt;
  return letters[0];
}

std::optional<std::uint32_t> rule_value(const nlohmann::json& v) {
  if (!v.is_number_integer() && !v.is_number_unsigned()) return std::nullopt;
  if (v.is_number_integer() && v.get<std::int64_t>() < 0) return std::nullopt;
  const auto n = v.get<std::uint64_t>();
  if (n > RULE_VALUE_LIMIT) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

const std::string kValueExpected = "عددی صحیح از ۰ تا ۱٬۰۰۰٬۰۰۰";

}  // namespace

nlohmann::json rule_set_to_json(const RuleSet& rules) {
  nlohmann::json out = nlohmann::json::object();
  out["name"] = rules.name;
  out["stamp"] = rules.stamp();
  nlohmann::json values = nlohmann::json::object();
  for (std::size_t p = 0; p < ABJAD_ORDER.size(); ++p) values[to_utf8(ABJAD_ORDER[p])] = rules.base_values[p];
  out["values"] = std::move(values);
  nlohmann::json options = nlohmann::json::object();
  for (const RuleOption& option : RULE_OPTIONS)
    options[std::string(option.key)] = option.choices[option.get(rules.options)].key;
  out["options"] = std::move(options);
  nlohmann::json extra = nlohmann::json::object();
  for (const auto& [letter, reading] : rules.extra) {
    if (reading.as) {
      extra[to_utf8(letter)] = to_utf8(reading.as);
    } else {
      extra[to_utf8(letter)] = reading.value;
    }
  }
  out["extra"] = std::move(extra);
  return out;
}

nlohmann::json ignored_json(const RuleCount& count) {
  static constexpr std::array<std::string_view, 5> kKinds = {"digit", "latin", "mark", "letter", "other"};
  nlohmann::json ignored = nlohmann::json::array();
  for (const IgnoredCharacter& character : count.ignored) {
    ignored.push_back({{"character", to_utf8(character.character)},
                       {"kind", kKinds[static_cast<std::size_t>(character.kind)]},
                       {"count", character.count}});
  }
  return ignored;
}

nlohmann::json rule_count_json(const CompiledRules& rules, std::u32string_view text, std::size_t letter_limit) {
  const RuleCount count = rules.count(text, letter_limit);
  nlohmann::json counted = nlohmann::json::array();
  for (const CountedLetter& letter : count.letters) {
    counted.push_back({{"written", to_utf8(letter.written)},
                       {"as", letter.as ? to_utf8(letter.as) : std::string()},
                       {"value", letter.value},
                       {"changed", letter.changed}});
  }
  return {{"name", rules.rules().name},
          {"stamp", rules.rules().stamp()},
          {"preset", rules.rules().preset},
          {"total", count.total},
          {"letter_count", count.letter_count},
          {"counted", std::move(counted)},
          {"counted_complete", count.letters.size() == count.letter_count},
          {"ignored", ignored_json(count)},
          {"ignored_complete", count.ignored_complete}};
}

Result<RuleSet> rule_set_from_json(const nlohmann::json& value) {
  if (!value.is_object())
    return bad_file(
        "محتوای پرونده باید یک شیء JSON با نام و ارزش حرف‌ها باشد");
  RuleSet rules;

  const auto name = value.find("name");
  if (name == value.end() || !name->is_string()) return bad_file("«name» (نام قواعد) باید متنی ناتهی باشد");
  if (!is_valid_utf8(name->get_ref<const std::string&>())) return bad_file("«name» (نام قواعد) متن UTF-8 درستی نیست");
  rules.name = rule_set_name(name->get_ref<const std::string&>());
  const std::u32string name_letters = decode_utf8(rules.name);
  if (name_letters.empty() || name_letters.size() > RULE_NAME_MAX_LETTERS)
    return bad_file("«name» (نام قواعد) باید متنی ناتهی تا ۶۰ نویسه باشد");
  for (char32_t c : name_letters)
    if (c < 0x20 || c == 0x7F || c == U'·') return bad_file("«name» (نام قواعد) نویسه کنترلی یا «·» دارد");
  if (looks_like_preset(rules.name))
    return bad_file(fmt::format("«name»: نام «{}» از آن قواعد آماده برنامه است؛ نام دیگری بگذارید", rules.name));

  const auto values = value.find("values");
  if (values == value.end() || !values->is_object())
    return bad_file("«values» (ارزش ۲۸ حرف) باید شیئی از حرف به عدد باشد");
  for (const auto& [key, v] : values->items()) {
    const auto letter = single_letter(key);
    if (!letter || !order_position(*letter, LetterOrder::abjad))
      return bad_file(fmt::format("در «values»، «{}» یکی از ۲۸ حرف ابجد نیست", key));
  }
  for (std::size_t p = 0; p < ABJAD_ORDER.size(); ++p) {
    const std::string letter = to_utf8(ABJAD_ORDER[p]);
    const auto v = values->find(letter);
    if (v == values->end()) return bad_file(fmt::format("در «values»، ارزش حرف «{}» نیامده است", letter));
    const auto n = rule_value(*v);
    if (!n) return bad_file(fmt::format("در «values»، ارزش حرف «{}» باید {} باشد", letter, kValueExpected));
    rules.base_values[p] = *n;
  }

  if (const auto options = value.find("options"); options != value.end()) {
    if (!options->is_object()) return bad_file("«options» (گزینه‌ها) باید شیء باشد");
    for (const auto& item : options->items()) {
      const std::string& key = item.key();
      const nlohmann::json& v = item.value();
      const auto option =
          std::find_if(RULE_OPTIONS.begin(), RULE_OPTIONS.end(), [&](const RuleOption& o) { return o.key == key; });
      if (option == RULE_OPTIONS.end()) return bad_file(fmt::format("گزینه «{}» شناخته نیست", key));
      const auto& choices = option->choices;
      const auto choice = v.is_string()
                              ? std::find_if(choices.begin(), choices.end(),
                                             [&](const RuleOptionChoice& c) { return c.key == v.get<std::string>(); })
                              : choices.end();
      if (choice == choices.end())
        return bad_file(fmt::format("گزینه «{}» باید «{}» یا «{}» باشد", key, choices[0].key, choices[1].key));
      option->set(rules.options, static_cast<std::uint8_t>(choice - choices.begin()));
    }
  }

  if (const auto extra = value.find("extra"); extra != value.end()) {
    if (!extra->is_object())
      return bad_file("«extra» (حرف‌های افزوده) باید شیئی از حرف به ارزش باشد");
    if (extra->size() > RULE_EXTRA_LIMIT) return bad_file("«extra» بیش از ۱۰۰ حرف دارد");
    for (const auto& [key, v] : extra->items()) {
      const auto letter = single_letter(key);
      if (!letter || !may_be_extra_letter(*letter))
        return bad_file(fmt::format(
            "در «extra»، «{}» باید یک حرف بیرون از الفبای پایه باشد که گزینه‌ها ارزشش را تعیین نمی‌کنند",
            key));
      ExtraLetter reading;
      if (v.is_string()) {
        const auto base = single_letter(v.get<std::string>());
        if (!base || !order_position(*base, LetterOrder::abjad))
          return bad_file(fmt::format("در «extra»، «{}» باید یکی از ۲۸ حرف ابجد یا {} باشد", key, kValueExpected));
        reading.as = *base;
      } else if (const auto n = rule_value(v)) {
        reading.value = *n;
      } else {
        return bad_file(fmt::format("در «extra»، «{}» باید یکی از ۲۸ حرف ابجد یا {} باشد", key, kValueExpected));
      }
      rules.extra[*letter] = reading;
    }
  }
  return rules;
}

}  // namespace velmora
