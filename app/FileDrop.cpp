/*
 * Filters the drag and drop events of two widgets, hands the callback each drop that carries URLs
 * and lets other events pass on, while FirstDroppedFile picks the path to use from a drop.
 */
#include "app/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "app/FileNames.h"

TFileDropTarget::TFileDropTarget(QWidget& window, QWidget& text_view,
                                 std::function<void(const QMimeData&)> open)
    : QObject(&window), open_(std::move(open)) {
  window.installEventFilter(this);
  text_view.installEventFilter(this);
}

bool TFileDropTarget::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      // QDragEnterEvent and QDragMoveEvent derive from QDropEvent, so one cast fits all three
      // types.
      auto* drop = static_cast<QDropEvent*>(event);
      if (!drop->mimeData()->hasUrls()) return false;
      drop->acceptProposedAction();
      if (event->type() == QEvent::Drop) open_(*drop->mimeData());
      return true;
    }
    default:
      return false;
  }
}

std::string FirstDroppedFile(const QMimeData& drop) {
  for (const QUrl& url : drop.urls()) {
    if (url.isLocalFile()) return QStringToPath(url.toLocalFile());
  }
  return {};
}
