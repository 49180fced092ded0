/*
 * Builds the reminder about previewing a menu locally and reports whether the user asked not to
 * see it again. The constructor applies the language font first. It then builds a white header
 * with an information icon and a bold title, two bold wrapped explanation labels, the opt-out
 * check box and a Close button that accepts. RunSecureReminder shows the dialog modally and
 * returns only the box's state, however the dialog was closed.
 */
#include "unitSecureReminder.h"
#include "ReadableColours.h"
#include "Trans.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmSecureReminder::TfrmSecureReminder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSecureReminder"));
    setWindowTitle(QStringLiteral("Preview in Browser"));
    // Like every window, in the language's font: the fixed width is made for it.
    ApplyLanguageFont(this, LanguageName);

    auto *pnlHeader = new QWidget(this);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    SetPanelColour(pnlHeader, Qt::white);
    auto *header = new QHBoxLayout(pnlHeader);
    auto *picture = new QLabel(pnlHeader);
    picture->setObjectName(QStringLiteral("TntImage1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto *lbHeader = new QLabel(QStringLiteral("Reminder: About previewing menu in browser locally"), pnlHeader);
    lbHeader->setObjectName(QStringLiteral("lbHeader"));
    lbHeader->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Red as far as it reads on the header.
    QPalette red = lbHeader->palette();
    red.setColor(QPalette::WindowText, ReadableOn(Qt::red, {red.color(QPalette::Window)}));
    // The changed palette goes on the title label alone, so the header's other colours are
    // untouched.
    lbHeader->setPalette(red);
    lbHeader->setAlignment(Qt::AlignCenter);
    header->addWidget(picture);
    header->addWidget(lbHeader, 1);

    // Both body labels share this helper: bold, word-wrapped and parented to the dialog, so the
    // layout below can take them.
    auto bold = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        return l;
    };
    QLabel *lbContent = bold(QStringLiteral("lbContent"),
                             QStringLiteral("When preview menu in browser locally, all hyperlinks to remote websites are "
                                            "blocked by the browser or Adobe plug-in and you will see a security warning. "));
    QLabel *tntLabel1 = bold(QStringLiteral("TntLabel1"),
                             QStringLiteral("This is perfectly normal and all hyperlink will work correctly when viewing online."));

    cbDisable = new QCheckBox(QStringLiteral("Do not show this reminder next time"), this);
    cbDisable->setObjectName(QStringLiteral("cbDisable"));
    auto *bbClose = new QPushButton(QStringLiteral("Close"), this);
    bbClose->setObjectName(QStringLiteral("bbClose"));
    bbClose->setDefault(true);
    // Close accepts. The box is read afterwards either way, so closing with Escape or the title
    // bar also keeps the user's choice.
    connect(bbClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlHeader);
    layout->addWidget(lbContent);
    layout->addWidget(tntLabel1);
    layout->addWidget(cbDisable);
    layout->addWidget(bbClose, 0, Qt::AlignRight);
    // The fixed width of 440 makes the wrapped labels decide the height.
    setFixedWidth(440);
}

bool RunSecureReminder(QWidget *parent)
{
    TfrmSecureReminder notice(parent);
    notice.exec();
    // The dialog is still alive after exec returns, so its check box can be read here.
    return notice.cbDisable->isChecked();
}
