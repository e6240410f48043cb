#pragma once
// The core holds its texts as UTF-8 std::string; the widgets take QString.

#include <QString>
#include <string>

namespace korvel {

inline QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace korvel
