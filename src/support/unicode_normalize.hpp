// Unicode Normalization Form C, so names typed on different keyboards compare equal. Computed from tables
// generated from the build machine's ICU, so the native program and the web core answer alike.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Code points above U+10FFFF and surrogates pass through unchanged.
std::u32string nfc(std::u32string_view text);

}  // namespace velmora
