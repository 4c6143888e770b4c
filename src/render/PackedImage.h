#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Palette.h"

namespace duvanet::render {

/// How the rows of a packed image are laid out before compression: PNG puts a filter-type byte
/// before each row, PDF image streams take the rows as they are.
enum class RowLayout { Png, Pdf };

/// An image's pixels packed as tightly as its colours allow and compressed as one zlib stream:
/// up to 256 distinct colours give palette indexes of 1, 2, 4 or 8 bits, more 8-bit RGB. Each
/// row starts on a byte boundary; a partial last byte is padded with zero bits.
struct PackedImage {
  int width = 0;
  int height = 0;
  bool indexed = true;
  int depth = 8;  // bits per palette index, or per RGB component
  std::vector<engine::Rgb> palette;
  std::vector<std::uint8_t> compressed;
};

/// The colour entries of each pixel of a row: entries[x] indexes colours (clamped to its last
/// entry) for x < width.
using RowEntries = std::function<void(int y, std::uint16_t* entries)>;

/// Packs width × height pixels whose rows come from rowEntries, each entry one of colours.
/// Empty when there is nothing to pack or memory runs out.
std::optional<PackedImage> packPixels(int width, int height,
                                      const std::vector<engine::Rgb>& colours,
                                      const RowEntries& rowEntries, RowLayout layout);

/// Packs a QImage: palette images by their colour table, others by their RGB colours (alpha is
/// dropped: pictures are drawn on white).
std::optional<PackedImage> packImage(const QImage& image, RowLayout layout);

/// The PNG file of an image packed with RowLayout::Png.
QByteArray pngFile(const PackedImage& image);

/// A PDF image XObject of an image packed with RowLayout::Pdf: its dictionary and stream, from
/// "<<" to "endstream" (without the object number and "endobj").
QByteArray pdfImageObject(const PackedImage& image);

}  // namespace duvanet::render
