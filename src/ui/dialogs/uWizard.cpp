/*
 * Builds the start-up wizard in code and records the user's choice for ShowWizard to return. The
 * constructor lays out a picture beside a panel holding two radio choices, the location combo with
 * its browse button, and the Exit, Cancel and Next buttons. It then translates the form and runs
 * the player check. The first showing fills the combo and may warn about a small screen. Radio
 * clicks and edits keep Next and the location controls in step, and Next validates a project
 * before accepting. FResult and FProjectFile hold the outcome, which stays wrCancel unless Next or
 * Exit sets another. The replaceable probe is a function-local static that CheckFlashPlayer and
 * SetFlashPlayerProbe share.
 */
#include "uWizard.h"

#include "Trans.h"
#include "ClickLabel.h"
#include "Conversions.h"
#include "FormControls.h"
#include "IniFile.h"
#include "Messages.h"
#include "ProgramPicture.h"
#include "ReadableColours.h"
#include "uBrowseFolderUtils.h"
#include "uMsgDlg_ChkBox.h"
#include "uSettings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kConfig = QStringLiteral("config");
const QString kNotChkFlash = QStringLiteral("NotChkFlash");

// The probe is a function-local static, so it exists on first use. SetFlashPlayerProbe replaces it
// in place, and every later CheckFlashPlayer reads the replacement.
FlashPlayerProbe &probe()
{
    // The menu movies are played by the pages' own script (AC_RunActiveContent.js), in any browser,
    // so the designer never lacks a player; asking users to install one would send them astray.
    static FlashPlayerProbe p = [] { return true; };
    return p;
}

// A frame drawn as a panel with the given shadow and filled with the colour. The wizard nests a
// raised near-white panel inside a sunken grey one.
QWidget *colouredPanel(QWidget *parent, const QString &name, const QColor &colour, QFrame::Shadow shadow)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | shadow);
    SetPanelColour(panel, colour);
    return panel;
}

QRadioButton *boldRadio(QWidget *parent, const QString &name, const QString &text)
{
    auto *radio = new QRadioButton(text, parent);
    radio->setObjectName(name);
    QFont f = radio->font();
    f.setBold(true);
    radio->setFont(f);
    return radio;
}

// A word-wrapped description that goes under its radio button and is handed that radio through
// SetControl. The left margin of 20 indents the text under the radio's caption.
TClickLabel *choiceText(QWidget *parent, const QString &name, const QString &text, QRadioButton *radio)
{
    auto *label = new TClickLabel(name, text, parent);
    label->setWordWrap(true);
    label->SetControl(radio);
    label->setContentsMargins(20, 0, 0, 0);
    return label;
}

} // namespace

TfrmWizard::TfrmWizard(const QString &programFolder, const QString &language, const QStringList &recentProjects,
                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FProgramFolder(programFolder), FRecent(recentProjects)
{
    setObjectName(QStringLiteral("frmWizard"));
    setWindowTitle(QStringLiteral("Tolvanar"));
    resize(622, 409);

    imgWizard = new QLabel(this);
    imgWizard->setObjectName(QStringLiteral("imgWizard"));
    imgWizard->setFixedWidth(210);
    imgWizard->setAlignment(Qt::AlignCenter);
    // The picture is 210 wide and 409 high, the dialog's starting height, so it fills the left
    // side.
    imgWizard->setPixmap(ProgramPicture(QSize(210, 409)));

    QWidget *pnlClient = colouredPanel(this, QStringLiteral("pnlClient"), QColor(0xE9, 0xE9, 0xE9), QFrame::Sunken);
    QWidget *panSelect = colouredPanel(pnlClient, QStringLiteral("panSelect"), QColor(0xF9, 0xF9, 0xF9), QFrame::Raised);

    radNew = boldRadio(panSelect, QStringLiteral("radNew"), QStringLiteral("&Start New Menu Project"));
    // New is preselected, which is why the combo and the browse button start disabled further
    // down.
    radNew->setChecked(true);
    lblNew = choiceText(panSelect, QStringLiteral("lblNew"),
                        QStringLiteral("Create new flash web menu. As first step user will see Flash Preview dialog to "
                                       "make main menu adjustments (select backgound, button type, etc.)"),
                        radNew);
    radLoad = boldRadio(panSelect, QStringLiteral("radLoad"), QStringLiteral("&Load Existing Menu"));
    lblLoad = choiceText(panSelect, QStringLiteral("lblLoad"),
                         QStringLiteral("Load existing flash web menu. After menu selection user starts work already "
                                        "with main screen of web menu editor."),
                         radLoad);
    auto *lblLocation = new QLabel(QStringLiteral("Menu Location :"), panSelect);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    cmbRecent = new QComboBox(panSelect);
    cmbRecent->setObjectName(QStringLiteral("cmbRecent"));
    cmbRecent->setEditable(true);
    // A project path is kept whole even past the line edit's default length limit.
    WholeValues(cmbRecent->lineEdit());
    // With NoInsert, typing a path and pressing Enter does not add it to the list; the list comes
    // only from FRecent.
    cmbRecent->setInsertPolicy(QComboBox::NoInsert);
    cmbRecent->setEnabled(false);
    cmbRecent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sbtnOpen = new QToolButton(panSelect);
    sbtnOpen->setObjectName(QStringLiteral("sbtnOpen"));
    sbtnOpen->setText(QStringLiteral("Browse"));
    sbtnOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    sbtnOpen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // RightToLeft puts the folder icon after the text; Next uses the same setting for its arrow.
    sbtnOpen->setLayoutDirection(Qt::RightToLeft);
    sbtnOpen->setAutoRaise(true);
    sbtnOpen->setToolTip(QStringLiteral("Click to choose a file"));
    sbtnOpen->setEnabled(false);

    auto *location = new QHBoxLayout;
    location->addWidget(lblLocation);
    location->addWidget(cmbRecent, 1);
    location->addWidget(sbtnOpen);
    auto *select = new QVBoxLayout(panSelect);
    select->setContentsMargins(16, 16, 16, 16);
    select->addWidget(radNew);
    select->addWidget(lblNew);
    select->addSpacing(16);
    select->addWidget(radLoad);
    select->addWidget(lblLoad);
    select->addSpacing(8);
    select->addLayout(location);
    select->addStretch(1);

    bbtnClose = new QPushButton(QStringLiteral("&Exit"), pnlClient);
    bbtnClose->setObjectName(QStringLiteral("bbtnClose"));
    bbtnCancel = new QPushButton(QStringLiteral("&Cancel"), pnlClient);
    bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    bbtnNext = new QPushButton(QStringLiteral("&Next"), pnlClient);
    bbtnNext->setObjectName(QStringLiteral("bbtnNext"));
    bbtnNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    bbtnNext->setLayoutDirection(Qt::RightToLeft);
    // Next is the default button, so Enter anywhere in the wizard presses it.
    bbtnNext->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bbtnClose);
    buttons->addStretch(1);
    buttons->addWidget(bbtnCancel);
    buttons->addWidget(bbtnNext);
    auto *client = new QVBoxLayout(pnlClient);
    client->addWidget(panSelect, 1);
    client->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(imgWizard);
    layout->addWidget(pnlClient, 1);

    connect(radNew, &QRadioButton::clicked, this, &TfrmWizard::radNewClick);
    connect(radLoad, &QRadioButton::clicked, this, &TfrmWizard::radLoadClick);
    connect(cmbRecent, &QComboBox::editTextChanged, this, &TfrmWizard::cmbRecentChange);
    connect(sbtnOpen, &QToolButton::clicked, this, &TfrmWizard::sbtnOpenClick);
    connect(bbtnNext, &QPushButton::clicked, this, &TfrmWizard::bbtnNextClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TfrmWizard::bbtnCancelClick);
    connect(bbtnClose, &QPushButton::clicked, this, &TfrmWizard::bbtnCloseClick);

    // Translation comes after every control has its object name, because the language texts are
    // found by those names. The player check runs inside the constructor, so its box appears
    // before the wizard is shown.
    Translate();
    LoadLanguagePicture(imgWizard, programFolder, language, QStringLiteral("_uWizard.bmp"));
    CheckFlashPlayer(programFolder, this);
}

void TfrmWizard::Translate()
{
    TranslateOnCreate(this, objectName());
}

bool TfrmWizard::ScreenTooSmall(const QSize &resolution)
{
    // The wizard is too small if either side is short: 1280 x 720 fails on its height, while 1024
    // x 768 passes.
    return resolution.width() < 1024 || resolution.height() < 768;
}

void TfrmWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once per showing: a box closing over the wizard must not reset what the user typed.
    if (FShown)
        return;
    FShown = true;
    FormActivate();
}

// Fills the list from FRecent and then overwrites the edit text with a bracketed prompt, so the
// field shows the prompt while the list keeps the paths. bbtnNextClick rejects the prompt by its
// leading "---".
void TfrmWizard::FormActivate()
{
    cmbRecent->clear();
    cmbRecent->addItems(FRecent);
    if (!FRecent.isEmpty())
        cmbRecent->setCurrentIndex(0);
    cmbRecent->setEditText(QStringLiteral("--- ") + LangMsg(55) + QStringLiteral(" ---"));
    const QScreen *s = screen();
    // The screen size is in logical pixels, and the device pixel ratio turns it into device
    // pixels. For example, 1280 x 720 at a ratio of 1.5 becomes 1920 x 1080, which is not too
    // small.
    if (s && ScreenTooSmall(s->size() * s->devicePixelRatio()))
        QTimer::singleShot(0, this, [] { ShowMsgBox(LangMsg(56), mtWarning, mbOK); });
}

// Next is enabled only for a non-blank trimmed location. The prompt text is non-blank, so Next
// stays on and bbtnNextClick catches the prompt.
void TfrmWizard::UpdateNext()
{
    bbtnNext->setEnabled(!TrimText(cmbRecent->currentText()).isEmpty());
}

// New needs no location, so Next is enabled whatever the combo says.
void TfrmWizard::radNewClick()
{
    cmbRecent->setEnabled(false);
    sbtnOpen->setEnabled(false);
    bbtnNext->setEnabled(true);
}

void TfrmWizard::radLoadClick()
{
    cmbRecent->setEnabled(true);
    sbtnOpen->setEnabled(true);
    UpdateNext();
}

// The tooltip repeats the full path, which the combo may cut short. Next follows the text only
// while Load is chosen, because under New it stays enabled.
void TfrmWizard::cmbRecentChange()
{
    cmbRecent->setToolTip(cmbRecent->currentText());
    if (radLoad->isChecked())
        UpdateNext();
}

// An empty result leaves the current location as it was. Setting the edit text fires
// editTextChanged, so the tooltip and Next follow the chosen file.
void TfrmWizard::sbtnOpenClick()
{
    const QString filter = LangFilterLabel(5) + QStringLiteral(" (*.tvp) |*.tvp");
    const QString chosen = OpenFileDialog(this, QString(), DefaultProjectPath(FProgramFolder), filter);
    if (!chosen.isEmpty())
        cmbRecent->setEditText(chosen);
}

// The checks run in order: blank or prompt, then not an existing file, then the wrong extension.
// Each failure shows its own warning and leaves the wizard open for another try.
void TfrmWizard::bbtnNextClick()
{
    if (radNew->isChecked()) {
        FResult = wrNew;
        accept();
        return;
    }
    // If neither choice is checked, the wizard closes with FResult unchanged.
    if (!radLoad->isChecked()) {
        accept();
        return;
    }
    const QString name = TrimText(cmbRecent->currentText());
    // The trimmed name is written back, so the field shows exactly what was checked.
    cmbRecent->setEditText(name);
    if (name.isEmpty() || name.startsWith(QLatin1String("---"))) {
        ShowMsgBox(LangMsg(57), mtWarning, mbOK);
        return;
    }
    if (!QFileInfo(name).isFile()) {
        ShowMsgBox(LangMsg(58), mtWarning, mbOK);
        return;
    }
    // Projects are ".tvp" exactly, as the command line and the file type have it.
    if (ExtractFileExt(name) != QLatin1String(".tvp")) {
        ShowMsgBox(LangMsg(59), mtWarning, mbOK);
        return;
    }
    FProjectFile = name;
    FResult = wrLoad;
    accept();
}

// Rejecting leaves FResult at wrCancel.
void TfrmWizard::bbtnCancelClick() { reject(); }

// Exit accepts rather than rejects. Its wrExit result is what tells it apart from Cancel's
// wrCancel.
void TfrmWizard::bbtnCloseClick()
{
    FResult = wrExit;
    accept();
}

// The wizard lives on the stack for the modal run. The path is passed on only with wrLoad, so
// every other result carries an empty string.
TWizardChoice ShowWizard(const QString &programFolder, const QString &language, const QStringList &recentProjects,
                         QWidget *parent)
{
    TfrmWizard wizard(programFolder, language, recentProjects, parent);
    wizard.exec();
    return {wizard.Result(), wizard.Result() == wrLoad ? wizard.ProjectFile() : QString()};
}

// Returns the probe it replaced, so a test can put it back. An empty function counts as no player,
// because CheckFlashPlayer tests probe() before calling it.
FlashPlayerProbe SetFlashPlayerProbe(FlashPlayerProbe p)
{
    FlashPlayerProbe previous = std::move(probe());
    probe() = std::move(p);
    return previous;
}

QString FlashPlayerDownloadUrl()
{
    // The vendor's own player is withdrawn; this open player plays .swf movies on Linux.
    return QStringLiteral("https://ruffle.rs/#downloads");
}

void CheckFlashPlayer(const QString &programFolder, QWidget *parent)
{
    IniFile ini(SettingsFileName(programFolder));
    // Only the exact value "1" skips the check; any other stored text, or none, lets it run.
    if (ini.ReadString(kConfig, kNotChkFlash, QString()) == QLatin1String("1"))
        return;
    if (probe() && probe()())
        return;
    // checked starts false and comes back holding the box's state. The state is stored whether or
    // not the page was opened, so an unticked box stores an empty value.
    bool checked = false;
    if (MessageDlgWithCheckBox(LangMsg(70), LangMsg(71), LangMsg(72), checked, parent))
        OpenUrl(FlashPlayerDownloadUrl());
    // A settings file that cannot be written only means the question comes again.
    ini.WriteString(kConfig, kNotChkFlash, checked ? QStringLiteral("1") : QString());
}
