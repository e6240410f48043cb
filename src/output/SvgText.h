#pragma once
// Pieces of SVG text shared by the writers: numbers, colours, attributes, escaped text.
// Nothing depends on the locale, so a document is the same on every run and machine.

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::svg {

// Shortest text that reads back as the same double; never "-0".
std::string Number(double value);

// 0xBBGGRR to "#rrggbb".
std::string Colour(std::uint32_t bgr);

// ` name="value"`, the value written as given.
std::string Attribute(std::string_view name, std::string_view value);

// Text for element content or an attribute: & < > " escaped, and every byte that XML 1.0
// does not allow (control characters other than tab, LF, CR) left out.
std::string Escaped(std::string_view text);

} // namespace korvel::svg
