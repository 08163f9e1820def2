#pragma once
// A top-level window's outer bounds, frame included, as the settings keep them: put back at
// that size and place even though the window manager tells the frame's size only after the
// window is shown, and onto a screen when no screen shows them.
#include <QList>
#include <QObject>
#include <QRect>
#include <optional>

class QWidget;

// `outer` as it is when a screen's available area shows enough of its top edge to grab the
// title bar there; else moved onto the available area nearest to it, and made smaller where
// it is larger. Without screens, `outer` as it is.
QRect OnVisibleScreen(const QRect& outer, const QList<QRect>& available_areas);

// Gives `window` outer bounds. Until the window manager has framed the window its frame counts
// as nothing; when the frame's size becomes known, the inner size is made again to fit.
class TWindowBounds : public QObject {
 public:
  explicit TWindowBounds(QWidget& window);

  // Outer bounds, moved onto a visible screen first.
  void Apply(const QRect& outer);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QWidget& window_;
  // The bounds last asked for, while a frame may still change what they need.
  std::optional<QRect> wanted_;
  QMargins frame_used_;
};
