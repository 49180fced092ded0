// The text and button option dialogs: what they load, what the controls do to the font and
// colours, and that only OK stores.
#include "ColorGrid.h"
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "fra_ColorEdit.h"
#include "uGlobal.h"
#include "uMenuTextOptions.h"
#include "uTextOptions.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Builds a TFontValue field by field so a test can state an expected font in one expression and
// compare it with ==. Colours use the order the dialogs store, so 0x563412 shows as hex "123456"
// and paints as RGB 12,34,56.
TFontValue Font(const QString &name, int size, int32_t color, bool bold = false, bool italic = false,
                bool underline = false)
{
    TFontValue f;
    f.Name = name;
    f.Size = size;
    f.Color = color;
    f.Bold = bold;
    f.Italic = italic;
    f.Underline = underline;
    return f;
}

// The title options that the text tests start from and compare against. Its colour 0x563412 is in
// no palette cell, so the palette opens with no marked cell. Effect 3 is never edited by any test,
// and OK must return it unchanged.
TTextOptions SampleTitle()
{
    TTextOptions o;
    o.Text = "Welcome";
    o.Effect = 3;
    o.Font = Font("Arial", 14, 0x563412, true, false, true);
    return o;
}

// Navy 0x800000 shows as hex "000080" and marks button palette cell 4. The white text marks text
// palette cell 15, and Alpha 40 sets the slider and its "40%" tooltip.
TButtonOptions SampleButton()
{
    TButtonOptions o;
    o.Font = Font("Verdana", 10, 0xFFFFFF);
    o.BackColor = 0x800000;  // navy, a palette colour
    o.Alpha = 40;
    return o;
}

// These read the palette roles the dialogs set on the preview label's text and on a widget's
// background, so the tests check the colour actually applied rather than the stored value.
QColor PaintedText(const QLabel *label) { return label->palette().color(QPalette::WindowText); }
QColor Painted(const QWidget *w) { return w->palette().color(QPalette::Window); }

// Compares field by field so a failure names the field that changed. Fonts only offer ==, so each
// font is checked as one boolean.
void ExpectSameOptions(const TTextOptions &a, const TTextOptions &b)
{
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.Effect, b.Effect);
    EXPECT_TRUE(a.Font == b.Font);
}

void ExpectSameOptions(const TButtonOptions &a, const TButtonOptions &b)
{
    EXPECT_TRUE(a.Font == b.Font);
    EXPECT_EQ(a.BackColor, b.BackColor);
    EXPECT_EQ(a.Alpha, b.Alpha);
}

} // namespace

// Both fixtures add nothing to EnglishUi; they only give each dialog's tests their own name.
class TextOptions : public EnglishUi {};
class ButtonOptions : public EnglishUi {};

TEST_F(TextOptions, TheDialogShowsTheOptionsAndOkWithoutChangesStoresThemAsTheyWere)
{
    TTextOptions options = SampleTitle();
    // The callback is set up before EditTextOptions opens the dialog. It checks what the dialog
    // loaded, then presses OK without touching a control, so the stored options must equal the
    // sample exactly.
    WhenShown<TfrmTextOptions>([](TfrmTextOptions *d) {
        EXPECT_EQ(d->windowTitle(), "Title Text Options");
        EXPECT_EQ(d->grbText->title(), "Title");
        EXPECT_EQ(d->txtSelectionText->text(), "Welcome");
        EXPECT_EQ(d->lblText->text(), "Welcome");
        EXPECT_EQ(d->lblText->font().family(), "Arial");
        EXPECT_EQ(d->lblText->font().pointSize(), 14);
        EXPECT_TRUE(d->lblText->font().bold());
        EXPECT_TRUE(d->lblText->font().underline());
        EXPECT_EQ(PaintedText(d->lblText), QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(d->lblFontOptions->text(), "Font : Arial\r\nSize : 14\r\nColor : 123456");
        EXPECT_TRUE(d->chbIsBolded->isChecked());
        EXPECT_FALSE(d->chbIsItalic->isChecked());
        EXPECT_TRUE(d->chbIsUnderlined->isChecked());
        EXPECT_EQ(d->fraFlashForegroundColor->GetColorHex(), "123456");
        EXPECT_FALSE(d->cgFlashColorPalette->ForegroundEnabled());  // not a palette colour
        EXPECT_FALSE(d->rgrTextEffect->isVisible());
        EXPECT_TRUE(d->grpStyle->isVisible());
        EXPECT_TRUE(d->lblText->isVisible());
        // Before any change, FontDialogFont must round-trip to the same TFontValue: name, size,
        // colour and styles.
        EXPECT_TRUE(d->FontDialogFont() == SampleTitle().Font);
        d->btnOK->click();
    });
    EXPECT_TRUE(EditTextOptions(options, "Title"));
    ExpectSameOptions(options, SampleTitle());
}

TEST_F(TextOptions, WithoutACaptionTheDialogAndGroupKeepTheirOwnNames)
{
    TTextOptions options = SampleTitle();
    WhenShown<TfrmTextOptions>([](TfrmTextOptions *d) {
        EXPECT_EQ(d->windowTitle(), "Text Options");
        EXPECT_EQ(d->grbText->title(), "Text");
        d->btnCancel->click();
    });
    // Cancel makes EditTextOptions return false; the empty caption only changes the two titles.
    EXPECT_FALSE(EditTextOptions(options, ""));
}

TEST_F(TextOptions, StyleBoxesTextAndPaletteChangeTheFontAndOnlyOkStores)
{
    // The same edits run three times so that Cancel, Escape and OK act on identical input. Each
    // click toggles the sample's state: bold and underline go off and italic goes on. Cell 9 sets
    // red, shown as "FF0000" and stored as 0x0000FF. The text with < and & must reach the preview
    // label unchanged.
    auto edit = [](TfrmTextOptions *d) {
        d->chbIsBolded->click();
        d->chbIsItalic->click();
        d->chbIsUnderlined->click();
        d->txtSelectionText->setText("Hello <world> & co");
        ClickCell(d->cgFlashColorPalette, 9);  // red
        EXPECT_TRUE(d->cgFlashColorPalette->ForegroundEnabled());
        EXPECT_EQ(d->fraFlashForegroundColor->GetColorHex(), "FF0000");
        EXPECT_EQ(PaintedText(d->lblText), QColor(Qt::red));
        EXPECT_FALSE(d->lblText->font().bold());
        EXPECT_TRUE(d->lblText->font().italic());
        EXPECT_FALSE(d->lblText->font().underline());
        EXPECT_EQ(d->lblText->text(), "Hello <world> & co");
        EXPECT_EQ(d->lblFontOptions->text(), "Font : Arial\r\nSize : 14\r\nColor : FF0000");
    };
    TTextOptions options = SampleTitle();
    WhenShown<TfrmTextOptions>([&](TfrmTextOptions *d) {
        edit(d);
        d->btnCancel->click();
    });
    EXPECT_FALSE(EditTextOptions(options, "Title"));
    ExpectSameOptions(options, SampleTitle());

    WhenShown<TfrmTextOptions>([&](TfrmTextOptions *d) {
        edit(d);
        // Escape closes the dialog as a rejection, with the same result as Cancel.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(EditTextOptions(options, "Title"));
    ExpectSameOptions(options, SampleTitle());

    WhenShown<TfrmTextOptions>([&](TfrmTextOptions *d) {
        edit(d);
        d->btnOK->click();
    });
    EXPECT_TRUE(EditTextOptions(options, "Title"));
    EXPECT_EQ(options.Text, "Hello <world> & co");
    EXPECT_EQ(options.Effect, 3);
    // Only the style boxes and the colour reach the stored font. The name and size stay Arial 14,
    // and Effect stays 3.
    EXPECT_TRUE(options.Font == Font("Arial", 14, 0x0000FF, false, true, false));
}

TEST_F(TextOptions, TheFontDialogStartsFromThePreviewAndCannotSetUnderline)
{
    TTextOptions options = SampleTitle();
    // Underline is cleared first so the test can show that the font dialog never turns it on:
    // after the dialog returns, both the check box and the preview stay without underline.
    options.Font.Underline = false;
    QFont offered;
    // Answers the font dialog the way a user would: it records the font offered, picks DejaVu
    // Serif Book at 20 and accepts.
    AnswerFont answer([&](QFontDialog &dialog) {
        offered = dialog.currentFont();
        QFont chosen("DejaVu Serif", 20);
        chosen.setStyleName("Book");
        dialog.setCurrentFont(chosen);
        dialog.accept();
        return true;
    });
    WhenShown<TfrmTextOptions>([](TfrmTextOptions *d) {
        d->chbIsItalic->click();
        d->btnChangeFont->click();
        EXPECT_FALSE(d->lblText->font().underline());
        EXPECT_FALSE(d->chbIsUnderlined->isChecked());
        EXPECT_FALSE(d->chbIsBolded->isChecked());
        EXPECT_EQ(d->lblFontOptions->text(), "Font : DejaVu Serif\r\nSize : 20\r\nColor : 123456");
        d->btnOK->click();
    });
    EXPECT_TRUE(EditTextOptions(options, ""));
    // The dialog was offered the preview's font, which carries the sample's size 14 and bold. The
    // "Book" style then clears bold, while the colour 0x563412 is kept.
    EXPECT_EQ(offered.pointSize(), 14);
    EXPECT_TRUE(offered.bold());
    // The dialog offers no italic of these faces: the italic chosen beside it stays.
    EXPECT_TRUE(options.Font == Font("DejaVu Serif", 20, 0x563412, false, true, false));
}

TEST_F(TextOptions, ACancelledFontDialogChangesNothing)
{
    TTextOptions options = SampleTitle();
    // The font dialog is rejected here, so the later OK must store the sample unchanged.
    AnswerFont answer([](QFontDialog &dialog) {
        dialog.reject();
        return false;
    });
    WhenShown<TfrmTextOptions>([](TfrmTextOptions *d) {
        d->btnChangeFont->click();
        d->btnOK->click();
    });
    EXPECT_TRUE(EditTextOptions(options, ""));
    ExpectSameOptions(options, SampleTitle());
}

// The font dialog shows a face the desktop lacks as another one; a user who changes only the size
// there keeps the design's face with its bold and italic. A size the page cannot draw is taken as
// the nearest it can, and the user is told; neither that size nor one read from a design makes the
// dialog larger than the screen.
TEST_F(ButtonOptions, TheFontDialogChangesOnlyWhatTheUserChangedWithinTheSizesThePageDraws)
{
    // The first part needs Verdana to be missing so the dialog shows another face in its place. If
    // the desktop has Verdana, the test stops here rather than passing for the wrong reason.
    ASSERT_FALSE(QFontDatabase::hasFamily("Verdana")) << "the test needs a face the desktop lacks";
    // Each answer changes only the point size of whatever face the dialog shows, then accepts.
    // Because Verdana is missing, that face differs, so a stored name of Verdana proves the face
    // was kept.
    const auto onlySize = [](int size) {
        return [size](QFontDialog &dialog) {
            QFont shown = dialog.currentFont();
            shown.setPointSize(size);
            dialog.setCurrentFont(shown);
            dialog.accept();
            return true;
        };
    };
    // Collects the message boxes raised during the test. It stays empty for size 14 and holds one
    // message after 999.
    ScriptedMessageBox box;
    TButtonOptions options = SampleButton();
    // Bold and italic are set so that finding them still set proves the dialog's own face did not
    // overwrite them.
    options.Font.Bold = true;
    options.Font.Italic = true;
    {
        AnswerFont answer(onlySize(14));
        WhenShown<TfrmMenuTextOptions>([](TfrmMenuTextOptions *d) {
            d->btnChangeFont->click();
            d->btnOK->click();
        });
        ASSERT_TRUE(EditButtonOptions("Main Menu Normal", options));
    }
    EXPECT_TRUE(options.Font == Font("Verdana", 14, 0xFFFFFF, true, true, false));
    EXPECT_TRUE(box.shown().isEmpty());

    const auto fitsTheScreen = [](TfrmMenuTextOptions *d) {
        const QRect screen = d->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(d->frameGeometry())) << d->width() << "x" << d->height();
        EXPECT_TRUE(screen.contains(d->btnOK->mapToGlobal(d->btnOK->rect().bottomRight())));
    };
    {
        // 999 is beyond what the page draws. The preview and the stored size both become 96,
        // message 131 is shown once, and the enlarged preview must still leave the dialog and its
        // OK button on the screen.
        AnswerFont answer(onlySize(999));
        WhenShown<TfrmMenuTextOptions>([&](TfrmMenuTextOptions *d) {
            d->btnChangeFont->click();
            EXPECT_EQ(d->lblText->font().pointSize(), 96);
            fitsTheScreen(d);
            d->btnOK->click();
        });
        ASSERT_TRUE(EditButtonOptions("Main Menu Normal", options));
    }
    EXPECT_EQ(options.Font.Size, 96);
    EXPECT_EQ(options.Font.Name, "Verdana");
    EXPECT_EQ(box.texts(), QStringList{LangMsg(131)});

    // A design's own size, whatever it is, and a long caption.
    options.Font.Size = 999;
    // This time 999 comes straight from the options rather than through the font dialog. qWait(0)
    // processes pending events before the geometry is measured, and the 300-character caption
    // tests the width.
    WhenShown<TfrmMenuTextOptions>([&](TfrmMenuTextOptions *d) {
        QTest::qWait(0);
        fitsTheScreen(d);
        d->btnCancel->click();
    });
    // Cancel returns false and leaves the options as they were set.
    EXPECT_FALSE(EditButtonOptions(QString(300, QChar('W')), options));
}

TEST_F(TextOptions, TheColourFieldsButtonColoursTheText)
{
    TTextOptions options = SampleTitle();
    QColor offered;
    // Records the colour the dialog was started from and returns green, which is palette cell 2,
    // so the palette marks it.
    AnswerColor answer([&](const QColor &initial, QWidget *) -> std::optional<QColor> {
        offered = initial;
        return QColor(0x00, 0x80, 0x00);  // green, a palette colour
    });
    WhenShown<TfrmTextOptions>([](TfrmTextOptions *d) {
        // As designed, the hex text is not typeable in the dialogs.
        EXPECT_TRUE(d->fraFlashForegroundColor->edColor->isReadOnly());
        d->fraFlashForegroundColor->btnColorDialog->click();
        EXPECT_EQ(PaintedText(d->lblText), QColor(0x00, 0x80, 0x00));
        EXPECT_TRUE(d->cgFlashColorPalette->ForegroundEnabled());
        EXPECT_EQ(d->cgFlashColorPalette->ForegroundIndex(), 2);
        d->btnOK->click();
    });
    EXPECT_TRUE(EditTextOptions(options, ""));
    // The colour dialog started from the stored text colour: 0x563412 is offered as RGB 12,34,56.
    // Green comes back stored as 0x008000.
    EXPECT_EQ(offered, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(options.Font.Color, 0x008000);
}

TEST_F(TextOptions, BoldAndItalicCaptionsComeFromTheMessageTable)
{
    // Messages 52 and 53 are replaced before the dialogs are built, so captions are read at
    // construction. The underline box keeps its English caption, and the menu dialog shares the
    // bold caption.
    SetLangMsg(52, "Gras");
    SetLangMsg(53, "Italique");
    TfrmTextOptions d;
    EXPECT_EQ(d.chbIsBolded->text(), "Gras");
    EXPECT_EQ(d.chbIsItalic->text(), "Italique");
    EXPECT_EQ(d.chbIsUnderlined->text(), "Underline");
    TfrmMenuTextOptions m;
    EXPECT_EQ(m.chbIsBolded->text(), "Gras");
}

TEST_F(TextOptions, LanguageFontsAndStyleBoxPlaces)
{
    // Each box at its designed place and width, or further on and wider where its caption needs it.
    auto places = [](TFontOptionsDialog &d) {
        // Checks the boxes in the order underline, bold, italic. Each must be at least as wide as
        // its size hint and start no earlier than the right edge of the box before it. It then
        // returns the x and width of each box.
        int right = 0;
        for (QCheckBox *b : {d.chbIsUnderlined, d.chbIsBolded, d.chbIsItalic}) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
            EXPECT_GE(b->x(), right) << b->objectName().toStdString();
            right = b->x() + b->width();
        }
        return QList<int>{d.chbIsUnderlined->x(), d.chbIsUnderlined->width(), d.chbIsBolded->x(),
                          d.chbIsBolded->width(), d.chbIsItalic->x(), d.chbIsItalic->width()};
    };
    // Compares element by element: a position or width may grow beyond its designed value but
    // never shrink. designed needs at least as many entries as got, here six.
    auto atLeast = [](const QList<int> &got, const QList<int> &designed) {
        for (int i = 0; i < got.size(); ++i)
            if (got[i] < designed[i])
                return false;
        return true;
    };
    {
        // The English dialog lives in its own block, so it is destroyed before SetFormLanguage
        // runs. The default form font is MS Sans Serif 8.
        TfrmTextOptions d;
        EXPECT_EQ(d.font().family(), "MS Sans Serif");
        EXPECT_EQ(d.font().pointSize(), 8);
        EXPECT_TRUE(atLeast(places(d), {8, 72, 80, 48, 128, 48}));
    }
    // Dialogs built after Japanese is set use MS PGothic 9 and a tighter designed layout:
    // underline 48 wide, bold at 64 and italic at 120.
    SetFormLanguage("Japanese");
    TfrmTextOptions d;
    EXPECT_EQ(d.font().family(), "MS PGothic");
    EXPECT_EQ(d.font().pointSize(), 9);
    EXPECT_TRUE(atLeast(places(d), {8, 48, 64, 48, 120, 48}));
    TfrmMenuTextOptions m;
    EXPECT_EQ(m.font().family(), "MS PGothic");
    EXPECT_TRUE(atLeast(places(m), {8, 48, 64, 48, 120, 48}));
}

TEST_F(ButtonOptions, TheDialogShowsTheStateAndOkWithoutChangesStoresItAsItWas)
{
    TButtonOptions options = SampleButton();
    WhenShown<TfrmMenuTextOptions>([](TfrmMenuTextOptions *d) {
        EXPECT_EQ(d->windowTitle(), "Menu Button Options");
        EXPECT_EQ(d->lblText->text(), "Main Menu Normal");
        EXPECT_EQ(d->alpha->value(), 40);
        EXPECT_EQ(d->alpha->toolTip(), "40%");
        EXPECT_EQ(d->alpha->minimum(), 0);
        EXPECT_EQ(d->alpha->maximum(), 100);
        EXPECT_EQ(d->alpha->tickInterval(), 5);
        EXPECT_EQ(d->fraFlashBackgroundColor->GetColorHex(), "000080");
        EXPECT_EQ(Painted(d->pnlTextPreview), QColor(0, 0, 0x80));
        EXPECT_TRUE(d->cgFlashColorPaletteBtn->ForegroundEnabled());
        EXPECT_EQ(d->cgFlashColorPaletteBtn->ForegroundIndex(), 4);
        EXPECT_TRUE(d->cgFlashColorPaletteTxt->ForegroundEnabled());
        EXPECT_EQ(d->cgFlashColorPaletteTxt->ForegroundIndex(), 15);
        EXPECT_EQ(d->fraFlashForegroundColor->GetColorHex(), "FFFFFF");
        EXPECT_EQ(d->lblFontOptions->text(), "Font : Verdana\r\nSize : 10\r\nColor : FFFFFF");
        d->btnOK->click();
    });
    // The caption passed in becomes the preview text, while the window keeps its own title.
    EXPECT_TRUE(EditButtonOptions("Main Menu Normal", options));
    ExpectSameOptions(options, SampleButton());
}

TEST_F(ButtonOptions, ButtonColourPaletteDialogAndTransparencyAreStoredOnOkOnly)
{
    // Every colour dialog in this test returns RGB 12,34,56, which no palette cell holds; the
    // preview reports it as 0x563412.
    AnswerColor answer([](const QColor &, QWidget *) -> std::optional<QColor> { return QColor(0x12, 0x34, 0x56); });
    // Runs the same edits twice, once ending with a plain close and once with OK. Cell 11 and then
    // the dialog set the button colour, and cell 0 sets the text colour. Bold toggles on, and the
    // slider ends at 0, with the tooltip following each value.
    auto edit = [](TfrmMenuTextOptions *d) {
        ClickCell(d->cgFlashColorPaletteBtn, 11);  // yellow
        EXPECT_EQ(Painted(d->pnlTextPreview), QColor(Qt::yellow));
        EXPECT_EQ(d->fraFlashBackgroundColor->GetColorHex(), "FFFF00");
        // A colour from the dialog that no cell holds: the preview shows it, no cell is marked.
        d->fraFlashBackgroundColor->btnColorDialog->click();
        EXPECT_EQ(Painted(d->pnlTextPreview), QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(d->PreviewColor(), 0x563412);
        EXPECT_FALSE(d->cgFlashColorPaletteBtn->ForegroundEnabled());
        // The text colour is its own.
        ClickCell(d->cgFlashColorPaletteTxt, 0);
        EXPECT_EQ(PaintedText(d->lblText), QColor(Qt::black));
        EXPECT_EQ(d->fraFlashForegroundColor->GetColorHex(), "000000");
        d->chbIsBolded->click();
        d->alpha->setValue(100);
        EXPECT_EQ(d->alpha->toolTip(), "100%");
        d->alpha->setValue(0);
        EXPECT_EQ(d->alpha->toolTip(), "0%");
    };
    TButtonOptions options = SampleButton();
    WhenShown<TfrmMenuTextOptions>([&](TfrmMenuTextOptions *d) {
        edit(d);
        // Closing the window without OK or Cancel also returns false and stores nothing.
        d->close();
    });
    EXPECT_FALSE(EditButtonOptions("Sub Menu Active", options));
    ExpectSameOptions(options, SampleButton());

    WhenShown<TfrmMenuTextOptions>([&](TfrmMenuTextOptions *d) {
        edit(d);
        d->btnOK->click();
    });
    EXPECT_TRUE(EditButtonOptions("Sub Menu Active", options));
    // Stored result: black text 0x000000 with bold, the background colour from the dialog, and
    // alpha 0.
    EXPECT_TRUE(options.Font == Font("Verdana", 10, 0x000000, true));
    EXPECT_EQ(options.BackColor, 0x563412);
    EXPECT_EQ(options.Alpha, 0);
}

TEST_F(ButtonOptions, TheTextColourButtonAndATransparencyOutOfRange)
{
    // The text colour's dialog is offered the current white text and returns silver, which marks
    // text palette cell 8.
    AnswerColor answer([](const QColor &initial, QWidget *) -> std::optional<QColor> {
        EXPECT_EQ(initial, QColor(Qt::white));
        return QColor(0xC0, 0xC0, 0xC0);  // silver
    });
    TButtonOptions options = SampleButton();
    // Alpha 250 lies outside the slider's 0 to 100 range, so the slider shows 100 and OK stores
    // 100. BackColor 0x123456 is in no cell, so the button palette opens unmarked and the panel
    // paints RGB 56,34,12.
    options.Alpha = 250;
    options.BackColor = 0x123456;
    WhenShown<TfrmMenuTextOptions>([](TfrmMenuTextOptions *d) {
        EXPECT_FALSE(d->cgFlashColorPaletteBtn->ForegroundEnabled());
        EXPECT_EQ(Painted(d->pnlTextPreview), QColor(0x56, 0x34, 0x12));
        EXPECT_EQ(d->alpha->value(), 100);
        d->fraFlashForegroundColor->btnColorDialog->click();
        EXPECT_EQ(PaintedText(d->lblText), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_EQ(d->cgFlashColorPaletteTxt->ForegroundIndex(), 8);
        // The button colour stays where it was.
        EXPECT_EQ(d->fraFlashBackgroundColor->GetColorHex(), "563412");
        d->btnOK->click();
    });
    EXPECT_TRUE(EditButtonOptions("Main Menu Active", options));
    EXPECT_EQ(options.Font.Color, 0xC0C0C0);
    EXPECT_EQ(options.BackColor, 0x123456);
    EXPECT_EQ(options.Alpha, 100);
}

TEST(ColorGrid, SelectingAColourMarksItsFirstCellOrNone)
{
    // 0xFF0000 is found at cell 12. 0x010203 matches no cell, so SelectColor returns false and
    // hides the marker.
    TColorGrid grid;
    EXPECT_TRUE(grid.SelectColor(0xFF0000));  // blue in platform order
    EXPECT_EQ(grid.ForegroundIndex(), 12);
    EXPECT_TRUE(grid.ForegroundEnabled());
    EXPECT_FALSE(grid.SelectColor(0x010203));
    EXPECT_FALSE(grid.ForegroundEnabled());
    // Picking the cell that was marked before still tells the owner and shows the marker.
    int changes = 0;
    QObject::connect(&grid, &TColorGrid::Change, [&] { ++changes; });
    // Across the programmatic SetForegroundIndex and the click together, Change fires exactly
    // once. The click also brings back the marker that the failed SelectColor hid.
    grid.SetForegroundIndex(15);
    ClickCell(&grid, 15);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(grid.ForegroundEnabled());
    EXPECT_EQ(grid.ForegroundColor(), 0xFFFFFF);
    // Outside the cells, or another button, nothing.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(8 * 16 + 0, 4));
    QTest::mouseClick(&grid, Qt::RightButton, {}, QPoint(8, 8));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid.ForegroundIndex(), 15);
}
