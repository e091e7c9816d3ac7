#pragma once

// The pictures of the browser's toolbar: small vector drawings made with QPainter at whatever size
// and pixel density a button asks for, so they stay sharp at 16 and 24 pixels and on high-DPI
// screens. Each picture has a key, the one the command table names for its command.

#include <QIcon>
#include <QImage>
#include <QStringList>

#include <string_view>
#include <vector>

namespace morvena {

// The picture of `key` as an icon; a key without a drawing gives a null icon.
QIcon toolPicture(std::string_view key);

// The drawing of `key` on a transparent square of `size` pixels (the icon's Normal, Off form);
// a null image for a key without a drawing. For the tests and for the icon itself.
QImage drawToolPicture(std::string_view key, int size);

// Every key that has a drawing.
QStringList toolPictureKeys();

// Starts drawing every picture at each of `sides` (pixels) on a thread of its own, where the
// process may run on more than one core; an icon asked for one of them later takes its drawing
// from there instead of drawing it on the asking thread. The pixels are the same either way.
void drawToolPicturesAhead(const std::vector<int>& sides);

} // namespace morvena
