#pragma once
// Files dropped on the window or on its text area: the first local file is handed on. Text
// dragged onto the text area keeps the text area's own handling.
#include <QObject>
#include <functional>
#include <string>

class QMimeData;
class QWidget;

class TFileDropTarget : public QObject {
  Q_OBJECT
 public:
  // Watches `window` (which takes drops once it accepts them) and `text_view`; `open`
  // receives each drop of files.
  TFileDropTarget(QWidget& window, QWidget& text_view,
                  std::function<void(const QMimeData& drop)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QMimeData&)> open_;
};

// The first local file of a drop, as a path in the system's encoding; empty when none.
std::string FirstDroppedFile(const QMimeData& drop);
