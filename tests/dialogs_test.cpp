/*
 * Drives a TAboutBox through its public labels, button and click method, and checks what it
 * displays and which addresses it would open. The fixture hands the box a callback that appends to
 * a vector, so a test triggers the link and then reads the vector instead of starting a browser.
 * Each test gets a fresh fixture, so the vector starts out empty.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <ostream>
#include <vector>

#include "dialogs/AboutBoxUnit.h"
#include "dialogs/ProgramIcon.h"
#include "tests/support/QtApp.h"

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads sit in the global
// namespace beside the Qt types, not in the unnamed one.
void PrintTo(const QUrl& url, std::ostream* out) {
  *out << url.toString().toStdString();
}

namespace {

// ---------------------------------------------------------------------------------------------
// About box

class AboutBoxTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so this one runs TestApp() before box, a widget, is
  // constructed.
  struct AppFirst {
    AppFirst() { TestApp(); }
  } app_first_;
  // Declared ahead of box, so it outlives the box whose callback writes to it.
  std::vector<QUrl> opened;
  TAboutBox box{QStringLiteral("https://quillmere.example.org/home"), nullptr,
                [this](const QUrl& url) { opened.push_back(url); }};
};

TEST_F(AboutBoxTest, ShowsCaptionNameVersionIconAndHomepage) {
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(box.lbName->text(), QStringLiteral("Quillmere"));
  EXPECT_EQ(box.lbVersion->text(), QStringLiteral("version 2.0"));
  EXPECT_FALSE(box.lbThanks->text().isEmpty());
  EXPECT_FALSE(box.imgIcon->pixmap().isNull());
  EXPECT_TRUE(box.JvLinkLabel1->text().contains(QStringLiteral("quillmere.example.org/home")));
  EXPECT_EQ(box.findChild<QPushButton*>(QStringLiteral("pbOK")), box.pbOK);
  EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("JvLinkLabel1")), box.JvLinkLabel1);
}

TEST_F(AboutBoxTest, LinkOpensTheHomepageAddress) {
  // Through the label's own signal, as a click on the link sends it.
  emit box.JvLinkLabel1->linkActivated(QStringLiteral("anything"));
  // ASSERT ends the test on a wrong count, so opened[0] below never reads an empty vector.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://quillmere.example.org/home")));
}

TEST_F(AboutBoxTest, AnAddressWithoutSchemeOpensAsAWebAddress) {
  box.SetHomepage(QStringLiteral("quillmere.example.org"));
  box.JvLinkLabel1Click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://quillmere.example.org")));
}

TEST_F(AboutBoxTest, WithoutAHomepageTheLinkIsHiddenAndOpensNothing) {
  box.SetHomepage(QString());
  // isVisible() is false for a child of an unshown window, so without show() the next check would
  // pass regardless.
  box.show();
  EXPECT_FALSE(box.JvLinkLabel1->isVisible());
  box.JvLinkLabel1Click();
  EXPECT_TRUE(opened.empty());
}

TEST_F(AboutBoxTest, AddressIsShownAsTextNotAsMarkup) {
  box.SetHomepage(QStringLiteral("https://example.org/?a=1&b=<i>"));
  box.JvLinkLabel1Click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/?a=1&b=<i>")));
  EXPECT_FALSE(box.JvLinkLabel1->text().contains(QStringLiteral("<i>")));
}

TEST_F(AboutBoxTest, ShowsTheProgramsOwnIconNotAPlaceholder) {
  const QIcon icon = ProgramIcon();
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    EXPECT_FALSE(icon.pixmap(size, size).isNull()) << size;
  }
  // QPixmap has no equality operator, so the pictures are compared as QImage.
  EXPECT_EQ(box.imgIcon->pixmap().toImage(), icon.pixmap(48, 48).toImage());
  EXPECT_EQ(box.windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
}

TEST_F(AboutBoxTest, TheThanksAreWholeSentencesShownInFull) {
  // The label has its laid-out width and height only once the box is shown.
  box.show();
  for (const QString& paragraph : box.lbThanks->text().split(QStringLiteral("\n\n")))
    EXPECT_FALSE(paragraph.contains(QLatin1Char('\n'))) << paragraph.toStdString();
  // Wrapped to the label's width, every line is inside the label, and the box stays narrow.
  EXPECT_GE(box.lbThanks->height(), box.lbThanks->heightForWidth(box.lbThanks->width()));
  EXPECT_LE(box.width(), box.fontMetrics().averageCharWidth() * 90);
}

TEST_F(AboutBoxTest, AnInstalledFileOpensAsAFileAddress) {
  box.SetHomepage(QStringLiteral("/usr/share/doc/quillmere/README.md"));
  box.JvLinkLabel1Click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("file:///usr/share/doc/quillmere/README.md")));
}

TEST_F(AboutBoxTest, OkClosesTheModalBoxWithAccepted) {
  // exec() blocks in its own event loop, so the click is queued first and delivered once that loop
  // runs.
  QTimer::singleShot(0, &box, [this] { QTest::mouseClick(box.pbOK, Qt::LeftButton); });
  EXPECT_EQ(box.exec(), QDialog::Accepted);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
