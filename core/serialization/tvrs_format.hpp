// The tags and the signature of the binary "tvrs" form, shared by its encoder
// and decoder.
#pragma once

#include <array>
#include <cstdint>

namespace corvane::serialization_detail::tvrs {

// "tvrs", then bytes that catch text-mode and 7-bit transfer damage.
inline constexpr std::array<std::uint8_t, 12> signature = {
    't', 'v', 'r', 's', 0x00, 0x0D, 0x0A, 0x1A, 0x0A, 0xFF, 0x71, 0x3D};

// Integers: 0x00-0x7F stand for themselves; 0x80 + n and 0x90 + n carry n
// payload bytes of the value or of its one's complement.
inline constexpr std::uint8_t small_int_limit = 0x80;
inline constexpr std::uint8_t positive_int = 0x80;
inline constexpr std::uint8_t negative_int = 0x90;
// Low nibble 0x0F: the payload length follows as an unsigned integer.
inline constexpr std::uint8_t long_length = 0x0F;
inline constexpr int max_int_bytes = 8;

// Texts: kind k inline is 0xA0 + 16k + length (0xAF + 16k: length follows),
// kind k repeated is 0xE0 + k and an index into the string table.
enum text_kind : std::uint8_t { name_kind = 0, field_name_kind = 1, string_kind = 2 };
inline constexpr std::uint8_t inline_text = 0xA0;
inline constexpr std::uint8_t max_inline_length = 14;
inline constexpr std::uint8_t repeated_text = 0xE0;

inline constexpr std::uint8_t object_reference = 0xE3;
inline constexpr std::uint8_t positive_float = 0xE4;
inline constexpr std::uint8_t negative_float = 0xE5;
inline constexpr std::uint8_t raw_float = 0xE8;
inline constexpr std::uint8_t null_tag = 0xF0;
inline constexpr std::uint8_t false_tag = 0xF1;
inline constexpr std::uint8_t true_tag = 0xF2;
inline constexpr std::uint8_t array_start = 0xF3;
inline constexpr std::uint8_t object_start = 0xF6;
inline constexpr std::uint8_t positive_infinity = 0xF7;
inline constexpr std::uint8_t negative_infinity = 0xF8;
inline constexpr std::uint8_t positive_zero = 0xF9;
inline constexpr std::uint8_t negative_zero = 0xFA;
inline constexpr std::uint8_t not_a_number = 0xFB;
inline constexpr std::uint8_t end_marker = 0xFF;

}  // namespace corvane::serialization_detail::tvrs
