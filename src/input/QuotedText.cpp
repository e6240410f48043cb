#include "input/QuotedText.h"

namespace korvel {

std::string QuotedText(std::string_view text)
{
    constexpr std::size_t Shown = 40;
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size() && i < Shown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            quoted += text[i];
        } else {
            constexpr char Hex[] = "0123456789ABCDEF";
            quoted += "\\x";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 0xf];
        }
    }
    if (text.size() > Shown)
        quoted += "...";
    return quoted + "'";
}

} // namespace korvel
