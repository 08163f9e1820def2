#pragma once
// The About box: the program's icon, name and version, the acknowledgements and a link to the
// homepage, which opens in the default browser.
#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  using TOpenUrl = std::function<void(const QUrl&)>;

  // `open_url` defaults to the desktop's handler for the address (the default browser).
  explicit TAboutBox(QString homepage, QWidget* parent = nullptr, TOpenUrl open_url = {});

  const QString& Homepage() const { return homepage_; }
  void SetHomepage(const QString& homepage);

  void JvLinkLabel1Click();

  QLabel* imgIcon = nullptr;
  QLabel* lbName = nullptr;
  QLabel* lbVersion = nullptr;
  QLabel* lbThanks = nullptr;
  QLabel* JvLinkLabel1 = nullptr;
  QPushButton* pbOK = nullptr;

 private:
  QString homepage_;
  TOpenUrl open_url_;
};
