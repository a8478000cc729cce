#pragma once

// Code page 437, the character set of the game's texts, and its Unicode counterparts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The character a code shows as on the screen (codes below 32 and 127 are symbols there).
char32_t cp437ToUnicode(std::uint8_t code);

// The code for a character, when code page 437 has it.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

// One character in UTF-8.
std::string unicodeToUtf8(char32_t character);

// Terminal text: codes from 128 up become their characters in UTF-8; the control codes below
// 32 and 127 stay as they are, so a line end stays a line end.
std::string cp437ToUtf8(std::string_view text);

// The UTF-8 character at `pos` (below text.size()), moving past it; nothing, and `pos`
// unchanged, when the bytes there are not one well-formed character (overlong forms,
// surrogates and values beyond U+10FFFF are not).
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos);

// UTF-8 text in code page 437; nothing when it is not valid UTF-8 or a character is missing.
std::optional<std::string> utf8ToCp437(std::string_view text);

}  // namespace platform
