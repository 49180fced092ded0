// The windows with colours of their own read in a light and in a dark theme: each text, measured in
// the window's own picture against what is drawn behind it, stands at least 4.5:1 apart from it.
#include "Messages.h"
#include "ReadableColours.h"
#include "TestSupport.h"
#include "uAbout.h"
#include "uWizard.h"
#include "uIconLinkOptions.h"
#include "uTextOptions.h"
#include "unitSecureReminder.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A dark colour scheme as a desktop theme hands it to every program.
QPalette DarkPalette()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), text(0xEE, 0xEE, 0xEE), disabled(0x80, 0x80, 0x80);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Light, QColor(0x5A, 0x5A, 0x5A));
    p.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    p.setColor(QPalette::Mid, QColor(0x2C, 0x2C, 0x2C));
    p.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::Shadow, QColor(0x14, 0x14, 0x14));
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(0x5A, 0xA8, 0xF0));
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// Where the control draws its text, in the window's coordinates.
QRect TextArea(QWidget *control)
{
    QRect area = control->rect();
    if (auto *label = qobject_cast<QLabel *>(control))
        area = label->contentsRect();
    else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool radio = qobject_cast<QRadioButton *>(control);
        area = control->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                                &option, control);
    }
    return QRect(control->mapTo(control->window(), area.topLeft()), area.size());
}

// What the picture shows in the area: the colour most of it has, which stands behind the text, and
// the contrast of the pixel standing farthest from it, the text's own colour.
struct Drawn {
    QColor background;
    double contrast = 1;
};

Drawn DrawnIn(const QImage &picture, const QRect &area)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels = QRect((area.topLeft() * ratio), area.size() * ratio).intersected(picture.rect());
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    Drawn drawn{QColor(background)};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        drawn.contrast = std::max(drawn.contrast, ContrastRatio(QColor(it.key()), drawn.background));
    return drawn;
}

// Every shown, enabled text of the window that reads below 4.5:1, with what it measures.
QStringList FaintTexts(QWidget *window)
{
    const QImage picture = window->grab().toImage();
    QStringList faint;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(control); label && label->pixmap().isNull())
            text = label->text();
        else if (qobject_cast<QRadioButton *>(control) || qobject_cast<QCheckBox *>(control))
            text = static_cast<QAbstractButton *>(control)->text();
        if (text.trimmed().isEmpty() || !control->isVisible() || !control->isEnabled())
            continue;
        const double contrast = DrawnIn(picture, TextArea(control)).contrast;
        if (contrast < ReadableContrast)
            faint << QStringLiteral("%1 \"%2\" at %3:1").arg(control->objectName(), text).arg(contrast, 0, 'f', 2);
    }
    return faint;
}

class EveryTheme : public testing::TestWithParam<bool> {
protected:
    TempFolder app;
    ScriptedMessageBox boxes;
    QPalette before;
    void SetUp() override
    {
        SetDefaultTexts();
        before = QApplication::palette();
        // Set before the windows are made, as a theme is.
        QApplication::setPalette(GetParam() ? DarkPalette() : QApplication::style()->standardPalette());
    }
    void TearDown() override { QApplication::setPalette(before); }

    // The window's faint texts once it is on the screen, with each of its tab pages shown.
    static QStringList Faint(QWidget &window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QStringList faint;
        const QList<QTabWidget *> tabs = window.findChildren<QTabWidget *>();
        if (tabs.isEmpty())
            return FaintTexts(&window);
        for (int page = 0; page < tabs.first()->count(); ++page) {
            tabs.first()->setCurrentIndex(page);
            faint << FaintTexts(&window);
        }
        return faint;
    }
};

} // namespace

TEST_P(EveryTheme, TheWizardAboutAndReminderTextsReadOnWhatIsBehindThem)
{
    TfrmWizard wizard(app.path(), "English", {"/p/a.tvp"});
    EXPECT_EQ(Faint(wizard).join("\n").toStdString(), "");
    TfrmAbout about(app.path(), "English", {"Template A"});
    EXPECT_EQ(Faint(about).join("\n").toStdString(), "");
    TfrmSecureReminder reminder;
    EXPECT_EQ(Faint(reminder).join("\n").toStdString(), "");
}

// The title's and the icon links' previews show the design's colours on the design's background,
// white on dark blue here, whatever the window's own colours.
TEST_P(EveryTheme, TheDesignsPreviewsShowItsColoursOnItsBackground)
{
    const QColor backdrop(0x1F, 0x3A, 0x5F);
    const auto expectOnBackdrop = [&](QWidget *preview) {
        const QImage picture = preview->window()->grab().toImage();
        const Drawn drawn = DrawnIn(picture, QRect(preview->mapTo(preview->window(), QPoint(0, 0)), preview->size()));
        EXPECT_EQ(drawn.background.name().toStdString(), backdrop.name().toStdString()) << preview->objectName().toStdString();
        EXPECT_GE(drawn.contrast, ReadableContrast) << preview->objectName().toStdString();
    };
    TTextOptions title;
    title.Text = "Your Company";
    title.Font.Name = "DejaVu Sans";
    title.Font.Size = 14;
    title.Font.Color = 0xFFFFFF;
    WhenShown<TfrmTextOptions>([&](TfrmTextOptions *d) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        expectOnBackdrop(d->pnlTextPreview);
        d->btnCancel->click();
    });
    EditTextOptions(title, "Title", backdrop);

    TXMLICONInfo links;
    links.NormalColor = 0xFFFFFF;
    links.ActiveColor = 0x00FFFF;  // yellow, in the platform's order
    WhenShown<TfrmIconLinkOptions>([&](TfrmIconLinkOptions *d) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        expectOnBackdrop(d->stNormal);
        expectOnBackdrop(d->stActive);
        d->btnCancel->click();
    });
    EditIconLinks(app.path(), links, 1, nullptr, backdrop);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, EveryTheme, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "Dark" : "Light"; });
