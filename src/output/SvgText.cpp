#include "output/SvgText.h"

#include "state/NumberFormat.h"

namespace korvel::svg {

std::string Number(double value)
{
    return RoundTripText(value == 0 ? 0.0 : value);
}

std::string Colour(std::uint32_t bgr)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const int shift : {0, 8, 16}) {
        const unsigned byte = (bgr >> shift) & 0xFF;
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

std::string Attribute(std::string_view name, std::string_view value)
{
    std::string text = " ";
    text += name;
    text += "=\"";
    text += value;
    text += '"';
    return text;
}

namespace {

struct Sequence
{
    std::size_t length = 1; // bytes taken
    bool valid = false;
    char32_t codePoint = 0; // when valid
};

// The UTF-8 sequence at the start of bytes (Unicode 15, table 3-7: no overlong forms, no
// surrogates, nothing past U+10FFFF); when ill-formed, its maximal subpart, which takes
// one replacement character (Unicode 15, 3.9).
Sequence sequenceAt(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return {1, true, lead};
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    char32_t codePoint = lead & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const bool fits
            = i < bytes.size() && byte(i) >= (i == 1 ? low : 0x80) && byte(i) <= (i == 1 ? high : 0xBF);
        if (!fits)
            return {i, false, 0};
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    return {length, true, codePoint};
}

constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Sequence sequence = sequenceAt(text);
        const char32_t c = sequence.codePoint;
        if (!sequence.valid || c == 0xFFFE || c == 0xFFFF)
            out += Replacement;
        else if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            out += text.substr(0, sequence.length);
        text.remove_prefix(sequence.length);
    }
    return out;
}

} // namespace korvel::svg
