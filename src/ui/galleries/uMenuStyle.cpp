/*
 * Shows the dialog for choosing a set of menu buttons and their button type, built on the shared
 * gallery dialog. Prepare loads the menu description, sets the type control from its button type
 * and opens the tile page holding its current movie. Each choice of tile or type then runs
 * UpdatePreview, which copies the movie into the exchange folder, merges the matching style
 * template's menubar, colour and font settings into the description, and writes the preview. A
 * horizontal menu shows the type as radio buttons and a vertical one as a combo box; TypeIndex and
 * SetTypeIndex read and set whichever is in use. The Create button accepts only once a preview has
 * been written.
 */
#include "uMenuStyle.h"
#include "uProgramStart.h"

#include "Conversions.h"
#include "Errors.h"
#include "FormControls.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Paths.h"
#include "Trans.h"
#include "XmlDom.h"
#include "uGlobal.h"
#include "uSettings.h"
#include "uXMLUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A child that must be there: an absent parent counts as missing too, so a style document that
// did not load merges nothing.
pugi::xml_node RequiredChild(pugi::xml_node node, const QString &name)
{
    if (!node)
        throw Exception(QStringLiteral("Element \"\" has no node \"%1\".").arg(name));
    return SelectChildNode(node, name);
}

pugi::xml_node DesignMenubar(pugi::xml_node root)
{
    // design is the root's child and menubar is the design's child; a missing one throws, which
    // ends MergeStyle's merge at that point.
    return RequiredChild(RequiredChild(root, QStringLiteral("design")), QStringLiteral("menubar"));
}

// Items of the style list with one of ids give their attributes to the design item of the same id,
// whatever order either list has; a design without that item ends the merge there.
void CopyById(pugi::xml_node design, pugi::xml_node style, const QString &child, const QStringList &ids,
              const QStringList &attributes)
{
    // The design's items are collected once; each style item is then looked up among them by id.
    const std::vector<pugi::xml_node> ours = SelectChildNodes(design, child);
    for (const pugi::xml_node &theirs : SelectChildNodes(style, child)) {
        const QString id = GetNodeAttribute(theirs, QStringLiteral("id"));
        // Style items whose id is not in ids are skipped, and the design's own values stay.
        if (!ids.contains(id))
            continue;
        const auto same = std::find_if(ours.begin(), ours.end(), [&](const pugi::xml_node &n) {
            return GetNodeAttributeDef(n, QStringLiteral("id"), QString()) == id;
        });
        if (same == ours.end())
            throw Exception(QStringLiteral("Element \"design\" has no %1 item \"%2\".").arg(child, id));
        // Each listed attribute is read from the style item and written onto the matching design
        // item.
        for (const QString &a : attributes)
            SetNodeAttribute(*same, a, GetNodeAttribute(theirs, a));
    }
}

} // namespace

TfrmMenuStyle::TfrmMenuStyle(const TGallerySetup &setup)
    : TGalleryDialog(setup, QStringLiteral("frmMenuStyle"), QStringLiteral("Menu Buttons Style"),
                     QStringLiteral("Select Set of Buttons"))
{
    // The same three names fill both the radio group and the combo box; index i stands for button
    // type i + 1.
    const char *types[3] = {"Flat", "3D", "Gradient"};
    rgrMenuType = new QGroupBox(QStringLiteral("Button Type"), pnlRight);
    rgrMenuType->setObjectName(QStringLiteral("rgrMenuType"));
    rgrMenuType->setGeometry(8, 4, 112, 90);
    FTypeGroup = new QButtonGroup(this);
    auto *typeLayout = new QVBoxLayout(rgrMenuType);
    for (int i = 0; i < 3; ++i) {
        rgrMenuTypeItems[i] = new QRadioButton(QString::fromLatin1(types[i]), rgrMenuType);
        rgrMenuTypeItems[i]->setObjectName(QStringLiteral("rgrMenuType_%1").arg(i));
        FTypeGroup->addButton(rgrMenuTypeItems[i], i);
        typeLayout->addWidget(rgrMenuTypeItems[i]);
    }
    // idToggled fires for the button turned off as well; only the one turned on starts a preview.
    connect(FTypeGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rgrMenuTypeClick();
    });

    Panel1 = new QWidget(pnlRight);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lblButtonType = new QLabel(QStringLiteral("Button Type"), Panel1);
    lblButtonType->setObjectName(QStringLiteral("lblButtonType"));
    lblButtonType->move(8, 4);
    cbButtonType = new QComboBox(Panel1);
    cbButtonType->setObjectName(QStringLiteral("cbButtonType"));
    cbButtonType->setGeometry(90, 0, 125, 22);
    for (const char *t : types)
        cbButtonType->addItem(QString::fromLatin1(t));
    // currentIndexChanged also fires on changes made in code, which is why SetTypeIndex blocks the
    // combo's signals.
    connect(cbButtonType, &QComboBox::currentIndexChanged, this, &TfrmMenuStyle::cbButtonTypeChange);
    // Hidden until showEvent picks the control for the menu's orientation.
    Panel1->hide();

    btnNext->move(8, 110);
    btnPrev->move(8, 142);
    // Tab runs from the tiles through the type controls to the page buttons, OK and Cancel.
    QWidget *order[] = {ScrollBox, rgrMenuTypeItems[0], rgrMenuTypeItems[1], rgrMenuTypeItems[2], cbButtonType,
                        btnNext,   btnPrev,             btnCreate,           btnCancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    connect(btnCreate, &QPushButton::clicked, this, &TfrmMenuStyle::btnCreateClick);

    const bool horz = FSetup.Horizontal;
    resize(706, 546);
    SetTileLayout(horz ? QSize(266, 86) : QSize(136, 199), horz ? 2 : 3,
                  FSetup.OrientPath(QStringLiteral("Menus\\Thumbnail_Narrow\\")));

    TranslateForm(this, QStringLiteral("frmMenuStyle"));
    TranslateRadioGroupItems(rgrMenuType, QStringLiteral("frmMenuStyle"));
    ApplyLanguageFont(this, LanguageName);
    // Both type controls show the translated texts.
    lblButtonType->setText(rgrMenuType->title());
    lblButtonType->adjustSize();
    for (int i = 0; i < 3; ++i)
        cbButtonType->setItemText(i, rgrMenuTypeItems[i]->text());
    FitToControls();

    // Installed on the whole application so eventFilter sees Tab and clicks before the child
    // widget does; the destructor removes it.
    qApp->installEventFilter(this);
}

// Grows the type box to fit the translated radio texts, never below 112 by 90, and puts the page
// buttons 16 pixels under it, never above 110. It then widens the combo row so the label and the
// list do not overlap: a label ending at 100 puts the combo at 108.
void TfrmMenuStyle::PlaceRightPanel()
{
    const QSize type = rgrMenuType->minimumSizeHint();
    rgrMenuType->resize(std::max(112, type.width()), std::max(90, type.height()));
    const int top = std::max(110, rgrMenuType->y() + rgrMenuType->height() + 16);
    btnNext->move(8, top);
    btnPrev->move(8, top + 32);
    // The combo row: the label, then the list as wide as its texts.
    lblButtonType->adjustSize();
    WidenToCaption(cbButtonType, 125);
    cbButtonType->move(std::max(90, lblButtonType->x() + lblButtonType->width() + 8), 0);
    Panel1->resize(std::max(220, cbButtonType->x() + cbButtonType->width()), 25);
}

TfrmMenuStyle::~TfrmMenuStyle()
{
    qApp->removeEventFilter(this);
}

// The widget eventFilter sends the focus to: the combo for a vertical menu, otherwise the checked
// radio button, or the first one when none is checked.
QWidget *TfrmMenuStyle::TypeControl() const
{
    if (!FSetup.Horizontal)
        return cbButtonType;
    const int i = TypeIndex();
    return rgrMenuTypeItems[i >= 0 ? i : 0];
}

int TfrmMenuStyle::TypeIndex() const
{
    // checkedId gives -1 when no radio button is checked.
    return FSetup.Horizontal ? FTypeGroup->checkedId() : cbButtonType->currentIndex();
}

void TfrmMenuStyle::SetTypeIndex(int index)
{
    // Button types beyond the three items show as the nearest one.
    index = std::clamp(index, 0, 2);
    if (FSetup.Horizontal) {
        // Signals are blocked so setting the type from a description or a style does not count as
        // the user's change and start another preview.
        const QSignalBlocker quiet(FTypeGroup);
        rgrMenuTypeItems[index]->setChecked(true);
    } else {
        const QSignalBlocker quiet(cbButtonType);
        cbButtonType->setCurrentIndex(index);
    }
}

void TfrmMenuStyle::Prepare(const QString &xmlText)
{
    LoadDescription(xmlText);
    // The description counts button types from 1 and the controls from 0, so "1" selects Flat.
    SetTypeIndex(StrToInt(FXmlUtils->GetButtonType()) - 1);
    FStartFile = FilePart(FXmlUtils->GetMenuFileSrc());
    ListFolderFiles(FSetup.OrientPath(QStringLiteral("Menus\\")), {QStringLiteral("swf")}, false, FSetup.Horizontal,
                    FNames);
    OpenAt(StartOffset(FStartFile));
}

void TfrmMenuStyle::showEvent(QShowEvent *event)
{
    // Only before the first show is the type control chosen; FTypeChanged is reset so a type set
    // while preparing does not count as the user's.
    if (!FShownOnce) {
        FTypeChanged = false;
        if (FSetup.Horizontal) {
            Panel1->hide();
            rgrMenuType->show();
        } else {
            rgrMenuType->hide();
            Panel1->move(0, 15);
            Panel1->show();
            // With the combo row at the top, the page buttons move to the bottom.
            PlacePageButtonsBottom();
        }
    }
    TGalleryDialog::showEvent(event);
}

void TfrmMenuStyle::TileChosen()
{
    // A new tile takes its own style's button type, because MergeStyle overwrites the control only
    // while FTypeChanged is false.
    FTypeChanged = false;
    UpdatePreview();
}

void TfrmMenuStyle::rgrMenuTypeClick()
{
    GuardSlot([this] {
        // After the user picks a type, the merge keeps it instead of the style's button type.
        FTypeChanged = true;
        UpdatePreview();
    });
}

void TfrmMenuStyle::cbButtonTypeChange()
{
    rgrMenuTypeClick();
}

void TfrmMenuStyle::UpdatePreview()
{
    // Cleared first, so a preview that throws part-way leaves it false and btnCreateClick tries
    // again.
    FPreviewWritten = false;
    const QString menus = FSetup.OrientPath(QStringLiteral("Menus\\"));
    const QString source = SafePathUnder(menus, FChosenFile);
    const QString target = SafePathUnder(FSetup.ExchangeFolder(), FChosenFile);
    // The chosen movie is copied into the exchange folder; nothing is copied with no tile chosen
    // or with a name that leaves either folder.
    if (!FChosenFile.isEmpty() && !source.isEmpty() && !target.isEmpty())
        CopyFileCompat(source, target);

    pugi::xml_document style;
    const QString styleFile = FindTemplateFile(FSetup.OrientPath(QStringLiteral("Template\\")),
                                               ChangeFileExt(FChosenFile, QStringLiteral(".xml")));
    QFile in(styleFile);
    if (!styleFile.isEmpty() && in.open(QIODevice::ReadOnly))
        ParseXmlBytes(style, in.readAll());

    FXmlUtils->SetMenuFileSrc(FChosenFile);
    // Back to the description's counting from 1.
    FXmlUtils->SetButtonType(QString::number(TypeIndex() + 1));
    // The size is taken from FXmlUtils, which the merge below leaves alone; only doc receives the
    // style.
    const QSize size = GalleryPreviewSize(*FXmlUtils, FPane.get());

    pugi::xml_document doc;
    ParseXml(doc, FXmlUtils->GetXml());
    MergeStyle(doc, style);
    WriteGalleryPreview(FSetup, FPane.get(), doc, FXmlUtils->GetMenuFileSrc(), size);
    FPreviewWritten = true;
}

void TfrmMenuStyle::MergeStyle(pugi::xml_document &doc, const pugi::xml_document &style)
{
    try {
        const pugi::xml_node d = DesignMenubar(doc.document_element());
        const pugi::xml_node t = DesignMenubar(style.document_element());
        // CopyMenubarAttributes
        SetNodeAttribute(d, QStringLiteral("space"), GetNodeAttribute(t, QStringLiteral("space")));
        // Order matters. With FTypeChanged false, the style's buttontype first sets the control,
        // so "3" selects Gradient and "5" is clamped to it; the last line of the merge then writes
        // the control's index + 1 back. With FTypeChanged true, that last line puts the user's
        // type in place of the style's.
        if (!FTypeChanged)
            SetTypeIndex(StrToInt(GetNodeAttribute(t, QStringLiteral("buttontype"))) - 1);
        SetNodeAttribute(d, QStringLiteral("buttontype"), GetNodeAttribute(t, QStringLiteral("buttontype")));
        SetNodeAttribute(d, QStringLiteral("size"), GetNodeAttribute(t, QStringLiteral("size")));

        // Colours and fonts are children of the design elements, the menubars' parents.
        const pugi::xml_node dd = d.parent();
        const pugi::xml_node td = t.parent();
        // CopyColorValues
        CopyById(dd, td, QStringLiteral("color"),
                       {QStringLiteral("main_menu_active"), QStringLiteral("main_menu_normal"),
                        QStringLiteral("sub_menu_normal"), QStringLiteral("sub_menu_active"),
                        QStringLiteral("icon_link_normal"), QStringLiteral("icon_link_active")},
                       {QStringLiteral("value"), QStringLiteral("alpha")});
        // CopyFontValues
        CopyById(dd, td, QStringLiteral("font"),
                       {QStringLiteral("main_menu_active"), QStringLiteral("main_menu_normal"),
                        QStringLiteral("sub_menu_normal"), QStringLiteral("sub_menu_active")},
                       {QStringLiteral("face"), QStringLiteral("size"), QStringLiteral("color"), QStringLiteral("bold"),
                        QStringLiteral("italic"), QStringLiteral("underline")});
        // Written last, so a completed merge carries the type the control shows.
        SetNodeAttribute(d, QStringLiteral("buttontype"), QString::number(TypeIndex() + 1));
    } catch (const std::exception &) {
        // What was merged stays; the rest shows the design's own values.
    }
}

void TfrmMenuStyle::btnCreateClick()
{
    if (FChosenFile.isEmpty()) {
        ShowPlainMessage(LangMsg(66));
        return;
    }
    // A merge that could not be written is tried once more; still failing, its error has been
    // shown and the dialog stays, so the design never takes a description that is not there.
    if (!FPreviewWritten)
        GuardSlot([this] { UpdatePreview(); });
    if (!FPreviewWritten)
        return;
    // With the option on, the chosen set, named without its extension, moves to the front of the
    // recent buttons.
    if (FSetup.Opts().RecentButtonsOnTop)
        PutRecentButtonFirst(ChangeFileExt(FChosenFile, QString()), FSetup.Horizontal);
    accept();
}

void TfrmMenuStyle::PanelEnter(TGalleryTile *tile)
{
    // Entering a tile afresh forgets the remembered one, so ScrollBoxEnter falls back to the base
    // dialog's handling.
    FFocusedTile = nullptr;
    TGalleryDialog::PanelEnter(tile);
}

void TfrmMenuStyle::ScrollBoxEnter()
{
    if (!FFocusedTile) {
        TGalleryDialog::ScrollBoxEnter();
        return;
    }
    // Back in the tile area: the tile that had the focus is highlighted again, not chosen again.
    FocusTileWith(FTracker, FFocusedTile, [this](TGalleryTile *t) { LitePanelEnter(t); });
}

bool TfrmMenuStyle::eventFilter(QObject *watched, QEvent *event)
{
    // Both Tab and Backtab count here.
    const bool tab = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab ||
                      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backtab);
    const bool press = event->type() == QEvent::MouseButtonPress &&
                       static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (tab || press) {
        auto *tile = qobject_cast<TGalleryTile *>(FTracker->Active());
        // Only when a tile of this gallery's page has the focus: it is remembered, and the focus
        // jumps to the type control.
        if (tile && tile->parentWidget() == ScrollBox->widget()) {
            FFocusedTile = tile;
            GuardSlot([this] { FTracker->Focus(TypeControl()); });
            // The Tab has done its work: the focus stays on the type control.
            if (tab)
                return true;
        }
    }
    // A click is not consumed, so it still reaches the widget pressed.
    return TGalleryDialog::eventFilter(watched, event);
}

bool ShowMenuButtonsStyle(const TGallerySetup &setup, const QString &xmlText)
{
    // Prepare fills the dialog before it is shown; the result is true only when Create accepted
    // it.
    TfrmMenuStyle dialog(setup);
    dialog.Prepare(xmlText);
    return dialog.exec() == QDialog::Accepted;
}
