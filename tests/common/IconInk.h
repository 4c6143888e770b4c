#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

// How much ink a tool-bar picture has: a picture drawn in pale greys reads as a disabled button.
namespace duvanet::testing {

struct IconInk {
  int opaque = 0;  // pixels at least half opaque
  int strong = 0;  // of those, the saturated and the dark ones
};

/// The ink of the icon's 32 × 32 picture.
inline IconInk iconInk(const QIcon& icon) {
  const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
  IconInk ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = QColor::fromRgba(image.pixel(x, y));
      if (c.alpha() < 128) continue;
      ++ink.opaque;
      if ((c.hsvSaturation() >= 100 && c.value() >= 60) || c.value() <= 90) ++ink.strong;
    }
  }
  return ink;
}

}  // namespace duvanet::testing
