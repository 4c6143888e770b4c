#include <QTest>
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "TestRegistry.h"
#include "engine/DotPlotGrid.h"
#include "engine/LevelMarks.h"
#include "render/AxisMath.h"
#include "render/GridRasteriser.h"

namespace duvanet::render {

using duvanet::engine::CellRect;
using duvanet::engine::DotPlotGrid;
using duvanet::engine::LevelMarks;
using duvanet::render::AxisGeometry;
using duvanet::render::GridRasteriser;
using duvanet::render::GridView;
using duvanet::render::pixelCounts;

namespace {

// A view of the plot rectangle over the axis values [x0, x1) and [y0, y1), rows growing
// downwards as in the dot plot window.
GridView viewOf(QRect plot, double x0, double x1, double y0, double y1, bool invertX = false) {
  GridView view;
  view.plot = plot;
  view.columns = {double(plot.left()), double(plot.left() + plot.width()), x0, x1, invertX, false};
  view.rows = {double(plot.top()), double(plot.top() + plot.height()), y0, y1, true, true};
  return view;
}

DotPlotGrid exactGrid(CellRect cells, int (*count)(std::int64_t, std::int64_t)) {
  DotPlotGrid grid(cells, int(cells.width), int(cells.height));
  for (int y = 0; y < grid.binsY(); ++y)
    for (int x = 0; x < grid.binsX(); ++x)
      grid.row(y)[x] = std::uint16_t(count(cells.x + x, cells.y + y));
  return grid;
}

int diagonalCount(std::int64_t x, std::int64_t y) { return int((x * 7 + y * 3) % 11); }

// One colour per count, 0 for pixels without a cell.
std::vector<QRgb> colourTable(int highest) {
  std::vector<QRgb> colours{qRgb(255, 255, 255)};
  for (int c = 0; c <= highest; ++c) colours.push_back(qRgb(c * 20, 255 - c * 20, 100));
  return colours;
}

}  // namespace

class TestGridRasteriser : public QObject {
  Q_OBJECT

 private slots:
  // One pixel per cell: each pixel shows its own cell, row 1 at the top.
  void exactGridOnePixelPerCell() {
    const DotPlotGrid grid = exactGrid({0, 0, 6, 4}, diagonalCount);
    std::vector<std::uint16_t> counts;
    pixelCounts(&grid, nullptr, viewOf(QRect(10, 20, 6, 4), 1, 7, 1, 5), counts);
    QCOMPARE(counts.size(), std::size_t{24});
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) QCOMPARE(int(counts[y * 6 + x]), diagonalCount(x, y) + 1);
  }

  // An inverted horizontal axis mirrors the columns; pixels beyond the cells stay empty.
  void invertedAxisAndEmptyPixels() {
    const DotPlotGrid grid = exactGrid({0, 0, 4, 2}, diagonalCount);
    std::vector<std::uint16_t> counts;
    // Eight columns over the values 1 to 9: cells 1 to 4 on the right half when inverted.
    pixelCounts(&grid, nullptr, viewOf(QRect(0, 0, 8, 2), 1, 9, 1, 3, true), counts);
    for (int y = 0; y < 2; ++y) {
      for (int px = 0; px < 8; ++px) {
        const int cell = 7 - px;  // value 9 − px − 1 names cell 8 − px − 1
        const int expected = cell < 4 ? diagonalCount(cell, y) + 1 : 0;
        QCOMPARE(int(counts[y * 8 + px]), expected);
      }
    }
  }

  // Where a pixel covers several cells it shows the highest count among them.
  void pixelShowsTheHighestOfItsCells() {
    DotPlotGrid grid(CellRect{0, 0, 8, 8}, 8, 8);
    grid.row(1)[2] = 9;  // inside the top-left pixel
    grid.row(6)[7] = 4;  // inside the bottom-right pixel
    std::vector<std::uint16_t> counts;
    pixelCounts(&grid, nullptr, viewOf(QRect(0, 0, 2, 2), 1, 9, 1, 9), counts);
    QCOMPARE(int(counts[0]), 10);
    QCOMPARE(int(counts[1]), 1);
    QCOMPARE(int(counts[2]), 1);
    QCOMPARE(int(counts[3]), 5);
  }

  // A binned grid: each pixel over a bin shows the bin's count.
  void binnedGridShowsItsBins() {
    DotPlotGrid grid(CellRect{0, 0, 100, 100}, 10, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) grid.row(y)[x] = std::uint16_t(x + y);
    std::vector<std::uint16_t> counts;
    pixelCounts(&grid, nullptr, viewOf(QRect(0, 0, 10, 10), 1, 101, 1, 101), counts);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) QCOMPARE(int(counts[y * 10 + x]), x + y + 1);
  }

  // The detail grid is read when it covers every cell in view, and only then.
  void detailIsUsedWhereItCoversTheView() {
    DotPlotGrid base(CellRect{0, 0, 100, 100}, 10, 10);
    for (int y = 0; y < 10; ++y) std::fill_n(base.row(y), 10, std::uint16_t{12});
    const DotPlotGrid detail = exactGrid({20, 30, 10, 10}, diagonalCount);
    std::vector<std::uint16_t> counts;
    pixelCounts(&base, &detail, viewOf(QRect(0, 0, 5, 5), 21, 26, 31, 36), counts);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        QCOMPARE(int(counts[y * 5 + x]), diagonalCount(20 + x, 30 + y) + 1);
    // One cell column beyond the detail: the binned counts.
    pixelCounts(&base, &detail, viewOf(QRect(0, 0, 11, 5), 20, 31, 31, 36), counts);
    QCOMPARE(int(counts[5]), 13);
  }

  // Without a grid, or with an empty plot rectangle, nothing is drawn.
  void noGridNoCells() {
    std::vector<std::uint16_t> counts{7, 7};
    pixelCounts(nullptr, nullptr, viewOf(QRect(0, 0, 3, 2), 1, 4, 1, 3), counts);
    QCOMPARE(counts, std::vector<std::uint16_t>(6, 0));
    const DotPlotGrid grid = exactGrid({0, 0, 3, 3}, diagonalCount);
    pixelCounts(&grid, nullptr, viewOf(QRect(0, 0, 0, 5), 1, 4, 1, 4), counts);
    QVERIFY(counts.empty());
  }

  // A large view is counted in two bands; every pixel still shows the highest count of the
  // cells under it.
  void largeViewMatchesCellByCell() {
    const CellRect cells{0, 0, 2000, 2000};
    const DotPlotGrid grid = exactGrid(cells, diagonalCount);
    const GridView view = viewOf(QRect(3, 5, 500, 500), 1, 2001, 1, 2001);
    std::vector<std::uint16_t> counts;
    pixelCounts(&grid, nullptr, view, counts);
    for (int py = 0; py < 500; py += 7) {
      for (int px = 0; px < 500; px += 3) {
        // Four cells a side under every pixel.
        int highest = 0;
        for (int cy = py * 4; cy < py * 4 + 4; ++cy)
          for (int cx = px * 4; cx < px * 4 + 4; ++cx)
            highest = std::max(highest, diagonalCount(cx, cy));
        QCOMPARE(int(counts[py * 500 + px]), highest + 1);
      }
    }
  }

  // The image takes the table's colours, the last one for counts beyond it; a new table
  // recolours the same counts until the rasteriser is told the grid changed.
  void imageColoursAndCaching() {
    DotPlotGrid grid = exactGrid({0, 0, 4, 4}, diagonalCount);
    const GridView view = viewOf(QRect(0, 0, 4, 4), 1, 5, 1, 5);
    GridRasteriser rasteriser;
    const std::vector<QRgb> full = colourTable(10);
    QImage image = rasteriser.image(&grid, nullptr, view, full);
    QCOMPARE(image.size(), QSize(4, 4));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        QCOMPARE(image.pixel(x, y), full[std::size_t(diagonalCount(x, y)) + 1]);
    QVERIFY(rasteriser.colours() == full);

    const std::vector<QRgb> shortTable = colourTable(2);  // counts above 2 take the last colour
    grid.row(0)[0] = 5;                                   // not seen until invalidate()
    image = rasteriser.image(&grid, nullptr, view, shortTable);
    QCOMPARE(image.pixel(0, 0), shortTable[1]);
    QCOMPARE(image.pixel(1, 0), shortTable.back());  // count 7
    rasteriser.invalidate();
    image = rasteriser.image(&grid, nullptr, view, shortTable);
    QCOMPARE(image.pixel(0, 0), shortTable.back());
  }

  // An image QImage cannot make (it says so by being null) is reported as exhausted memory,
  // never written through; the image passed in is left null.
  void imageThatCannotBeMadeThrows() {
    const std::vector<std::uint16_t> counts(16, 1);
    QImage image;
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                             colourPixels(counts, QSize(1 << 29, 1), colourTable(2), image));
    QVERIFY(image.isNull());
    // The same call with a size it can make colours every pixel.
    colourPixels(counts, QSize(4, 4), colourTable(2), image);
    QCOMPARE(image.size(), QSize(4, 4));
    QCOMPARE(image.pixel(3, 3), colourTable(2)[1]);
  }

  // A pixel over several cells takes the highlighted level when any of its cells has it, even
  // under a higher count; without such a cell it keeps the highest count. The 8 × 8 cells lie
  // under 2 × 2 pixels, 4 × 4 cells each.
  void highlightedLevelUnderSeveralCells_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("expected");  // the four pixels' values, count + 1
    QTest::newRow("no highlight") << -1 << QList<int>{10, 1, 1, 5};
    QTest::newRow("level under the 9") << 3 << QList<int>{4, 1, 1, 5};
    QTest::newRow("the highest itself") << 9 << QList<int>{10, 1, 1, 5};
    QTest::newRow("level 4, alone in its pixel") << 4 << QList<int>{10, 1, 1, 5};
    QTest::newRow("level 0 lies everywhere") << 0 << QList<int>{1, 1, 1, 1};
    QTest::newRow("level nowhere") << 6 << QList<int>{10, 1, 1, 5};
  }

  void highlightedLevelUnderSeveralCells() {
    QFETCH(int, level);
    QFETCH(QList<int>, expected);
    DotPlotGrid grid(CellRect{0, 0, 8, 8}, 8, 8);
    grid.row(1)[2] = 9;  // top-left pixel
    grid.row(2)[3] = 3;  // top-left pixel, under the 9
    grid.row(6)[7] = 4;  // bottom-right pixel
    std::vector<std::uint16_t> counts;
    pixelCounts(&grid, nullptr, viewOf(QRect(0, 0, 2, 2), 1, 9, 1, 9), counts, {level, nullptr});
    QCOMPARE(QList<int>(counts.begin(), counts.end()), expected);
  }

  // Where a cell takes a pixel or more (one pixel per cell, or zoomed in), the highlight changes
  // no pixel: each already shows its own cell's count.
  void highlightChangesNothingAtCellSize_data() {
    QTest::addColumn<QRect>("plot");
    QTest::addColumn<double>("to");
    QTest::newRow("one pixel per cell") << QRect(0, 0, 12, 12) << 13.0;
    QTest::newRow("three pixels per cell") << QRect(5, 5, 36, 36) << 13.0;
    QTest::newRow("zoomed into a corner") << QRect(0, 0, 50, 50) << 4.5;
  }

  void highlightChangesNothingAtCellSize() {
    QFETCH(QRect, plot);
    QFETCH(double, to);
    const DotPlotGrid grid = exactGrid({0, 0, 12, 12}, diagonalCount);
    const GridView view = viewOf(plot, 1, to, 1, to);
    std::vector<std::uint16_t> plain, highlighted;
    pixelCounts(&grid, nullptr, view, plain);
    for (int level = 0; level <= 10; ++level) {
      pixelCounts(&grid, nullptr, view, highlighted, {level, nullptr});
      QCOMPARE(highlighted, plain);
    }
  }

  // Binned grids: a bin shows the level where its marks say so (marks of this grid and level:
  // they alone count, being computed below any floor), else only where the level is the bin's
  // highest count.
  void binnedGridTakesTheMarks_data() {
    QTest::addColumn<int>("marksLevel");
    QTest::addColumn<bool>("marksFit");
    QTest::addColumn<bool>("marked");
    QTest::newRow("marks of the level") << 2 << true << true;
    QTest::newRow("marks of another level") << 5 << true << false;
    QTest::newRow("marks of other bins") << 2 << false << false;
  }

  void binnedGridTakesTheMarks() {
    QFETCH(int, marksLevel);
    QFETCH(bool, marksFit);
    QFETCH(bool, marked);
    // 100 × 100 cells in 10 × 10 bins, two bins a side under each of 5 × 5 pixels.
    DotPlotGrid grid(CellRect{0, 0, 100, 100}, 10, 10);
    for (int y = 0; y < 10; ++y) std::fill_n(grid.row(y), 10, std::uint16_t{7});
    grid.row(9)[9] = 2;  // a bin whose highest count is the level, unmarked
    LevelMarks marks(marksFit ? grid.cells() : CellRect{0, 0, 100, 90}, 10, 10, marksLevel);
    marks.row(4)[3] = 1;  // pixel (1, 2)
    std::vector<std::uint16_t> counts;
    const GridView view = viewOf(QRect(0, 0, 5, 5), 1, 101, 1, 101);
    pixelCounts(&grid, nullptr, view, counts, {2, &marks});
    for (int py = 0; py < 5; ++py) {
      for (int px = 0; px < 5; ++px) {
        const bool level = marked ? px == 1 && py == 2 : px == 4 && py == 4;
        QCOMPARE(int(counts[py * 5 + px]), level ? 3 : 8);
      }
    }
    // Without the highlight the marks are not read.
    pixelCounts(&grid, nullptr, view, counts, {-1, &marks});
    QCOMPARE(int(counts[2 * 5 + 1]), 8);
  }

  // Where the exact detail covers the view its cells tell where the level lies, not the marks.
  void detailCellsOverMarks() {
    DotPlotGrid base(CellRect{0, 0, 100, 100}, 10, 10);
    for (int y = 0; y < 10; ++y) std::fill_n(base.row(y), 10, std::uint16_t{12});
    LevelMarks marks(base.cells(), 10, 10, 3);
    for (int y = 0; y < 10; ++y) std::fill_n(marks.row(y), 10, std::uint8_t{1});
    DotPlotGrid detail(CellRect{20, 30, 10, 10}, 10, 10);
    for (int y = 0; y < 10; ++y) std::fill_n(detail.row(y), 10, std::uint16_t{8});
    detail.row(1)[1] = 3;  // cell 21, 31: under pixel (0, 0) of a 5 × 5 view of 2 × 2 cells each
    std::vector<std::uint16_t> counts;
    pixelCounts(&base, &detail, viewOf(QRect(0, 0, 5, 5), 21, 31, 31, 41), counts, {3, &marks});
    for (int i = 0; i < 25; ++i) QCOMPARE(int(counts[std::size_t(i)]), i == 0 ? 4 : 9);
  }

  // The two bands of a large view agree with the cells: a pixel is the level exactly where one
  // of its 4 × 4 cells has it.
  void largeViewHighlightMatchesCellByCell() {
    const DotPlotGrid grid = exactGrid({0, 0, 2000, 2000}, diagonalCount);
    const GridView view = viewOf(QRect(0, 0, 500, 500), 1, 2001, 1, 2001);
    std::vector<std::uint16_t> counts;
    pixelCounts(&grid, nullptr, view, counts, {4, nullptr});
    for (int py = 0; py < 500; py += 7) {
      for (int px = 0; px < 500; px += 3) {
        int highest = 0;
        bool has = false;
        for (int cy = py * 4; cy < py * 4 + 4; ++cy) {
          for (int cx = px * 4; cx < px * 4 + 4; ++cx) {
            highest = std::max(highest, diagonalCount(cx, cy));
            has = has || diagonalCount(cx, cy) == 4;
          }
        }
        QCOMPARE(int(counts[py * 500 + px]), (has ? 4 : highest) + 1);
      }
    }
  }

  // The rasteriser counts afresh when the highlight changes, without being told.
  void imageFollowsTheHighlight() {
    DotPlotGrid grid(CellRect{0, 0, 8, 8}, 8, 8);
    grid.row(0)[0] = 9;
    grid.row(1)[1] = 3;
    const GridView view = viewOf(QRect(0, 0, 2, 2), 1, 9, 1, 9);
    std::vector<QRgb> colours = colourTable(10);
    colours[4] = qRgb(255, 0, 0);
    GridRasteriser rasteriser;
    QCOMPARE(rasteriser.image(&grid, nullptr, view, colours).pixel(0, 0), colours[10]);
    QCOMPARE(rasteriser.image(&grid, nullptr, view, colours, {3, nullptr}).pixel(0, 0),
             qRgb(255, 0, 0));
    QCOMPARE(rasteriser.image(&grid, nullptr, view, colours).pixel(0, 0), colours[10]);
  }
};

DUVANET_TEST(TestGridRasteriser)

}  // namespace duvanet::render

#include "tst_GridRasteriser.moc"
