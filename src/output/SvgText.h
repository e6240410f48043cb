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

// Text for element content or an attribute, always well-formed UTF-8: & < > " escaped,
// control characters other than tab, LF and CR left out (XML 1.0 allows none of them),
// and each ill-formed byte sequence (a Latin-1 name, a cut sequence) and U+FFFE, U+FFFF
// written as U+FFFD. Valid UTF-8 text is kept as it is.
std::string Escaped(std::string_view text);

} // namespace korvel::svg
