/*
 * Runs the icon-link dialog and the steps around it. TfrmIconLinkOptions holds a copy of the
 * design's TXMLICONInfo in FIconInfo and shows one of its four links at a time in the
 * TfraIconLinkParam frame: ShowItem fills the frame from a link and records its number, and
 * StoreItem writes the frame back to that number. The two sample labels stNormal and stActive hold
 * the link colours; the fields, the palettes and StoreLinks all go through them. EditIconLinks
 * drives Start, exec and StoreLinks, RunIconLinkOptions then copies each picture into the media
 * folder and renames it, and FillLinkOptionsMenu builds the pop-up of the four links.
 */
#include "uIconLinkOptions.h"

#include "ColorGrid.h"
#include "Conversions.h"
#include "FormControls.h"
#include "Dialogs.h"
#include "Paths.h"
#include "Trans.h"
#include "uGlobal.h"
#include "fra_ColorEdit.h"
#include "fra_FileEdit.h"
#include "uIconLinkListPopup.h"
#include "uProgramStart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The colour is kept as the label's WindowText palette entry, converted from the platform colour
// value; FontColor reads the same entry back, so the label itself stores the colour.
void SetFontColor(QLabel *label, int32_t color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, PlatformColorToQColor(color));
    label->setPalette(pal);
}

int32_t FontColor(const QLabel *label)
{
    return QColorToPlatformColor(label->palette().color(QPalette::WindowText));
}

// The folder the pictures are copied into: the program folder with a trailing slash, then
// MenuPreview/flashmenu/.
QString MediaFolder(const QString &appDir)
{
    return WithSlash(appDir) + QStringLiteral("MenuPreview/flashmenu/");
}

} // namespace

// ---- The link frame -----------------------------------------------------------------------------

TfraIconLinkParam::TfraIconLinkParam(const QString &programFolder, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraIconLinkParam"));
    MarkAsFrame(this);
    GroupBox = new QGroupBox(QStringLiteral("Icon Link Options"), this);
    GroupBox->setObjectName(QStringLiteral("GroupBox1"));
    edName = WholeValues(new QLineEdit(GroupBox));
    edName->setObjectName(QStringLiteral("edName"));
    cmbTarget = new QComboBox(GroupBox);
    cmbTarget->setObjectName(QStringLiteral("cmbTarget"));
    cmbTarget->setEditable(true);
    WholeValues(cmbTarget->lineEdit());
    cmbTarget->addItems({QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_parent"),
                         QStringLiteral("_top")});
    fraFileEdit = new TfraFileEdit(programFolder, GroupBox);
    fraFileEdit->setObjectName(QStringLiteral("fraFileEdit"));
    alpha = new QSlider(Qt::Horizontal, GroupBox);
    alpha->setObjectName(QStringLiteral("alpha"));
    alpha->setRange(0, 100);
    alpha->setTickInterval(5);
    alpha->setTickPosition(QSlider::TicksBelow);
    alpha->setCursor(Qt::PointingHandCursor);
    edURL = WholeValues(new QLineEdit(GroupBox));
    edURL->setObjectName(QStringLiteral("edURL"));
    // The slider's tooltip shows its value as a percentage; the connection keeps it current while
    // the slider moves.
    connect(alpha, &QSlider::valueChanged, this, &TfraIconLinkParam::alphaChange);

    auto *alphaRow = new QHBoxLayout;
    alphaRow->addWidget(MakeNamedLabel("lbl0", QStringLiteral("0%"), GroupBox));
    alphaRow->addWidget(alpha, 1);
    alphaRow->addWidget(MakeNamedLabel("lbl100", QStringLiteral("100%"), GroupBox));
    auto *form = new QFormLayout(GroupBox);
    form->addRow(MakeNamedLabel("lblName", QStringLiteral("Name"), GroupBox), edName);
    form->addRow(MakeNamedLabel("lblTarget", QStringLiteral("Target"), GroupBox), cmbTarget);
    form->addRow(MakeNamedLabel("lblIcon", QStringLiteral("Icon"), GroupBox), fraFileEdit);
    form->addRow(MakeNamedLabel("lblTransparency", QStringLiteral("Transparency"), GroupBox), alphaRow);
    form->addRow(MakeNamedLabel("lblURL", QStringLiteral("URL"), GroupBox), edURL);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(GroupBox);
    // Called once by hand so the tooltip is set before the slider first moves; at the initial
    // value 0 it reads "0%".
    alphaChange();
}

void TfraIconLinkParam::alphaChange()
{
    alpha->setToolTip(QString::number(alpha->value()) + QLatin1Char('%'));
}

// ---- The dialog ---------------------------------------------------------------------------------

TfrmIconLinkOptions::TfrmIconLinkOptions(const QString &programFolder, QWidget *parent)
    : QDialog(parent), FAppDir(WithSlash(programFolder))
{
    setObjectName(QStringLiteral("frmIconLinkOptions"));
    setWindowTitle(QStringLiteral("IconLink Options"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Colours
    grbIconLinksColors = new QGroupBox(QStringLiteral("Icon Links Colors"), this);
    grbIconLinksColors->setObjectName(QStringLiteral("grbIconLinksColors"));
    stNormal = MakeNamedLabel("stNormal", QStringLiteral("Normal Icon Link"), grbIconLinksColors);
    stActive = MakeNamedLabel("stActive", QStringLiteral("Active Icon Link"), grbIconLinksColors);
    // Both samples are underlined like links; autofill makes them paint their Window colour, which
    // EditIconLinks sets to the design's background.
    for (QLabel *sample : {stNormal, stActive}) {
        QFont f = sample->font();
        f.setUnderline(true);
        sample->setFont(f);
        sample->setAutoFillBackground(true);  // opaque
    }
    SetFontColor(stNormal, 0xFF0000);
    SetFontColor(stActive, 0x6A240A);
    // Builds one colour group: a colour field over a palette, each under a caption label. The
    // labels take their object names from labels, so "Normal" gives lblNormalCurrentColor and
    // lblNormalStandardPalette and the two groups' labels never share a name.
    auto makeColorGroup = [&](const char *name, const QString &caption, TfraColorEdit *&field, const char *fieldName,
                              TColorGrid *&palette, const char *paletteName, const char *labels) {
        auto *g = new QGroupBox(caption, grbIconLinksColors);
        g->setObjectName(QString::fromLatin1(name));
        // The hex text stays read-only here: the colour changes through "..." and the palette.
        field = new TfraColorEdit(g);
        field->setObjectName(QString::fromLatin1(fieldName));
        palette = new TColorGrid(g);
        palette->setObjectName(QString::fromLatin1(paletteName));
        auto *l = new QVBoxLayout(g);
        const QByteArray prefix = QByteArray("lbl") + labels;
        l->addWidget(MakeNamedLabel((prefix + "CurrentColor").constData(), QStringLiteral("Current Color"), g));
        l->addWidget(field);
        l->addWidget(MakeNamedLabel((prefix + "StandardPalette").constData(), QStringLiteral("Standard Color Palette"), g));
        l->addWidget(palette);
        return g;
    };
    grpNormalLinkColor = makeColorGroup("grpNormalLinkColor", QStringLiteral("Normal Link Color"), fraNormalLinkColor,
                                        "fraNormalLinkColor", cgNormalLinkColorPalette, "cgNormalLinkColorPalette", "Normal");
    grpActiveLinkColor = makeColorGroup("grpActiveLinkColor", QStringLiteral("Active Link Color"), fraActiveLinkColor,
                                        "fraActiveLinkColor", cgActiveLinkColorPalette, "cgActiveLinkColorPalette", "Active");
    auto *colors = new QGridLayout(grbIconLinksColors);
    colors->addWidget(stNormal, 0, 0);
    colors->addWidget(stActive, 0, 1);
    colors->addWidget(grpNormalLinkColor, 1, 0);
    colors->addWidget(grpActiveLinkColor, 1, 1);
    // A palette choice goes to the matching colour field; the field's OnColorChange, installed in
    // Start, then recolours the sample label.
    connect(cgNormalLinkColorPalette, &TColorGrid::Change, this, &TfrmIconLinkOptions::cgNormalLinkColorPaletteChange);
    connect(cgActiveLinkColorPalette, &TColorGrid::Change, this, &TfrmIconLinkOptions::cgActiveLinkColorPaletteChange);

    // Links and their flags
    lblSelectLink = MakeNamedLabel("lblSelectLink", QStringLiteral("Select a Link to Edit"), this);
    lblActive = MakeNamedLabel("lblActive", QStringLiteral("Active"), this);
    auto *links = new QGridLayout;
    links->addWidget(lblSelectLink, 0, 0);
    links->addWidget(lblActive, 0, 1);
    const char *boxNames[4] = {"cbFirst", "cbSecond", "cbThird", "cbFourth"};
    QCheckBox **boxes[4] = {&cbFirst, &cbSecond, &cbThird, &cbFourth};
    for (int i = 0; i < 4; ++i) {
        rbLinkButton[i] = new QRadioButton(this);
        rbLinkButton[i]->setObjectName(QStringLiteral("rbLinkButton%1").arg(i + 1));
        // The Tag holds the link's number, 1 to 4; rbLinkButton1Click reads it to know which link
        // to show, as all four buttons share that slot.
        rbLinkButton[i]->setProperty("Tag", i + 1);
        rbLinkButton[i]->setCursor(Qt::PointingHandCursor);
        // Each check box is that link's Active flag, and a click on one only refreshes which of
        // the two bulk buttons is shown.
        connect(rbLinkButton[i], &QRadioButton::clicked, this, &TfrmIconLinkOptions::rbLinkButton1Click);
        *boxes[i] = new QCheckBox(this);
        (*boxes[i])->setObjectName(QString::fromLatin1(boxNames[i]));
        connect(*boxes[i], &QCheckBox::clicked, this, &TfrmIconLinkOptions::IocnLinkCheckboxClick);
        links->addWidget(rbLinkButton[i], i + 1, 0);
        links->addWidget(*boxes[i], i + 1, 1);
    }
    // The first link is the default; LoadLinks checks the selected one.
    rbLinkButton[0]->setChecked(true);
    btnClearAllIconLinks = MakeNamedButton("btnClearAllIconLinks", QStringLiteral("&Uncheck all"), this);
    btnCheckAllIconLinks = MakeNamedButton("btnCheckAllIconLinks", QStringLiteral("&Check all"), this);
    // One place for the two: only one of them is shown.
    links->addWidget(btnClearAllIconLinks, 5, 1);
    links->addWidget(btnCheckAllIconLinks, 5, 1);
    // UpdateCheckButtons decides which of the pair is visible once the flags are loaded.
    btnCheckAllIconLinks->hide();
    connect(btnClearAllIconLinks, &QPushButton::clicked, this, &TfrmIconLinkOptions::btnClearAllIconLinksClick);
    connect(btnCheckAllIconLinks, &QPushButton::clicked, this, &TfrmIconLinkOptions::btnCheckAllIconLinksClick);

    // The link being edited and its picture
    pnlIconLinkOptions = new QWidget(this);
    pnlIconLinkOptions->setObjectName(QStringLiteral("pnlIconLinkOptions"));
    fraIconLinkParam = new TfraIconLinkParam(programFolder, pnlIconLinkOptions);
    // The file field's "..." button opens the picture chooser in
    // fraFileEditbtnOpenFileDialogClick, the same handler a click on the preview picture reaches.
    fraIconLinkParam->fraFileEdit->BindOpenFileDialogButton(
        [this] { GuardSlot([this] { fraFileEditbtnOpenFileDialogClick(); }); });
    Panel1 = new QWidget(pnlIconLinkOptions);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lblIconImagePreview = MakeNamedLabel("lblIconImagePreview", QStringLiteral("Icon Image Preview"), Panel1);
    WebBrowser = new QWidget(Panel1);
    WebBrowser->setFixedSize(100, 100);
    // FPane owns the browser pane that fills the 100 x 100 preview widget; Browser() hands it out.
    FPane = MakeBrowserPane(WebBrowser);
    auto *previewLayout = new QVBoxLayout(Panel1);
    previewLayout->addWidget(lblIconImagePreview);
    previewLayout->addWidget(WebBrowser, 0, Qt::AlignHCenter);
    previewLayout->addStretch(1);
    auto *linkLayout = new QHBoxLayout(pnlIconLinkOptions);
    linkLayout->addWidget(fraIconLinkParam, 1);
    linkLayout->addWidget(Panel1);

    btnOK = MakeNamedButton("btnOK", QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancel = MakeNamedButton("btnCancel", QStringLiteral("&Cancel"), this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    // Everything above the buttons scrolls on a screen too low for it (a laptop at 200%).
    auto *pnlBody = new QWidget(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    auto *body = new QVBoxLayout(pnlBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(grbIconLinksColors);
    body->addLayout(links);
    body->addWidget(pnlIconLinkOptions);
    auto *form = new QVBoxLayout(this);
    form->addWidget(ScrollingBody(pnlBody, this));
    form->addLayout(buttons);

    // Translation comes before the accessible names below, which are built from the translated
    // column headings.
    TranslateForm(this, QStringLiteral("frmIconLinkOptions"));
    TranslateFrame(fraIconLinkParam, QStringLiteral("frmIconLinkOptions.fraIconLinkParam"));
    // A screen reader tells the rows apart by their number, under the columns' headings.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // The radio of row 2 is named after the "Select a Link to Edit" heading followed by " 2",
        // and its check box after the "Active" heading followed by " 2".
        rbLinkButton[i]->setAccessibleName(lblSelectLink->text() + QLatin1Char(' ') + n);
        QCheckBox *boxes[4] = {cbFirst, cbSecond, cbThird, cbFourth};
        boxes[i]->setAccessibleName(lblActive->text() + QLatin1Char(' ') + n);
    }
    // Fonts are applied after translation and before the first resize.
    SetFormFont();
    resize(574, 566);
    // The filter watches every object in the application so clicks on the preview picture are
    // seen; the destructor removes it before the dialog goes away.
    qApp->installEventFilter(this);
}

TfrmIconLinkOptions::~TfrmIconLinkOptions()
{
    qApp->removeEventFilter(this);
}

void TfrmIconLinkOptions::showEvent(QShowEvent *event)
{
    // Sized once the links' captions are in: as a whole where the screen has room, else scrolling.
    FitWindowToControls(this, QSize());
    QDialog::showEvent(event);
}

// The language's font goes on each listed widget first, and the bold titles are set after it, so
// the language font does not undo them.
void TfrmIconLinkOptions::SetFormFont()
{
    // The language's face and size; the controls with fonts of their own keep their styles.
    for (QWidget *w : std::initializer_list<QWidget *>{this, grbIconLinksColors, grpNormalLinkColor,
                                                        grpActiveLinkColor, stNormal, stActive, lblSelectLink})
        ApplyLanguageFont(w, LanguageName);
    for (QWidget *w : std::initializer_list<QWidget *>{grbIconLinksColors, lblSelectLink}) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
    // The group's title is bold, not what stands in it.
    for (QWidget *w : grbIconLinksColors->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QFont f = w->font();
        f.setBold(false);
        w->setFont(f);
    }
}

QCheckBox *TfrmIconLinkOptions::CheckBox(int n) const
{
    QCheckBox *boxes[4] = {cbFirst, cbSecond, cbThird, cbFourth};
    // Numbers outside 1 to 4 give nullptr; the loops here only pass 1 to 4.
    return n >= 1 && n <= 4 ? boxes[n - 1] : nullptr;
}

void TfrmIconLinkOptions::Start(const TXMLICONInfo &info, int selected)
{
    FIconInfo = info;
    // Loading sets the fields' colours; OnColorChange is still unset at that point, so loading
    // calls neither NormalColorChanged nor ActiveColorChanged.
    LoadLinks(selected);
    // Installed after loading, so that loading does not notify.
    fraNormalLinkColor->OnColorChange = [this](TfraColorEdit *) { NormalColorChanged(); };
    fraActiveLinkColor->OnColorChange = [this](TfraColorEdit *) { ActiveColorChanged(); };
}

void TfrmIconLinkOptions::LoadLinks(int selected)
{
    // An out-of-range number is pulled into range, so 0 shows link 1 and 7 shows link 4.
    selected = std::clamp(selected, 1, 4);
    ShowItem(selected);
    rbLinkButton[selected - 1]->setChecked(true);
    // A link's box is checked only when its Active value is exactly 1.
    for (int k = 1; k <= 4; ++k)
        CheckBox(k)->setChecked(FIconInfo.Items[size_t(k - 1)].Active == 1);
    // Each colour goes to its palette, its sample label and its field, so all three agree from the
    // start.
    cgNormalLinkColorPalette->SelectColor(FIconInfo.NormalColor);
    SetFontColor(stNormal, FIconInfo.NormalColor);
    fraNormalLinkColor->SetColor(FIconInfo.NormalColor);
    cgActiveLinkColorPalette->SelectColor(FIconInfo.ActiveColor);
    SetFontColor(stActive, FIconInfo.ActiveColor);
    fraActiveLinkColor->SetColor(FIconInfo.ActiveColor);
    // The captions come after the radio is checked, since the checked link's caption is read from
    // the name field.
    UpdateRadioCaptions();
    UpdateCheckButtons();
}

void TfrmIconLinkOptions::ShowItem(int number)
{
    if (number < 1 || number > 4)
        return;
    // FItemNumber records which link the frame now shows; StoreItem writes the fields back to that
    // link.
    const TIconLinkItem &item = FIconInfo.Items[size_t(number - 1)];
    TfraIconLinkParam *f = fraIconLinkParam;
    f->FItemNumber = number;
    f->edName->setText(item.Text);
    f->cmbTarget->setEditText(item.Target);
    f->fraFileEdit->SetFileName(item.Img);
    // The file field gets the picture's folder as its last folder, so StoreItem can rebuild the
    // full name from that folder and the shown name.
    f->fraFileEdit->SetLastFolder(ExtractFilePath(item.Img));
    f->alpha->setValue(item.Alpha);
    f->edURL->setText(item.Url);
    ShowPreview();
}

void TfrmIconLinkOptions::ShowPreview()
{
    // The media folder's copy; a name that leads out of it shows nothing.
    const TfraFileEdit *field = fraIconLinkParam->fraFileEdit;
    // With an empty file name there is no copy to show; otherwise the relative name is placed
    // under MenuPreview/, and an empty result means the name leads out of that folder.
    const QString copy = field->edFileName->text().isEmpty()
                             ? QString()
                             : SafePathUnder(FAppDir + QStringLiteral("MenuPreview/"), field->GetRelativeFileName());
    Browser()->Navigate(copy.isEmpty() ? QStringLiteral("about:blank") : copy);
}

void TfrmIconLinkOptions::StoreItem()
{
    const TfraIconLinkParam *f = fraIconLinkParam;
    // Before ShowItem has run, FItemNumber is 0 and nothing is written.
    if (f->FItemNumber < 1 || f->FItemNumber > 4)
        return;
    TIconLinkItem &item = FIconInfo.Items[size_t(f->FItemNumber - 1)];
    item.Id = f->FItemNumber;
    item.Text = f->edName->text();
    item.Target = f->cmbTarget->currentText();
    // The stored picture is the last folder joined with the name shown in the field.
    item.Img = f->fraFileEdit->GetLastFolder() + f->fraFileEdit->edFileName->text();
    item.Alpha = f->alpha->value();
    item.Url = f->edURL->text();
}

void TfrmIconLinkOptions::StoreLinks()
{
    // The colours are read from the sample labels, which every colour change reaches.
    FIconInfo.NormalColor = FontColor(stNormal);
    FIconInfo.ActiveColor = FontColor(stActive);
    // The link on show is saved here; the others were saved when the user left them.
    StoreItem();
    for (int k = 1; k <= 4; ++k)
        FIconInfo.Items[size_t(k - 1)].Active = CheckBox(k)->isChecked() ? 1 : 0;
}

void TfrmIconLinkOptions::UpdateRadioCaptions()
{
    // The checked row shows the name being typed, and every other row shows its stored name.
    for (int k = 1; k <= 4; ++k)
        rbLinkButton[k - 1]->setText(rbLinkButton[k - 1]->isChecked() ? fraIconLinkParam->edName->text()
                                                                       : FIconInfo.Items[size_t(k - 1)].Text);
}

void TfrmIconLinkOptions::UpdateCheckButtons()
{
    bool any = false;
    // The Uncheck all button shows while any link is active, and the Check all button shows only
    // when none is.
    for (int k = 1; k <= 4; ++k)
        any = any || CheckBox(k)->isChecked();
    btnClearAllIconLinks->setVisible(any);
    btnCheckAllIconLinks->setVisible(!any);
}

void TfrmIconLinkOptions::NormalColorChanged()
{
    SetFontColor(stNormal, fraNormalLinkColor->GetColor());
}

void TfrmIconLinkOptions::ActiveColorChanged()
{
    SetFontColor(stActive, fraActiveLinkColor->GetColor());
}

void TfrmIconLinkOptions::rbLinkButton1Click()
{
    // The shown link is saved before another is shown; in the other order the fields would be
    // written into the newly chosen link and the edits lost.
    StoreItem();
    if (auto *b = qobject_cast<QRadioButton *>(sender()))
        ShowItem(b->property("Tag").toInt());
}

void TfrmIconLinkOptions::IocnLinkCheckboxClick()
{
    UpdateCheckButtons();
}

void TfrmIconLinkOptions::btnClearAllIconLinksClick()
{
    // The buttons are swapped here by hand: setChecked does not emit clicked, so
    // IocnLinkCheckboxClick does not run for these changes.
    btnClearAllIconLinks->hide();
    btnCheckAllIconLinks->show();
    for (int k = 1; k <= 4; ++k)
        CheckBox(k)->setChecked(false);
}

void TfrmIconLinkOptions::btnCheckAllIconLinksClick()
{
    btnCheckAllIconLinks->hide();
    btnClearAllIconLinks->show();
    for (int k = 1; k <= 4; ++k)
        CheckBox(k)->setChecked(true);
}

void TfrmIconLinkOptions::cgNormalLinkColorPaletteChange()
{
    // Setting the field triggers its OnColorChange, which recolours the sample label.
    fraNormalLinkColor->SetColor(cgNormalLinkColorPalette->ForegroundColor());
}

void TfrmIconLinkOptions::cgActiveLinkColorPaletteChange()
{
    fraActiveLinkColor->SetColor(cgActiveLinkColorPalette->ForegroundColor());
}

void TfrmIconLinkOptions::fraFileEditbtnOpenFileDialogClick()
{
    TfraFileEdit *field = fraIconLinkParam->fraFileEdit;
    // The chooser starts from the current full name and changes it only when a picture is picked;
    // the preview is refreshed either way.
    QString name = field->GetLastFolder() + field->edFileName->text();
    if (SelectIconLinkImage(FAppDir, name, this)) {
        field->SetFileName(name);
        field->SetLastFolder(ExtractFilePath(name));
    }
    ShowPreview();
}

bool TfrmIconLinkOptions::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the preview picture (its border excluded) picks a picture, as "..." does; the
    // browser pane itself reports no clicks.
    if (event->type() == QEvent::MouseButtonPress && QApplication::activeWindow() == this &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The press is mapped into Panel1, the parent of the preview widget, so it can be compared
        // with that widget's geometry.
        const QPoint p = Panel1->mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        const QRect r = WebBrowser->geometry();
        // The strict comparisons leave out the outermost pixel on every side; a press inside opens
        // the chooser and is consumed.
        if (p.x() > r.left() && p.x() < r.left() + r.width() && p.y() > r.top() && p.y() < r.top() + r.height()) {
            fraFileEditbtnOpenFileDialogClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditIconLinks(const QString &programFolder, TXMLICONInfo &info, int selected, QWidget *parent,
                   const QColor &backdrop)
{
    TfrmIconLinkOptions dialog(programFolder, parent);
    // The links' colours as the page shows them: on the design's background.
    if (backdrop.isValid())
        for (QLabel *sample : {dialog.stNormal, dialog.stActive}) {
            QPalette pal = sample->palette();
            pal.setColor(QPalette::Window, backdrop);
            sample->setPalette(pal);
        }
    dialog.Start(info, selected);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // StoreLinks runs only after OK, and only then is the edited copy written back to the caller's
    // record.
    dialog.StoreLinks();
    info = dialog.FIconInfo;
    return true;
}

void CopyIconLinkFile(const QString &programFolder, const QString &name)
{
    const QString bare = ExtractFileName(name);
    const QString media = MediaFolder(programFolder);
    // An empty result means there is no safe place under the media folder for this name, and
    // nothing is copied.
    const QString target = SafePathUnder(media, bare);
    if (target.isEmpty())
        return;
    QDir().mkpath(media);
    // A name with a drive part is a full path, copied from where it stands and replacing any file
    // of the same name.
    if (HasDrivePart(name)) {
        CopyFileCompat(name, target);
        return;
    }
    // A picture of the user's own may share its bare name with a library picture: it is kept.
    if (QFileInfo::exists(target))
        return;
    // Any other name is looked up by its bare name in Templates/IconLink/ under the program
    // folder.
    const QString library = SafePathUnder(WithSlash(programFolder) + QStringLiteral("Templates/IconLink/"), bare);
    if (!library.isEmpty())
        CopyFileCompat(library, target);
}

bool RunIconLinkOptions(const QString &programFolder, TXMLICONInfo &info, int selected, QWidget *parent,
                        const QColor &backdrop)
{
    if (!EditIconLinks(programFolder, info, selected, parent, backdrop))
        return false;
    // All pictures are copied before any name changes, because copying needs the names as the user
    // chose them.
    for (TIconLinkItem &item : info.Items)
        CopyIconLinkFile(programFolder, item.Img);
    for (TIconLinkItem &item : info.Items)
        item.Img = QStringLiteral("flashmenu\\") + ExtractFileName(item.Img);
    return true;
}

void FillLinkOptionsMenu(QMenu *pmLinkOptions, const TXMLICONInfo &info, const std::function<void(int)> &onChoose)
{
    // The actions are removed and deleted, so repeated fills do not pile up items.
    for (QAction *a : pmLinkOptions->actions()) {
        pmLinkOptions->removeAction(a);
        delete a;
    }
    for (int k = 1; k <= 4; ++k) {
        const TIconLinkItem &item = info.Items[size_t(k - 1)];
        // Link 2 named Home reads "2 - Home"; the data holds the number as well.
        QAction *a = pmLinkOptions->addAction(QStringLiteral("%1 - %2").arg(k).arg(PlainMenuText(item.Text)));
        a->setObjectName(QStringLiteral("miLinkOption%1").arg(k));
        a->setData(k);
        // onChoose is captured by value, so it outlives the caller's copy; an empty function makes
        // the item do nothing.
        QObject::connect(a, &QAction::triggered, pmLinkOptions, [onChoose, k] {
            if (onChoose)
                onChoose(k);
        });
    }
}
