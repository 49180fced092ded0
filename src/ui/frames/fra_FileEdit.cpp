/*
 * Edits the name of a media file kept in the project's MenuPreview\flashmenu folder. The read-only
 * field shows only the file name, the browse button copies the chosen file into that folder, and
 * the clear action empties the field. Setup sets the dialog's filter, its start folder and the
 * read-only state. GetRelativeFileName gives the name's place under MenuPreview.
 */
#include "fra_FileEdit.h"

#include "Conversions.h"
#include "FormControls.h"
#include "Messages.h"
#include "Paths.h"
#include "uGlobal.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TfraFileEdit::TfraFileEdit(const QString &programFolder, QWidget *parent)
    : QWidget(parent), FProgramFolder(programFolder)
{
    setObjectName(QStringLiteral("fraFileEdit"));

    edFileName = WholeValues(new QLineEdit(this));
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setReadOnly(true);

    btnOpenFileDialog = new QToolButton(this);
    btnOpenFileDialog->setObjectName(QStringLiteral("btnOpenFileDialog"));
    btnOpenFileDialog->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnOpenFileDialog->setProperty("tvReaderHint", QStringLiteral("Browse"));
    connect(btnOpenFileDialog, &QToolButton::clicked, this, &TfraFileEdit::btnOpenFileDialogClick);

    const QIcon clear = style()->standardIcon(QStyle::SP_DialogResetButton);
    // Index 0 holds the normal clear icon and index 1 its 16-pixel disabled rendering; SetReadOnly
    // picks between them.
    ImageList1 << clear << QIcon(clear.pixmap(16, 16, QIcon::Disabled));
    a_ClearFileName = new QAction(ImageList1[0], QString(), this);

    a_ClearFileName->setObjectName(QStringLiteral("a_ClearFileName"));
    connect(a_ClearFileName, &QAction::triggered, this, &TfraFileEdit::a_ClearFileNameExecute);
    btnClearFileName = new QToolButton(this);
    btnClearFileName->setObjectName(QStringLiteral("btnClearFileName"));
    btnClearFileName->setDefaultAction(a_ClearFileName);
    btnClearFileName->setProperty("tvReaderHint", QStringLiteral("Clear"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(edFileName, 1);
    layout->addWidget(btnOpenFileDialog);
    layout->addWidget(btnClearFileName);
}

void TfraFileEdit::Setup(const QString &filter, bool readOnly, const QString &initialDir)
{
    SetReadOnly(readOnly);
    OpenDialog.Filter = filter;
    // An empty initialDir starts the dialog in the program folder.
    OpenDialog.InitialDir = initialDir.isEmpty() ? QDir::cleanPath(FProgramFolder) : initialDir;
}

void TfraFileEdit::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    FReadOnly = value;
    QPalette p = edFileName->palette();
    // Read-only gives the field the Button colour as background and disables both browse and
    // clear.
    p.setColor(QPalette::Base, palette().color(value ? QPalette::Button : QPalette::Base));
    edFileName->setPalette(p);
    btnOpenFileDialog->setEnabled(!value);
    a_ClearFileName->setEnabled(!value);
    a_ClearFileName->setIcon(ImageList1[value ? 1 : 0]);
}

QString TfraFileEdit::GetRelativeFileName() const
{
    // For example "intro.swf" becomes "flashmenu\intro.swf", the file's place under MenuPreview,
    // since MediaFolder is MenuPreview\flashmenu\.
    return QStringLiteral("flashmenu\\") + edFileName->text();
}

void TfraFileEdit::SetFileName(const QString &name)
{
    // Any folder part is dropped. The dialog's remembered file is cleared so the next browse does
    // not preselect an earlier pick.
    edFileName->setText(ExtractFileName(name));
    OpenDialog.FileName.clear();
}

QString TfraFileEdit::MediaFolder() const
{
    return NativePath(FProgramFolder, QStringLiteral("MenuPreview\\flashmenu\\"));
}

void TfraFileEdit::BindOpenFileDialogButton(std::function<void()> handler)
{
    disconnect(btnOpenFileDialog, &QToolButton::clicked, this, nullptr);
    connect(btnOpenFileDialog, &QToolButton::clicked, this, [handler = std::move(handler)] { handler(); });
}

void TfraFileEdit::btnOpenFileDialogClick()
{
    const std::optional<QString> chosen = ChooseOpenFile(OpenDialog, this);
    // A cancelled dialog, or a result without a file name, changes nothing.
    if (!chosen || chosen->isEmpty())
        return;
    const QString name = ExtractFileName(*chosen);
    if (name.isEmpty())
        return;
    // The dialog remembers the pick even when the copy below fails.
    OpenDialog.FileName = *chosen;
    // A missing media folder is made rather than failing every copy. A failed copy keeps the old
    // name: the design must never name a file the project does not hold.
    QDir().mkpath(MediaFolder());
    if (!CopyFileCompat(*chosen, WithSlash(MediaFolder()) + name)) {
        ShowMsgBox(QStringLiteral("The file \"%1\" cannot be copied into the project.")
                       .arg(QDir::toNativeSeparators(*chosen)),
                   mtError, mbOK);
        return;
    }
    edFileName->setText(name);
    // LastFolder keeps the folder the file came from, not the media folder.
    LastFolder = ExtractFilePath(*chosen);
}

void TfraFileEdit::a_ClearFileNameExecute() { edFileName->clear(); }
