#pragma once
// The numeric key codes the actions test, taken from Qt's key events.

class QKeyEvent;

namespace korvel {

inline constexpr int KeyLineFeed = 10; // Ctrl+J, or any key whose text is a line feed
inline constexpr int KeyEnter = 13; // Return or Enter
inline constexpr int KeyDown = 40; // Down arrow
inline constexpr int KeyDelete = 46; // Delete

// The code of the key, or 0 for a key the actions do not test.
int KeyCode(const QKeyEvent& event);

} // namespace korvel
