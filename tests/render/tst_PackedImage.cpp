#include <zlib.h>

#include <QImage>
#include <QTest>
#include <cstdint>
#include <vector>

#include "TestRegistry.h"
#include "render/PackedImage.h"

namespace duvanet::render {

namespace {

// An image whose pixels run through colourCount distinct colours in a pattern.
QImage patternImage(QImage::Format format, int width, int height, int colourCount) {
  auto colourOf = [](int i) { return qRgb(i % 256, (i * 7) % 256, i / 256 * 40 + 1); };
  if (format == QImage::Format_Indexed8) {
    QImage image(width, height, format);
    QList<QRgb> table;
    for (int i = 0; i < colourCount; ++i) table.push_back(colourOf(i));
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.scanLine(y)[x] = uchar((x * 5 + y * 3) % colourCount);
    return image;
  }
  QImage image(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, colourOf((x * 5 + y * 3) % colourCount));
  return image;
}

}  // namespace

class TestPackedImage : public QObject {
  Q_OBJECT

 private slots:
  // Any image reads back pixel for pixel from its PNG, packed by its distinct colours: a colour
  // table's repeated entries share an index, an RGB image of few colours becomes a palette
  // image, one of many colours stays RGB.
  void imagesReadBack_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("colourCount");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("colourType");
    QTest::newRow("palette image, 13 colours")
        << int(QImage::Format_Indexed8) << 13 << 11 << 4 << 3;
    QTest::newRow("palette image, 2 colours") << int(QImage::Format_Indexed8) << 2 << 9 << 1 << 3;
    QTest::newRow("palette image, 256 colours")
        << int(QImage::Format_Indexed8) << 256 << 70 << 8 << 3;
    QTest::newRow("RGB image, 3 colours") << int(QImage::Format_RGB32) << 3 << 13 << 2 << 3;
    QTest::newRow("RGB image, 300 colours") << int(QImage::Format_RGB32) << 300 << 70 << 8 << 2;
    QTest::newRow("ARGB image, 5 colours") << int(QImage::Format_ARGB32) << 5 << 7 << 4 << 3;
  }
  void imagesReadBack() {
    QFETCH(int, format);
    QFETCH(int, colourCount);
    QFETCH(int, width);
    QFETCH(int, depth);
    QFETCH(int, colourType);
    const QImage image = patternImage(QImage::Format(format), width, 23, colourCount);
    const std::optional<PackedImage> packed = packImage(image, RowLayout::Png);
    QVERIFY(packed);
    const QByteArray png = pngFile(*packed);
    QCOMPARE(int(std::uint8_t(png[24])), depth);
    QCOMPARE(int(std::uint8_t(png[25])), colourType);
    QImage back;
    QVERIFY(back.loadFromData(png, "PNG"));
    QCOMPARE(back.size(), image.size());
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        QCOMPARE(back.pixel(x, y) & 0xFFFFFF, image.pixel(x, y) & 0xFFFFFF);
  }

  // A palette image with a colour table of duplicates: the duplicates share one entry.
  void repeatedTableEntriesShareAnIndex() {
    QImage image(8, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(9, 9, 9), qRgb(0, 0, 0), qRgb(9, 9, 9)});
    for (int x = 0; x < 8; ++x) image.scanLine(0)[x] = image.scanLine(1)[x] = uchar(x % 4);
    const std::optional<PackedImage> packed = packImage(image, RowLayout::Png);
    QVERIFY(packed);
    QCOMPARE(packed->palette.size(), std::size_t(2));
    QCOMPARE(packed->depth, 1);
  }

  // PDF rows carry no filter byte: the stream inflates to exactly the packed rows, and the
  // object names the palette as an indexed colour space.
  void pdfRowsArePlain_data() {
    QTest::addColumn<int>("colourCount");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rowBytes");
    QTest::newRow("4 bits, odd width") << 13 << 11 << 6;
    QTest::newRow("RGB") << 300 << 70 << 210;
  }
  void pdfRowsArePlain() {
    QFETCH(int, colourCount);
    QFETCH(int, width);
    QFETCH(int, rowBytes);
    const QImage image = patternImage(QImage::Format_RGB32, width, 5, colourCount);
    const std::optional<PackedImage> packed = packImage(image, RowLayout::Pdf);
    QVERIFY(packed);
    std::vector<unsigned char> rows(8192);
    uLongf size = uLongf(rows.size());
    QCOMPARE(
        uncompress(rows.data(), &size, packed->compressed.data(), uLong(packed->compressed.size())),
        Z_OK);
    QCOMPARE(int(size), rowBytes * 5);
    const QByteArray object = pdfImageObject(*packed);
    QVERIFY(object.startsWith("<<"));
    QVERIFY(object.endsWith("endstream"));
    QVERIFY(object.contains("/Length " + QByteArray::number(qsizetype(packed->compressed.size()))));
    QCOMPARE(object.contains("/Indexed /DeviceRGB 12 <"), colourCount == 13);
  }

  void nothingToPack() {
    QVERIFY(!packImage(QImage(), RowLayout::Png));
    QVERIFY(!packPixels(
        0, 5, {{1, 2, 3}}, [](int, std::uint16_t*) {}, RowLayout::Pdf));
    QVERIFY(!packPixels(
        5, 5, {}, [](int, std::uint16_t*) {}, RowLayout::Pdf));
  }
};

DUVANET_TEST(TestPackedImage)

}  // namespace duvanet::render

#include "tst_PackedImage.moc"
