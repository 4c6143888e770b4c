#include "render/PictureFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "core/FileError.h"
#include "core/SaveFile.h"
#include "render/PackedImage.h"

namespace duvanet::render {

bool isVectorFormat(PictureFormat format) {
  return format == PictureFormat::Svg || format == PictureFormat::Pdf;
}

std::optional<PictureFormat> pictureFormatOfName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) return PictureFormat::Png;
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return PictureFormat::Jpeg;
  if (suffix == QLatin1String("bmp")) return PictureFormat::Bmp;
  if (suffix == QLatin1String("svg")) return PictureFormat::Svg;
  if (suffix == QLatin1String("pdf")) return PictureFormat::Pdf;
  return std::nullopt;
}

QString pictureFormatExtension(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return QStringLiteral("png");
    case PictureFormat::Jpeg:
      return QStringLiteral("jpg");
    case PictureFormat::Bmp:
      return QStringLiteral("bmp");
    case PictureFormat::Svg:
      return QStringLiteral("svg");
    case PictureFormat::Pdf:
      return QStringLiteral("pdf");
  }
  return {};
}

namespace {

// Stand-ins are one pixel wide and taller than any image a figure embeds, their height telling
// which image they stand for.
constexpr int kStandInHeight = 5003;

std::optional<qsizetype> standInIndex(int width, int height, std::size_t count) {
  if (width != 1 || height < kStandInHeight) return std::nullopt;
  const auto index = static_cast<qsizetype>(height - kStandInHeight);
  if (static_cast<std::size_t>(index) >= count) return std::nullopt;
  return index;
}

}  // namespace

void EmbeddedImages::draw(QPainter& painter, const QRectF& target, const QImage& image) {
  QImage standIn(1, kStandInHeight + static_cast<int>(m_images.size()), QImage::Format_RGB32);
  standIn.fill(Qt::white);
  m_images.push_back(image);
  painter.drawImage(target, standIn);
}

namespace {

// Puts the embedded images in place of their stand-ins in an SVG document: each stand-in is a
// PNG data address of an <image> element. False when a stand-in is missing or an image cannot
// be packed.
bool embedInSvg(QByteArray& svg, const std::vector<QImage>& images) {
  static const QByteArray kData = "data:image/png;base64,";
  QByteArray out;
  out.reserve(svg.size());
  std::vector<bool> placed(images.size(), false);
  qsizetype from = 0;
  for (qsizetype at = svg.indexOf(kData); at >= 0; at = svg.indexOf(kData, from)) {
    const qsizetype begin = at + kData.size();
    const qsizetype end = svg.indexOf('"', begin);
    if (end < 0) return false;
    out.append(svg.constData() + from, begin - from);
    from = end;
    const QByteArray encoded = svg.mid(begin, end - begin);
    const QImage standIn = QImage::fromData(QByteArray::fromBase64(encoded), "PNG");
    const auto index = standInIndex(standIn.width(), standIn.height(), images.size());
    if (!index || placed[std::size_t(*index)]) {
      out.append(encoded);
      continue;
    }
    const auto packed = packImage(images[std::size_t(*index)], RowLayout::Png);
    if (!packed) return false;
    out.append(pngFile(*packed).toBase64());
    placed[std::size_t(*index)] = true;
  }
  out.append(svg.constData() + from, svg.size() - from);
  if (std::find(placed.begin(), placed.end(), false) != placed.end()) return false;
  svg = std::move(out);
  return true;
}

// The number after key inside [from, to), or -1.
long long numberAfter(const QByteArray& data, const char* key, qsizetype from, qsizetype to) {
  const qsizetype at = data.indexOf(key, from);
  if (at < 0 || at >= to) return -1;
  qsizetype digit = at + qsizetype(qstrlen(key));
  while (digit < to && (data[digit] == ' ' || data[digit] == '\n' || data[digit] == '\r')) ++digit;
  long long value = -1;
  for (; digit < to && data[digit] >= '0' && data[digit] <= '9'; ++digit)
    value = (value < 0 ? 0 : value * 10) + (data[digit] - '0');
  return value;
}

// Puts the embedded images in place of their stand-ins in a PDF document: each stand-in is an
// image object ("N 0 obj << … /Subtype /Image … >> stream … endstream endobj"), whose body is
// replaced; the cross-reference table's offsets after it move with it. False when the document
// is not laid out as expected, a stand-in is missing or an image cannot be packed.
bool embedInPdf(QByteArray& pdf, const std::vector<QImage>& images) {
  struct Replacement {
    qsizetype from, to;  // the object's body in the original, after "obj" up to "endobj"
    QByteArray body;
  };
  std::vector<Replacement> replacements;
  std::vector<bool> placed(images.size(), false);
  for (qsizetype at = pdf.indexOf("/Subtype /Image"); at >= 0;
       at = pdf.indexOf("/Subtype /Image", at + 1)) {
    const qsizetype objAt = pdf.lastIndexOf(" obj", at);
    const qsizetype streamAt = pdf.indexOf("stream", at);
    if (objAt < 0 || streamAt < 0) return false;
    const auto index = standInIndex(int(numberAfter(pdf, "/Width", at, streamAt)),
                                    int(numberAfter(pdf, "/Height", at, streamAt)), images.size());
    if (!index || placed[std::size_t(*index)]) continue;
    const qsizetype endAt = pdf.indexOf("endobj", streamAt);
    if (endAt < 0) return false;
    const auto packed = packImage(images[std::size_t(*index)], RowLayout::Pdf);
    if (!packed) return false;
    replacements.push_back({objAt + 4, endAt, "\n" + pdfImageObject(*packed) + "\n"});
    placed[std::size_t(*index)] = true;
  }
  if (std::find(placed.begin(), placed.end(), false) != placed.end()) return false;

  const qsizetype startxrefAt = pdf.lastIndexOf("startxref");
  if (startxrefAt < 0) return false;
  const long long xrefAt = numberAfter(pdf, "startxref", startxrefAt, pdf.size());
  if (xrefAt <= 0 || xrefAt >= startxrefAt || !pdf.mid(xrefAt).startsWith("xref")) return false;
  for (const Replacement& r : replacements)
    if (r.to > xrefAt) return false;
  // How far an offset of the original moves.
  auto moved = [&replacements](long long offset) {
    long long shift = 0;
    for (const Replacement& r : replacements)
      if (r.to <= offset) shift += r.body.size() - (r.to - r.from);
    return offset + shift;
  };

  QByteArray out;
  qsizetype from = 0;
  for (const Replacement& r : replacements) {
    out.append(pdf.constData() + from, r.from - from);
    out.append(r.body);
    from = r.to;
  }
  out.append(pdf.constData() + from, xrefAt - from);
  // The table: "xref", then subsections of "first count" and count entries of 20 bytes.
  qsizetype at = xrefAt + 4;
  auto skipSpace = [&pdf, &at] {
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\n' || pdf[at] == '\r')) ++at;
  };
  auto readNumber = [&pdf, &at]() -> long long {
    long long value = -1;
    for (; at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9'; ++at)
      value = (value < 0 ? 0 : value * 10) + (pdf[at] - '0');
    return value;
  };
  skipSpace();
  while (at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9') {
    readNumber();
    skipSpace();
    const long long count = readNumber();
    if (count < 0) return false;
    while (at < pdf.size() && pdf[at] != '\n' && pdf[at] != '\r') ++at;
    skipSpace();
    if (at + count * 20 > pdf.size()) return false;
    for (long long entry = 0; entry < count; ++entry, at += 20) {
      if (pdf[at + 17] != 'n') continue;  // free entries keep their numbers
      const long long offset = pdf.mid(at, 10).toLongLong();
      QByteArray entryText = pdf.mid(at, 20);
      entryText.replace(0, 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
      pdf.replace(at, 20, entryText);
    }
    skipSpace();
  }
  const qsizetype trailerAt = at;
  if (!pdf.mid(trailerAt).startsWith("trailer")) return false;
  out.append(pdf.constData() + xrefAt, startxrefAt - xrefAt);
  out.append("startxref\n" + QByteArray::number(moved(xrefAt)) + "\n%%EOF\n");
  pdf = std::move(out);
  return true;
}

// Ends a write: replaces the target when everything was written, otherwise leaves it as it was
// and tells why.
bool finishWrite(core::SafeSaveFile& file, bool written, const QString& path, QString* failure) {
  if (written && file.finish()) return true;
  QString reason = file.failureReason();
  if (written) {
    file.cancelWriting();
  } else {
    file.finish();  // drops the temporary file
    if (reason.isEmpty()) reason = file.failureReason();
  }
  if (reason.isEmpty()) reason = QStringLiteral("the chart could not be drawn into the file");
  if (failure)
    *failure = core::FileError(core::FileError::Operation::Write, path, reason).message();
  return false;
}

bool openWrite(core::SafeSaveFile& file, const QString& path, QString* failure) {
  if (file.open()) return true;
  if (failure)
    *failure =
        core::FileError(core::FileError::Operation::Write, path, file.failureReason()).message();
  return false;
}

// Viewers smooth embedded images when they scale them; a grid's cells must stay sharp squares.
// The generator asks for that in SVG's words; browsers take CSS's.
QByteArray withSharpImages(QByteArray svg) {
  svg.replace("<image ", "<image style=\"image-rendering:pixelated\" ");
  return svg;
}

// Draws an SVG or PDF document into document; false when the painter cannot start.
bool drawVector(const PictureRenderer& renderer, PictureSize size, PictureFormat format,
                EmbeddedImages* images, QByteArray& document) {
  const double dpi = size.dpi > 0 ? size.dpi : 96;
  const QRect target(QPoint(0, 0), size.pixels);
  const PictureTarget how{true, dpi / 96.0, images};
  document.clear();
  QBuffer buffer(&document);
  buffer.open(QIODevice::WriteOnly);
  if (format == PictureFormat::Svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size.pixels);
    generator.setViewBox(target);
    generator.setResolution(static_cast<int>(std::lround(dpi)));
    generator.setTitle(QStringLiteral("Chart"));
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    renderer(painter, target, how);
    return painter.end();
  }
  // A page of the picture's own size; the painter works in its pixels.
  constexpr int kResolution = 1200;
  QPdfWriter writer(&buffer);
  writer.setResolution(kResolution);
  writer.setPageLayout(QPageLayout(
      QPageSize(QSizeF(size.pixels.width() * 25.4 / dpi, size.pixels.height() * 25.4 / dpi),
                QPageSize::Millimeter),
      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  writer.setTitle(QStringLiteral("Chart"));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  painter.scale(kResolution / dpi, kResolution / dpi);
  renderer(painter, target, how);
  return painter.end();
}

}  // namespace

bool writePicture(const PictureRenderer& renderer, PictureSize size, const QString& path,
                  PictureFormat format, QString* failure) {
  if (path.isEmpty() || size.pixels.isEmpty()) {
    if (failure) *failure = QStringLiteral("Nothing to export");
    return false;
  }
  const double dpi = size.dpi > 0 ? size.dpi : 96;
  const QRect target(QPoint(0, 0), size.pixels);
  const PictureTarget how{isVectorFormat(format), dpi / 96.0};
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Jpeg:
    case PictureFormat::Bmp: {
      QImage image(size.pixels, QImage::Format_RGB32);
      if (image.isNull()) {
        if (failure)
          *failure = core::FileError(core::FileError::Operation::Write, path,
                                     QStringLiteral("not enough memory for a %1 x %2 picture")
                                         .arg(size.pixels.width())
                                         .arg(size.pixels.height()))
                         .message();
        return false;
      }
      image.fill(Qt::white);
      const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
      image.setDotsPerMeterX(dotsPerMeter);
      image.setDotsPerMeterY(dotsPerMeter);
      {
        QPainter painter(&image);
        renderer(painter, target, how);
      }
      const char* type = format == PictureFormat::Png    ? "PNG"
                         : format == PictureFormat::Jpeg ? "JPG"
                                                         : "BMP";
      core::SafeSaveFile file(path);
      if (!openWrite(file, path, failure)) return false;
      const bool written = image.save(&file, type, format == PictureFormat::Jpeg ? 95 : -1);
      return finishWrite(file, written, path, failure);
    }
    case PictureFormat::Svg:
    case PictureFormat::Pdf: {
      core::SafeSaveFile file(path);
      if (!openWrite(file, path, failure)) return false;
      // The grid goes in packed by us; should the document not be laid out as expected, it is
      // drawn again with the images as the toolkit writes them.
      QByteArray document;
      EmbeddedImages images;
      bool drawn = drawVector(renderer, size, format, &images, document);
      if (drawn && !images.images().empty()) {
        const bool embedded = format == PictureFormat::Svg ? embedInSvg(document, images.images())
                                                           : embedInPdf(document, images.images());
        if (!embedded) drawn = drawVector(renderer, size, format, nullptr, document);
      }
      if (!drawn) return finishWrite(file, false, path, failure);
      if (format == PictureFormat::Svg) document = withSharpImages(std::move(document));
      const bool written = file.write(document) == document.size();
      return finishWrite(file, written, path, failure);
    }
  }
  return false;
}

}  // namespace duvanet::render
