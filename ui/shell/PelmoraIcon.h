#pragma once

class QIcon;

namespace pelmora {

// The application's icon: three laser beams, red, green and blue, meeting in white, as
// images of 16 to 128 pixels.
QIcon PelmoraIcon();

} // namespace pelmora
