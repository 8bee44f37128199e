// The classical jafr operations on numbers and letter sequences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// tarh 28 (طرح ۲۸, "casting out 28"): n mod 28 as a letter of ABJAD_ORDER, 0 standing for غ.
char32_t tarh28_letter(std::uint32_t n);

// n, then repeated digit sums until a single digit.
std::vector<std::uint32_t> digit_descent(std::uint32_t n);

// lafz (لفظ, "utterance"): letter names run together; stops at the first letter without a name.
std::u32string lafz(std::u32string_view text);
// batn (بطن, "inner"): lafz applied twice.
std::u32string batn(std::u32string_view text);

// sadr-moakhar (صدر و مؤخر, a taksir "breaking"): head and tail alternately: abcde -> aebdc.
std::u32string sadr_moakhar(std::u32string_view text);
// Tail and head alternately: abcde -> eadbc.
std::u32string moakhar_sadr(std::u32string_view text);

// laqt (لقط, "picking"): every step-th untaken letter, restarting at the first untaken one; a permutation.
std::u32string laqt(std::u32string_view text, std::uint32_t step);

// tajmi (تجمیع, "gathering"): each letter's value added to the next one's (wrapping round), reduced by 28,
// in the vazi or the kabir values. tazrib (تضریب, "multiplying"): the same with the product.
std::u32string tajmi_vazi(std::u32string_view text);
std::u32string tajmi_kabir(std::u32string_view text);
std::u32string tazrib_kabir(std::u32string_view text);
// Sums of three consecutive kabir values; texts under three letters unchanged.
std::u32string triple_bast(std::u32string_view text);
// The same written back into `row`, `values` its scratch: a chain of hundreds of rows allocates nothing
// after its first.
void triple_bast_in_place(std::u32string& row, std::vector<std::uint32_t>& values);

// tadvir (تدویر, "turning"): each base letter moved on by one in ABJAD_ORDER, `rounds` times.
std::u32string tadvir(std::u32string_view text, std::uint32_t rounds);

// Consecutive groups of four letters, the last one shorter.
std::vector<std::u32string> letter_blocks(std::u32string_view text);

std::u32string reverse_letters(std::u32string_view text);

}  // namespace velmora
