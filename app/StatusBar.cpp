#include "app/StatusBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  for (QLabel*& panel : panels_) {
    panel = new QLabel(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    // Presses belong to the bar, which knows where panel 0 ends.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  setMinimumHeight(fontMetrics().height() + 6);
  LayOutPanels();
  // The bar's own message would be drawn under the panels.
  connect(this, &QStatusBar::messageChanged, this, &TStatusBar::ShowTip);
}

QString TStatusBar::PanelText(int index) const {
  return texts_.at(index);
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  texts_.at(index) = text;
  if (index != 0 || currentMessage().isEmpty()) panels_.at(index)->setText(text);
}

void TStatusBar::ShowTip(const QString& tip) {
  panels_[0]->setText(tip.isEmpty() ? texts_[0] : tip);
}

int TStatusBar::PanelWidth(int index) const {
  return index == 0 ? panel0_width_ : std::max(0, width() - panel0_width_);
}

void TStatusBar::SetPanelWidth(int width) {
  panel0_width_ = std::max(0, width);
  LayOutPanels();
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  emit Resized();
  LayOutPanels();
}

void TStatusBar::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(static_cast<int>(event->position().x()));
  event->accept();
}

void TStatusBar::paintEvent(QPaintEvent*) {
  // Only the panels show anything; the bar would paint its message under panel 0.
}

void TStatusBar::LayOutPanels() {
  const int panel0 = std::min(panel0_width_, width());
  panels_[0]->setGeometry(0, 0, panel0, height());
  panels_[1]->setGeometry(panel0, 0, width() - panel0, height());
}
