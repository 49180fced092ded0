// The preview pane inside a dialog, by keys: the page with its links is one stop of the Tab order,
// and Escape pressed inside it closes the dialog.
#include "GalleryShared.h"
#include "TestSupport.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

TEST(BrowserPaneKeys, ThePageIsOneTabStopAndEscapeInItClosesTheDialog)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *before = new QLineEdit(&dialog);
    auto *panel = new QWidget(&dialog);
    const auto pane = MakeWebBrowserPane(panel);
    auto *after = new QPushButton(QStringLiteral("After"), &dialog);
    layout->addWidget(before);
    layout->addWidget(panel);
    layout->addWidget(after);
    auto *view = panel->findChild<QWebEngineView *>();
    ASSERT_TRUE(view);
    view->setFocusPolicy(Qt::StrongFocus);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    view->setHtml(QStringLiteral("<a href='#1'>one</a> <a href='#2'>two</a> <a href='#3'>three</a>"));
    dialog.resize(400, 300);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_TRUE(loaded.wait(20000) || !loaded.isEmpty());

    before->setFocus();
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    QWidget *inPage = QApplication::focusWidget();
    ASSERT_TRUE(inPage && (inPage == view || view->isAncestorOf(inPage))) << (inPage ? inPage->metaObject()->className() : "none");
    // One more Tab leaves the page, whatever links it has; Shift+Tab comes back into it and out.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);

    QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
