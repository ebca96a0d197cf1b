#include "base/shift_jis.h"

#include "base/shift_jis_unicode.h"

namespace {

// Codes for 0x20 to 0x7E. Digits and letters run in order, the punctuation
// does not.
constexpr std::uint16_t FULL_WIDTH[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // space ! " # $ % & '
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ( ) * + , - . /
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0 - 7
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 8 9 : ; < = > ?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @ A - G
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // H - O
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // P - W
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // X Y Z [ yen ] ^ _
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // ` a - g
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // h - o
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // p - w
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,          // x y z { | } overline
};

}  // namespace

std::string full_width_utf8(unsigned char c) {
  if (c < 0x20 || c > 0x7E) return {};
  // The heading's own Shift_JIS character, read as code page 932 reads it.
  const std::uint16_t wide = to_full_width(c);
  const char bytes[2] = {static_cast<char>(wide >> 8), static_cast<char>(wide & 0xFF)};
  return utf8_of_shift_jis(std::string_view(bytes, 2));
}

bool is_kanji_lead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void upper_ascii(std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (is_kanji_lead(byte)) {
      // A lead byte at the very end has no partner; it is kept as it is.
      ++i;
    } else if (byte >= 'a' && byte <= 'z') {
      text[i] = static_cast<char>(byte - 'a' + 'A');
    }
  }
}

std::string upper_cased(std::string_view text) {
  std::string upper(text);
  upper_ascii(upper);
  return upper;
}

std::uint16_t to_full_width(std::uint16_t c) {
  if (c < 0x20 || c > 0x7E) return c;
  return FULL_WIDTH[c - 0x20];
}
