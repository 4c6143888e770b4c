#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChartTestSupport.h"
#include "TestRegistry.h"
#include "chart/ColourGridChart.h"
#include "engine/LevelMarks.h"

namespace duvanet::chart {

using namespace duvanet::testing;
using duvanet::engine::LevelMarks;

namespace {

const QColor kRed(255, 0, 0);

int redPixels(const QImage& image, const QRect& inside) {
  int found = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) found += image.pixelColor(x, y) == kRed;
  return found;
}

// What the colour scale does with the highlight: the level's palette entry red, then the level.
void highlight(ColourGridChart& chart, int level) {
  distinctPalette(chart, 12);
  if (level >= 0) chart.setPaletteColour(level, kRed);
  chart.setHighlightedLevel(level);
}

// 1000 × 1000 cells in 100 × 100 bins, every bin's highest count 12.
DotPlotGrid binnedGrid() {
  DotPlotGrid grid(CellRect{0, 0, 1000, 1000}, 100, 100);
  for (int y = 0; y < 100; ++y) std::fill_n(grid.row(y), 100, std::uint16_t{12});
  return grid;
}

// A level marks provider that marks bin (37, 55) for any level, records the levels it was asked
// for and, while held, waits until it is released or cancelled.
struct FakeMarker {
  std::mutex mutex;
  std::vector<int> started;
  std::vector<int> cancelled;
  std::atomic<bool> hold{false};

  LevelMarksProvider provider() {
    return [this](CellRect cells, int binsX, int binsY, int level,
                  const std::function<bool()>& keepGoing) {
      {
        const std::lock_guard lock(mutex);
        started.push_back(level);
      }
      while (hold && keepGoing()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!keepGoing()) {
        const std::lock_guard lock(mutex);
        cancelled.push_back(level);
        return LevelMarks{};
      }
      LevelMarks marks(cells, binsX, binsY, level);
      marks.row(55)[37] = 1;
      return marks;
    };
  }
  std::vector<int> startedLevels() {
    const std::lock_guard lock(mutex);
    return started;
  }
  std::vector<int> cancelledLevels() {
    const std::lock_guard lock(mutex);
    return cancelled;
  }
};

}  // namespace

class TestHighlightedLevel : public QObject {
  Q_OBJECT
 private slots:
  // An exact grid of many more cells than pixels: the one cell of the highlighted level lies
  // under a pixel of higher counts and still shows red; without the highlight it does not.
  void exactGridShowsTheLevelUnderHigherCounts() {
    FakeMarker marker;  // outlives the chart's worker
    ColourGridChart chart;
    chart.resize(400, 380);
    chart.setGrid(exactGrid(2000, 1500, [](int x, int y) {
      if (x == 1234 && y == 777) return 3;
      return x == 1235 && y == 777 ? 11 : 9;
    }));
    chart.setLevelMarksProvider(marker.provider());
    highlight(chart, 3);
    QVERIFY(!chart.levelMarksPending());  // exact grids need no marks
    QImage image = chart.grab().toImage();
    const int px = int(std::floor(chart.valueToPixel(ChartAxis::Top, 1235.5)));
    const int py = int(std::floor(chart.valueToPixel(ChartAxis::Left, 778.5)));
    QCOMPARE(image.pixelColor(px, py), kRed);
    QCOMPARE(redPixels(image, chart.plotRect()), 1);
    // The highest count of the level's neighbours without the highlight.
    highlight(chart, -1);
    image = chart.grab().toImage();
    QCOMPARE(image.pixelColor(px, py), levelColour(11));
    QCOMPARE(redPixels(image, chart.plotRect()), 0);
    QVERIFY(marker.startedLevels().empty());
  }

  // A binned grid: the bins holding the level are computed through the level marker; until they
  // arrive the chart draws the highest counts, then the marked bin shows red.
  void binnedGridMarksArriveInTheBackground() {
    FakeMarker marker;  // outlives the chart's worker
    ColourGridChart chart;
    chart.resize(400, 380);
    chart.setGrid(binnedGrid());
    marker.hold = true;
    chart.setLevelMarksProvider(marker.provider());
    QVERIFY(!chart.levelMarksPending());  // nothing asked while nothing is highlighted
    QSignalSpy arrived(&chart, &ColourGridChart::levelMarksArrived);
    highlight(chart, 4);
    QVERIFY(chart.levelMarksPending());
    QCOMPARE(chart.pendingMarksLevel(), 4);
    const QRect plot = chart.plotRect();
    QCOMPARE(redPixels(chart.grab().toImage(), plot), 0);
    marker.hold = false;
    QVERIFY(arrived.wait(5000));
    QVERIFY(!chart.levelMarksPending());
    QVERIFY(chart.levelMarks() && chart.levelMarks()->level() == 4);
    QVERIFY(chart.levelMarks()->fits(*chart.grid()));
    const QImage image = chart.grab().toImage();
    // Bin (37, 55) holds the cells 370 … 379 × 550 … 559.
    const int px = int(std::floor(chart.valueToPixel(ChartAxis::Top, 376)));
    const int py = int(std::floor(chart.valueToPixel(ChartAxis::Left, 556)));
    QCOMPARE(image.pixelColor(px, py), kRed);
    QCOMPARE(image.pixelColor(px, py + 10), levelColour(12));
    // Red lies only on the pixels the bin reaches.
    const QRect bin(QPoint(int(std::floor(chart.valueToPixel(ChartAxis::Top, 371))),
                           int(std::floor(chart.valueToPixel(ChartAxis::Left, 551)))),
                    QPoint(int(std::ceil(chart.valueToPixel(ChartAxis::Top, 381))),
                           int(std::ceil(chart.valueToPixel(ChartAxis::Left, 561)))));
    const int red = redPixels(image, plot);
    QVERIFY(red >= 1);
    QCOMPARE(redPixels(image, bin), red);
    // Printing and exports draw the same marks: the raster pictures at device pixels, the
    // vector drawings and the printer as one image of the bins.
    const QImage exported = chart.renderImage(chart.size());
    QCOMPARE(redPixels(exported, plot), red);
    const render::CellImage cells = render::cellImage(chart.figureContent());
    QCOMPARE(cells.image.size(), QSize(100, 100));
    QCOMPARE(redPixels(cells.image, cells.image.rect()), 1);
    QCOMPARE(cells.image.pixelColor(37, 55), kRed);
  }

  // A new level while the marks of the last one are computed restarts the work: the old job is
  // stopped and only the new level's marks arrive. Switching back to a level whose marks are
  // there computes nothing; switching the highlight off stops the work.
  void changingTheLevelRestartsTheWork() {
    FakeMarker marker;  // outlives the chart's worker
    ColourGridChart chart;
    chart.resize(400, 380);
    chart.setGrid(binnedGrid());
    marker.hold = true;
    chart.setLevelMarksProvider(marker.provider());
    QSignalSpy arrived(&chart, &ColourGridChart::levelMarksArrived);
    highlight(chart, 4);
    QTRY_COMPARE(marker.startedLevels(), std::vector<int>{4});
    highlight(chart, 6);
    QCOMPARE(chart.pendingMarksLevel(), 6);
    QTRY_COMPARE(marker.cancelledLevels(), std::vector<int>{4});
    QTRY_COMPARE(marker.startedLevels(), (std::vector<int>{4, 6}));
    marker.hold = false;
    QVERIFY(arrived.wait(5000));
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(chart.levelMarks()->level(), 6);

    highlight(chart, -1);
    highlight(chart, 6);
    QVERIFY(!chart.levelMarksPending());
    QCOMPARE(redPixels(chart.grab().toImage(), chart.plotRect()) > 0, true);

    marker.hold = true;
    highlight(chart, 2);
    QTRY_COMPARE(marker.startedLevels(), (std::vector<int>{4, 6, 2}));
    highlight(chart, -1);
    QTRY_VERIFY(!chart.levelMarksPending());
    QCOMPARE(marker.cancelledLevels(), (std::vector<int>{4, 2}));
    QTest::qWait(50);
    QCOMPARE(arrived.count(), 1);
    QCOMPARE(chart.levelMarks()->level(), 6);
  }

  // The same plot computed again with the same bins keeps its marks; a new plot drops them and
  // asks for its own.
  void newGridsAndMarks() {
    FakeMarker marker;  // outlives the chart's worker
    ColourGridChart chart;
    chart.resize(400, 380);
    chart.setGrid(binnedGrid());
    chart.setLevelMarksProvider(marker.provider());
    QSignalSpy arrived(&chart, &ColourGridChart::levelMarksArrived);
    highlight(chart, 5);
    QVERIFY(arrived.wait(5000));
    chart.replaceGrid(binnedGrid(), {});
    QVERIFY(!chart.levelMarksPending());
    QVERIFY(chart.levelMarks() != nullptr);
    chart.setGrid(binnedGrid());
    QVERIFY(chart.levelMarks() == nullptr);
    QVERIFY(arrived.wait(5000));
    QCOMPARE(marker.startedLevels(), (std::vector<int>{5, 5}));
    // A new plot while the marks of the last one are computed: those are never taken, even
    // for the same bins and level.
    marker.hold = true;
    highlight(chart, 7);
    QTRY_COMPARE(marker.startedLevels(), (std::vector<int>{5, 5, 7}));
    chart.setGrid(binnedGrid());
    QTRY_COMPARE(marker.cancelledLevels(), std::vector<int>{7});
    QTRY_COMPARE(marker.startedLevels(), (std::vector<int>{5, 5, 7, 7}));
    marker.hold = false;
    QVERIFY(arrived.wait(5000));
    QCOMPARE(arrived.count(), 3);
    QCOMPARE(chart.levelMarks()->level(), 7);
    chart.removeAllSeries();
    QVERIFY(chart.levelMarks() == nullptr);
    QTRY_VERIFY(!chart.levelMarksPending());
  }

  // Counts at or below a floor are held as 0, so the highlighted level may lie above every count
  // the grid holds; its marked bins still show in the level's colour.
  void levelAboveEveryHeldCount() {
    FakeMarker marker;  // outlives the chart's worker
    ColourGridChart chart;
    chart.resize(400, 380);
    chart.setGrid(DotPlotGrid(CellRect{0, 0, 1000, 1000}, 100, 100));
    chart.setLevelMarksProvider(marker.provider());
    QSignalSpy arrived(&chart, &ColourGridChart::levelMarksArrived);
    highlight(chart, 5);
    QVERIFY(arrived.wait(5000));
    const QImage image = chart.grab().toImage();
    QCOMPARE(image.pixelColor(int(std::floor(chart.valueToPixel(ChartAxis::Top, 376))),
                              int(std::floor(chart.valueToPixel(ChartAxis::Left, 556)))),
             kRed);
    QCOMPARE(image.pixelColor(chart.plotRect().topLeft()), levelColour(0));
  }

  // The engine's marks provider answers from its own copies of the strands, as markLevel does.
  void engineProviderMarksTheLevel() {
    LevelMarksProvider provider;
    LevelMarks direct;
    const CellRect cells{3, 2, 40, 35};
    {
      std::u16string horiz = u"ACGTTGCAACGTAGCTAGCTAGGATCCGATCGATCGTAGCTAGCTAGCTAGGCTAGCTAC";
      std::u16string verti = u"TTGCAACGTAGCTAGCAAGGATCCGATCGTTCGTAGCTAGCTAGCTCGGCTAGC";
      duvanet::engine::DotPlotComputeRequest request;
      request.strands = {horiz, verti, {}, {}};
      request.windowSize = 5;
      request.type = dptIdentity;
      request.threads = 1;
      duvanet::engine::LevelMarksRequest marks;
      marks.strands = request.strands;
      marks.windowSize = 5;
      marks.type = dptIdentity;
      marks.cells = cells;
      marks.binsX = 7;
      marks.binsY = 6;
      marks.level = 3;
      direct = duvanet::engine::markLevel(marks).marks;
      provider = engineProviders(request).levelMarks;
      horiz.assign(horiz.size(), u'N');
      verti.clear();
    }
    const LevelMarks marks = provider(cells, 7, 6, 3, [] { return true; });
    QCOMPARE(marks.cells(), cells);
    QCOMPARE(marks.level(), 3);
    int marked = 0;
    for (int by = 0; by < 6; ++by) {
      for (int bx = 0; bx < 7; ++bx) {
        QCOMPARE(marks.at(bx, by), direct.at(bx, by));
        marked += marks.at(bx, by);
      }
    }
    QVERIFY(marked > 0 && marked < 42);
  }
};

DUVANET_TEST(TestHighlightedLevel)

}  // namespace duvanet::chart

#include "tst_HighlightedLevel.moc"
