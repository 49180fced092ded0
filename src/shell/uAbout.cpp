/*
 * The About box: a white left panel with the program picture beside a tab control whose Version
 * page shows the title, version and a site link, and whose Installed Templates page lists template
 * ids above a second link, with OK below. The constructor builds the widgets, each with the
 * objectName the translation looks up. It then translates, loads the language picture, appends the
 * version number and fixes the size. The installed list and the site link's text are filled only
 * on the first show. ReadInstalledTemplates supplies the ids from the settings file, and ShowAbout
 * runs the box modally.
 */
#include "uAbout.h"

#include "Trans.h"
#include "ClickLabel.h"
#include "IniFile.h"
#include "Messages.h"
#include "ProgramPicture.h"
#include "ReadableColours.h"
#include "uSettings.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A sunken panel frame, despite the name, with a one-pixel line; as a plain QFrame it takes a hint
// and paints its own background when translated.
QFrame *raisedPanel(QWidget *parent, const QString &name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

// TClickLabel gets its objectName here, so the translation can find the label by name.
TClickLabel *linkLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new TClickLabel(name, text, parent);
    // Colour and underline only: the face and size still come from the box, in the language's font.
    SetLinkColour(label);
    QFont underlined;
    underlined.setUnderline(true);
    label->setFont(underlined);
    return label;
}

} // namespace

// FInstalled holds the template ids until the first show puts them in the list.
TfrmAbout::TfrmAbout(const QString &programFolder, const QString &language, const QStringList &installed,
                     QWidget *parent)
    : QDialog(parent), FInstalled(installed)
{
    // This name is also the section Translate reads the dialog's texts from.
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Tolvanar"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *panLeft = new QWidget(this);
    panLeft->setObjectName(QStringLiteral("panLeft"));
    // 150 pixels wide, which leaves room around the 130-wide program picture.
    panLeft->setFixedWidth(150);
    panLeft->setAutoFillBackground(true);
    QPalette white = panLeft->palette();
    white.setColor(QPalette::Window, Qt::white);
    panLeft->setPalette(white);
    Image1 = new QLabel(panLeft);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    // The built-in picture stays unless LoadLanguagePicture, called after translation, replaces
    // it.
    Image1->setPixmap(ProgramPicture(QSize(130, 260)));
    auto *left = new QVBoxLayout(panLeft);
    left->addWidget(Image1);

    auto *panInfo = new QWidget(this);
    panInfo->setObjectName(QStringLiteral("panInfo"));
    pgcAbout = new QTabWidget(panInfo);
    pgcAbout->setObjectName(QStringLiteral("pgcAbout"));

    // The page has no parent yet; addTab makes the tab control its owner.
    auto *tbsVersion = new QWidget;
    tbsVersion->setObjectName(QStringLiteral("tbsVersion"));
    QFrame *versionPanel = raisedPanel(tbsVersion, QStringLiteral("panVersion"));
    SetPanelColour(versionPanel, QColor(0xEE, 0xEE, 0xEE));
    lblR_App = new QLabel(QStringLiteral("Tolvanar"), versionPanel);
    lblR_App->setObjectName(QStringLiteral("lblR_App"));
    QFont bold = lblR_App->font();
    bold.setBold(true);
    lblR_App->setFont(bold);
    lblR_Ver = new QLabel(QStringLiteral("Version"), versionPanel);
    lblR_Ver->setObjectName(QStringLiteral("lblR_Ver"));
    // It starts empty; showEvent gives it the address text on the first show.
    lblR_Site = linkLabel(versionPanel, QStringLiteral("lblR_Site"), QString());
    lblR_Site->setToolTip(QStringLiteral("Click here to visit our website now!"));
    // The address is wider than the panel: it goes on to a second line (after its "?" or a "/").
    lblR_Site->setWordWrap(true);
    auto *info = new QVBoxLayout(versionPanel);
    info->addWidget(lblR_App);
    info->addWidget(lblR_Ver);
    info->addWidget(lblR_Site);
    info->addStretch(1);
    auto *version = new QVBoxLayout(tbsVersion);
    version->addWidget(versionPanel);
    pgcAbout->addTab(tbsVersion, QStringLiteral("Version"));

    auto *tbsInstalled = new QWidget;
    tbsInstalled->setObjectName(QStringLiteral("tbsInstalled"));
    // Kept only as a local; the translation still reaches it through its objectName.
    auto *lblR_Installed = new QLabel(QStringLiteral("Templates you have installed :"), tbsInstalled);
    lblR_Installed->setObjectName(QStringLiteral("lblR_Installed"));
    auto *lblViewDetails = new QLabel(QStringLiteral("(You can double click to view template details)"), tbsInstalled);
    lblViewDetails->setObjectName(QStringLiteral("lblViewDetails"));
    lblViewDetails->setWordWrap(true);
    QFrame *panInstalled = raisedPanel(tbsInstalled, QStringLiteral("panInstalled"));
    lstInstalled = new QListWidget(panInstalled);
    lstInstalled->setObjectName(QStringLiteral("lstInstalled"));
    lstInstalled->setFrameShape(QFrame::NoFrame);
    lstInstalled->setSelectionMode(QAbstractItemView::SingleSelection);
    lstInstalled->setToolTip(QStringLiteral("Double click to view template details"));
    auto *listBox = new QVBoxLayout(panInstalled);
    // A one-pixel margin keeps the frameless list inside the panel's sunken line.
    listBox->setContentsMargins(1, 1, 1, 1);
    listBox->addWidget(lstInstalled);
    lblGetMore = linkLabel(tbsInstalled, QStringLiteral("lblGetMore"), QStringLiteral("Get More Templates >>"));
    lblGetMore->setAlignment(Qt::AlignRight);
    auto *installedBox = new QVBoxLayout(tbsInstalled);
    installedBox->setContentsMargins(2, 2, 2, 2);
    installedBox->addWidget(lblR_Installed);
    installedBox->addWidget(lblViewDetails);
    installedBox->addWidget(panInstalled, 1);
    installedBox->addWidget(lblGetMore, 0, Qt::AlignRight | Qt::AlignBottom);
    pgcAbout->addTab(tbsInstalled, QStringLiteral("Installed Templates"));

    auto *panOK = new QWidget(panInfo);
    panOK->setObjectName(QStringLiteral("panOK"));
    btnOK = new QPushButton(QStringLiteral("&OK"), panOK);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *ok = new QHBoxLayout(panOK);
    ok->setContentsMargins(0, 0, 0, 0);
    ok->addStretch(1);
    ok->addWidget(btnOK);
    auto *infoBox = new QVBoxLayout(panInfo);
    infoBox->addWidget(pgcAbout, 1);
    infoBox->addWidget(panOK);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panLeft);
    layout->addWidget(panInfo, 1);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(lblR_Site, &TClickLabel::clicked, this, &TfrmAbout::lblR_SiteClick);
    connect(lblGetMore, &TClickLabel::clicked, this, &TfrmAbout::lblGetMoreClick);
    // A single click opens the details page as well, not only the double click.
    connect(lstInstalled, &QListWidget::clicked, this, &TfrmAbout::lstInstalledClick);
    connect(lstInstalled, &QListWidget::doubleClicked, this, &TfrmAbout::lstInstalledClick);

    // Translate runs first because it may replace lblR_Ver's caption; the version number appended
    // afterwards therefore survives.
    Translate();
    LoadLanguagePicture(Image1, programFolder, language, QStringLiteral("_uAbout.bmp"));
    lblR_Ver->setText(lblR_Ver->text() + QLatin1Char(' ') + VersionText());
    // A fixed border: the client area stays as designed, larger only where the controls need it, the
    // whole row of tabs among them (a language's captions scroll none of them away).
    pgcAbout->setUsesScrollButtons(false);
    // Example: if the laid-out controls need at least 480×290, the dialog is fixed at 480×305.
    setFixedSize(QSize(442, 305).expandedTo(layout->totalMinimumSize()));
}

void TfrmAbout::Translate()
{
    // Reads the "frmAbout" section and sets the language's font on the whole dialog.
    TranslateOnCreate(this, objectName());
    // The labels with a style of their own take the language's face and size too.
    for (QWidget *label : std::initializer_list<QWidget *>{lblR_App, lblR_Site, lblGetMore})
        ApplyLanguageFont(label, LanguageName);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FShown makes the list fill and the focus move happen once, even if the box is hidden and
    // shown again.
    if (FShown)
        return;
    FShown = true;
    LoadInstalled();
    btnOK->setFocus();
    lblR_Site->setText(WebLink(23));
}

void TfrmAbout::LoadInstalled()
{
    // Clearing first keeps a repeated call from listing the ids twice.
    lstInstalled->clear();
    lstInstalled->addItems(FInstalled);
}

void TfrmAbout::lblR_SiteClick() { OpenUrl(WebLink(26)); }
void TfrmAbout::lblGetMoreClick() { OpenUrl(WebLink(24)); }
// The details page is the same for every item: the item is not passed on.
void TfrmAbout::lstInstalledClick() { OpenUrl(WebLink(25)); }

// Reads template1, template2, … from section "register" and stops at the first empty value; with
// template1, template2 and template4 set, only two ids come back.
QStringList ReadInstalledTemplates(const QString &programFolder)
{
    const IniFile ini(SettingsFileName(programFolder));
    QStringList ids;
    for (int n = 1;; ++n) {
        const QString id = ini.ReadString(QStringLiteral("register"), QStringLiteral("template") + QString::number(n), QString());
        if (id.isEmpty())
            break;
        ids << id;
    }
    return ids;
}

void ShowAbout(const QString &programFolder, const QString &language, const QStringList &installed, QWidget *parent)
{
    // Modal: exec returns when the box closes, and the box is destroyed on leaving the function.
    TfrmAbout box(programFolder, language, installed, parent);
    box.exec();
}
