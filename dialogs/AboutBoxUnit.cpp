/*
 * Builds the box once in the constructor and sends a click on the link to an opener that the
 * caller can replace. SetHomepage keeps the stored address and the link label in step, and the
 * click handler opens the stored address, not the one the label reports.
 */
#include "dialogs/AboutBoxUnit.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ProgramIcon.h"

namespace {

// Wide enough for the thanks to read as two or three lines, not a narrow column.
constexpr int kThanksWidthInCharacters = 64;

// Left to itself a QLabel guesses whether its text is markup; plain format shows the characters as
// they are.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QString homepage, QWidget* parent, TOpenUrl open_url)
    : QDialog(parent), open_url_(std::move(open_url)) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(tr("About"));
  // Calling an empty std::function throws, so the default goes in before a click can reach it.
  if (!open_url_) open_url_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };

  imgIcon = new QLabel(this);
  imgIcon->setObjectName(QStringLiteral("imgIcon"));
  setWindowIcon(ProgramIcon());
  imgIcon->setPixmap(ProgramIcon().pixmap(48, 48));

  lbName = PlainLabel(QStringLiteral("Quillmere"), this);
  lbName->setObjectName(QStringLiteral("lbName"));
  QFont name_font = lbName->font();
  name_font.setBold(true);
  name_font.setPointSizeF(name_font.pointSizeF() * 1.5);
  lbName->setFont(name_font);

  lbVersion = PlainLabel(tr("version %1").arg(QStringLiteral("2.0")), this);
  lbVersion->setObjectName(QStringLiteral("lbVersion"));

  // One paragraph a sentence, wrapped by the label: hard breaks inside a sentence split it
  // wherever the font makes the line too long.
  lbThanks = PlainLabel(tr("A reader and editor for Palm Doc e-books.\n\n"
                           "Thanks to the authors of the PalmDOC format and its "
                           "compression, the Qt toolkit and the PCRE2 "
                           "regular-expression library."),
                        this);
  lbThanks->setObjectName(QStringLiteral("lbThanks"));
  lbThanks->setWordWrap(true);
  // Measured in average characters, the width follows the font: at 7 pixels each it is 448.
  lbThanks->setMinimumWidth(lbThanks->fontMetrics().averageCharWidth() * kThanksWidthInCharacters);

  JvLinkLabel1 = new QLabel(this);
  JvLinkLabel1->setObjectName(QStringLiteral("JvLinkLabel1"));
  JvLinkLabel1->setTextFormat(Qt::RichText);
  // With this off the label emits linkActivated instead of opening the address itself, which would
  // bypass open_url_.
  JvLinkLabel1->setOpenExternalLinks(false);
  JvLinkLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(JvLinkLabel1, &QLabel::linkActivated, this, [this] { JvLinkLabel1Click(); });
  // Must follow the label's creation, as it sets the label's text. It also fills homepage_.
  SetHomepage(homepage);

  pbOK = new QPushButton(tr("OK"), this);
  pbOK->setObjectName(QStringLiteral("pbOK"));
  pbOK->setDefault(true);
  connect(pbOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* heading = new QVBoxLayout;
  heading->addWidget(lbName);
  heading->addWidget(lbVersion);
  auto* top = new QHBoxLayout;
  top->addWidget(imgIcon, 0, Qt::AlignTop);
  top->addLayout(heading, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(pbOK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lbThanks);
  layout->addWidget(JvLinkLabel1);
  layout->addLayout(buttons);
  // The dialog is held at its layout's preferred size, so it also adapts when the link is shown or
  // hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::SetHomepage(const QString& homepage) {
  homepage_ = homepage;
  // The label reads markup, so the address is escaped. Both values go into one arg call: in a
  // chain of two, a "%2F" inside the address would be taken for the second placeholder.
  JvLinkLabel1->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(homepage.toHtmlEscaped(), homepage.toHtmlEscaped()));
  JvLinkLabel1->setVisible(!homepage.isEmpty());
}

void TAboutBox::JvLinkLabel1Click() {
  if (homepage_.isEmpty()) return;
  open_url_(QUrl::fromUserInput(homepage_));
}
