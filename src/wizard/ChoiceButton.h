#pragma once
// A push button that Enter presses as well as Space: the focused button answers the
// key a user presses to go on. Like Space, it clicks on the key's release, so that the
// release cannot reach whichever box the click puts the focus in (a release of Enter in
// a manual entry box would commit an entry).

#include <QPushButton>

namespace korvel {

class ChoiceButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace korvel
