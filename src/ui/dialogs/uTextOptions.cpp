/*
 * Builds the text-options dialog on the shared font-options dialog. It adds the text field, moves
 * the inherited preview, style and colour controls into one style group, and keeps an effect group
 * that is hidden. LoadOptions fills the controls and StoreOptions reads them back. EditTextOptions
 * sets the backdrop and titles, then runs load, exec and store, changing the caller's options only
 * after OK.
 */
#include "uTextOptions.h"

#include "ColorGrid.h"
#include "Dialogs.h"
#include "FormControls.h"
#include "FormLanguage.h"
#include "Messages.h"
#include "fra_ColorEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmTextOptions::TfrmTextOptions()
    : TFontOptionsDialog(QStringLiteral("frmTextOptions"), QStringLiteral("Text Options"),
                         QStringLiteral("cgFlashColorPalette"))
{
    // The base constructor creates the text palette, and this name only refers to it.
    cgFlashColorPalette = FTextPalette;

    grbText = new QGroupBox(QStringLiteral("Text"), this);
    grbText->setObjectName(QStringLiteral("grbText"));
    txtSelectionText = WholeValues(new QLineEdit(grbText));
    txtSelectionText->setObjectName(QStringLiteral("txtSelectionText"));
    connect(txtSelectionText, &QLineEdit::textChanged, this, &TfrmTextOptions::txtSelectionTextChange);
    (new QVBoxLayout(grbText))->addWidget(txtSelectionText);

    lblFontColor = new QLabel(QStringLiteral("Current Color"), grbFontColorSelection);
    lblFontColor->setObjectName(QStringLiteral("lblFontColor"));
    lblPalette = new QLabel(QStringLiteral("Standard Color Palette"), grbFontColorSelection);
    lblPalette->setObjectName(QStringLiteral("lblPalette"));
    auto *colors = new QGridLayout(grbFontColorSelection);
    colors->addWidget(lblFontColor, 0, 0);
    colors->addWidget(fraFlashForegroundColor, 1, 0);
    colors->addWidget(lblPalette, 0, 1);
    colors->addWidget(cgFlashColorPalette, 1, 1);

    grpStyle = new QGroupBox(QStringLiteral("Style"), this);
    grpStyle->setObjectName(QStringLiteral("grpStyle"));
    // The inherited preview, font and colour controls are moved into the style group so its layout
    // can arrange them.
    lblPreview->setParent(grpStyle);
    pnlTextPreview->setParent(grpStyle);
    grbFontOptions->setParent(grpStyle);
    grbFontColorSelection->setParent(grpStyle);
    auto *style = new QVBoxLayout(grpStyle);
    style->addWidget(lblPreview);
    style->addWidget(pnlTextPreview);
    style->addWidget(grbFontOptions);
    style->addWidget(grbFontColorSelection);

    rgrTextEffect = new QGroupBox(QStringLiteral("Effect"), this);
    rgrTextEffect->setObjectName(QStringLiteral("rgrTextEffect"));
    auto *effects = new QVBoxLayout(rgrTextEffect);
    for (const char *text : {"Left to Right", "Right to Left", "Top to Bottom", "Bottom to Top", "Big to Small"}) {
        FEffects << new QRadioButton(QString::fromLatin1(text), rgrTextEffect);
        effects->addWidget(FEffects.last());
    }
    // The effect choices stay hidden; StoreOptions writes back the effect as it was loaded, not as
    // read from the radios.
    rgrTextEffect->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbText);
    layout->addWidget(grpStyle);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Translation first: the two message captions replace whatever the section gives those boxes.
    TranslateOnCreate(this, objectName());
    SetStyleCaptionsFromMessages();
    ApplyLanguageFont(FormLanguage());
}

void TfrmTextOptions::LoadOptions(const TTextOptions &options)
{
    txtSelectionText->setText(options.Text);
    FEffect = options.Effect;
    // Effect 2 checks "Top to Bottom"; a value outside 0 to 4 leaves every choice unchecked.
    for (qsizetype i = 0; i < FEffects.size(); ++i)
        FEffects[i]->setChecked(i == FEffect);
    ShowFont(options.Font);
}

void TfrmTextOptions::StoreOptions(TTextOptions &options) const
{
    options.Text = txtSelectionText->text();
    options.Effect = FEffect;
    options.Font = TextFont();
    // The colour field's value replaces the colour carried in the font.
    options.Font.Color = fraFlashForegroundColor->GetColor();
}

void TfrmTextOptions::ShowOnBackdrop(const QColor &backdrop)
{
    // The design's text on the design's background, whatever the window's theme.
    if (backdrop.isValid())
        SetPanelColor(pnlTextPreview, QColorToPlatformColor(backdrop));
}

// The preview shows the text as it is typed.
void TfrmTextOptions::txtSelectionTextChange() { lblText->setText(txtSelectionText->text()); }
void TfrmTextOptions::cgFlashColorPaletteChange() { TextPaletteChange(); }
void TfrmTextOptions::fraFlashBackgroundColorbtnColorDialogClick() { TextColorDialogClick(); }

bool EditTextOptions(TTextOptions &options, const QString &caption, const QColor &backdrop)
{
    TfrmTextOptions dialog;
    dialog.ShowOnBackdrop(backdrop);
    dialog.setWindowTitle(LangMsg(60));
    // With a caption, the title is the caption followed by message 60 and the text group takes the
    // caption; without one, the title is message 60 alone and the group takes message 61.
    if (!caption.isEmpty()) {
        dialog.setWindowTitle(caption + QLatin1Char(' ') + LangMsg(60));
        dialog.grbText->setTitle(caption);
    } else {
        dialog.grbText->setTitle(LangMsg(61));
    }
    dialog.LoadOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreOptions(options);
    return true;
}
