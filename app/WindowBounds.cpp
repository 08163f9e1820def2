#include "app/WindowBounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// How much of the frame's top edge must show for the title bar to be grabbed: the width of a
// few buttons, the height of a thin title bar.
constexpr int kGripWidth = 48;
constexpr int kGripHeight = 12;

bool ShowsTitleBar(const QRect& outer, const QRect& area) {
  const QRect top(outer.left(), outer.top(), outer.width(), std::min(outer.height(), kGripHeight));
  const QRect shown = top & area;
  return shown.width() >= std::min(kGripWidth, outer.width()) &&
         shown.height() >= std::min(kGripHeight, top.height());
}

// Distance from `point` to `area`, 0 inside it.
long long DistanceTo(const QPoint& point, const QRect& area) {
  const long long dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
  const long long dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
  return dx * dx + dy * dy;
}

QMargins FrameOf(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

}  // namespace

QRect OnVisibleScreen(const QRect& outer, const QList<QRect>& available_areas) {
  if (available_areas.isEmpty()) return outer;
  for (const QRect& area : available_areas)
    if (ShowsTitleBar(outer, area)) return outer;
  const QRect* nearest = &available_areas.front();
  long long nearest_distance = LLONG_MAX;
  for (const QRect& area : available_areas) {
    const long long distance = DistanceTo(outer.center(), area);
    if (distance < nearest_distance) {
      nearest = &area;
      nearest_distance = distance;
    }
  }
  const QSize size = outer.size().boundedTo(nearest->size());
  const int left = std::clamp(outer.left(), nearest->left(), nearest->right() + 1 - size.width());
  const int top = std::clamp(outer.top(), nearest->top(), nearest->bottom() + 1 - size.height());
  return {QPoint(left, top), size};
}

TWindowBounds::TWindowBounds(QWidget& window) : QObject(&window), window_(window) {
  window.installEventFilter(this);
}

void TWindowBounds::Apply(const QRect& outer) {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens())
    areas.push_back(screen->availableGeometry());
  wanted_ = OnVisibleScreen(outer, areas);
  Place();
}

void TWindowBounds::Place() {
  frame_used_ = FrameOf(window_);
  // The position is the frame's; the size is the inner one.
  window_.move(wanted_->topLeft());
  window_.resize(wanted_->width() - frame_used_.left() - frame_used_.right(),
                 wanted_->height() - frame_used_.top() - frame_used_.bottom());
  // Placed with a real frame: what the user does next is the user's.
  if (window_.isVisible() && !frame_used_.isNull()) wanted_.reset();
}

bool TWindowBounds::eventFilter(QObject* watched, QEvent* event) {
  // A window manager frames the window after it is shown and then moves it; a platform
  // without one knows the frame at the show.
  const QEvent::Type type = event->type();
  if (wanted_ && watched == &window_ &&
      (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
      window_.isVisible() && FrameOf(window_) != frame_used_) {
    Place();
  }
  return QObject::eventFilter(watched, event);
}
