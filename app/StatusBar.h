#pragma once
// A status bar of two panels side by side: panel 0 has a width of its own, panel 1 takes the
// rest. Reports its resizes and mouse presses (x within the bar) to the window. A tip of the
// item under the mouse stands in panel 0 while it is shown.
#include <QStatusBar>
#include <array>

class QLabel;

class TStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit TStatusBar(QWidget* parent = nullptr);

  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);
  int PanelWidth(int index) const;
  // Sets panel 0; panel 1 is what remains of the bar.
  void SetPanelWidth(int width);

 signals:
  void Resized();
  void MouseDown(int x);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void LayOutPanels();
  void ShowTip(const QString& tip);

  std::array<QLabel*, 2> panels_{};
  std::array<QString, 2> texts_{};
  int panel0_width_ = 400;
};
