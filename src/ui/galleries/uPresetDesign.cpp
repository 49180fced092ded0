/*
 * Lets the user pick a preset menu design from the template folder of the chosen orientation and
 * previews it in a browser pane, building each preview on a worker thread. SelectDesign reads the
 * chosen design and the page options, writes the description into the Preview exchange folder, and
 * hands both documents to a new TRefreshThread. The thread copies the movie, background, sound,
 * logo and icon files into that folder, writes the description and the page, and reports back by
 * job number through a queued signal, so only the current job's page is shown. The dialog waits
 * for a running job before starting another, before OK counts and before closing, since the job
 * borrows its FXmlUtils. Tiles show one page at a time, with two linked rows of page buttons and
 * page combos; ShowPresetDesign runs the dialog and reports Back through backFlag.
 */
#include "uPresetDesign.h"

#include "uPackages.h"
#include "Conversions.h"
#include "FormControls.h"
#include "KeyboardAccess.h"
#include "Errors.h"
#include "FileWrite.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Paths.h"
#include "ReadableColours.h"
#include "Trans.h"
#include "XmlDom.h"
#include "uGlobal.h"
#include "uMenuXml.h"
#include "uPageBuilder.h"
#include "uPageWriters.h"
#include "uPreview.h"
#include "uSettings.h"
#include "uProgramStart.h"
#include "uXMLUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// ---- The preview job ----------------------------------------------------------------------------

namespace {

// One mutex guards the step hook, which SetRefreshStepHook may replace while a job calls Step on
// its worker thread.
QMutex &hookMutex()
{
    static QMutex m;
    return m;
}

RefreshStepHook &stepHook()
{
    static RefreshStepHook hook;
    return hook;
}

// Copies the hook under the lock and calls it outside the lock, so a hook that calls
// SetRefreshStepHook itself does not block on the same mutex, and a slow hook does not hold up a
// replacement.
void Step(const char *name)
{
    RefreshStepHook hook;
    {
        QMutexLocker lock(&hookMutex());
        hook = stepHook();
    }
    if (hook)
        hook(name);
}

// A template file named in a design, found without case under base; "" when the name climbs out,
// is rooted, or names nothing.
QString TemplateSource(const QString &base, const QString &stored)
{
    // A name that fails the check is refused before the file system is searched.
    if (SafePathUnder(base, stored).isEmpty())
        return QString();
    const QString found = FindTemplateFile(base, stored);
    if (found.isEmpty())
        return QString();
    // The real spelling checked once more, so a link cannot lead out of base.
    return SafePathUnder(base, found.mid(WithSlash(base).size()));
}

// Copies base + src into folder under its bare name; failures are ignored. Returns the bare name.
QString CopyNamed(const QString &base, const QString &src, const QString &folder)
{
    const QString bare = ExtractFileName(src);
    const QString from = TemplateSource(base, src);
    const QString to = SafePathUnder(folder, bare);
    // A refused or failed copy still returns the bare name, which the description then stores.
    if (!from.isEmpty() && !to.isEmpty())
        CopyFileCompat(from, to);
    return bare;
}

QByteArray ReadFileBytesOrEmpty(const QString &path)
{
    QFile f(path);
    // A file that does not open gives empty bytes rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Returns the hook it replaces, so a caller can put it back; both moves happen under one lock, so
// Step never copies a half-swapped value.
RefreshStepHook SetRefreshStepHook(RefreshStepHook hook)
{
    QMutexLocker lock(&hookMutex());
    RefreshStepHook previous = std::move(stepHook());
    stepHook() = std::move(hook);
    return previous;
}

TRefreshThread::TRefreshThread(QObject *parent) : QThread(parent) {}

TRefreshThread::~TRefreshThread()
{
    // Waits for run to end, because destroying a QThread that is still running is a fatal error in
    // Qt.
    wait();
}

void TRefreshThread::run()
{
    try {
        RefreshPreview();
        // Set only when every step passed; btnCreateClick reads it after waiting for the job.
        FSucceeded = true;
    } catch (const std::exception &e) {
        // A failed step ends the job quietly; what it wrote so far stays.
        FError = QString::fromUtf8(e.what());
    } catch (...) {
        FError = QStringLiteral("Unknown error");
    }
    // The documents are released on the worker thread on both paths; RefreshPreview also drops
    // them before its last signal.
    FDesignDoc.reset();
    FOptionsDoc.reset();
}

void TRefreshThread::RefreshPreview()
{
    const QString templates = WithSlash(FTemplatesDir);
    const QString x = templates + QStringLiteral("Preview/");
    const QString m = x + QStringLiteral("flashmenu/");
    const QString orient = NativePath(templates, FOrientationDir);
    const QString media = QStringLiteral("flashmenu\\");
    TXMLUtils &xml = *FXmlUtils;

    Step("load");
    // The design is loaded from the dialog's parsed document, then loaded again with its demo
    // element blanked; the demo text travels separately in FDemoBlock.
    xml.LoadXml(FDesignDoc ? QString::fromUtf8(XmlDocumentBytes(*FDesignDoc)) : QString());
    xml.LoadXml(BlankDemoElement(xml.GetXml()));

    Step("movie");
    // The movie and background come from the orientation folder, and the sound, logo and four icon
    // images from the templates root; each stored source is replaced by the bare name of its copy.
    xml.SetMenuFileSrc(CopyNamed(orient, xml.GetMenuFileSrc(), x));
    Step("background");
    xml.SetBackgroundSrc(media + CopyNamed(orient, xml.GetBackgroundSrc(), m));
    Step("sound");
    xml.SetSoundSrc(media + CopyNamed(templates, xml.GetSoundSrc(), m));
    Step("logo");
    xml.SetMainImgSrc(media + CopyNamed(templates, xml.GetMainImgSrc(), m));
    Step("icons");
    for (int n = 1; n <= 4; ++n)
        xml.SetIconLinkImg(n, media + CopyNamed(templates, xml.GetIconLinkImg(n), m));

    Step("size");
    // The page is fitted to the browser pane: with a 900-pixel background and a 700-pixel pane the
    // width becomes 692, and a height over the pane's becomes the pane's.
    int width = xml.GetBackgroundWidth();
    if (FBrowserWidth < width)
        width = FBrowserWidth - 8;
    int height = xml.GetBackgroundHeight();
    if (FBrowserHeight < height)
        height = FBrowserHeight;

    Step("description");
    // Saved together with the demo block the dialog took from the design file.
    SaveMenuXmlFile(x, xml.GetXml(), FDemoBlock);

    Step("script");
    const QString script = x + QStringLiteral("AC_RunActiveContent.js");
    // Copied only when missing, so a copy already in the exchange folder is kept.
    if (!QFileInfo::exists(script)) {
        const QString from = TemplateSource(orient, QStringLiteral("HTML\\AC_RunActiveContent.js"));
        if (!from.isEmpty())
            CopyFileCompat(from, script);
    }

    Step("page");
    TTemplateEnv env;
    // The templates folder's parent, with a trailing slash, serves as the page builder's program
    // folder.
    env.ProgramFolder = QFileInfo(templates + QStringLiteral("..")).absoluteFilePath() + QLatin1Char('/');
    env.UseActiveContentJS = FUseActiveContentJS;
    pugi::xml_document empty;
    // With no options document, the page is built from an empty one and empty options text.
    pugi::xml_document &options = FOptionsDoc ? *FOptionsDoc : empty;
    const QString optionsText =
        options.first_child() ? QString::fromUtf8(XmlDocumentBytes(options)) : QString();
    const QString page = BuildTemplatePageFromDoc(env, options, optionsText, xml.GetMenuFileSrc(), FHorizontal,
                                                  false, width, height);
    const QString pagePath = x + MenuPageFileName;
    WritePageFile(pagePath, page);

    FDesignDoc.reset();
    FOptionsDoc.reset();
    Step("navigate");
    // Queued to the dialog with the job number, so PageWritten can tell a page of an outdated job
    // apart.
    emit PageWritten(FJobNumber, pagePath);
}

// ---- The dialog -------------------------------------------------------------------------------

namespace {

// The page options file, read from the templates folder and copied into the exchange folder on
// each selection.
const QString PageOptionsName = QStringLiteral("HTMLOptions.xml");
// The designed minimum less the window's borders.
const QSize DesignedMinimum(680 - 8, 603 - 27);

} // namespace

// FTemplatesDir is built with WithSlash, so sub-folder names are appended to it directly.
TfrmPresetDesign::TfrmPresetDesign(const QString &templatesDir, bool horizontal, QWidget *parent)
    : QDialog(parent), FTemplatesDir(WithSlash(templatesDir)), FHorizontal(horizontal)
{
    // FormCreate
    setObjectName(QStringLiteral("frmPresetDesign"));
    setWindowTitle(QStringLiteral("Select A Flash Menu Template Design"));
    setWindowFlags((windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
    // Each job borrows this object by pointer while the dialog keeps ownership, which is why the
    // dialog waits for a job before touching it again.
    FXmlUtils = std::make_unique<TXMLUtils>();

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    grbBrowser = new QGroupBox(QStringLiteral("Menu Header Preview "), pnlClient);
    grbBrowser->setObjectName(QStringLiteral("grbBrowser"));
    pnlBrowser = new QFrame(grbBrowser);
    pnlBrowser->setObjectName(QStringLiteral("pnlBrowser"));
    static_cast<QFrame *>(pnlBrowser)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *browserLayout = new QVBoxLayout(pnlBrowser);
    FPane = MakeBrowserPane(pnlBrowser);
    browserLayout->setContentsMargins(1, 1, 1, 1);
    auto *grbLayout = new QVBoxLayout(grbBrowser);
    grbLayout->addWidget(pnlBrowser);

    pnlOptions = new QWidget(pnlClient);
    pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    // Builds one row of Prev and Next buttons, a label and a page combo, named as given; the
    // caller adds them to the returned layout in its own order.
    auto makeRow = [&](const char *panel, QPushButton *&prev, QPushButton *&next, QLabel *&label, QComboBox *&combo,
                       const char *prevName, const char *nextName, const char *labelName, const char *comboName) {
        auto *row = new QWidget(pnlOptions);
        row->setObjectName(QString::fromLatin1(panel));
        prev = MakeNamedButton(prevName, QStringLiteral("< &Prev Theme"), row);
        next = MakeNamedButton(nextName, QStringLiteral("&Next Theme >"), row);
        label = new QLabel(QStringLiteral("Theme"), row);
        label->setObjectName(QString::fromLatin1(labelName));
        combo = new QComboBox(row);
        combo->setObjectName(QString::fromLatin1(comboName));
        // At least 140 wide, and as wide as its longest page caption.
        combo->setMinimumWidth(140);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        return std::make_pair(row, l);
    };
    auto [top, topLayout] = makeRow("pnlRight", btnPrev, btnNext, lblTemplateID, cbTemplateID, "btnPrev", "btnNext",
                                    "lblTemplateID", "cbTemplateID");
    pnlRight = top;
    lblTemplateName = new QLabel(pnlRight);
    lblTemplateName->setObjectName(QStringLiteral("lblTemplateName"));
    lblTemplateName->setTextFormat(Qt::PlainText);
    {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPixelSize(13);
        f.setBold(true);
        lblTemplateName->setFont(f);
        QPalette pal = lblTemplateName->palette();
        // Colour value 3735779 in the platform's blue-green-red order, as far as it reads on the window.
        pal.setColor(QPalette::WindowText, ReadableOn(QColor(0xE3, 0x00, 0x39), {pal.color(QPalette::Window)}));
        lblTemplateName->setPalette(pal);
    }
    // The design's title takes the spare width of the upper row and pushes the page controls to
    // the right.
    topLayout->addWidget(lblTemplateName, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{btnPrev, btnNext, lblTemplateID, cbTemplateID})
        topLayout->addWidget(w);

    grbFlashList = new QGroupBox(QStringLiteral("Select Preset Menu Design"), pnlOptions);
    grbFlashList->setObjectName(QStringLiteral("grbFlashList"));
    ScrollBox = MakeTileArea(grbFlashList);
    // The page geometry matches ShowPage's tile sizes, columns and 11 by 6 spacing, so the two
    // change together.
    HoldWholePage(ScrollBox, horizontal ? TilePageSize(QSize(308, 100), 2, 6, QPoint(11, 6), QSize(11, 6))
                                        : TilePageSize(QSize(146, 462), 6, 6, QPoint(11, 6), QSize(11, 6)));
    auto *listLayout = new QVBoxLayout(grbFlashList);
    listLayout->addWidget(ScrollBox);

    auto [bottom, bottomLayout] = makeRow("pnlRight2", btnPrev2, btnNext2, lblTemplateID2, cbTemplateID2,
                                          "btnPrev2", "btnNext2", "lblTemplateID2", "cbTemplateID2");
    pnlRight2 = bottom;
    // The stretch comes first, so the lower row's controls line up at the right under the upper
    // ones.
    bottomLayout->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{btnPrev2, btnNext2, lblTemplateID2, cbTemplateID2})
        bottomLayout->addWidget(w);

    auto *optionsLayout = new QVBoxLayout(pnlOptions);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addWidget(pnlRight);
    optionsLayout->addWidget(grbFlashList, 1);
    optionsLayout->addWidget(pnlRight2);

    // TntFormShow's layout: the preview above the tiles for horizontal menus, at their left for
    // vertical ones.
    auto *clientLayout = new QBoxLayout(horizontal ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, pnlClient);
    clientLayout->setContentsMargins(8, 8, 8, 8);
    clientLayout->setSpacing(8);
    // The preview gets a fixed height above horizontal menus and a fixed width beside vertical
    // ones; the tiles take the rest.
    if (horizontal)
        grbBrowser->setFixedHeight(179);
    else
        grbBrowser->setFixedWidth(209);
    clientLayout->addWidget(grbBrowser);
    clientLayout->addWidget(pnlOptions, 1);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnBack = MakeNamedButton("btnBack", QStringLiteral("&Back"), pnlBottom);
    btnCreate = MakeNamedButton("btnCreate", QStringLiteral("&OK"), pnlBottom);
    btnCancel = MakeNamedButton("btnCancel", QStringLiteral("&Cancel"), pnlBottom);
    // Enter takes the chosen design wherever the focus is.
    btnCreate->setDefault(true);
    auto *bottomButtons = new QHBoxLayout(pnlBottom);
    bottomButtons->addStretch(1);
    bottomButtons->addWidget(btnBack);
    bottomButtons->addWidget(btnCreate);
    bottomButtons->addWidget(btnCancel);

    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(pnlClient, 1);
    formLayout->addWidget(pnlBottom);

    // Back closes with mrRetry, which ShowPresetDesign turns into backFlag.
    connect(btnBack, &QPushButton::clicked, this, [this] { done(mrRetry); });
    connect(btnCreate, &QPushButton::clicked, this, &TfrmPresetDesign::btnCreateClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNext, &QPushButton::clicked, this, &TfrmPresetDesign::btnNextClick);
    connect(btnNext2, &QPushButton::clicked, this, &TfrmPresetDesign::btnNextClick);
    connect(btnPrev, &QPushButton::clicked, this, &TfrmPresetDesign::btnPrevClick);
    connect(btnPrev2, &QPushButton::clicked, this, &TfrmPresetDesign::btnPrevClick);
    // activated fires only on the user's choice, so setting the combos in code never runs these
    // handlers.
    connect(cbTemplateID, &QComboBox::activated, this, &TfrmPresetDesign::cbTemplateIDChange);
    connect(cbTemplateID2, &QComboBox::activated, this, &TfrmPresetDesign::cbTemplateID2Change);

    FTracker = new TFocusTracker(this);
    FTracker->OnEnter = [this](QWidget *w) { ControlEntered(w); };
    FTracker->OnExit = [this](QWidget *w) { ControlLeft(w); };

    // The language files name this dialog's section so.
    TranslateForm(this, QStringLiteral("frmPresentDesign"));
    SetFormFont();
    // The lower row copies the upper row's translated texts, so only the upper row needs
    // translating.
    btnPrev2->setText(btnPrev->text());
    btnNext2->setText(btnNext->text());
    lblTemplateID2->setText(lblTemplateID->text());
    // Vertical menus start wider, for the preview beside the tiles.
    resize(horizontal ? QSize(672, 641) : QSize(672 + 215, 641 + 5));
    FitWindowToControls(this, DesignedMinimum);

    qApp->installEventFilter(this);
    // Both rows of page buttons carry the same letters: the upper row's act on them.
    ActOnSharedMnemonics(this);
}

TfrmPresetDesign::~TfrmPresetDesign()
{
    qApp->removeEventFilter(this);
    // Set before the wait, so SelectDesign and PageWritten ignore anything that arrives while the
    // dialog is going away.
    FClosing = true;
    // The job borrows FXmlUtils and writes the exchange folder: it ends before either goes.
    WaitForRefresh();
    delete FRefreshThread;
    FRefreshThread = nullptr;
    // The tiles go before the fields they call back into.
    FTracker->OnEnter = nullptr;
    FTracker->OnExit = nullptr;
    ClearTiles();
}

QString TfrmPresetDesign::DesignFolder() const
{
    return NativePath(FTemplatesDir, OrientationFolder(FHorizontal, QStringLiteral("Template\\")));
}

QString TfrmPresetDesign::ExchangeFolder() const
{
    return FTemplatesDir + QStringLiteral("Preview/");
}

// Blocks the GUI thread until the current job has ended; without a job it returns at once.
void TfrmPresetDesign::WaitForRefresh()
{
    if (FRefreshThread)
        FRefreshThread->wait();
}

void TfrmPresetDesign::SetFormFont()
{
    ApplyLanguageFont(this, LanguageName);
    // For French, the page combos lose 8 pixels of minimum width and gain an 8-pixel left margin.
    if (LanguageName == QLatin1String("French"))
        for (QComboBox *cb : {cbTemplateID, cbTemplateID2}) {
            cb->setMinimumWidth(cb->minimumWidth() - 8);
            cb->setContentsMargins(8, 0, 0, 0);
        }
}

void TfrmPresetDesign::LoadDesigns()
{
    FDesignNames.clear();
    // Package templates come first, then the others. There is one caption per page, so a combo
    // index is a page number.
    ListPackageTemplates(DesignFolder(), FDesignNames);
    ListOtherTemplates(DesignFolder(), FDesignNames);
    QStringList captions = GalleryPageCaptions(FDesignNames, FPager.PageSize());
    ReplacePackageCaptions(captions);
    for (QComboBox *cb : {cbTemplateID, cbTemplateID2}) {
        // Blocked so that refilling does not announce a change.
        const QSignalBlocker block(cb);
        cb->clear();
        cb->addItems(captions);
        cb->setCurrentIndex(captions.isEmpty() ? -1 : 0);
    }
    ShowTemplateName();
    // The page captions and the title decide the rows' widths.
    FitWindowToControls(this, DesignedMinimum);
    ShowPage(FPager.Open(0, int(FDesignNames.size())));
    UpdateNavButtons();
}

void TfrmPresetDesign::ShowTemplateName()
{
    // Plain text: an "&" of a title shows as itself.
    lblTemplateName->setText(cbTemplateID->currentText());
}

QList<TGalleryTile *> TfrmPresetDesign::Tiles() const
{
    return TilesOf(ScrollBox->widget());
}

void TfrmPresetDesign::ClearTiles()
{
    // It points at a tile about to be freed.
    FFocusedTile = nullptr;
    for (TGalleryTile *tile : Tiles())
        FTracker->Free(tile);
}

void TfrmPresetDesign::ShowPage(const TPageView &view)
{
    ClearTiles();
    FFirstTile = nullptr;
    const QSize size = FHorizontal ? QSize(308, 100) : QSize(146, 462);
    const int perRow = FHorizontal ? 2 : 6;
    const QString thumbnails = DesignFolder() + QStringLiteral("Thumbnail/");
    const QString noImage = GalleryThumbnailFile(thumbnails, QString());
    QWidget *content = ScrollBox->widget();
    int left = 11, top = 6, right = 0, lowest = 0;
    // While the tiles are built, the page buttons, combos and selections ignore events that a new
    // tile may set off.
    const TBoolGuard building(FBuilding, true);
    // Horizontal: 308-wide tiles step 319 pixels, and after two tiles left is 649, past 2 × 319 =
    // 638, so a new row starts. Vertical: 146-wide tiles step 157, and after six tiles left is
    // 953, past 942.
    for (int i = view.First; i < view.First + view.Count; ++i) {
        const QString &id = FDesignNames[i];
        auto *tile = new TGalleryTile(content, i, QRect(QPoint(left, top), size), GalleryThumbnailFile(thumbnails, id),
                                      noImage, id, true);
        tile->setObjectName(QStringLiteral("tile%1").arg(i));
        tile->OnEnter = [this](TGalleryTile *t) { PanelEnter(t); };
        tile->OnClick = [this](TGalleryTile *t) { GuardSlot([this, t] { SelectDesign(t); }); };
        tile->OnEdge = [this](TGalleryTile *, bool forward) {
            TurnPageByArrow(forward, btnNext, btnPrev, ScrollBox->widget());
        };
        tile->show();
        // The page's first tile, which ScrollBoxEnter focuses the first time the area is entered.
        if (!FFirstTile)
            FFirstTile = tile;
        right = std::max(right, left + size.width());
        lowest = std::max(lowest, top + size.height());
        left += size.width() + 11;
        if ((size.width() + 11) * perRow < left) {
            left = 11;
            top += size.height() + 6;
        }
    }
    // Sized to the farthest tile plus one spacing, so the scroll range covers the whole page.
    content->resize(right + 11, lowest + 6);
}

void TfrmPresetDesign::UpdateNavButtons()
{
    btnNext->setEnabled(FPager.NextEnabled);
    btnPrev->setEnabled(FPager.PrevEnabled);
    // The lower row mirrors the upper row's state.
    btnNext2->setEnabled(btnNext->isEnabled());
    btnPrev2->setEnabled(btnPrev->isEnabled());
}

void TfrmPresetDesign::btnNextClick()
{
    // Ignored while a page is being built.
    if (FBuilding)
        return;
    // Both Next buttons are disabled at once against a second click; UpdateNavButtons sets them
    // again from the pager.
    btnNext->setEnabled(false);
    btnNext2->setEnabled(false);
    for (QComboBox *cb : {cbTemplateID, cbTemplateID2}) {
        const QSignalBlocker block(cb);
        // Each combo steps one page forward, kept within its items; blocking the signals keeps the
        // step from moving the page again.
        cb->setCurrentIndex(std::min(cb->currentIndex() + 1, cb->count() - 1));
    }
    ShowPage(FPager.Next(int(FDesignNames.size())));
    UpdateNavButtons();
    // The focus returns to the tile area, and ScrollBoxEnter decides which tile gets it.
    FTracker->Focus(ScrollBox);
    ShowTemplateName();
}

void TfrmPresetDesign::btnPrevClick()
{
    if (FBuilding)
        return;
    btnPrev->setEnabled(false);
    btnPrev2->setEnabled(false);
    for (QComboBox *cb : {cbTemplateID, cbTemplateID2}) {
        const QSignalBlocker block(cb);
        cb->setCurrentIndex(std::max(cb->currentIndex() - 1, 0));
    }
    ShowPage(FPager.Prev(int(FDesignNames.size())));
    UpdateNavButtons();
    FTracker->Focus(ScrollBox);
    ShowTemplateName();
}

void TfrmPresetDesign::cbTemplateIDChange()
{
    // An index of -1 means the combo is empty.
    if (FBuilding || cbTemplateID->currentIndex() < 0)
        return;
    const int k = cbTemplateID->currentIndex();
    // The combo index is the page number.
    ShowPage(FPager.JumpTo(k, int(FDesignNames.size())));
    UpdateNavButtons();
    FTracker->Focus(ScrollBox);
    {
        const QSignalBlocker block(cbTemplateID2);
        // Keeps the lower combo on the same page without running its handler.
        cbTemplateID2->setCurrentIndex(k);
    }
    ShowTemplateName();
}

void TfrmPresetDesign::cbTemplateID2Change()
{
    if (FBuilding)
        return;
    {
        const QSignalBlocker block(cbTemplateID);
        // The upper combo takes the lower one's index, then the upper handler does the rest, so
        // both rows act the same.
        cbTemplateID->setCurrentIndex(cbTemplateID2->currentIndex());
    }
    cbTemplateIDChange();
}

void TfrmPresetDesign::SelectDesign(TGalleryTile *sender)
{
    // Ignored while tiles are built or the dialog closes.
    if (FBuilding || FClosing || !sender)
        return;
    // While the focus moves to the chosen tile, ScrollBoxEnter must not run; the QPointer notices
    // if the focus change freed the tile.
    const TBoolGuard enterOff(FScrollBoxEnterOn, false);
    const QPointer<TGalleryTile> guard(sender);
    // The focus only highlights the tile: it is selected once, here.
    FocusTileWith(FTracker, sender, [this](TGalleryTile *t) { LitePanelEnter(t); });
    if (!guard)
        return;
    // Tag is the tile's index in FDesignNames.
    const QString id = FDesignNames.value(sender->Tag());
    const QString xmlName = id + QStringLiteral(".xml");
    const QString folder = DesignFolder();
    // A design is stored either as id.xml or under its bare name; the .xml form is taken when that
    // file exists and its name stays inside the folder.
    FSelectedDesign = !SafePathUnder(folder, xmlName).isEmpty() && QFileInfo(folder + xmlName).isFile() ? xmlName : id;

    // The running job owns the exchange folder and FXmlUtils until it ends.
    WaitForRefresh();

    const QString x = ExchangeFolder();
    QDir().mkpath(x + QStringLiteral("flashmenu"));
    const QString designFile = SafePathUnder(folder, FSelectedDesign);
    // The demo element is read from the design file itself, since the job blanks that element in
    // the description and needs the original.
    const QString demo = designFile.isEmpty() ? QString() : ExtractDemoElement(designFile);
    auto design = std::make_unique<pugi::xml_document>();
    if (designFile.isEmpty() || !ParseXmlBytes(*design, ReadFileBytesOrEmpty(designFile))) {
        // A design that does not read gives no preview set: it cannot be chosen, and the exchange
        // folder is not overwritten with an empty description.
        FSelectedDesign.clear();
        FUnreadableDesign = true;
        if (FRefreshThread)
            FRefreshThread->FJobNumber = 0;  // its page, if still on the way, is not shown any more
        Browser()->Navigate(QStringLiteral("about:blank"));
        return;
    }
    try {
        WriteMenuXmlFiles(x, XmlDocumentBytes(*design));
    } catch (const Exception &) {
        // The job writes the description again; a folder that takes nothing fails it there.
    }
    auto options = std::make_unique<pugi::xml_document>();
    const QString optionsFile = FTemplatesDir + PageOptionsName;
    // The parse result is not checked: the job works with whatever the options document holds, and
    // treats a document without children as no options.
    ParseXmlBytes(*options, ReadFileBytesOrEmpty(optionsFile));
    // The options file is copied as it is, whether or not it parsed.
    CopyFileCompat(optionsFile, x + PageOptionsName);
    StartRefresh(std::move(design), std::move(options), demo);
}

void TfrmPresetDesign::StartRefresh(std::unique_ptr<pugi::xml_document> design,
                                    std::unique_ptr<pugi::xml_document> options, const QString &demoBlock)
{
    // A new job clears the unreadable mark left by an earlier selection.
    FUnreadableDesign = false;
    auto *job = new TRefreshThread(this);
    job->FTemplatesDir = FTemplatesDir;
    job->FXmlUtils = FXmlUtils.get();
    // The pane's size at this moment, read on the GUI thread, bounds the page the job writes.
    const QSize size = Browser()->Size();
    job->FBrowserWidth = size.width();
    job->FBrowserHeight = size.height();
    job->FDesignDoc = std::move(design);
    job->FOptionsDoc = std::move(options);
    job->FDemoBlock = demoBlock;
    job->FHorizontal = FHorizontal;
    job->FOrientationDir = OrientationFolder(FHorizontal, QString());
    job->FUseActiveContentJS = Options.UseActiveContentJS;
    // Numbers start at 1 and grow with each job; 0 is kept for a job whose page must not be shown.
    job->FJobNumber = ++FJobCounter;
    // Queued because the signal is sent from the worker thread; the slot runs on the dialog's
    // thread.
    connect(job, &TRefreshThread::PageWritten, this, &TfrmPresetDesign::PageWritten, Qt::QueuedConnection);
    delete FRefreshThread;  // ended: WaitForRefresh ran before anything was written
    FRefreshThread = job;
    job->start();
}

void TfrmPresetDesign::PageWritten(quint64 job, const QString &page)
{
    // Only the current job's page is shown. Example: job 3 ends and queues its page, the user
    // picks another tile and job 4 starts; when job 3's signal arrives, FRefreshThread is job 4,
    // so the page is dropped.
    if (!FClosing && FRefreshThread && job == FRefreshThread->FJobNumber && job != 0)
        Browser()->Navigate(page);
}

void TfrmPresetDesign::LitePanelEnter(TGalleryTile *tile)
{
    HighlightTile(ScrollBox->widget(), tile);
}

void TfrmPresetDesign::PanelEnter(TGalleryTile *tile)
{
    const QPointer<TGalleryTile> guard(tile);
    // Entering a tile anew forgets the remembered tile; the selection may free the tile, hence the
    // guard.
    FFocusedTile = nullptr;
    SelectDesign(tile);
    if (guard)
        LitePanelEnter(tile);
}

void TfrmPresetDesign::ControlEntered(QWidget *w)
{
    // Entering the scroll box itself runs ScrollBoxEnter only while FScrollBoxEnterOn is set.
    GuardSlot([this, w] { DispatchEnter(w, ScrollBox, FScrollBoxEnterOn, [this] { ScrollBoxEnter(); }); });
}

void TfrmPresetDesign::ControlLeft(QWidget *w)
{
    if (w == ScrollBox)
        ScrollBoxExit();
}

void TfrmPresetDesign::ScrollBoxEnter()
{
    if (FFocusedTile) {
        // Back in the tile area: the tile that had the focus is highlighted again, not selected again.
        const QPointer<TGalleryTile> tile = FFocusedTile;
        FocusTileWith(FTracker, tile, [this](TGalleryTile *t) { LitePanelEnter(t); });
        if (tile)
            LitePanelEnter(tile);
    } else if (FFirstTile) {
        // The first entry after a page is shown focuses that page's first tile, once.
        const QPointer<TGalleryTile> tile = FFirstTile;
        FFirstTile = nullptr;
        FTracker->Focus(tile);
    } else {
        // Otherwise the first tile is focused, unless a tile or another child inside the area
        // already has the focus.
        QWidget *active = FTracker->Active();
        const QList<TGalleryTile *> tiles = Tiles();
        if (!tiles.isEmpty() && !(active && active != ScrollBox && ScrollBox->isAncestorOf(active)))
            FTracker->Focus(tiles.first());
    }
    // While the focus is inside, the scroll box itself takes none, so Tab does not stop on it;
    // ScrollBoxExit lets Tab reach it again.
    ScrollBox->setFocusPolicy(Qt::NoFocus);
}

void TfrmPresetDesign::ScrollBoxExit()
{
    ScrollBox->setFocusPolicy(Qt::TabFocus);
}

void TfrmPresetDesign::FormActivate()
{
    // Focusing the tile area hands the focus on to a tile through ScrollBoxEnter.
    FTracker->Focus(ScrollBox);
}

void TfrmPresetDesign::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Queued so that the focus is set after the dialog has finished showing.
    QMetaObject::invokeMethod(this, [this] { FormActivate(); }, Qt::QueuedConnection);
}

void TfrmPresetDesign::mouseDoubleClickEvent(QMouseEvent *event)
{
    QDialog::mouseDoubleClickEvent(event);
    // A double click that reaches the dialog counts as OK; btnCreateClick still checks the choice.
    btnCreateClick();
}

bool TfrmPresetDesign::eventFilter(QObject *watched, QEvent *event)
{
    // The tile that had the focus when the user tabbed or clicked away takes it back on return.
    const bool tab = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab;
    const bool click = event->type() == QEvent::MouseButtonPress &&
                       static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    // Only while this dialog is the active window, so events in other windows leave the remembered
    // tile alone.
    if ((tab || click) && isActiveWindow())
        if (auto *tile = qobject_cast<TGalleryTile *>(FTracker->Active()); tile && ScrollBox->isAncestorOf(tile))
            FFocusedTile = tile;
    return QDialog::eventFilter(watched, event);
}

void TfrmPresetDesign::btnCreateClick()
{
    // The choice is the preview set the job leaves: it has to be complete before OK counts.
    WaitForRefresh();
    // A job numbered 0 was written off by an unreadable selection and is not judged here;
    // FUnreadableDesign covers that case.
    const bool jobFailed = FRefreshThread && FRefreshThread->FJobNumber != 0 && !FRefreshThread->Succeeded();
    if (jobFailed || FUnreadableDesign) {
        // The failed choice is dropped, and OK keeps refusing until another tile starts a job that
        // succeeds.
        FSelectedDesign.clear();
        QString text = QStringLiteral("The preview of the selected design could not be made.");
        if (jobFailed && !FRefreshThread->ErrorText().isEmpty())
            text += QStringLiteral("\n\n") + FRefreshThread->ErrorText();
        ShowPlainMessage(text);
        return;
    }
    if (FSelectedDesign.isEmpty()) {
        ShowPlainMessage(LangMsg(66));
        return;
    }
    accept();
}

void TfrmPresetDesign::done(int result)
{
    // Every way of closing waits for the job first, since the job borrows FXmlUtils and writes the
    // exchange folder.
    WaitForRefresh();
    FClosing = true;
    QDialog::done(result);
}

bool ShowPresetDesign(const QString &templatesDir, bool horizontal, bool &backFlag, QWidget *parent)
{
    TfrmPresetDesign dialog(templatesDir, horizontal, parent);
    // The designs are listed before exec, so the first page is there when the dialog shows.
    dialog.LoadDesigns();
    // On entry backFlag says whether to offer Back; on return it is true only when Back closed the
    // dialog.
    dialog.btnBack->setVisible(backFlag);
    backFlag = false;
    const int result = dialog.exec();
    if (result == mrRetry)
        backFlag = true;
    // True only for OK.
    return result == QDialog::Accepted;
}
