#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace duvanet::render {

enum class PictureFormat { Png, Jpeg, Bmp, Svg, Pdf };

/// SVG and PDF: text and lines stay vector drawings.
bool isVectorFormat(PictureFormat format);
/// The format a file name's extension names (png, jpg, jpeg, bmp, svg, pdf, in any case).
std::optional<PictureFormat> pictureFormatOfName(const QString& path);
/// The extension a file of the format is given: png, jpg, bmp, svg, pdf.
QString pictureFormatExtension(PictureFormat format);

/// The large images of an SVG or PDF picture. The painter draws a small stand-in for each, and
/// the written file holds the image itself in its place, packed as tightly as its colours allow
/// and compressed fast: the toolkit's SVG and PDF writers would store a dot plot's grid as RGB
/// compressed at a high level, several seconds and megabytes for a 4000 × 4000 grid.
class EmbeddedImages {
 public:
  /// Draws image stretched over target: a stand-in that the file will hold the image in place of.
  void draw(QPainter& painter, const QRectF& target, const QImage& image);
  const std::vector<QImage>& images() const { return m_images; }

 private:
  std::vector<QImage> m_images;
};

/// What a drawing is for: vector drawings and printers take a grid as one image of its cells
/// rather than one of device pixels; scale is the picture's resolution over 96 dpi, by which
/// text and lines grow. Large images go through images where it is set (SVG and PDF files).
struct PictureTarget {
  bool vector = false;
  double scale = 1;
  EmbeddedImages* images = nullptr;
};

/// Draws a picture into a painter's rectangle.
using PictureRenderer =
    std::function<void(QPainter& painter, const QRect& target, const PictureTarget& how)>;

/// The size of a picture in pixels and its resolution. Raster pictures have exactly these pixels
/// and note the resolution in the file; SVG and PDF are drawn on the same pixels and take the
/// physical size the resolution gives them (96 dpi: the screen's size).
struct PictureSize {
  QSize pixels;
  double dpi = 96;
};

/// Writes the picture to a file in a format; false when it cannot be written, with the message
/// (Cannot write file "…": reason) in failure. An existing file is replaced only by a complete
/// new one.
bool writePicture(const PictureRenderer& renderer, PictureSize size, const QString& path,
                  PictureFormat format, QString* failure = nullptr);

}  // namespace duvanet::render
