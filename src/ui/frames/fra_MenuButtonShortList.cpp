/*
 * Shows a scrolling short list of menu button sets as gallery tiles. The list holds up to fifteen
 * template thumbnails from the orientation's Templates Menus folder, followed by one custom tile
 * that opens the full Button Style gallery. LoadButtons builds the list and Reload tears it down
 * through ClearTiles. A click on a tile, or the focus entering one, goes through SelectButton,
 * which marks the tile and, unless FNotify is off, passes the set's file name to the select
 * handler. The free functions apply a chosen template to a design and copy files into MenuPreview.
 */
#include "fra_MenuButtonShortList.h"
#include "uProgramStart.h"

#include "Conversions.h"
#include "GalleryShared.h"
#include "Paths.h"
#include "ReadableColours.h"
#include "Trans.h"
#include "uDesign.h"
#include "uGlobal.h"
#include "uHtmlOptions.h"
#include "uPageBuilder.h"
#include "uSettings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Only the first fifteen names get tiles, while the custom tile still takes the full name count as
// its tag.
constexpr int MaxListTiles = 15;

} // namespace

TfraMenuButtonShortList::TfraMenuButtonShortList(const QString &programFolder, std::function<bool()> isHorizontal,
                                                 QWidget *parent, const TOptions *settings)
    : QWidget(parent), FProgramFolder(programFolder), FIsHorizontal(std::move(isHorizontal)), FSettings(settings)
{
    setObjectName(QStringLiteral("fraMenuButtonShortList"));
    MarkAsFrame(this);
    ScrollBox = MakeTileArea(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox);

    FTracker = new TFocusTracker(this);
    // Entering the scroll box by the keyboard hands the focus on to a tile; leaving it restores
    // its tab stop.
    FTracker->OnEnter = [this](QWidget *w) { ControlEntered(w); };
    FTracker->OnExit = [this](QWidget *w) { ControlLeft(w); };
}

QList<TGalleryTile *> TfraMenuButtonShortList::Tiles() const
{
    return TilesOf(ScrollBox->widget());
}

TGalleryTile *TfraMenuButtonShortList::MakeTile(int tag, const QPoint &at, const QString &picture,
                                                const QString &caption, bool withCaption)
{
    // The tile's rectangle uses FTileSize, so LoadButtons has to set the size before any tile is
    // made.
    auto *tile = new TGalleryTile(ScrollBox->widget(), tag, QRect(at, FTileSize), picture, QString(), caption,
                                  withCaption);
    tile->OnClick = [this](TGalleryTile *t) { GuardSlot([this, t] { TileClick(t); }); };
    tile->OnEnter = [this](TGalleryTile *t) { TileEnter(t); };
    tile->show();
    return tile;
}

TGalleryTile *TfraMenuButtonShortList::MakeCustomTile(int tag, const QPoint &at, const QString &picture)
{
    // The words are written over the picture, wrapped to the tile's width in the window's font: in
    // the picture itself they would be cut in the narrow tile and never be translated. Their
    // colours are the picture's; the marked tile shows by its frame, as a set's picture does.
    TGalleryTile *tile = MakeTile(tag, at, picture, QString(), false);
    // The labels sit between two stretches in a layout on the picture, which centres the text
    // vertically.
    auto *face = new QVBoxLayout(tile->Picture());
    face->addStretch();
    const struct {
        const char *name;
        const char *text;
        bool bold;
        QRgb colour;
    } lines[] = {{"lblMoreButtonSets", "More button sets...", true, 0x2E4A6B},
                 {"lblOpenButtonStyle", "Open the Button Style gallery", false, 0x6A7788}};
    for (const auto &line : lines) {
        auto *label = new QLabel(QString::fromLatin1(line.text), tile->Picture());
        label->setObjectName(QString::fromLatin1(line.name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        // A click goes to the picture, which the lock governs.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette colours = label->palette();
        // Readable on the whole face, which runs from white down to light grey.
        colours.setColor(QPalette::WindowText, ReadableOn(QColor(line.colour), {Qt::white, QColor(0xE4, 0xE9, 0xF0)}));
        label->setPalette(colours);
        if (line.bold) {
            QFont bold;
            bold.setBold(true);
            label->setFont(bold);
        }
        face->addWidget(label);
    }
    face->addStretch();
    // Translating the tile under the frame's section gives the two labels their language by object
    // name.
    TranslateFrame(tile, LanguageSection());
    return tile;
}

QString TfraMenuButtonShortList::LanguageSection() const
{
    // Gives "<window name>.fraMenuButtonShortList", so this frame in different windows is
    // translated under separate sections.
    return window()->objectName() + QLatin1Char('.') + objectName();
}

void TfraMenuButtonShortList::ApplyLanguage()
{
    TranslateFrame(this, LanguageSection(), EditTexts::Keep);
}

void TfraMenuButtonShortList::LoadButtons(const TSelectHandler &onSelect)
{
    // Without an orientation callback the list is laid out horizontally.
    FHorizontal = FIsHorizontal ? FIsHorizontal() : true;
    // A horizontal menu gets wide 620 x 86 tiles stacked downwards, and a vertical one gets tall
    // 136 x 279 tiles side by side. The scroll steps of 89 and 142 are one tile plus its gap.
    FTileSize = FHorizontal ? QSize(620, 86) : QSize(136, 279);
    FNotify = true;
    FSelectedIndex = -1;
    FNames.clear();
    FTemplatesDir = NativePath(FProgramFolder, QStringLiteral("Templates\\"));
    const QString orient = OrientationFolder(FHorizontal, QString());
    ListFolderFiles(NativePath(FTemplatesDir, orient + QStringLiteral("Menus\\")),
                    {QStringLiteral("swf"), QStringLiteral("jpg")}, true, FHorizontal, FNames);
    const QString thumbnails = NativePath(FTemplatesDir, orient + QStringLiteral("Menus\\Thumbnail\\"));

    FOnSelect = onSelect;
    int x = 6, y = 3;
    if (FHorizontal)
        ScrollBox->verticalScrollBar()->setSingleStep(89);
    else
        ScrollBox->horizontalScrollBar()->setSingleStep(142);

    TGalleryTile *last = nullptr;
    // Example, horizontal with three names: the tiles sit at y = 3, 92 and 181, the custom tile at
    // (6, 270), and the content is resized to 632 x 359.
    const int shown = std::min(MaxListTiles, int(FNames.size()));
    for (int i = 0; i < shown; ++i) {
        last = MakeTile(i, QPoint(x, y), GalleryThumbnailFile(thumbnails, FNames[i]), FNames[i], true);
        if (FHorizontal) {
            x = 6;
            y += 86 + 3;
        } else {
            y = 3;
            x += 136 + 6;
        }
    }
    // The custom tile's tag equals the number of names, one past the last set. SelectButton finds
    // no name for it, and OpenMoreIfLast recognises it by that tag.
    const int tag = int(FNames.size());
    if (!KeepCustomTile || !FCustomTile) {
        FCustomTile =
            MakeCustomTile(tag, QPoint(x, y), GalleryThumbnailFile(thumbnails, QStringLiteral("CustomButtons.jpg")));
        last = FCustomTile;
    } else {
        // The kept tile still ends the list: it takes the new length and the place after the last set.
        FCustomTile->SetTag(tag);
        FCustomTile->move(x, y);
    }

    QWidget *content = ScrollBox->widget();
    if (FHorizontal)
        content->resize(FTileSize.width() + 12, y + 89);
    else
        content->resize(x + 142, FTileSize.height() + 6);

    // With no current tile, the focus goes to the last tile made: the custom tile when it is new,
    // otherwise the last set tile.
    if (!FCurrentTile)
        FCurrentTile = last;
    // Giving the focus back marks the tile; it never applies a set the user did not pick.
    if (FCurrentTile && CanFocus(FCurrentTile))
        FocusHighlightOnly(FCurrentTile);
    // Lets the new tiles lay out and paint without handling user input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfraMenuButtonShortList::Reload(const TSelectHandler &onSelect)
{
    try {
        // The current tile survives only if it is the kept custom tile. Every other tile is freed
        // below and must not stay referenced.
        if (!KeepCustomTile || FCurrentTile != FCustomTile)
            FCurrentTile = nullptr;
        ClearTiles();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        LoadButtons(onSelect);
    } catch (...) {
        // The tiles made so far stay.
    }
}

void TfraMenuButtonShortList::ClearTiles()
{
    // The view returns to its start before the tiles go.
    ScrollBox->horizontalScrollBar()->setValue(0);
    ScrollBox->verticalScrollBar()->setValue(0);
    for (TGalleryTile *t : Tiles())
        if (!(KeepCustomTile && t == FCustomTile))
            FTracker->Free(t);
}

void TfraMenuButtonShortList::SelectByName(const QString &name)
{
    // With FNotify off, the focus and selection that follow only mark the tile and never call the
    // select handler.
    TBoolGuard quiet(FNotify, false);
    const int index = FNames.indexOf(name);
    // An unknown name leaves the previous FSelectedIndex, so the earlier tile stays marked.
    if (index >= 0)
        FSelectedIndex = index;
    if (TGalleryTile *tile = TileWithTag(ScrollBox->widget(), FSelectedIndex))
        FCurrentTile = tile;
    if (FCurrentTile && CanFocus(FCurrentTile))
        FTracker->Focus(FCurrentTile);
    // The marked tile is seen, wherever it stands in the list.
    if (FCurrentTile)
        ScrollBox->ensureWidgetVisible(FCurrentTile, 0, 0);
}

void TfraMenuButtonShortList::ClearMark()
{
    FCurrentTile = nullptr;
    FSelectedIndex = -1;
    HighlightTile(nullptr);
}

void TfraMenuButtonShortList::SetLocked(bool locked)
{
    for (TGalleryTile *t : Tiles())
        t->SetPictureClickable(!locked);
}

void TfraMenuButtonShortList::TileClick(TGalleryTile *tile)
{
    // From the first click on, the custom tile is kept across reloads.
    KeepCustomTile = true;
    SelectButton(tile);
    OpenMoreIfLast();
}

void TfraMenuButtonShortList::OpenMoreIfLast()
{
    // Only the custom tile's tag equals the name count, so only a click on it opens the full
    // gallery.
    if (FSelectedIndex == FNames.size() && OnOpenMore)
        OnOpenMore();
}

void TfraMenuButtonShortList::TileEnter(TGalleryTile *tile)
{
    // Selecting may call the handler, which can rebuild the list and delete this tile. The guard
    // keeps the highlight from touching a freed tile.
    const QPointer<TGalleryTile> guard(tile);
    FCurrentTile = nullptr;
    SelectButton(tile);
    if (guard)
        HighlightTile(tile);
}

void TfraMenuButtonShortList::HighlightTile(TGalleryTile *tile)
{
    ::HighlightTile(ScrollBox->widget(), tile);
}

void TfraMenuButtonShortList::FocusHighlightOnly(TGalleryTile *tile)
{
    FocusTileWith(FTracker, tile, [this](TGalleryTile *t) { HighlightTile(t); });
}

void TfraMenuButtonShortList::SelectButton(TGalleryTile *tile)
{
    const QPointer<TGalleryTile> guard(tile);
    {
        // FScrollBoxEnterOn is off while the tile takes the focus, so the scroll box's enter does
        // not run ScrollBoxEnter and move the focus again.
        TBoolGuard enterOff(FScrollBoxEnterOn, false);
        if (CanFocus(tile))
            FocusHighlightOnly(tile);
        FCurrentTile = tile;
    }
    // The tile may have been deleted while it took the focus; then nothing more is done.
    if (!guard)
        return;
    const int tag = tile->Tag();
    // A tag outside the names, such as the custom tile's, gives an empty name: the index is stored
    // but no set is applied.
    const QString name = tag >= 0 && tag < FNames.size() ? FNames[tag] : QString();
    FSelectedIndex = tag;
    if (name.isEmpty())
        return;
    // Settings passed to the constructor take precedence over the global Options.
    const TOptions &options = FSettings ? *FSettings : Options;
    if (options.RecentButtonsOnTop)
        PutRecentButtonFirst(ChangeFileExt(name, QString()), FHorizontal);
    if (FNotify && FOnSelect)
        FOnSelect(name);
}

void TfraMenuButtonShortList::ControlEntered(QWidget *w)
{
    GuardSlot([this, w] { DispatchEnter(w, ScrollBox, FScrollBoxEnterOn, [this] { ScrollBoxEnter(); }); });
}

void TfraMenuButtonShortList::ControlLeft(QWidget *w)
{
    if (w == ScrollBox)
        ScrollBoxExit();
}

void TfraMenuButtonShortList::ScrollBoxEnter()
{
    if (FCurrentTile) {
        FocusHighlightOnly(FCurrentTile);
    } else {
        for (TGalleryTile *t : Tiles())
            if (CanFocus(t)) {
                FTracker->Focus(t);
                break;
            }
    }
    // Once a tile has the focus, the scroll box stops taking it, so Shift+Tab from a tile leaves
    // the list instead of landing on the box.
    ScrollBox->setFocusPolicy(Qt::NoFocus);
}

void TfraMenuButtonShortList::ScrollBoxExit()
{
    ScrollBox->setFocusPolicy(Qt::TabFocus);
}

void SelectMenuTemplate(TMenuDesign &design, const QString &name, const std::function<void()> &markChanged,
                        const std::function<void()> &refreshPreview)
{
    design.CurrentMenuFileName = ExtractFileName(name);
    const QString orient = NativePath(design.ProgramFolder(), QStringLiteral("Templates\\") + design.FOrientationDir);
    const QString source = SafePathUnder(orient + QStringLiteral("Menus/"), name);
    const QString target = SafePathUnder(NativePath(design.ProgramFolder(), QStringLiteral("MenuPreview\\")), name);
    // The menu file is copied from the orientation's Menus folder into MenuPreview only when
    // SafePathUnder gives both paths.
    if (!source.isEmpty() && !target.isEmpty())
        CopyFileCompat(source, target);
    // A failure while applying the template XML is held until the change mark and the preview
    // refresh have run, then rethrown to the caller.
    std::exception_ptr failure;
    try {
        const QString templ = FindTemplateFile(orient + QStringLiteral("Template/"), ChangeFileExt(name, QStringLiteral(".xml")));
        if (!templ.isEmpty())
            ApplyTemplateDesign(templ, design);
    } catch (...) {
        failure = std::current_exception();
    }
    if (markChanged)
        markChanged();
    if (refreshPreview)
        refreshPreview();
    if (failure)
        std::rethrow_exception(failure);
}

void RefreshTemplateShortList(TfraMenuButtonShortList &list, const QString &fileName)
{
    // Marks the tile for the file name without calling the select handler.
    list.SelectByName(ExtractFileName(fileName));
}

void CopyLibraryIconToPreview(const QString &programFolder, const QString &name)
{
    // The source uses only the file name under IconLink, while the target keeps the name's folder
    // part under MenuPreview.
    const QString source =
        SafePathUnder(NativePath(programFolder, QStringLiteral("Templates\\IconLink\\")), ExtractFileName(name));
    const QString target = SafePathUnder(NativePath(programFolder, QStringLiteral("MenuPreview\\")), name);
    if (!source.isEmpty() && !target.isEmpty())
        CopyFileCompat(source, target);
}
