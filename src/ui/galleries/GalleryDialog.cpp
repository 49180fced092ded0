/*
 * Builds the paged tile dialog that the style galleries derive from: a splitter holds a preview
 * group and an options panel with the tile area, the page buttons beside or below it, and OK and
 * Cancel underneath. A derived dialog fills FNames and calls SetTileLayout and OpenAt. ShowPage
 * then rebuilds the tiles for each view FPager returns, whether OpenAt, a page button or an arrow
 * at a page's edge asked for it. Choosing runs through the focus tracker: entering the tile area
 * focuses the start tile or the first tile, and entering a tile makes its name FChosenFile and
 * calls the derived TileChosen.
 */
#include "GalleryDialog.h"
#include "uProgramStart.h"

#include "Conversions.h"
#include "Errors.h"
#include "FormControls.h"
#include "KeyboardAccess.h"
#include "uXMLUtils.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>


TGalleryDialog::TGalleryDialog(const TGallerySetup &setup, const QString &objectName, const QString &caption,
                               const QString &listCaption)
    : QDialog(nullptr), FSetup(setup)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    Splitter1 = new QSplitter(pnlClient);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    auto *clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(8, 8, 8, 8);
    clientLayout->addWidget(Splitter1);

    grbBrowser = new QGroupBox(QStringLiteral("Menu Header Preview "), Splitter1);
    grbBrowser->setObjectName(QStringLiteral("grbBrowser"));
    pnlBrowser = new QFrame(grbBrowser);
    pnlBrowser->setObjectName(QStringLiteral("pnlBrowser"));
    pnlBrowser->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *browserLayout = new QVBoxLayout(grbBrowser);
    browserLayout->addWidget(pnlBrowser);

    pnlOptions = new QWidget(Splitter1);
    pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    grbFlashList = new QGroupBox(listCaption, pnlOptions);
    grbFlashList->setObjectName(QStringLiteral("grbFlashList"));
    ScrollBox = MakeTileArea(grbFlashList);
    auto *listLayout = new QVBoxLayout(grbFlashList);
    listLayout->addWidget(ScrollBox);

    pnlRight = new QWidget(pnlOptions);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    btnNext = new QPushButton(QStringLiteral("&Next Page >"), pnlRight);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnPrev = new QPushButton(QStringLiteral("< &Prev Page"), pnlRight);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    // Both page buttons start at 112 by 25. With autoDefault off, Enter pressed while one of them
    // holds the focus still goes to btnCreate, the default button.
    for (QPushButton *b : {btnNext, btnPrev}) {
        b->resize(112, 25);
        b->setAutoDefault(false);
    }
    connect(btnNext, &QPushButton::clicked, this, &TGalleryDialog::btnNextClick);
    connect(btnPrev, &QPushButton::clicked, this, &TGalleryDialog::btnPrevClick);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnCreate = new QPushButton(QStringLiteral("&OK"), pnlBottom);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottomLayout = new QHBoxLayout(pnlBottom);
    bottomLayout->setContentsMargins(8, 0, 8, 8);
    bottomLayout->addStretch();
    bottomLayout->addWidget(btnCreate);
    bottomLayout->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlClient, 1);
    layout->addWidget(pnlBottom, 0);

    LayoutForOrientation();
    FPane = MakeBrowserPane(pnlBrowser);

    FTracker = new TFocusTracker(this);
    FTracker->OnEnter = [this](QWidget *w) { GuardSlot([this, w] { ControlEntered(w); }); };
    ActOnSharedMnemonics(this);
}

// Clearing OnEnter first keeps any focus change during teardown from reaching ControlEntered while
// the dialog's members are going away.
TGalleryDialog::~TGalleryDialog()
{
    // The tiles go before the fields they call back into.
    FTracker->OnEnter = nullptr;
    ClearTiles();
}

void TGalleryDialog::LayoutForOrientation()
{
    const bool horz = FSetup.Horizontal;
    QBoxLayout *options = horz ? static_cast<QBoxLayout *>(new QHBoxLayout(pnlOptions))
                               : static_cast<QBoxLayout *>(new QVBoxLayout(pnlOptions));
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(grbFlashList, 1);
    options->addWidget(pnlRight, 0);
    // The options' least height, held by their layout: a minimum set on the panel itself would stand
    // in the splitter for the list's whole page, which then could not keep its room.
    if (horz)
        options->addStrut(97);
    // Horizontal: the splitter stacks a 179-pixel preview over 300 pixels of options, and the
    // right panel is a 128-wide column. Vertical: 209 pixels of preview sit beside 500 of options,
    // with a 50-tall right panel under the list.
    if (horz) {
        Splitter1->setOrientation(Qt::Vertical);
        grbBrowser->setMinimumHeight(60);
        Splitter1->setSizes({179, 300});
        pnlRight->setFixedWidth(128);
        pnlRight->setMinimumHeight(300);
    } else {
        Splitter1->setOrientation(Qt::Horizontal);
        grbBrowser->setMinimumWidth(60);
        Splitter1->setSizes({209, 500});
        pnlRight->setFixedHeight(50);
    }
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
}

void TGalleryDialog::PlacePageButtonsBottom()
{
    FPageButtonsBottom = true;
    // The row's other controls keep their places at its left; the panel holds them and the buttons.
    int left = 0;
    for (QWidget *c : pnlRight->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c != btnNext && c != btnPrev && !c->isHidden())
            left = std::max(left, c->geometry().right() + 1);
    // Room for the other controls plus both buttons, with a 13-pixel gap before, between and after
    // them: controls ending at x 200 and 112-wide buttons give 200 + 13 + 112 + 13 + 112 + 13 =
    // 463.
    const int least = left + 13 + btnPrev->width() + 13 + btnNext->width() + 13;
    // The window is refitted only when that minimum changes, so the calls that come from
    // resizeEvent do not refit it on every resize.
    if (least != pnlRight->minimumWidth()) {
        pnlRight->setMinimumWidth(least);
        FitWindow();
    }
    const int w = std::max(pnlRight->width(), pnlRight->minimumWidth());
    // The buttons sit 15 pixels down, flush right with a 13-pixel margin. At a width of 463, Next
    // goes to x 338 and Prev to x 213, just 13 past the other controls.
    btnNext->move(w - 13 - btnNext->width(), 15);
    btnPrev->move(btnNext->x() - 13 - btnPrev->width(), 15);
}

void TGalleryDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The page buttons are placed by hand, not by a layout, so once PlacePageButtonsBottom has
    // run, each resize anchors them to the panel's new right edge.
    if (FPageButtonsBottom)
        PlacePageButtonsBottom();
}

void TGalleryDialog::FitToControls()
{
    for (QPushButton *b : {btnNext, btnPrev})
        WidenToCaption(b, 112);
    PlaceRightPanel();
    // The column of the horizontal layout holds its widest control with the designed margin.
    if (FSetup.Horizontal) {
        // Every control but those hidden on purpose (before the first show all count as hidden).
        int right = 0;
        for (QWidget *c : pnlRight->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!(c->testAttribute(Qt::WA_WState_ExplicitShowHide) && c->isHidden()))
                right = std::max(right, c->geometry().right() + 1);
        // The column is fixed at the widest counted child's right edge plus 8, never under 128: a
        // child ending at x 150 gives 158, while children ending at 100 leave 128.
        pnlRight->setFixedWidth(std::max(128, right + 8));
    }
    FitWindow();
}

void TGalleryDialog::FitWindow()
{
    // The preview keeps its designed extent beside the whole page; on a narrow screen it gives up
    // room down to its caption's width.
    const bool horz = FSetup.Horizontal;
    if (!horz)
        grbBrowser->setMinimumWidth(std::max(60, grbBrowser->minimumSizeHint().width()));
    const int preview = horz ? 179 : 209;
    // The splitter lets the pane shrink to its own minimum.
    const int least = horz ? grbBrowser->minimumHeight() : grbBrowser->minimumWidth();
    // The room the preview may give up beside a full page, never negative: horizontally, 179
    // designed less a 60-pixel minimum leaves 119, passed along the splitter's direction only.
    const int room = std::max(0, preview - least);
    FitWindowToControls(this, FDesignedMinimum, horz ? QSize(0, room) : QSize(room, 0));
}

void TGalleryDialog::ShowPreviewAtDesignedSize()
{
    const bool horz = FSetup.Horizontal;
    const int total = (horz ? Splitter1->height() : Splitter1->width()) - Splitter1->handleWidth();
    // Smaller where the screen leaves the options no more than they need.
    const QSize options = pnlOptions->minimumSizeHint();
    // A vertical splitter 700 wide with a 5-pixel handle leaves 695; options needing 600 then cap
    // the preview at 95 instead of 209. When the splitter is no larger than the preview, the sizes
    // are left alone.
    const int preview = std::min(horz ? 179 : 209, total - (horz ? options.height() : options.width()));
    if (total > preview)
        Splitter1->setSizes({preview, total - preview});
}

void TGalleryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FShownOnce)
        return;
    FShownOnce = true;
    // Only the first show does this, because the splitter has its real extent only once shown;
    // focusing the tile area then chooses the start or first tile through ScrollBoxEnter.
    ShowPreviewAtDesignedSize();
    // The tile area is the active control when the dialog opens: entering it chooses a tile.
    FTracker->Focus(ScrollBox);
}

void TGalleryDialog::LoadDescription(const QString &xmlText)
{
    FXmlUtils = std::make_unique<TXMLUtils>(xmlText);
    // A text that does not parse leaves no document to work on.
    if (!FXmlUtils->Root())
        throw Exception(QStringLiteral("XML format is incorrect."));
}

QString TGalleryDialog::FilePart(const QString &stored)
{
    return ExtractFileName(stored);
}

// A case-insensitive linear search that takes the first match; a name not in the list hands index
// -1 to PageStart as it stands.
int TGalleryDialog::StartOffset(const QString &name) const
{
    int index = -1;
    for (int i = 0; i < FNames.size(); ++i)
        if (FNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    return FPager.PageStart(index);
}

void TGalleryDialog::SetTileLayout(const QSize &size, int perRow, const QString &thumbnailFolder)
{
    FTileSize = size;
    FTilesPerRow = perRow;
    FThumbnailFolder = thumbnailFolder;
    // The scroll area is held to a full page of tiles: at 266 by 86, two to a row and a page of
    // six, that is 6 + 2 × 272 = 550 wide and 6 + 3 × 92 = 282 tall.
    HoldWholePage(ScrollBox, TilePageSize(size, perRow, FPager.PageSize(), QPoint(6, 6), QSize(6, 6)));
}

QList<TGalleryTile *> TGalleryDialog::Tiles() const
{
    return TilesOf(ScrollBox->widget());
}

void TGalleryDialog::ClearTiles()
{
    // The start tile is dropped with the page. Each tile is freed through the tracker, which
    // clears a focus held inside it first and runs no enter or exit for it.
    FStartTile = nullptr;
    for (TGalleryTile *t : Tiles())
        FTracker->Free(t);
}

void TGalleryDialog::OpenAt(int startOffset)
{
    FPager.FPageOffset = startOffset;
    ClearTiles();
    ShowPage(FPager.Open(startOffset, int(FNames.size())));
}

void TGalleryDialog::ShowPage(const TPageView &view)
{
    ClearTiles();
    QWidget *content = ScrollBox->widget();
    // An empty name looks up only NoImage.jpg, the picture each tile falls back to when its own
    // thumbnail does not load.
    const QString noImage = GalleryThumbnailFile(FThumbnailFolder, QString());
    int x = 6, y = 6;
    int right = 0, bottom = 0;
    for (int i = view.First; i < view.First + view.Count; ++i) {
        const QString &name = FNames[i];
        auto *tile = new TGalleryTile(content, i, QRect(QPoint(x, y), FTileSize),
                                      GalleryThumbnailFile(FThumbnailFolder, name), noImage, name, true);
        tile->OnClick = [this](TGalleryTile *t) { GuardSlot([this, t] { ThumbnailClick(t); }); };
        tile->OnEnter = [this](TGalleryTile *t) { PanelEnter(t); };
        // An arrow past the page's end clicks a page button, which rebuilds the page and frees
        // this very tile; the tile copies its handler before calling it.
        tile->OnEdge = [this](TGalleryTile *, bool forward) {
            TurnPageByArrow(forward, btnNext, btnPrev, ScrollBox->widget());
        };
        tile->show();
        right = std::max(right, x + FTileSize.width() + 6);
        bottom = std::max(bottom, y + FTileSize.height() + 6);
        if (!FStartFile.isEmpty() && name == FStartFile)
            FStartTile = tile;
        x += FTileSize.width() + 6;
        // Wrap once x passes a full row: with 266-wide tiles two to a row, x goes 6, 278, then
        // 550, which exceeds 544 and starts the next row at y 98.
        if ((FTileSize.width() + 6) * FTilesPerRow < x) {
            x = 6;
            y += FTileSize.height() + 6;
        }
        // The tiles appear one by one; input waits until the page stands.
        if (isVisible())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    content->resize(right, bottom);
    ApplyPageButtons();
    PageShown(view);
}

void TGalleryDialog::ApplyPageButtons()
{
    btnNext->setEnabled(FPager.NextEnabled);
    btnPrev->setEnabled(FPager.PrevEnabled);
}

void TGalleryDialog::FocusTileArea()
{
    FTracker->Focus(ScrollBox);
}

void TGalleryDialog::btnNextClick()
{
    GuardSlot([this] {
        // This runs after the new page exists and the old active tile is gone, so entering the
        // tile area focuses the new page's start tile or its first tile.
        ShowPage(FPager.Next(int(FNames.size())));
        FocusTileArea();
    });
}

void TGalleryDialog::btnPrevClick()
{
    GuardSlot([this] {
        ShowPage(FPager.Prev(int(FNames.size())));
        FocusTileArea();
    });
}

void TGalleryDialog::ThumbnailClick(TGalleryTile *tile)
{
    const QPointer<TGalleryTile> guard(tile);
    {
        // With the area's enter handler off, the tile area entered on the way to this tile does
        // not run ScrollBoxEnter, which could move the focus to the start or first tile instead.
        TBoolGuard enterOff(FScrollBoxEnterOn, false);
        // The focus only highlights the tile: it is chosen once, here.
        FocusTileWith(FTracker, tile, [this](TGalleryTile *t) { LitePanelEnter(t); });
    }
    if (!guard)
        return;
    const int tag = tile->Tag();
    if (tag < 0 || tag >= FNames.size())
        return;
    FChosenFile = FNames[tag];
    TileChosen();
}

void TGalleryDialog::PanelEnter(TGalleryTile *tile)
{
    const QPointer<TGalleryTile> guard(tile);
    ThumbnailClick(tile);
    if (guard)
        LitePanelEnter(tile);
}

void TGalleryDialog::LitePanelEnter(TGalleryTile *tile)
{
    HighlightTile(ScrollBox->widget(), tile);
}

void TGalleryDialog::ScrollBoxEnter()
{
    // The first entry while a start tile stands focuses that tile and forgets the start name, so
    // later entries no longer return to it.
    if (FStartTile && !FStartFile.isEmpty()) {
        FTracker->Focus(FStartTile);
        FStartTile = nullptr;
        FStartFile.clear();
        return;
    }
    QWidget *active = FTracker->Active();
    // A focus already inside a tile stays there. Otherwise the page's first tile is focused, and
    // an empty page leaves the focus on the area.
    const bool inTiles = active && active != ScrollBox && ScrollBox->isAncestorOf(active);
    if (!inTiles) {
        const QList<TGalleryTile *> tiles = Tiles();
        if (!tiles.isEmpty())
            FTracker->Focus(tiles.first());
    }
}

void TGalleryDialog::ControlEntered(QWidget *w)
{
    DispatchEnter(w, ScrollBox, FScrollBoxEnterOn, [this] { ScrollBoxEnter(); });
}
