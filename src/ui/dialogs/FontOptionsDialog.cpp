/*
 * A dialog for editing one font value: a preview, a summary line with a Font... button, underline,
 * bold and italic boxes, a colour frame and a colour grid, and OK and Cancel. ShowFont is the
 * single place where a value reaches the controls and the stored FTextFont and FontDialog1. Each
 * handler copies FTextFont, changes one property and passes the copy to ShowFont, so the controls
 * always show the stored value. The three style boxes are placed by hand in PlaceStyleBoxes, which
 * runs after any change of the language's font or the box captions.
 */
#include "FontOptionsDialog.h"

#include "ColorGrid.h"
#include "Dialogs.h"
#include "FormLanguage.h"
#include "Messages.h"
#include "fra_ColorEdit.h"
#include "uGlobal.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The sample of the font being edited: as high as the font needs, never wider than the room the
// dialog gives it, so that no font makes the dialog grow; a text too wide for it is cut with "...".
class TPreviewLabel : public QLabel {
public:
    explicit TPreviewLabel(QWidget *parent) : QLabel(parent) {}
    // The width is the text's advance capped at 240, so a 400-pixel sample asks for only 240; the
    // height is one line of the current font.
    QSize sizeHint() const override
    {
        return QSize(std::min(fontMetrics().horizontalAdvance(text()), 240), fontMetrics().height());
    }
    // A minimum width of 0 lets the layout narrow the sample to any width, while the height stays
    // one text line.
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The text is cut to the contents width, then drawn with the label's alignment, enabled
        // state and foreground role, so ShowFont's WindowText colour is the one shown.
        QPainter p(this);
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        style()->drawItemText(&p, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
    }
};

} // namespace

// formName becomes the objectName, which the translation uses as the section; the window has a
// title and a close button only.
TFontOptionsDialog::TFontOptionsDialog(const QString &formName, const QString &caption,
                                       const QString &textPaletteName)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(formName);
    setWindowTitle(caption);

    lblPreview = new QLabel(QStringLiteral("Preview"), this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    pnlTextPreview = new QFrame(this);
    pnlTextPreview->setObjectName(QStringLiteral("pnlTextPreview"));
    pnlTextPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlTextPreview->setMinimumSize(260, 60);
    lblText = new TPreviewLabel(pnlTextPreview);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setAlignment(Qt::AlignCenter);
    auto *preview = new QVBoxLayout(pnlTextPreview);
    preview->addWidget(lblText);

    grbFontOptions = new QGroupBox(QStringLiteral("Font Options"), this);
    grbFontOptions->setObjectName(QStringLiteral("grbFontOptions"));
    lblFontOptions = new QLabel(grbFontOptions);
    lblFontOptions->setObjectName(QStringLiteral("lblFontOptions"));
    btnChangeFont = new QPushButton(QStringLiteral("Font..."), grbFontOptions);
    btnChangeFont->setObjectName(QStringLiteral("btnChangeFont"));
    // Not auto-default, so Enter reaches the default OK button rather than this button.
    btnChangeFont->setAutoDefault(false);
    connect(btnChangeFont, &QPushButton::clicked, this, &TFontOptionsDialog::BitBtn5Click);
    // The three boxes stand at fixed places that depend on the language (ApplyLanguageFont).
    FStyleBoxes = new QWidget(grbFontOptions);
    // A starting size only; PlaceStyleBoxes widens it when the captions need more room.
    FStyleBoxes->setFixedSize(184, 20);
    auto box = [this](const char *name, const char *text) {
        auto *b = new QCheckBox(QString::fromLatin1(text), FStyleBoxes);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    chbIsUnderlined = box("chbIsUnderlined", "Underline");
    chbIsBolded = box("chbIsBolded", "Bold");
    chbIsItalic = box("chbIsItalic", "Italic");
    connect(chbIsUnderlined, &QCheckBox::clicked, this, &TFontOptionsDialog::chbIsUnderlinedClick);
    connect(chbIsBolded, &QCheckBox::clicked, this, &TFontOptionsDialog::chbIsBoldedClick);
    connect(chbIsItalic, &QCheckBox::clicked, this, &TFontOptionsDialog::chbIsItalicClick);
    auto *fontOptions = new QVBoxLayout(grbFontOptions);
    auto *summary = new QHBoxLayout;
    summary->addWidget(lblFontOptions, 1);
    summary->addWidget(btnChangeFont, 0, Qt::AlignTop);
    fontOptions->addLayout(summary);
    fontOptions->addWidget(FStyleBoxes);

    grbFontColorSelection = new QGroupBox(QStringLiteral("Font Color"), this);
    grbFontColorSelection->setObjectName(QStringLiteral("grbFontColorSelection"));
    fraFlashForegroundColor = new TfraColorEdit(grbFontColorSelection);
    fraFlashForegroundColor->setObjectName(QStringLiteral("fraFlashForegroundColor"));
    // The frame's colour-dialog button is routed here so the chosen colour goes through ShowFont.
    fraFlashForegroundColor->BindColorDialogButton([this] { TextColorDialogClick(); });
    FTextPalette = new TColorGrid(grbFontColorSelection);
    FTextPalette->setObjectName(textPaletteName);
    connect(FTextPalette, &TColorGrid::Change, this, &TFontOptionsDialog::TextPaletteChange);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Messages 52 and 53 may differ in width from the built-in captions, so the boxes are placed
// again.
void TFontOptionsDialog::SetStyleCaptionsFromMessages()
{
    chbIsBolded->setText(LangMsg(52));
    chbIsItalic->setText(LangMsg(53));
    PlaceStyleBoxes();
}

// The font is set before placing, because PlaceStyleBoxes measures each box's size hint in that
// font.
void TFontOptionsDialog::ApplyLanguageFont(const QString &language)
{
    setFont(LanguageFormFont(language));
    FJapanese = IsJapaneseLanguage(language);
    PlaceStyleBoxes();
}

void TFontOptionsDialog::PlaceStyleBoxes()
{
    const bool japanese = FJapanese;
    // The designed places, moved on where a caption needs more room than they give.
    const int lefts[3] = {8, japanese ? 64 : 80, japanese ? 120 : 128};
    const int widths[3] = {japanese ? 48 : 72, 48, 48};
    int right = 0;
    int i = 0;
    for (QCheckBox *b : {chbIsUnderlined, chbIsBolded, chbIsItalic}) {
        // Example in English: if Underline's hint is 60, it sits at 8 and is 72 wide, so right is
        // 84. Bold then starts at max(80, 84) = 84 and is 48 wide, so right is 136. Italic starts
        // at 136 instead of 128, and the row ends up 188 wide.
        const int left = std::max(lefts[i], right);
        b->setGeometry(left, 0, std::max(widths[i], b->sizeHint().width()), 20);
        right = b->x() + b->width() + 4;
        ++i;
    }
    // The row is never narrower than the designed 184 pixels.
    FStyleBoxes->setFixedSize(std::max(184, right), 20);
}

// The stored value keeps the size as given; only the preview sample is clamped, and a size of 0 or
// below is passed to the preview unchanged.
void TFontOptionsDialog::ShowFont(const TFontValue &font)
{
    FTextPalette->SelectColor(font.Color);
    fraFlashForegroundColor->SetColor(font.Color);
    FontDialog1 = font;
    FTextFont = font;
    // Drawn as the page draws it: within the sizes it can draw.
    TFontValue sample = font;
    if (sample.Size > 0)
        sample.Size = std::clamp(sample.Size, MinPageFontSize, MaxPageFontSize);
    lblText->setFont(FontValueToQFont(sample));
    QPalette p = lblText->palette();
    p.setColor(QPalette::WindowText, PlatformColorToQColor(font.Color));
    lblText->setPalette(p);
    // setChecked does not emit clicked, so these lines do not start the click handlers again.
    chbIsUnderlined->setChecked(font.Underline);
    chbIsBolded->setChecked(font.Bold);
    chbIsItalic->setChecked(font.Italic);
    lblFontOptions->setText(FontToHintText(font.Name, font.Size, font.Color));
}

void TFontOptionsDialog::chbIsBoldedClick()
{
    TFontValue font = FTextFont;
    font.Bold = chbIsBolded->isChecked();
    ShowFont(font);
}

void TFontOptionsDialog::chbIsItalicClick()
{
    TFontValue font = FTextFont;
    font.Italic = chbIsItalic->isChecked();
    ShowFont(font);
}

void TFontOptionsDialog::chbIsUnderlinedClick()
{
    TFontValue font = FTextFont;
    font.Underline = chbIsUnderlined->isChecked();
    ShowFont(font);
}

// A cancelled font dialog returns nothing, and the current value stays as it is.
void TFontOptionsDialog::BitBtn5Click()
{
    std::optional<TFontValue> chosen = ChooseFont(FTextFont, this);
    if (!chosen)
        return;
    // The underline box's state overrides whatever the font dialog returned for underline.
    chosen->Underline = chbIsUnderlined->isChecked();
    // The font dialog offers any size; the page draws only some.
    if (const int32_t drawn = std::clamp(chosen->Size, MinPageFontSize, MaxPageFontSize);
        chosen->Size > 0 && drawn != chosen->Size) {
        // Only a positive size outside MinPageFontSize..MaxPageFontSize is moved to the nearest
        // end, and message 131 says so.
        chosen->Size = drawn;
        ShowMsgBox(LangMsg(131), mtInformation, mbOK);
    }
    ShowFont(*chosen);
}

void TFontOptionsDialog::TextPaletteChange()
{
    TFontValue font = FTextFont;
    font.Color = FTextPalette->ForegroundColor();
    ShowFont(font);
}

void TFontOptionsDialog::TextColorDialogClick()
{
    // The frame's colour is read back and shown whatever the colour dialog's outcome.
    fraFlashForegroundColor->btnColorDialogClick();
    TFontValue font = FTextFont;
    font.Color = fraFlashForegroundColor->GetColor();
    ShowFont(font);
}

void TFontOptionsDialog::SetPanelColor(QWidget *panel, int32_t color)
{
    // Without auto-fill, the Window colour set below would not be painted behind the panel's
    // children.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, PlatformColorToQColor(color));
    panel->setPalette(p);
}
