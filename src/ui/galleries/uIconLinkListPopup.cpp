/*
 * Lets the user pick an image for an icon link, either from the swf and jpg files listed under the
 * program's Templates/IconLink/ folder, shown one page of tiles at a time, or as any other file
 * through the file edit. Start fills the name list, opens the page holding the current file and
 * primes the file edit. From then on the tiles, the file edit's open button and the page buttons
 * all feed FCustomName and the file edit's text. UpdatePreview copies the chosen file into
 * MenuPreview/flashmenu/ under the program folder and shows that copy in the preview pane. On OK,
 * FChosenIcon becomes the file edit's last folder plus FCustomName, which SelectIconLinkImage
 * hands back to its caller.
 */
#include "uIconLinkListPopup.h"

#include "Conversions.h"
#include "FormControls.h"
#include "Paths.h"
#include "Trans.h"
#include "fra_FileEdit.h"
#include "uGlobal.h"
#include "uProgramStart.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Both folders are built with WithSlash, so the code below appends sub-folder names to them
// directly.
TfrmIconLinkListPopup::TfrmIconLinkListPopup(const QString &programFolder, QWidget *parent)
    : QDialog(parent), FTemplatesDir(WithSlash(programFolder) + QStringLiteral("Templates/")),
      FAppDir(WithSlash(programFolder))
{
    setObjectName(QStringLiteral("frmIconLinkListPopup"));
    setWindowTitle(QStringLiteral("Select Image for IconLink"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    grbIconList = new QGroupBox(QStringLiteral("Select an IconLink Image from this predefinded list.."), this);
    grbIconList->setObjectName(QStringLiteral("grbIconList"));
    ScrollBox = MakeTileArea(grbIconList);
    auto *listLayout = new QVBoxLayout(grbIconList);
    listLayout->addWidget(ScrollBox);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(172);
    // The page geometry given to HoldWholePage uses the same 86-pixel tiles and 6 and 7 pixel
    // offsets that ShowPage places by hand, so the two must change together.
    HoldWholePage(ScrollBox, TilePageSize(QSize(86, 86), 5, 10, QPoint(6, 7), QSize(6, 7)));
    lblSelect = new QLabel(QStringLiteral("Selected Image Preview"), Panel2);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    WebBrowser = new QWidget(Panel2);
    WebBrowser->setFixedSize(100, 100);
    FPane = MakeBrowserPane(WebBrowser);
    lblSelectCustom = new QLabel(QStringLiteral("Or select any other custom image"), Panel2);
    lblSelectCustom->setObjectName(QStringLiteral("lblSelectCustom"));
    // The panel keeps its width; the text takes a second line.
    lblSelectCustom->setWordWrap(true);
    fraFileEdit1 = new TfraFileEdit(programFolder, Panel2);
    fraFileEdit1->setObjectName(QStringLiteral("fraFileEdit1"));
    fraFileEdit1->Setup(QStringLiteral("Flash files (*.swf)|*.swf|GIF Files (*.gif)|*.gif|JPEG files (*.jpg, "
                                       "*.jpeg)|*.jpg;*.jpeg"),
                        false, QString());
    // The open button runs through fraFileEdit1btnOpenFileDialogClick, so a file picked in the
    // dialog also updates FCustomName, the preview and the OK button.
    fraFileEdit1->BindOpenFileDialogButton([this] { GuardSlot([this] { fraFileEdit1btnOpenFileDialogClick(); }); });
    btnNext = MakeNamedButton("btnNext", QStringLiteral("&Next Page >"), Panel2);
    btnPrev = MakeNamedButton("btnPrev", QStringLiteral("< &Prev Page"), Panel2);
    auto *side = new QVBoxLayout(Panel2);
    side->addWidget(lblSelect);
    side->addWidget(WebBrowser, 0, Qt::AlignHCenter);
    side->addWidget(lblSelectCustom);
    side->addWidget(fraFileEdit1);
    side->addStretch(1);
    side->addWidget(btnNext);
    side->addWidget(btnPrev);

    btnOK = MakeNamedButton("btnOK", QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancel = MakeNamedButton("btnCancel", QStringLiteral("&Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *top = new QHBoxLayout;
    top->addWidget(grbIconList, 1);
    top->addWidget(Panel2);
    auto *form = new QVBoxLayout(this);
    form->addLayout(top, 1);
    form->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmIconLinkListPopup::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext, &QPushButton::clicked, this, &TfrmIconLinkListPopup::btnNextClick);
    connect(btnPrev, &QPushButton::clicked, this, &TfrmIconLinkListPopup::btnPrevClick);

    FTracker = new TFocusTracker(this);
    // Focus entering the tile area reaches ScrollBoxEnter only while FScrollBoxEnterOn is set;
    // ImageClick clears it while it moves the focus itself.
    FTracker->OnEnter = [this](QWidget *w) {
        GuardSlot([this, w] { DispatchEnter(w, ScrollBox, FScrollBoxEnterOn, [this] { ScrollBoxEnter(); }); });
    };

    TranslateForm(this, QStringLiteral("frmIconLinkListPopup"));
    SetFormFont();
    // Wider only where a caption of the language needs it.
    Panel2->setFixedWidth(std::max(172, Panel2->layout()->minimumSize().width()));
    resize(672, 300);
    FitWindowToControls(this, QSize());
}

TfrmIconLinkListPopup::~TfrmIconLinkListPopup()
{
    // The tiles go before the fields they call back into.
    FTracker->OnEnter = nullptr;
    ClearTiles();
}

void TfrmIconLinkListPopup::SetFormFont()
{
    ApplyLanguageFont(this, LanguageName);
}

QString TfrmIconLinkListPopup::MediaFolder() const
{
    return FAppDir + QStringLiteral("MenuPreview/flashmenu/");
}

void TfrmIconLinkListPopup::Start(const QString &fileName)
{
    // FChosenIcon first holds only the bare name of the current file. It marks the tile to focus
    // first, ScrollBoxEnter clears it once used, and btnOKClick sets it to the result.
    FChosenIcon = ExtractFileName(fileName);
    ListFolderFiles(FTemplatesDir + QStringLiteral("IconLink/"), {QStringLiteral("swf"), QStringLiteral("jpg")},
                    false, true, FIconNames);
    // The name is matched without case. i stays -1 when fileName is empty or no listed icon has
    // that name, and FPager.PageStart turns the index into the first page to show.
    int i = -1;
    for (int k = 0; k < FIconNames.size() && i < 0; ++k)
        if (FIconNames[k].compare(FChosenIcon, Qt::CaseInsensitive) == 0)
            i = k;
    ShowPage(FPager.Open(FPager.PageStart(FChosenIcon.isEmpty() ? -1 : i), int(FIconNames.size())));
    UpdatePageButtons();

    // The block below runs only when the file edit reports a last folder, that is, when the start
    // is a stored or outside picture rather than a bare gallery name.
    fraFileEdit1->SetFileName(fileName);
    fraFileEdit1->SetLastFolder(ExtractFilePath(fileName));
    FCustomName = fraFileEdit1->edFileName->text();
    if (!fraFileEdit1->GetLastFolder().isEmpty()) {
        // A path with a drive part is an outside file: it is copied into the media folder under
        // its bare name so the pane can show it. SafePathUnder gives an empty target when the name
        // would leave that folder, and nothing is copied then.
        if (HasDrivePart(fileName)) {
            const QString target = SafePathUnder(MediaFolder(), FCustomName);
            if (!target.isEmpty()) {
                QDir().mkpath(MediaFolder());
                CopyFileCompat(fileName, target);
            }
        }
        UpdatePreview(false);
    }
}

QList<TGalleryTile *> TfrmIconLinkListPopup::Tiles() const
{
    return TilesOf(ScrollBox->widget());
}

void TfrmIconLinkListPopup::ClearTiles()
{
    // Runs before each page and from the destructor, so no tile of an older page stays behind.
    for (TGalleryTile *tile : Tiles())
        FTracker->Free(tile);
}

// Lays the page out in rows of five: left runs 6, 98, 190, 282, 374, and after the fifth tile it
// reaches 466, past 460, so the next tile starts 93 pixels lower at left 6. The content is sized
// for two rows, 466 by 193 pixels.
void TfrmIconLinkListPopup::ShowPage(const TPageView &view)
{
    ClearTiles();
    // FInitialTile is set again only when this page holds a tile whose name equals FChosenIcon
    // exactly; once ScrollBoxEnter has cleared FChosenIcon, no tile matches.
    FInitialTile = nullptr;
    const QString thumbnails = FTemplatesDir + QStringLiteral("IconLink/Thumbnail/");
    // The file shown by tiles that have no thumbnail of their own.
    const QString noImage = GalleryThumbnailFile(thumbnails, QString());
    QWidget *content = ScrollBox->widget();
    int left = 6, top = 7;
    for (int i = view.First; i < view.First + view.Count; ++i) {
        const QString &name = FIconNames[i];
        // Icons are small: drawn at their own size, not stretched.
        auto *tile = new TGalleryTile(content, i, QRect(left, top, 86, 86), GalleryThumbnailFile(thumbnails, name),
                                      noImage, name, true, false);
        tile->setObjectName(QStringLiteral("tile%1").arg(i));
        tile->OnEnter = [this](TGalleryTile *t) { PanelEnter(t); };
        tile->OnClick = [this](TGalleryTile *t) { GuardSlot([this, t] { ImageClick(t); }); };
        // An arrow key past the first or last tile turns the page through the Next and Prev
        // buttons.
        tile->OnEdge = [this](TGalleryTile *, bool forward) {
            TurnPageByArrow(forward, btnNext, btnPrev, ScrollBox->widget());
        };
        tile->show();
        if (name == FChosenIcon)
            FInitialTile = tile;
        left += 92;
        if (left > 460) {
            left = 6;
            top += 93;
        }
    }
    content->resize(6 + 5 * 92, 7 + 2 * 93);
}

void TfrmIconLinkListPopup::UpdatePageButtons()
{
    btnNext->setEnabled(FPager.NextEnabled);
    btnPrev->setEnabled(FPager.PrevEnabled);
}

void TfrmIconLinkListPopup::btnNextClick()
{
    // The pager returns the range of the next page; the focus goes back to the tile area after the
    // old tiles are freed.
    ShowPage(FPager.Next(int(FIconNames.size())));
    UpdatePageButtons();
    FTracker->Focus(ScrollBox);
}

void TfrmIconLinkListPopup::btnPrevClick()
{
    ShowPage(FPager.Prev(int(FIconNames.size())));
    UpdatePageButtons();
    FTracker->Focus(ScrollBox);
}

void TfrmIconLinkListPopup::ImageClick(TGalleryTile *sender)
{
    if (!sender)
        return;
    // While the focus moves to the clicked tile, ScrollBoxEnter must not run and jump to the
    // starting tile instead; the guard restores the flag on return. The QPointer notices if the
    // focus change freed the tile.
    const TBoolGuard enterOff(FScrollBoxEnterOn, false);
    const QPointer<TGalleryTile> guard(sender);
    // The focus only highlights the tile: it is picked once, here.
    FocusTileWith(FTracker, sender, [this](TGalleryTile *t) { LitePanelEnter(t); });
    if (!guard)
        return;
    LitePanelEnter(sender);
    // Tag is the tile's index in FIconNames; an index outside the list gives an empty name.
    const QString name = FIconNames.value(sender->Tag());
    FCustomName = name;
    fraFileEdit1->SetFileName(name);
    // An empty last folder marks a gallery pick: OK then returns the bare name, and later tile
    // hovers select too.
    fraFileEdit1->SetLastFolder(QString());
    UpdatePreview(true);
    UpdateOkButton();
}

void TfrmIconLinkListPopup::UpdatePreview(bool copy)
{
    if (copy) {
        // Only a gallery pick is copied, from Templates/IconLink/ into the media folder. Either
        // path comes back empty when the name would leave its folder, and the copy is skipped
        // then.
        const QString from = SafePathUnder(FTemplatesDir + QStringLiteral("IconLink/"), FCustomName);
        const QString to = SafePathUnder(MediaFolder(), FCustomName);
        if (!from.isEmpty() && !to.isEmpty()) {
            QDir().mkpath(MediaFolder());
            CopyFileCompat(from, to);
        }
    }
    const QString text = fraFileEdit1->edFileName->text();
    // The pane shows the media folder's copy of the named file, or a blank page when there is no
    // name or it would leave that folder.
    const QString shown = text.isEmpty() ? QString() : SafePathUnder(MediaFolder(), text);
    Browser()->Navigate(shown.isEmpty() ? QStringLiteral("about:blank") : shown);
}

void TfrmIconLinkListPopup::UpdateOkButton()
{
    btnOK->setEnabled(!fraFileEdit1->edFileName->text().isEmpty());
}

void TfrmIconLinkListPopup::PanelEnter(TGalleryTile *tile)
{
    // Selecting may rebuild or free the tile, so the highlight is applied only if it still exists.
    const QPointer<TGalleryTile> guard(tile);
    // While the gallery holds a stored or outside picture, moving over the tiles only highlights.
    if (fraFileEdit1->GetLastFolder().isEmpty())
        ImageClick(tile);
    if (guard)
        LitePanelEnter(tile);
}

void TfrmIconLinkListPopup::LitePanelEnter(TGalleryTile *tile)
{
    HighlightTile(ScrollBox->widget(), tile);
}

void TfrmIconLinkListPopup::ScrollBoxEnter()
{
    // Focus moves about while the dialog closes; the result is settled by then.
    if (FClosing)
        return;
    // Runs once: the first time the tile area gets the focus, it moves on to the tile of the
    // starting icon. Clearing both fields keeps later entries from jumping back to it.
    if (FInitialTile && !FChosenIcon.isEmpty()) {
        const QPointer<TGalleryTile> tile = FInitialTile;
        FInitialTile = nullptr;
        FChosenIcon.clear();
        FTracker->Focus(tile);
    }
}

void TfrmIconLinkListPopup::FormActivate()
{
    // Runs on every show, so the preview and the OK button follow the file edit's current text.
    UpdatePreview(false);
    UpdateOkButton();
    btnOK->setFocus();
}

void TfrmIconLinkListPopup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmIconLinkListPopup::fraFileEdit1btnOpenFileDialogClick()
{
    // FCustomName follows the file edit's text after the dialog; with no name, the preview is left
    // as it was.
    fraFileEdit1->btnOpenFileDialogClick();
    FCustomName = fraFileEdit1->edFileName->text();
    if (!FCustomName.isEmpty())
        UpdatePreview(false);
    UpdateOkButton();
}

void TfrmIconLinkListPopup::done(int result)
{
    // Set on every way of closing, not only OK, so ScrollBoxEnter ignores the focus changes while
    // closing.
    FClosing = true;
    QDialog::done(result);
}

void TfrmIconLinkListPopup::btnOKClick()
{
    FClosing = true;
    // For a gallery pick the last folder is empty, so the result is the bare icon name; for a
    // stored or outside file it is that folder plus the name.
    FChosenIcon = fraFileEdit1->GetLastFolder() + FCustomName;
    accept();
}

bool SelectIconLinkImage(const QString &programFolder, QString &fileName, QWidget *parent)
{
    TfrmIconLinkListPopup gallery(programFolder, parent);
    gallery.Start(fileName);
    // On Cancel, fileName is left unchanged.
    if (gallery.exec() != QDialog::Accepted)
        return false;
    fileName = gallery.FChosenIcon;
    return true;
}
