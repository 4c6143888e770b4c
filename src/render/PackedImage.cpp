#include "render/PackedImage.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>

// A dot plot image is a few dozen colours at most, so the pixels are palette indexes packed as
// tightly as the palette allows: 13 levels of a 12-symbol window take 4 bits a pixel, an eighth
// of the 32-bit image a generic encoder would compress. The rows are left unfiltered (what the
// PNG format advises for palette images) and compressed in one go at a low level by libdeflate,
// which is several times faster than zlib at the same ratio.

namespace duvanet::render {

namespace {

void putBigEndian(QByteArray& out, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                         static_cast<char>(value >> 8), static_cast<char>(value)};
  out.append(bytes, 4);
}

/// Appends a chunk: length, type, data and the CRC of type and data.
void putChunk(QByteArray& out, const char (&type)[5], const char* data, std::size_t size) {
  putBigEndian(out, static_cast<std::uint32_t>(size));
  const qsizetype typeAt = out.size();
  out.append(type, 4);
  if (size > 0) out.append(data, static_cast<qsizetype>(size));
  const auto* crcFrom = reinterpret_cast<const unsigned char*>(out.constData() + typeAt);
  putBigEndian(out, crc32_gzip_refl(0, crcFrom, size + 4));
}

/// Compresses the packed rows into image.compressed as one zlib stream; false when it cannot.
bool compressRows(const std::vector<std::uint8_t>& raw, PackedImage& image) {
  std::vector<std::uint8_t> work(ISAL_DEF_LVL1_DEFAULT);
  // Room for incompressible rows: stored blocks add a few bytes per 64 KiB.
  image.compressed.resize(raw.size() + raw.size() / 64 + 1024);
  isal_zstream stream;
  isal_deflate_init(&stream);
  stream.level = 1;
  stream.level_buf = work.data();
  stream.level_buf_size = static_cast<std::uint32_t>(work.size());
  stream.gzip_flag = IGZIP_ZLIB;
  stream.end_of_stream = 1;
  stream.flush = NO_FLUSH;
  // The stream's counts are 32-bit: the rows go in and out in pieces of at most 1 GiB.
  constexpr std::size_t kMost = std::size_t{1} << 30;
  std::size_t in = 0, out = 0;
  stream.next_in = const_cast<std::uint8_t*>(raw.data());
  stream.avail_in = 0;
  stream.next_out = image.compressed.data();
  stream.avail_out = 0;
  while (stream.internal_state.state != ZSTATE_END) {
    if (stream.avail_in == 0 && in < raw.size()) {
      const std::size_t piece = std::min(kMost, raw.size() - in);
      stream.next_in = const_cast<std::uint8_t*>(raw.data()) + in;
      stream.avail_in = static_cast<std::uint32_t>(piece);
      in += piece;
      stream.end_of_stream = in == raw.size() ? 1 : 0;
    }
    if (stream.avail_out == 0) {
      if (out == image.compressed.size()) image.compressed.resize(out + out / 2 + 1024);
      stream.next_out = image.compressed.data() + out;
      stream.avail_out = static_cast<std::uint32_t>(std::min(kMost, image.compressed.size() - out));
    }
    const std::uint32_t before = stream.avail_out;
    if (isal_deflate(&stream) != COMP_OK) return false;
    out += before - stream.avail_out;
  }
  image.compressed.resize(out);
  image.compressed.shrink_to_fit();
  return true;
}

}  // namespace

std::optional<PackedImage> packPixels(int width, int height,
                                      const std::vector<engine::Rgb>& colours,
                                      const RowEntries& rowEntries, RowLayout layout) {
  if (width <= 0 || height <= 0 || colours.empty()) return std::nullopt;
  try {
    PackedImage packed;
    packed.width = width;
    packed.height = height;

    // The distinct colours, and for each entry the palette index of its colour.
    std::vector<std::uint8_t> indexOf(colours.size());
    for (std::size_t c = 0; c < colours.size() && packed.indexed; ++c) {
      const auto found = std::find(packed.palette.begin(), packed.palette.end(), colours[c]);
      if (found != packed.palette.end()) {
        indexOf[c] = static_cast<std::uint8_t>(found - packed.palette.begin());
      } else if (packed.palette.size() == 256) {
        packed.indexed = false;
      } else {
        indexOf[c] = static_cast<std::uint8_t>(packed.palette.size());
        packed.palette.push_back(colours[c]);
      }
    }
    if (!packed.indexed) packed.palette.clear();
    const std::size_t distinct = packed.palette.size();
    packed.depth = !packed.indexed  ? 8
                   : distinct <= 2  ? 1
                   : distinct <= 4  ? 2
                   : distinct <= 16 ? 4
                                    : 8;
    const auto w = static_cast<std::size_t>(width);
    const std::size_t rowBytes =
        packed.indexed ? (w * static_cast<std::size_t>(packed.depth) + 7) / 8 : w * 3;
    const std::size_t filterBytes = layout == RowLayout::Png ? 1 : 0;
    const std::size_t lastColour = colours.size() - 1;

    std::vector<std::uint8_t> raw((rowBytes + filterBytes) * static_cast<std::size_t>(height));
    std::vector<std::uint16_t> entries(w);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* out = raw.data() + static_cast<std::size_t>(y) * (rowBytes + filterBytes);
      if (filterBytes) *out++ = 0;  // filter type None
      rowEntries(y, entries.data());
      if (!packed.indexed) {
        for (std::size_t x = 0; x < w; ++x) {
          const engine::Rgb& colour = colours[std::min<std::size_t>(entries[x], lastColour)];
          *out++ = colour.red;
          *out++ = colour.green;
          *out++ = colour.blue;
        }
        continue;
      }
      auto indexAt = [&](std::size_t x) {
        return indexOf[std::min<std::size_t>(entries[x], lastColour)];
      };
      if (packed.depth == 8) {
        for (std::size_t x = 0; x < w; ++x) out[x] = indexAt(x);
        continue;
      }
      // Pixels fill a byte from its most significant bits on.
      auto pack = [&]<int Depth>() {
        constexpr int kPerByte = 8 / Depth;
        std::size_t x = 0;
        for (std::size_t b = 0; b < rowBytes; ++b) {
          unsigned packedByte = 0;
          for (int k = 0; k < kPerByte; ++k, ++x) {
            packedByte <<= Depth;
            if (x < w) packedByte |= indexAt(x);
          }
          out[b] = static_cast<std::uint8_t>(packedByte);
        }
      };
      if (packed.depth == 1) pack.template operator()<1>();
      if (packed.depth == 2) pack.template operator()<2>();
      if (packed.depth == 4) pack.template operator()<4>();
    }

    if (!compressRows(raw, packed)) return std::nullopt;
    return packed;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<PackedImage> packImage(const QImage& image, RowLayout layout) {
  if (image.isNull()) return std::nullopt;
  if (image.format() == QImage::Format_Indexed8 && !image.colorTable().isEmpty()) {
    std::vector<engine::Rgb> colours;
    for (const QRgb c : image.colorTable())
      colours.push_back({std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
    return packPixels(
        image.width(), image.height(), colours,
        [&image](int y, std::uint16_t* entries) {
          const uchar* line = image.constScanLine(y);
          std::copy(line, line + image.width(), entries);
        },
        layout);
  }
  // Any other image: its colours become the palette as they come, up to 256 of them; past that
  // the rows are written as RGB.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) return std::nullopt;
  // The palette entry of each colour seen; a pixel is looked up only where it differs from the
  // one before it, as most of a dot plot's neighbours do not.
  std::unordered_map<QRgb, std::uint16_t> entryOf;
  std::vector<engine::Rgb> colours;
  bool fewColours = true;
  for (int y = 0; y < rgb.height() && fewColours; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    QRgb last = 0;
    for (int x = 0; x < rgb.width() && fewColours; ++x) {
      const QRgb c = line[x] | 0xFF000000u;
      if ((x > 0 && c == last) || entryOf.count(c) > 0) {
        last = c;
        continue;
      }
      if (colours.size() == 256) {
        fewColours = false;
        break;
      }
      entryOf.emplace(c, static_cast<std::uint16_t>(colours.size()));
      colours.push_back({std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
      last = c;
    }
  }
  if (fewColours) {
    return packPixels(
        rgb.width(), rgb.height(), colours,
        [&rgb, &entryOf](int y, std::uint16_t* entries) {
          const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
          QRgb last = 0;
          std::uint16_t lastEntry = 0;
          for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            if (x == 0 || c != last) {
              lastEntry = entryOf.at(c);
              last = c;
            }
            entries[x] = lastEntry;
          }
        },
        layout);
  }
  // Many colours: the rows as RGB.
  try {
    PackedImage packed;
    packed.width = rgb.width();
    packed.height = rgb.height();
    packed.indexed = false;
    packed.depth = 8;
    const auto w = static_cast<std::size_t>(rgb.width());
    const std::size_t filterBytes = layout == RowLayout::Png ? 1 : 0;
    std::vector<std::uint8_t> raw((w * 3 + filterBytes) * static_cast<std::size_t>(rgb.height()));
    std::uint8_t* out = raw.data();
    for (int y = 0; y < rgb.height(); ++y) {
      if (filterBytes) *out++ = 0;
      const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      for (std::size_t x = 0; x < w; ++x) {
        *out++ = static_cast<std::uint8_t>(qRed(line[x]));
        *out++ = static_cast<std::uint8_t>(qGreen(line[x]));
        *out++ = static_cast<std::uint8_t>(qBlue(line[x]));
      }
    }
    if (!compressRows(raw, packed)) return std::nullopt;
    return packed;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

QByteArray pngFile(const PackedImage& image) {
  try {
    QByteArray png;
    png.reserve(static_cast<qsizetype>(image.compressed.size() + image.palette.size() * 3 + 128));
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    // Bit depth, colour type (3 palette, 2 RGB), compression, filter method, no interlace.
    const char rest[5] = {static_cast<char>(image.depth), static_cast<char>(image.indexed ? 3 : 2),
                          0, 0, 0};
    header.append(rest, 5);
    putChunk(png, "IHDR", header.constData(), static_cast<std::size_t>(header.size()));
    if (image.indexed) {
      QByteArray entries;
      for (const engine::Rgb& colour : image.palette) {
        const char rgb[3] = {static_cast<char>(colour.red), static_cast<char>(colour.green),
                             static_cast<char>(colour.blue)};
        entries.append(rgb, 3);
      }
      putChunk(png, "PLTE", entries.constData(), static_cast<std::size_t>(entries.size()));
    }
    // Chunks hold at most 2^31 − 1 bytes; readers take the data of consecutive IDAT chunks as
    // one stream.
    constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
    const std::size_t size = image.compressed.size();
    for (std::size_t at = 0; at < size; at += kMaxChunk)
      putChunk(png, "IDAT", reinterpret_cast<const char*>(image.compressed.data() + at),
               std::min(kMaxChunk, size - at));
    putChunk(png, "IEND", nullptr, 0);
    return png;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

QByteArray pdfImageObject(const PackedImage& image) {
  try {
    QByteArray object;
    object.reserve(
        static_cast<qsizetype>(image.compressed.size() + image.palette.size() * 2 + 256));
    object += "<<\n/Type /XObject\n/Subtype /Image\n/Width " + QByteArray::number(image.width) +
              "\n/Height " + QByteArray::number(image.height) + "\n/ColorSpace ";
    if (image.indexed) {
      // The palette as a hexadecimal string of its RGB bytes.
      QByteArray table;
      for (const engine::Rgb& colour : image.palette) {
        const char rgb[3] = {static_cast<char>(colour.red), static_cast<char>(colour.green),
                             static_cast<char>(colour.blue)};
        table.append(rgb, 3);
      }
      object += "[/Indexed /DeviceRGB " + QByteArray::number(qsizetype(image.palette.size()) - 1) +
                " <" + table.toHex() + ">]";
    } else {
      object += "/DeviceRGB";
    }
    object += "\n/BitsPerComponent " + QByteArray::number(image.depth) +
              "\n/Filter /FlateDecode\n/Length " +
              QByteArray::number(qsizetype(image.compressed.size())) + "\n>>\nstream\n";
    object.append(reinterpret_cast<const char*>(image.compressed.data()),
                  static_cast<qsizetype>(image.compressed.size()));
    object += "\nendstream";
    return object;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace duvanet::render
