// The main window's outer bounds: kept from one start to the next, and brought onto a screen
// when the stored ones lie off every screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <fstream>
#include <ostream>
#include <string>

#include "app/WindowBounds.h"
#include "settings/IniFile.h"
#include "support/MainWindowFixture.h"

// Failures show rectangles as numbers.
inline void PrintTo(const QRect& rect, std::ostream* out) {
  *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace {

// A rectangle stays put while enough of its title bar lies on a screen, whatever the rest does;
// otherwise it is pushed just inside one. The far edges give 1280 - 498 = 782 and 1024 - 432 =
// 592, and on the second screen 1280 + 1920 - 498 = 2702. Left at 1232 leaves 1280 - 1232 = 48
// pixels and stays, while 1233 leaves 47 and moves. A rectangle that must move is also cut to the
// screen's size, and with no screens the input comes back unchanged.
TEST(OnVisibleScreen, KeepsBoundsWhoseTitleBarShowsAndMovesTheRest) {
  const QRect left_screen(0, 0, 1280, 1024);
  const QRect right_screen(1280, 0, 1920, 1080);
  const struct {
    const char* what;
    QRect outer;
    QList<QRect> screens;
    QRect expected;
  } cases[] = {
      {"on the screen", {12, 11, 498, 432}, {left_screen}, {12, 11, 498, 432}},
      {"far right", {4000, 11, 498, 432}, {left_screen}, {782, 11, 498, 432}},
      {"far left and above", {-3000, -2000, 498, 432}, {left_screen}, {0, 0, 498, 432}},
      {"far below", {100, 5000, 498, 432}, {left_screen}, {100, 592, 498, 432}},
      {"48 pixels of the title bar show",
       {1232, 100, 498, 432},
       {left_screen},
       {1232, 100, 498, 432}},
      {"47 do not", {1233, 100, 498, 432}, {left_screen}, {782, 100, 498, 432}},
      {"the title bar above the screen, the rest on it",
       {100, -20, 498, 432},
       {left_screen},
       {100, 0, 498, 432}},
      {"larger than the screen and off it",
       {5000, 0, 3000, 2000},
       {left_screen},
       {0, 0, 1280, 1024}},
      {"larger than the screen, its title bar on it",
       {-10, 0, 3000, 2000},
       {left_screen},
       {-10, 0, 3000, 2000}},
      {"on the second screen",
       {2000, 300, 498, 432},
       {left_screen, right_screen},
       {2000, 300, 498, 432}},
      {"beyond the second screen: onto it",
       {5000, 300, 498, 432},
       {left_screen, right_screen},
       {2702, 300, 498, 432}},
      {"below the first screen, beside the second: onto the first",
       {100, 1100, 498, 432},
       {left_screen, right_screen},
       {100, 592, 498, 432}},
      {"no screens", {4000, 11, 498, 432}, {}, {4000, 11, 498, 432}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OnVisibleScreen(c.outer, c.screens), c.expected);
  }
}

class WindowBoundsTest : public MainWindowTest {
 protected:
  // Truncating drops whatever an earlier start stored, so the next start sees just these four
  // values. The stream closes on return, so call this before Start().
  void StoreBounds(int left, int top, int width, int height) {
    std::ofstream ini(IniFile(), std::ios::binary | std::ios::trunc);
    ini << "[General]\r\nLeft=" << left << "\r\nTop=" << top << "\r\nWidth=" << width
        << "\r\nHeight=" << height << "\r\n";
  }
  // The default of -1 makes a missing entry fail the comparison, since no expected width or height
  // is negative.
  QRect StoredBounds() {
    const qm::TIniFile ini = qm::TIniFile::Load(IniFile());
    return QRect(ini.ReadInteger("General", "Left", -1), ini.ReadInteger("General", "Top", -1),
                 ini.ReadInteger("General", "Width", -1), ini.ReadInteger("General", "Height", -1));
  }
};

TEST_F(WindowBoundsTest, TheWindowComesBackAsItWasOverManyStarts) {
  {
    auto window = Start();
    window->move(40, 30);
    window->resize(600, 500);
    ASSERT_TRUE(window->close());
  }
  const QRect first = StoredBounds();
  // The frame's size is kept, and the inner size is smaller by the frame.
  EXPECT_EQ(first.topLeft(), QPoint(40, 30));
  EXPECT_GT(first.width(), 600);
  EXPECT_GT(first.height(), 500);
  // Five more starts catch a drift that one would hide: mixing up inner and outer size would
  // change the window by the frame's thickness each time.
  for (int start = 2; start <= 6; ++start) {
    SCOPED_TRACE(start);
    auto window = Start();
    EXPECT_EQ(window->frameGeometry(), first);
    EXPECT_EQ(window->size(), QSize(600, 500));
    ASSERT_TRUE(window->close());
    // The window object still exists here, so it is close() that must have stored the bounds, not
    // the destructor.
    EXPECT_EQ(StoredBounds(), first);
  }
}

// QRect::right() is left + width - 1, hence the + 1: on a screen from 0 that is 1280 wide, 1279 +
// 1 - 498 = 782. The last case leaves 101 columns on the screen, enough to stay unmoved.
TEST_F(WindowBoundsTest, BoundsOffEveryScreenComeBackOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* what;
    QRect stored;
    QRect expected;
  } cases[] = {
      {"far right", {4000, 11, 498, 432}, {screen.right() + 1 - 498, 11, 498, 432}},
      {"far left and above", {-4000, -3000, 498, 432}, {screen.left(), screen.top(), 498, 432}},
      {"far below", {20, 9000, 300, 200}, {20, screen.bottom() + 1 - 200, 300, 200}},
      {"partly on the screen",
       {screen.right() - 100, 40, 498, 432},
       {screen.right() - 100, 40, 498, 432}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreBounds(c.stored.left(), c.stored.top(), c.stored.width(), c.stored.height());
    auto window = Start();
    EXPECT_EQ(window->frameGeometry(), c.expected);
    ASSERT_TRUE(window->close());
    // The corrected bounds replace the stored ones, so the next start has nothing left to correct.
    EXPECT_EQ(StoredBounds(), c.expected);
  }
}

}  // namespace
