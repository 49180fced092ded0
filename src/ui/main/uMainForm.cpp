// The main window's controls as designed: the horizontal arrangement. The vertical one is made from
// it by the layout step (uMainLayout.cpp).
#include "AlignPanel.h"
#include "ColorGrid.h"
#include "FormControls.h"
#include "MainWindowParts.h"
#include "fra_ColorEdit.h"
#include "fra_FileEdit.h"
#include "fra_MenuButtonShortList.h"
#include "uMain.h"
#include "ProgramPicture.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Builds the main window's widgets, menus, actions and signal wiring, each named after the member
// it is stored in. A few local helpers create named frames, labels, radio groups and sliders.
// `CreateActions` must run first, because the menus, tool bar, centre buttons and bottom buttons
// all reuse its actions. `CreateCenter` builds the pages in a fixed order. The advanced page needs
// `tabAdvancedButtonStyle` from the flash options page and `pnlTopBrowser` from
// `CreateBrowserPanel`. The HTML page connects `cgFlashColorPalette`, which the flash options page
// creates. All state lives in `TfrmMain` members such as `FDesign`, `FAppDir` and the widget
// pointers, and the event filters installed here send input to this form's `eventFilter`.
template <typename T>
T *Named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Creates a named frame and attaches an aligner to it. For a Top or Bottom alignment, `size`
// becomes the height and the width is kept. Any other alignment except None sets the width
// instead, so `Panel(p, "x", TAlign::Left, 22)` gives a frame 22 pixels wide. The extent is set
// before `SetAlign` is called, so the aligned edge already has its size when the alignment is
// registered. With `TAlign::None` the frame is left unsized and unaligned, and the caller places
// it.
QFrame *Panel(QWidget *parent, const char *name, TAlign align = TAlign::None, int size = 0)
{
    auto *panel = Named(new QFrame(parent), name);
    AttachAligner(panel);
    if (align == TAlign::Top || align == TAlign::Bottom)
        panel->resize(panel->width(), size);
    else if (align != TAlign::None)
        panel->resize(size, panel->height());
    if (align != TAlign::None)
        SetAlign(panel, align);
    return panel;
}

// The optional bold font is applied before `adjustSize`, so the label is sized for the bold text;
// setting the font afterwards could clip it. Only the position comes from the caller, and the size
// always follows the text.
QLabel *Label(QWidget *parent, const char *name, const QString &text, int x, int y, bool bold = false)
{
    auto *label = Named(new QLabel(text, parent), name);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->adjustSize();
    label->move(x, y);
    return label;
}

// Stacks one radio button per item, 22 pixels apart from y = 22, so three items sit at 22, 44 and
// 66 inside a 100-pixel box. The buttons share the group box as their parent, so Qt's
// auto-exclusivity makes them act as one choice without a `QButtonGroup`. No button starts
// checked, and the caller finds them again with `findChildren`.
QGroupBox *RadioGroup(QWidget *parent, const char *name, const QString &title, const QStringList &items,
                      const QRect &geometry)
{
    auto *group = Named(new QGroupBox(title, parent), name);
    group->setGeometry(geometry);
    int y = 22;
    for (const QString &item : items) {
        auto *b = new QRadioButton(item, group);
        b->move(12, y);
        b->adjustSize();
        y += 22;
    }
    return group;
}

// The slider the way the designer's track bars look: ticks, a page and line step.
QSlider *TrackBar(QWidget *parent, const char *name, Qt::Orientation o, int max, int position)
{
    // The range is set before the value. With `tbBackgroundTrans`, for example, a position of 100
    // set against the default 0 to 99 range would be clamped to 99. Page and line steps keep Qt's
    // defaults; only the tick interval is set, at 10.
    auto *bar = Named(new QSlider(o, parent), name);
    bar->setRange(0, max);
    bar->setValue(position);
    bar->setTickInterval(10);
    return bar;
}

// Menu and tool-button pictures from the style, so that they fit the desktop.
QIcon StdIcon(QStyle::StandardPixmap p)
{
    return QApplication::style()->standardIcon(p);
}

} // namespace

// Draws the "click to add" picture: a rounded box holding "+  " followed by the hint. The
// horizontal picture is 160x44 and the vertical one 150x26, each filled white before painting.
QPixmap DefaultHintPicture(bool vertical, const QString &hint)
{
    QPixmap pm = ScreenPixmap(vertical ? QSize(150, 26) : QSize(160, 44));
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x00, 0x66, 0xCC), 1.4));
    p.setBrush(QColor(0xBB, 0xD7, 0xFF));
    // The horizontal box starts at y = 12 with a height of 22, leaving the upper part of the
    // picture free so the box can grow upward into it.
    QRect box = vertical ? QRect(2, 3, 146, 20) : QRect(4, 12, 150, 22);
    QFont f = p.font();
    f.setPointSize(8);
    // A hint too long for the box takes a second line where the picture has room for one, then a
    // smaller size, so that it shows whole.
    const QString text = QStringLiteral("+  ") + hint;
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // Only the horizontal picture grows. When the text is wider than 142 pixels (the 150-pixel box
    // minus 8), the box becomes 38 pixels high from y = 3, giving word wrap room for a second
    // line.
    if (!vertical && QFontMetrics(f).horizontalAdvance(text) > box.width() - 8)
        box = QRect(4, 3, 150, 38);
    // Tries point sizes 8, 7, 6 and 5, stopping at the first whose wrapped bounding rectangle fits
    // inside the box less its 4-pixel and 1-pixel insets. If none fits, the font keeps the last
    // size tried, which is 5.
    for (int size = 8; size > 4; --size) {
        f.setPointSize(size);
        if (box.adjusted(4, 1, -4, -1).contains(QFontMetrics(f).boundingRect(box.adjusted(4, 1, -4, -1), flags, text)))
            break;
    }
    // The box is drawn while the outline pen and fill brush are still set; the pen is only changed
    // for the text afterwards, so the order of these calls matters.
    p.drawRoundedRect(box, 4, 4);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x33, 0x66));
    p.drawText(box, flags, text);
    return pm;
}

// Creates every command as a `QAction` owned by the form and connects it to its handler. The
// menus, tool bar and buttons built later share these actions, so they must exist before any of
// those.
void TfrmMain::CreateActions()
{
    // `SP_CustomBase` is the default argument and marks "no icon", so actions such as Save As,
    // Update and Exit get no style picture.
    auto make = [this](const char *name, const QString &caption, QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
        auto *a = Named(new QAction(caption, this), name);
        if (icon != QStyle::SP_CustomBase)
            a->setIcon(StdIcon(icon));
        return a;
    };
    a_New = make("a_New", QStringLiteral("&New..."), QStyle::SP_FileIcon);
    a_New->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    a_LoadSWF = make("a_LoadSWF", QStringLiteral("L&oad Menu..."), QStyle::SP_DialogOpenButton);
    a_LoadSWF->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    a_Save = make("a_Save", QStringLiteral("&Save"), QStyle::SP_DialogSaveButton);
    a_Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    a_SaveAs = make("a_SaveAs", QStringLiteral("Save &As..."));
    a_Publish = make("a_Publish", QStringLiteral("&Publish..."), QStyle::SP_ArrowUp);
    a_Refresh = make("a_Refresh", QStringLiteral("Refres&h"), QStyle::SP_BrowserReload);
    a_Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    a_Preview = make("a_Preview", QStringLiteral("Previe&w"), QStyle::SP_DesktopIcon);
    a_BackgoundStyle = make("a_BackgoundStyle", QStringLiteral("&Bgrd. Style..."), QStyle::SP_DirHomeIcon);
    a_OpenPreview = make("a_OpenPreview", QStringLiteral("&Button Style..."), QStyle::SP_FileDialogDetailedView);
    a_Update = make("a_Update", QStringLiteral("&Update Project"));
    a_InstallTemplate = make("a_InstallTemplate", QStringLiteral("Install &Template"), QStyle::SP_DriveHDIcon);
    a_InstallTemplate->setToolTip(QStringLiteral("Install Template"));
    a_AddMenuButton = make("a_AddMenuButton", QStringLiteral("[&Add New Menu]"));
    a_About = make("a_About", QStringLiteral("Abo&ut..."), QStyle::SP_MessageBoxInformation);
    a_Exit = make("a_Exit", QStringLiteral("E&xit"));

    connect(a_New, &QAction::triggered, this, &TfrmMain::a_NewExecute);
    connect(a_LoadSWF, &QAction::triggered, this, &TfrmMain::a_LoadSWFExecute);
    connect(a_Save, &QAction::triggered, this, &TfrmMain::a_SaveExecute);
    connect(a_SaveAs, &QAction::triggered, this, &TfrmMain::a_SaveAsExecute);
    connect(a_Publish, &QAction::triggered, this, &TfrmMain::a_PublishExecute);
    connect(a_Refresh, &QAction::triggered, this, &TfrmMain::a_RefreshExecute);
    connect(a_Preview, &QAction::triggered, this, &TfrmMain::a_PreviewExecute);
    connect(a_OpenPreview, &QAction::triggered, this, &TfrmMain::a_OpenPreviewExecute);
    connect(a_AddMenuButton, &QAction::triggered, this, &TfrmMain::a_AddMenuButtonExecute);
    connect(a_About, &QAction::triggered, this, &TfrmMain::a_AboutExecute);
    connect(a_Exit, &QAction::triggered, this, &TfrmMain::a_ExitExecute);
    // Each of these four actions has a keyboard shortcut. `WindowShortcut` keeps that shortcut
    // active whenever any widget in this window has focus.
    for (QAction *a : {a_New, a_LoadSWF, a_Save, a_Refresh})
        a->setShortcutContext(Qt::WindowShortcut);
    // The background gallery, Update Project, Install Template and the about box come with their
    // own dialogs; until those are part of the program the commands stay off.
    connect(a_BackgoundStyle, &QAction::triggered, this, &TfrmMain::a_BackgoundStyleExecute);
    connect(a_InstallTemplate, &QAction::triggered, this, &TfrmMain::a_InstallTemplateExecute);
    connect(a_Update, &QAction::triggered, this, &TfrmMain::a_UpdateExecute);
}

// Fills the menu bar from the actions made by `CreateActions`, so it has to run after that method.
void TfrmMain::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    miFile = Named(bar->addMenu(QStringLiteral("&File")), "miFile");
    miFile->addAction(a_New);
    miFile->addSeparator();
    miFile->addAction(a_LoadSWF);
    miFile->addAction(a_Save);
    miFile->addAction(a_SaveAs);
    miFile->addSeparator();
    miFile->addAction(a_Publish);
    miFile->addAction(a_InstallTemplate);
    miFile->addAction(a_Update);
    miFile->addSeparator();
    // The Recent Projects submenu, like Language below, is left empty here; only the menu object
    // is created and stored.
    miRecent = Named(miFile->addMenu(QStringLiteral("&Recent Projects")), "miRecent");
    miFile->addSeparator();
    // File > Exit is its own action, connected to `miExitClick`, and does not reuse `a_Exit`.
    miExit = Named(miFile->addAction(QStringLiteral("E&xit"), this, &TfrmMain::miExitClick), "miExit");

    miEdit = Named(bar->addMenu(QStringLiteral("&Edit")), "miEdit");
    miEdit->addAction(a_Refresh);
    miEdit->addSeparator();
    miEdit->addAction(a_BackgoundStyle);
    miEdit->addAction(a_OpenPreview);
    miIconLinksOptions = Named(miEdit->addAction(QStringLiteral("Icon Link &Options...")), "miIconLinksOptions");

    miOption = Named(bar->addMenu(QStringLiteral("Op&tions")), "miOption");
    miLanguage = Named(miOption->addMenu(QStringLiteral("Language")), "miLanguage");
    miSettings = Named(miOption->addAction(QStringLiteral("Settings...")), "miSettings");

    miHelp = Named(bar->addMenu(QStringLiteral("&Help")), "miHelp");
    Named(miHelp->addAction(QStringLiteral("Online User Guide"), this, &TfrmMain::miUserGuideClick), "miUserGuide");
    Named(miHelp->addAction(QStringLiteral("Contact Support"), this, &TfrmMain::miSupportClick), "miSupport");
    miHelp->addSeparator();
    Named(miHelp->addAction(QStringLiteral("Online Template Library"), this, &TfrmMain::miH_MB1Click), "miH_MB1");
    miHelp->addSeparator();
    miHelp->addAction(a_About);
    connect(miSettings, &QAction::triggered, this, &TfrmMain::miSettingsClick);
    // The menu item passes 1 to `acIconLinkoptionsExecute`; the lambda is needed because the
    // triggered signal carries no such argument.
    connect(miIconLinksOptions, &QAction::triggered, this, [this] { acIconLinkoptionsExecute(1); });
    // The link options popup starts with no entries and is owned by the form.
    pmLinkOptions = Named(new QMenu(this), "pmLinkOptions");
}

// Builds a fixed, non-floating tool bar from a table of entries. An entry with a null action adds
// a separator, so the table's order is the tool bar's order.
void TfrmMain::CreateToolBar()
{
    ToolBar = Named(addToolBar(QStringLiteral("ToolBar")), "ToolBar");
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(24, 24));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    struct Item {
        QAction *action;
        const char *name;
        const char *caption;
        const char *hint;
    };
    const Item items[] = {
        {a_New, "tbNew", "&New", "Create a new project"},
        {a_LoadSWF, "tbLoad", "L&oad Menu", "Open an project file"},
        {a_Save, "tbSave", "&Save", "Save project"},
        {a_Publish, "tbPublish", "&Publish", "Publish your project"},
        {nullptr, nullptr, nullptr, nullptr},
        {a_Refresh, "tbRefersh", "&Refresh", "Refresh current preview"},
        {a_Preview, "tbPreview", "Previe&w", "Preview in browser"},
        {nullptr, nullptr, nullptr, nullptr},
        {a_BackgoundStyle, "tbBackgroundStyle", "Background", "Select background of your flash menu"},
        {a_OpenPreview, "tbButtonStyle", "Button St&yle", "Select your button style"},
        {nullptr, nullptr, nullptr, nullptr},
        {a_InstallTemplate, "tbInstallTemplate", "&Install", "Install Template"},
        {nullptr, nullptr, nullptr, nullptr},
        {a_About, "tbAbout", "Abo&ut", "About Tolvanar"},
    };
    for (const Item &item : items) {
        if (!item.action) {
            ToolBar->addSeparator();
            continue;
        }
        // A button of its own, so that its caption and hint can differ from the menu's.
        auto *b = Named(new QToolButton(ToolBar), item.name);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(item.action->icon());
        b->setText(QString::fromLatin1(item.caption));
        b->setToolTip(QString::fromLatin1(item.hint));
        b->setAutoRaise(true);
        b->setMinimumSize(70, 44);
        QAction *action = item.action;
        // The button forwards its click to the action, so the menu and the tool bar run the same
        // handler.
        connect(b, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, b, &QWidget::setEnabled);
        // `enabledChanged` only reports later changes, so the button copies the action's current
        // state once here; otherwise an action disabled before this point would show an enabled
        // button.
        b->setEnabled(action->isEnabled());
        ToolBar->addWidget(b);
    }
    // A final separator is added after the last button.
    ToolBar->addSeparator();
}

// Builds the preview strip at the top of the central widget. It holds the web view inside a border
// panel, the vertical and horizontal position sliders, and a bottom line with the coordinate
// readout, the mute check box and the Adjust radio buttons.
void TfrmMain::CreateBrowserPanel()
{
    pnlBrowser = Panel(centralWidget(), "pnlBrowser", TAlign::Top, 225);
    pnlBrowser->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The aligner is attached a second time, now with 1-pixel margins on all sides to match the
    // sunken frame set just above.
    AttachAligner(pnlBrowser, QMargins(1, 1, 1, 1));

    pnlLineBottom = Panel(pnlBrowser, "pnlLineBottom", TAlign::Bottom, 45);
    panCornerLB = Panel(pnlLineBottom, "panCornerLB", TAlign::Left, 22);
    panCornerRB = Panel(pnlLineBottom, "panCornerRB", TAlign::Right, 6);
    pnlXYShows = Named(new QLabel(pnlLineBottom), "pnlXYShows");
    pnlXYShows->setAlignment(Qt::AlignCenter);
    pnlXYShows->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pnlXYShows->resize(206, 21);
    // This panel has no alignment and is placed by hand, 23 pixels down inside the 45-pixel bottom
    // line.
    pnlLineTop = Panel(pnlLineBottom, "pnlLineTop");
    pnlLineTop->setGeometry(30, 23, 689, 17);
    chbMuteDuringDesign = Named(new QCheckBox(QStringLiteral("Mute during design"), pnlLineTop), "chbMuteDuringDesign");
    chbMuteDuringDesign->setChecked(true);
    chbMuteDuringDesign->setGeometry(0, 0, 140, 17);
    lblAdjust = Label(pnlLineTop, "lblAdjust", QStringLiteral("Adjust:"), 144, 1);
    // This table and `lefts` are parallel arrays: the i-th radio button gets the i-th x position.
    // For example, Icon Links is the fifth and goes to x = 472. Both arrays have six entries and
    // must stay the same length.
    const std::pair<QRadioButton **, std::pair<const char *, const char *>> radios[] = {
        {&rbMenu, {"rbMenu", "Menu"}},       {&rbLogo, {"rbLogo", "Logo"}},
        {&rbTitle, {"rbTitle", "Title"}},    {&rbDescription, {"rbDescription", "Description"}},
        {&rbIconLinks, {"rbIconLinks", "Icon Links"}}, {&rbMusicOnOff, {"rbMusicOnOff", "Music On/Off"}},
    };
    const int lefts[] = {184, 264, 328, 408, 472, 592};
    int i = 0;
    for (const auto &[field, text] : radios) {
        *field = Named(new QRadioButton(QLatin1String(text.second), pnlLineTop), text.first);
        (*field)->setGeometry(lefts[i++], 0, 80, 17);
        QRadioButton *rb = *field;
        // Each button passes itself to `rbLogoClick`, so one handler serves all six and can tell
        // which one was clicked.
        connect(rb, &QRadioButton::clicked, this, [this, rb] { rbLogoClick(rb); });
    }
    // Menu is the starting choice; the six buttons share `pnlLineTop` as their parent and are
    // therefore mutually exclusive.
    rbMenu->setChecked(true);

    panTrackY = Panel(pnlBrowser, "panTrackY", TAlign::Left, 32);
    // Range 0 to 149 starting at 22. Inverted controls make the keys and wheel move the same way
    // as the inverted picture.
    trbTrackY = TrackBar(panTrackY, "trbTrackY", Qt::Vertical, 149, 22);
    trbTrackY->setInvertedAppearance(true);  // 0 at the top, like the preview's y
    trbTrackY->setInvertedControls(true);
    trbTrackY->setTickPosition(QSlider::TicksRight);
    trbTrackY->resize(32, trbTrackY->height());
    SetAlign(trbTrackY, TAlign::Left);

    pnlWebBrowserBorder = Panel(pnlBrowser, "pnlWebBrowserBorder", TAlign::Client);
    pnlWebBrowserBorder->setMinimumHeight(176);
    pnlTopBrowser = Panel(pnlWebBrowserBorder, "pnlTopBrowser", TAlign::Top, 10);
    pnlBottomBrowser = Panel(pnlWebBrowserBorder, "pnlBottomBrowser", TAlign::Bottom, 12);
    pnlFlashPreviewRightBorder = Panel(pnlWebBrowserBorder, "pnlFlashPreviewRightBorder", TAlign::Right, 18);
    WebBrowser = Named(new QWebEngineView(pnlWebBrowserBorder), "WebBrowser");
    WebBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    SetAlign(WebBrowser, TAlign::Client);
    FBrowserPane = std::make_unique<WebBrowserPane>(WebBrowser);
    FBrowserPane->Hold();
    // Creates the two guide lines, gives them a solid background colour through their palette, and
    // hides them until code elsewhere shows them.
    for (QFrame **guide : {&pnlHorizontalDotline, &pnlVerticalDotline}) {
        *guide = Named(new QFrame(pnlWebBrowserBorder),
                       guide == &pnlHorizontalDotline ? "pnlHorizontalDotline" : "pnlVerticalDotline");
        (*guide)->setAutoFillBackground(true);
        QPalette pal = (*guide)->palette();
        pal.setColor(QPalette::Window, QColor(0xE0, 0x20, 0x20));
        (*guide)->setPalette(pal);
        (*guide)->hide();
    }
    // The form filters the border panel's events, so its own `eventFilter` sees them.
    pnlWebBrowserBorder->installEventFilter(this);

    // Range 0 to 1004 starting at 22; the width is 1004 + 23 = 1027 pixels. This slider is not
    // aligned, so its position is set elsewhere.
    trbTrackX = TrackBar(pnlBrowser, "trbTrackX", Qt::Horizontal, 1004, 22);
    trbTrackX->setTickPosition(QSlider::TicksAbove);
    trbTrackX->resize(1004 + 23, 24);
    // Both sliders are connected only after `TrackBar` has set their starting value of 22, so
    // creating them does not call the change handlers.
    connect(trbTrackX, &QSlider::valueChanged, this, &TfrmMain::trbTrackXChange);
    connect(trbTrackY, &QSlider::valueChanged, this, &TfrmMain::trbTrackYChange);

}

// Fills the rest of the central widget with a vertical-only scroll area whose content panel holds
// the main tab widget. It also creates the hidden parts used by the vertical arrangement, then
// builds the three pages in the order they depend on.
void TfrmMain::CreateCenter()
{
    // Below the preview strip, what a window lower than its least designed height has no room for
    // scrolls (a laptop at 200%), rather than squeezing the editing panes.
    scbCenter = Named(new QScrollArea(centralWidget()), "scbCenter");
    scbCenter->setFrameShape(QFrame::NoFrame);
    scbCenter->setFocusPolicy(Qt::NoFocus);
    scbCenter->setWidgetResizable(true);
    scbCenter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetAlign(scbCenter, TAlign::Client);
    // Created without a parent because `setWidget` on the next line gives it the scroll area's
    // viewport as parent.
    pnlCenter = Panel(nullptr, "pnlCenter");
    scbCenter->setWidget(pnlCenter);
    pcMain = Named(new QTabWidget(pnlCenter), "pcMain");
    SetAlign(pcMain, TAlign::Client);
    tabFlashOptions = Named(new QWidget, "tabFlashOptions");
    tabHTMLSettings = Named(new QWidget, "tabHTMLSettings");
    // Only the Flash Options tab uses the aligner; the HTML Settings tab gets a box layout in
    // `CreateHtmlPage`.
    AttachAligner(tabFlashOptions);
    pcMain->addTab(tabFlashOptions, QStringLiteral("&Flash Options"));
    pcMain->addTab(tabHTMLSettings, QStringLiteral("&HTML Settings"));

    panMenuEdit = Panel(pnlCenter, "panMenuEdit");
    btnSelectBackground = Named(new QPushButton(QStringLiteral("&Background Style"), panMenuEdit), "btnSelectBackground");
    btnLinkOptions = Named(new QPushButton(QStringLiteral("&Icon Link Options"), panMenuEdit), "btnLinkOptions");
    btnLinkOptions->setToolTip(QStringLiteral("Edit icon links of the menu"));
    // The button takes its caption from `a_AddMenuButton`, so that action must already exist.
    btnAddMenu = Named(new QPushButton(a_AddMenuButton->text(), panMenuEdit), "btnAddMenu");
    connect(btnSelectBackground, &QPushButton::clicked, a_BackgoundStyle, &QAction::trigger);
    connect(btnAddMenu, &QPushButton::clicked, a_AddMenuButton, &QAction::trigger);
    connect(btnLinkOptions, &QPushButton::clicked, this, &TfrmMain::btnLinkOptions_BackClick);
    // Three 160-pixel buttons side by side, so the panel is 3 × 160 = 480 pixels wide.
    btnSelectBackground->setGeometry(0, 0, 160, 20);
    btnLinkOptions->setGeometry(160, 0, 160, 20);
    btnAddMenu->setGeometry(320, 0, 160, 20);
    panMenuEdit->resize(480, 20);

    // Shown by the vertical layout only.
    Splitter = Named(new TSplitterBar(pnlCenter), "Splitter");
    Splitter->hide();
    // The splitter asks `SplitterCanResize` whether a drag to a given size is allowed and reports
    // the end of a move to `SplitterMoved`.
    Splitter->CanResize = [this](int size) { return SplitterCanResize(size); };
    Splitter->Moved = [this] { SplitterMoved(); };
    gbPreview = Named(new QGroupBox(QStringLiteral("Preview"), pnlCenter), "gbPreview");
    AttachAligner(gbPreview, QMargins(4, 18, 4, 4));
    gbPreview->hide();
    pnlMainLeft = Panel(pnlCenter, "pnlMainLeft");
    pnlMainLeft->hide();
    Panel1 = Panel(pnlMainLeft, "Panel1");
    Panel2 = Panel(pnlCenter, "Panel2");
    // `Panel2` belongs to `pnlCenter`, while the other three numbered panels belong to
    // `pnlMainLeft`; all four start hidden.
    Panel3 = Panel(pnlMainLeft, "Panel3");
    Panel4 = Panel(pnlMainLeft, "Panel4");
    for (QFrame *p : {Panel1, Panel2, Panel3, Panel4})
        p->hide();
    panCornerLB2 = Panel(gbPreview, "panCornerLB2");
    panCornerLB2->hide();

    // The advanced page uses `tabAdvancedButtonStyle` and the HTML page connects
    // `cgFlashColorPalette`, and both are created by the flash options page, so this order must be
    // kept.
    CreateFlashOptionsPage();
    CreateAdvancedPage();
    CreateHtmlPage();
}

void TfrmMain::CreateFlashOptionsPage()
{
    // Builds the 64-pixel menu structure band: a scroll strip of menu buttons followed by the hint
    // picture and an empty space. Below it sit the left column of settings and the button style
    // tabs.
    panMenus = Panel(tabFlashOptions, "panMenus", TAlign::Top, 64);
    panMenus->setAutoFillBackground(true);
    QPalette pal = panMenus->palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x66, 0xCC));
    panMenus->setPalette(pal);
    lblMenus = Label(panMenus, "lblMenus", QStringLiteral("Menu Structure"), 6, 1, true);
    pal = lblMenus->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    lblMenus->setPalette(pal);

    panMenuButtons = Named(new QScrollArea(panMenus), "panMenuButtons");
    panMenuButtons->setFrameStyle(QFrame::NoFrame);
    panMenuButtons->setWidgetResizable(true);
    // Placed at y = 16 with a height of 44, it ends at 60 and stays inside the 64-pixel band,
    // under the title label.
    panMenuButtons->setGeometry(5, 16, 600, 44);
    panMenuButtonsClient = new QWidget;
    panMenuButtonsClient->setObjectName(QStringLiteral("panMenuButtonsClient"));
    panMenuButtonsClient->setAutoFillBackground(true);
    pal = panMenuButtonsClient->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panMenuButtonsClient->setPalette(pal);
    AttachAligner(panMenuButtonsClient);
    panMenuButtons->setWidget(panMenuButtonsClient);

    tbrMenus = Named(new QWidget(panMenuButtonsClient), "tbrMenus");
    // Starts 2 pixels wide and left-aligned, so the hint panel and the free space follow it.
    tbrMenus->resize(2, 44);
    SetAlign(tbrMenus, TAlign::Left);
    // The hint panel holds the hint picture beside (or under) the menu buttons.
    FHintPanel = Panel(panMenuButtonsClient, "pnlMenuBarHint", TAlign::Left, 160);
    FHintPanel->setAutoFillBackground(true);
    FHintPanel->setPalette(panMenuButtonsClient->palette());
    imgMenuBarHint = Named(new QLabel(FHintPanel), "imgMenuBarHint");
    imgMenuBarHint->setToolTip(QStringLiteral("Click to add a menu"));
    // The tooltip text doubles as the picture's hint, so the picture and the tooltip always say
    // the same thing.
    imgMenuBarHint->setPixmap(DefaultHintPicture(false, imgMenuBarHint->toolTip()));
    imgMenuBarHint->setCursor(Qt::PointingHandCursor);
    imgMenuBarHint->installEventFilter(this);
    // `adjustSize` follows `setPixmap`, so the label takes the picture's size (160 pixels wide for
    // the horizontal picture). That width then becomes the hint panel's aligned extent.
    imgMenuBarHint->adjustSize();
    SetAlign(imgMenuBarHint, TAlign::Top);
    SetAlignExtent(FHintPanel, imgMenuBarHint->width());
    panMenuSpace = Panel(panMenuButtonsClient, "panMenuSpace", TAlign::Client);
    panMenuSpace->setToolTip(QStringLiteral("Double click here to add a menu."));
    // Double clicks on the free space reach the form's `eventFilter`, as clicks on the hint
    // picture do.
    panMenuSpace->installEventFilter(this);

    scbLeft = Named(new QScrollArea(tabFlashOptions), "scbLeft");
    scbLeft->setFrameStyle(QFrame::NoFrame);
    scbLeft->resize(260, 300);
    SetAlign(scbLeft, TAlign::Left);
    panLeft = Named(new QWidget, "panLeft");
    panLeft->resize(244, 340);
    scbLeft->setWidget(panLeft);

    gbSiteInformation = Named(new QGroupBox(QStringLiteral("Menu Information"), panLeft), "gbSiteInformation");
    // The three group boxes stack down `panLeft`: 0 to 145, 148 to 268 and 272 to 336, all within
    // its height of 340.
    gbSiteInformation->setGeometry(4, 0, 237, 145);
    lblTitle = Label(gbSiteInformation, "lblTitle", QStringLiteral("Title"), 16, 18, true);
    edtTitle = Named(WholeValues(new QLineEdit(gbSiteInformation)), "edtTitle");
    edtTitle->setGeometry(16, 34, 185, 22);
    btnTitleOptions = Named(new QPushButton(QStringLiteral("F"), gbSiteInformation), "btnTitleOptions");
    btnTitleOptions->setGeometry(202, 34, 24, 22);
    lblBaseline = Label(gbSiteInformation, "lblBaseline", QStringLiteral("Baseline"), 16, 58, true);
    edtBaseline = Named(WholeValues(new QLineEdit(gbSiteInformation)), "edtBaseline");
    edtBaseline->setGeometry(16, 74, 185, 22);
    btnBaselineOptions = Named(new QPushButton(QStringLiteral("F"), gbSiteInformation), "btnBaselineOptions");
    btnBaselineOptions->setGeometry(202, 74, 24, 22);
    for (QPushButton *b : {btnTitleOptions, btnBaselineOptions})
        b->setToolTip(QStringLiteral("Edit font"));
    connect(btnTitleOptions, &QPushButton::clicked, this, &TfrmMain::btnTitleOptionsClick);
    connect(btnBaselineOptions, &QPushButton::clicked, this, &TfrmMain::btnBaselineOptionsClick);
    lblLogoImage = Label(gbSiteInformation, "lblLogoImage", QStringLiteral("Logo Image"), 16, 98, true);
    fraLogoImage = Named(new TfraFileEdit(FAppDir, gbSiteInformation), "fraLogoImage");
    fraLogoImage->setGeometry(10, 114, 213, 24);

    gbCustomizeMenuColor = Named(new QGroupBox(QStringLiteral("Customize Menu Color"), panLeft), "gbCustomizeMenuColor");
    gbCustomizeMenuColor->setGeometry(4, 148, 237, 120);
    MenuStringGrid = Named(new TMenuStateGrid(FDesign, gbCustomizeMenuColor), "MenuStringGrid");
    // Four grid rows plus 2 pixels for the border.
    MenuStringGrid->setGeometry(10, 22, 188, 4 * TMenuStateGrid::RowHeight + 2);
    const std::pair<QPushButton **, const char *> fontButtons[] = {
        {&btnMainMenuNormal, "btnMainMenuNormal"}, {&btnMainMenuActive, "btnMainMenuActive"},
        {&btnSubMenuNormal, "btnSubMenuNormal"}, {&btnSubMenuActive, "btnSubMenuActive"}};
    int row = 0;
    // Each row's font button sits one pixel below the top of its grid row (the grid starts at 22,
    // the button at 23 + row × `RowHeight`).
    for (const auto &[field, name] : fontButtons) {
        *field = Named(new QPushButton(QStringLiteral("F"), gbCustomizeMenuColor), name);
        (*field)->setGeometry(202, 23 + row++ * TMenuStateGrid::RowHeight, 24, TMenuStateGrid::RowHeight);
        (*field)->setToolTip(QStringLiteral("Edit font"));
        // `row` has already been incremented, so `r` is this button's own index, 0 to 3. That
        // index goes to the grid and to `ButtonStateClick`.
        const int r = row - 1;
        MenuStringGrid->SetRowButton(r, *field);
        connect(*field, &QPushButton::clicked, this, [this, r] { ButtonStateClick(r); });
    }

    gbBackground = Named(new QGroupBox(panLeft), "gbBackground");
    gbBackground->setGeometry(4, 272, 237, 64);
    imgBackgroundMusic = Named(new QLabel(gbBackground), "imgBackgroundMusic");
    imgBackgroundMusic->setPixmap(StdIcon(QStyle::SP_MediaVolume).pixmap(16, 16));
    imgBackgroundMusic->setGeometry(10, 12, 16, 16);
    lblBackgroundMusic = Label(gbBackground, "lblBackgroundMusic", QStringLiteral("Background Music"), 30, 12, true);
    fraBackgroundSound = Named(new TfraFileEdit(FAppDir, gbBackground), "fraBackgroundSound");
    fraBackgroundSound->setGeometry(10, 32, 213, 24);

    pcMenuDesignEtc = Named(new QTabWidget(tabFlashOptions), "pcMenuDesignEtc");
    SetAlign(pcMenuDesignEtc, TAlign::Client);
    tabMenuDesign = Named(new QWidget, "tabMenuDesign");
    AttachAligner(tabMenuDesign, QMargins(4, 4, 4, 4));
    tabAdvancedButtonStyle = Named(new QWidget, "tabAdvancedButtonStyle");
    pcMenuDesignEtc->addTab(tabMenuDesign, QStringLiteral("Button Style"));
    pcMenuDesignEtc->addTab(tabAdvancedButtonStyle, QStringLiteral("Advanced Button Style"));
    // The orientation is read from `FDesign` on every call, so the list follows later changes
    // instead of keeping the value from construction.
    fraMenuButtonShortList1 = Named(
        new TfraMenuButtonShortList(FAppDir, [this] { return FDesign.IsHorizontal(); }, tabMenuDesign),
        "fraMenuButtonShortList1");
    SetAlign(fraMenuButtonShortList1, TAlign::Client);
    // "More" in the short list runs the same command as Button Style in the menu and tool bar.
    fraMenuButtonShortList1->OnOpenMore = [this] { a_OpenPreview->trigger(); };

    // Hidden for good; their values still reach the menu description.
    grbColorSelection = Named(new QGroupBox(QStringLiteral("Flash Background Color"), tabFlashOptions), "grbColorSelection");
    fraFlashBackgroundColor = Named(new TfraColorEdit(grbColorSelection), "fraFlashBackgroundColor");
    cgFlashColorPalette = Named(new TColorGrid(grbColorSelection), "cgFlashColorPalette");
    grbBackground = Named(new QGroupBox(QStringLiteral("Background"), tabFlashOptions), "grbBackground");
    fraBackgroundImage = Named(new TfraFileEdit(FAppDir, grbBackground), "fraBackgroundImage");
    tbBackgroundTrans = TrackBar(grbBackground, "tbBackgroundTrans", Qt::Horizontal, 100, 100);
    grbSound = Named(new QGroupBox(QStringLiteral("Menu Sounds"), tabFlashOptions), "grbSound");
    fraSoundOnRelease = Named(new TfraFileEdit(FAppDir, grbSound), "fraSoundOnRelease");
    fraOnRollOver = Named(new TfraFileEdit(FAppDir, grbSound), "fraOnRollOver");
    for (QGroupBox *g : {grbColorSelection, grbBackground, grbSound})
        g->hide();
}

// Fills the Advanced Button Style tab with the size, type and text-align radio groups and the menu
// spacing slider. It also creates the adjust-position combo on the preview's top border, which
// requires `CreateBrowserPanel` to have run first.
void TfrmMain::CreateAdvancedPage()
{
    QWidget *page = tabAdvancedButtonStyle;
    rgrButtonSize = RadioGroup(page, "rgrButtonSize", QStringLiteral("Button Size"),
                               {QStringLiteral("Fixed"), QStringLiteral("Variable")}, QRect(8, 8, 120, 100));
    rgrMenuType = RadioGroup(page, "rgrMenuType", QStringLiteral("Button Type"),
                             {QStringLiteral("Flat"), QStringLiteral("3D"), QStringLiteral("Gradient")},
                             QRect(136, 8, 120, 100));
    rgTextAlign = RadioGroup(page, "rgTextAlign", QStringLiteral("Text Align To"),
                             {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")},
                             QRect(264, 8, 120, 100));
    // The hidden text-align group has the same x position as the Menu Spacing box that replaces it
    // on screen.
    rgTextAlign->hide();
    // Clicks, not toggles, call `ControlWasChangedEvent`, so setting a radio button from code does
    // not report a change.
    for (QGroupBox *g : {rgrButtonSize, rgrMenuType, rgTextAlign})
        for (QRadioButton *b : g->findChildren<QRadioButton *>())
            connect(b, &QRadioButton::clicked, this, &TfrmMain::ControlWasChangedEvent);

    gbMenuSpacing = Named(new QGroupBox(QStringLiteral("Menu Spacing"), page), "gbMenuSpacing");
    gbMenuSpacing->setGeometry(264, 8, 220, 100);
    lblMenuSpacing = Label(gbMenuSpacing, "lblMenuSpacing", QString(), 12, 22);
    // The label is created without text, so its fitted size would be near zero; it is given room
    // for text set later.
    lblMenuSpacing->resize(190, 16);
    // Range 0 to 100 in steps of 5, starting at 5. `tbMenuSpacingChange` is connected afterwards,
    // so this starting value does not call it.
    tbMenuSpacing = Named(new QSlider(Qt::Horizontal, gbMenuSpacing), "tbMenuSpacing");
    tbMenuSpacing->setRange(0, 100);
    tbMenuSpacing->setValue(5);
    tbMenuSpacing->setSingleStep(5);
    tbMenuSpacing->setPageStep(5);
    tbMenuSpacing->setTickInterval(5);
    tbMenuSpacing->setTickPosition(QSlider::TicksBelow);
    tbMenuSpacing->setGeometry(8, 42, 200, 28);
    lblSpacingMin = Label(gbMenuSpacing, "lblSpacingMin", QStringLiteral("0"), 12, 74);
    lblSpacingMax = Label(gbMenuSpacing, "lblSpacingMax", QStringLiteral("100"), 186, 74);
    connect(tbMenuSpacing, &QSlider::valueChanged, this, &TfrmMain::tbMenuSpacingChange);

    cbAdjPos = Named(new QComboBox(pnlTopBrowser), "cbAdjPos");
    cbAdjPos->hide();
    // `activated` fires only on a user choice, not when the current index is set from code.
    connect(cbAdjPos, &QComboBox::activated, this, &TfrmMain::cbAdjPosChange);
}

// Puts the HTML settings in a vertical scroll area that a box layout stretches over the whole tab.
// It builds the background colour group, the site title and the META tags, then lays them out
// horizontally.
void TfrmMain::CreateHtmlPage()
{
    scbHTMLSettings = Named(new QScrollArea(tabHTMLSettings), "scbHTMLSettings");
    scbHTMLSettings->setFrameStyle(QFrame::NoFrame);
    scbHTMLSettings->setWidgetResizable(true);
    scbHTMLSettings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnlHTMLSettings = Named(new QWidget, "pnlHTMLSettings");
    scbHTMLSettings->setWidget(pnlHTMLSettings);
    auto *sheet = new QVBoxLayout(tabHTMLSettings);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->addWidget(scbHTMLSettings);
    QWidget *page = pnlHTMLSettings;
    grbHTMLColorSelection = Named(new QGroupBox(QStringLiteral("HTML Background Color"), page), "grbHTMLColorSelection");
    grbHTMLColorSelection->setGeometry(8, 8, 420, 86);
    lblCurrentColor = Label(grbHTMLColorSelection, "lblCurrentColor", QStringLiteral("Current Color"), 14, 22);
    fraHTMLBackgroundColor = Named(new TfraColorEdit(grbHTMLColorSelection), "fraHTMLBackgroundColor");
    fraHTMLBackgroundColor->setGeometry(14, 42, 120, 24);
    lblStandardPalette = Label(grbHTMLColorSelection, "lblStandardPalette", QStringLiteral("Standard Color Palette"), 170, 22);
    cgHTMLColorPalette = Named(new TColorGrid(grbHTMLColorSelection), "cgHTMLColorPalette");
    cgHTMLColorPalette->move(170, 40);
    connect(cgHTMLColorPalette, &TColorGrid::Change, this, &TfrmMain::cgHTMLColorPaletteClick);
    // Connected here rather than beside its creation; this relies on the flash options page having
    // created the grid already.
    connect(cgFlashColorPalette, &TColorGrid::Change, this, &TfrmMain::cgFlashColorPaletteClick);

    lblHTMLSiteTitle = Label(page, "lblHTMLSiteTitle", QStringLiteral("Site Title"), 8, 102);
    editTitle = Named(WholeValues(new QLineEdit(page)), "editTitle");
    editTitle->setGeometry(8, 118, 420, 22);
    // `textEdited` fires only for the user's typing, so filling the field from code does not call
    // `HtmlPageTextChanged`.
    connect(editTitle, &QLineEdit::textEdited, this, &TfrmMain::HtmlPageTextChanged);

    grpMetaTags = Named(new QGroupBox(QStringLiteral("META Tags"), page), "grpMetaTags");
    grpMetaTags->move(8, 144);
    lblMeta = Label(grpMetaTags, "lblMeta",
                    QStringLiteral("Search engines read these key words and this description of your site."), 12, 16);
    lblMeta->setWordWrap(true);
    lblMetaKeywords = Label(grpMetaTags, "lblMetaKeywords", QStringLiteral("META Keywords"), 12, 38);
    pnlMetaKeyWords = Named(new QFrame(grpMetaTags), "pnlMetaKeyWords");
    pnlMetaKeyWords->setGeometry(8, 56, 2 * 150 + 12, 6 * 25);
    // Twelve keyword fields in two columns of six. Column i/6 and row i%6 set the position, so i =
    // 7 gives x = 158 and y = 25; the object names run from editKey1 to editKey12.
    for (int i = 0; i < 12; ++i) {
        auto *edit = WholeValues(new QLineEdit(pnlMetaKeyWords));
        edit->setObjectName(QStringLiteral("editKey%1").arg(i + 1));
        edit->setGeometry(4 + (i / 6) * 154, (i % 6) * 25, 150, 22);
        connect(edit, &QLineEdit::textEdited, this, &TfrmMain::HtmlPageTextChanged);
        editKeys[size_t(i)] = edit;
    }
    lblMetaDescription = Label(grpMetaTags, "lblMetaDescription", QStringLiteral("META Description"), 332, 58);
    memoDescription = Named(new QPlainTextEdit(grpMetaTags), "memoDescription");
    memoDescription->setTabChangesFocus(true);
    memoDescription->installEventFilter(this);
    // This lambda runs for the user's edits and for `setPlainText` from other code alike, so both
    // reach `HtmlPageTextChanged`.
    connect(memoDescription, &QPlainTextEdit::textChanged, this, [this] {
        // At most 255 characters and no line breaks, as the page's META tag carries it.
        QString text = memoDescription->toPlainText();
        QString clean = text;
        // Carriage returns are removed before line feeds become spaces, so a "\r\n" pair turns
        // into one space rather than two.
        clean.remove(QLatin1Char('\r'));
        clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
        clean.truncate(255);
        if (clean != text) {
            // Blocks `textChanged` while the cleaned text is written back, so this lambda does not
            // run again. Pasting 300 characters leaves 255, with the cursor at the end.
            const QSignalBlocker block(memoDescription);
            memoDescription->setPlainText(clean);
            memoDescription->moveCursor(QTextCursor::End);
        }
        HtmlPageTextChanged();
    });
    // Called last, once every control on the page exists.
    LayoutHtmlPageHorizontal();
    pnlHTMLSettings->installEventFilter(this);
}

// Builds the bottom strip of push buttons, each one sharing its icon, caption and command with an
// action. This method therefore needs `CreateActions` to have run first.
void TfrmMain::CreateBottomButtons()
{
    pnlButtons = Panel(centralWidget(), "pnlButtons", TAlign::Bottom, 38);
    panBottomButtons = Panel(pnlButtons, "panBottomButtons");
    const std::pair<QPushButton **, std::pair<const char *, QAction *>> buttons[] = {
        {&btnSave, {"btnSave", a_Save}},       {&btnPublish, {"btnPublish", a_Publish}},
        {&btnRefresh, {"btnRefresh", a_Refresh}}, {&btnPreview, {"btnPreview", a_Preview}},
        {&btnClose, {"btnClose", a_Exit}},
    };
    // Parallel to `buttons` by index; the Close button gets an empty tooltip.
    const char *hints[] = {"Save project", "Publish your project", "Refresh current preview", "Preview in browser", ""};
    int x = 0, i = 0;
    for (const auto &[field, item] : buttons) {
        QAction *action = item.second;
        *field = Named(new QPushButton(action->icon(), action->text(), panBottomButtons), item.first);
        (*field)->setGeometry(x, 4, 100, 27);
        (*field)->setToolTip(QString::fromLatin1(hints[i++]));
        (*field)->setAutoDefault(false);
        connect(*field, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, *field, &QWidget::setEnabled);
        x += 108;
    }
    // After the loop x = 5 × 108 = 540; removing the trailing 8-pixel gap gives 532 = 5 × 100 + 4
    // × 8.
    panBottomButtons->resize(x - 8, 34);
}
