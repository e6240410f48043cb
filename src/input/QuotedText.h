#pragma once
// A field as it stands in a file, for a message: in single quotes, bytes that are not
// printable shown as \xNN, a long field cut short after 40 characters with "...".

#include <string>
#include <string_view>

namespace korvel {

std::string QuotedText(std::string_view text);

} // namespace korvel
