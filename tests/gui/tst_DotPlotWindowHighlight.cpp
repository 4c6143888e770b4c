#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <random>
#include <string>

#include "FakePorts.h"
#include "FindControl.h"
#include "TestRegistry.h"
#include "chart/ColourGridChart.h"
#include "engine/DotPlotEngine.h"
#include "engine/LevelMarks.h"
#include "gui/DotPlotWindow.h"
#include "render/GridRasteriser.h"
#include "widgets/UpDownControl.h"

namespace duvanet::gui {

using namespace duvanet::testing;

using duvanet::chart::ColourGridChart;

namespace {

const QColor kRed(255, 0, 0);

tSequence seq(const QString& name, const QString& data) { return tSequence{name, data, {}}; }

QString randomDna(std::mt19937& rng, int length) {
  std::uniform_int_distribution<int> base(0, 3);
  QString s;
  for (int i = 0; i < length; ++i) s += QChar(u"ACGT"[base(rng)]);
  return s;
}

// A window at its design size over a plot of many more cells than the chart has pixels: window
// 12 on random DNA, where a low count like 2 is common but almost never the highest count under
// a pixel.
struct Fixture {
  QWidget owner;
  FakePrompts prompts;
  TfrmDotPlot* window = new TfrmDotPlot(&owner, &prompts);
  explicit Fixture(bool binned) {
    window->setProgressDelayMs(60000);
    if (binned) {
      window->setExactBudgetCells(1000);
      window->setMaxBinsPerSide(150);
    }
    std::mt19937 rng(binned ? 7 : 8);
    window->PrepareDotPlot(dptDNABoth, seq("h", randomDna(rng, 1200)),
                           seq("v", randomDna(rng, 1100)), false, 12, meHighest);
    window->show();
  }
  ColourGridChart* chart() const { return control<ColourGridChart>(window, "chartDotPlot"); }
  void setLevel(int level) {
    control<duvanet::widgets::UpDownControl>(window, "udHighlightColour")->setValue(level);
    window->udHighlightColourClick();
  }
  void pressHighlight() {
    QTest::mouseClick(control<QPushButton>(window, "btHighlightColour"), Qt::LeftButton);
  }
  int redPixels() const {
    chart()->repaintNow();
    const QImage image = chart()->grab().toImage();
    const QRect plot = chart()->plotRect();
    int found = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
      for (int x = plot.left(); x <= plot.right(); ++x) found += image.pixelColor(x, y) == kRed;
    return found;
  }
  int plotPixels() const { return chart()->plotRect().width() * chart()->plotRect().height(); }
};

}  // namespace

class TestDotPlotWindowHighlight : public QObject {
  Q_OBJECT

 private slots:
  // Exact grid: with level 2 highlighted most pixels hold a cell of count 2 and show red, though
  // hardly any pixel's highest count is 2; the strip and information line are not touched.
  void exactPlotShowsTheLevelAtEveryZoom() {
    Fixture f(false);
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QVERIFY(f.chart()->grid()->isExact());
    QVERIFY(f.chart()->plotRect().width() < 1100);
    f.setLevel(2);
    QCOMPARE(f.redPixels(), 0);  // the button is up
    f.pressHighlight();
    QVERIFY(!f.chart()->levelMarksPending());
    const int red = f.redPixels();
    QVERIFY2(red > f.plotPixels() / 2, qPrintable(QString::number(red)));
    // Drawn from the highest count under each pixel alone, as good as no pixel would show it.
    const QRect plotRect = f.chart()->plotRect();
    std::vector<std::uint16_t> highest;
    duvanet::render::pixelCounts(f.chart()->grid(), nullptr,
                                 {plotRect, f.chart()->axisGeometry(chart::ChartAxis::Top),
                                  f.chart()->axisGeometry(chart::ChartAxis::Left)},
                                 highest);
    QVERIFY(std::count(highest.begin(), highest.end(), std::uint16_t{3}) < f.plotPixels() / 100);
    // Released, the level is drawn as any other.
    f.pressHighlight();
    QCOMPARE(f.redPixels(), 0);
  }

  // Binned grid: the marks of the level arrive through the chart's computation object and turn
  // the bins holding a cell of the level red; they are the engine's marks of that level.
  void binnedPlotShowsTheLevelOnceTheMarksArrive() {
    Fixture f(true);
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    const duvanet::engine::DotPlotGrid* grid = f.chart()->grid();
    QVERIFY(grid && !grid->isExact());
    QSignalSpy arrived(f.chart(), &ColourGridChart::levelMarksArrived);
    f.setLevel(2);
    f.pressHighlight();
    QVERIFY(f.chart()->levelMarksPending());
    QCOMPARE(f.chart()->pendingMarksLevel(), 2);
    const int before = f.redPixels();
    QVERIFY(arrived.wait(30000));
    const int after = f.redPixels();
    QVERIFY2(after > f.plotPixels() / 2 && after > 10 * (before + 1),
             qPrintable(QStringLiteral("%1 before, %2 after").arg(before).arg(after)));

    const auto request = f.window->plotState().computeRequest();
    const auto expected =
        duvanet::engine::markLevel(duvanet::engine::levelMarksRequest(request, *grid, 2));
    const duvanet::engine::LevelMarks* marks = f.chart()->levelMarks();
    QVERIFY(marks && marks->fits(*grid) && marks->level() == 2);
    for (int by = 0; by < grid->binsY(); ++by)
      for (int bx = 0; bx < grid->binsX(); ++bx)
        QCOMPARE(marks->at(bx, by), expected.marks.at(bx, by));
  }

  // A new level while the marks are computed restarts the work for the new level; the button
  // released draws no red and asks for nothing.
  void changingTheLevelRestartsTheMarks() {
    Fixture f(true);
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QSignalSpy arrived(f.chart(), &ColourGridChart::levelMarksArrived);
    f.setLevel(2);
    f.pressHighlight();
    QCOMPARE(f.chart()->pendingMarksLevel(), 2);
    f.setLevel(3);
    QCOMPARE(f.chart()->pendingMarksLevel(), 3);
    QVERIFY(arrived.wait(30000));
    QCOMPARE(f.chart()->levelMarks()->level(), 3);
    QTest::qWait(100);
    QCOMPARE(arrived.count(), 1);  // the marks of level 2 were dropped
    QVERIFY(f.redPixels() > 0);
    f.pressHighlight();
    QVERIFY(!f.chart()->levelMarksPending());
    QCOMPARE(f.redPixels(), 0);
  }
};

DUVANET_TEST(TestDotPlotWindowHighlight)

}  // namespace duvanet::gui

#include "tst_DotPlotWindowHighlight.moc"
