#pragma once

class QWidget;

namespace pelmora {

// What the window description holds but Qt Designer's format cannot apply by itself: font
// sizes in pixels (the dynamic property pixelFontSize), labels sized to their captions, the
// window's place on the screen (windowPosition, the frame's top-left corner), the button-face
// background and the icon. Called once, right after the form is built.
void ApplyDescriptionExtras(QWidget &form);

} // namespace pelmora
