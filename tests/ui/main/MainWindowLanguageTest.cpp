// The main window's Language menu: a switch to another language and back to English.
#include "IniFile.h"
#include "Messages.h"
#include "TestSupport.h"
#include "Trans.h"
#include "uIconLinkOptions.h"
#include "uMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Texts = QMap<QString, QString>;

// The captions and hints of the window's own controls and the texts of its edits, keyed as a
// language file keys them. The texts the window builds itself (the language items, the menu
// toolbar, the recent projects) are left out.
void CollectTexts(QObject *owner, const QString &section, Texts &texts)
{
    for (QObject *o : owner->children()) {
        const QString name = o->objectName();
        // Each child is judged on its own and is then still recursed into below, so the children
        // of a skipped object are visited with that object as their owner; the owner checks
        // therefore skip only the direct children of tbrMenus, miRecent and miLanguage.
        const bool dynamic = name.isEmpty() || name.startsWith("qt_") || name.startsWith("Msmi_")
                          || owner->objectName() == "tbrMenus" || owner->objectName() == "miRecent"
                          || owner->objectName() == "miLanguage"
                          || name == "pnlXYShows" || name == "lblMenuSpacing";  // read-outs
        if (!dynamic) {
            QString caption, hint;
            bool hasCaption = true;
            // The casts are tried in order, so a QRadioButton or QToolButton counts as a
            // QAbstractButton; a QLabel showing a picture fails its test, matches no later kind
            // and ends with no caption.
            if (auto *b = qobject_cast<QAbstractButton *>(o))
                caption = b->text(), hint = b->toolTip();
            else if (auto *l = qobject_cast<QLabel *>(o); l && l->pixmap().isNull())
                caption = l->text(), hint = l->toolTip();
            else if (auto *g = qobject_cast<QGroupBox *>(o))
                caption = g->title(), hint = g->toolTip();
            else if (auto *a = qobject_cast<QAction *>(o))
                caption = a->text(), hint = a->toolTip();
            else if (auto *m = qobject_cast<QMenu *>(o))
                caption = m->title(), hint = m->menuAction()->toolTip();
            else if (auto *e = qobject_cast<QLineEdit *>(o))
                caption = e->text(), hint = e->toolTip();
            else if (auto *e = qobject_cast<QPlainTextEdit *>(o))
                caption = e->toPlainText(), hint = e->toolTip();
            else
                hasCaption = false;
            // A widget of none of these kinds may be a tab page: QTabWidget keeps its pages in a
            // QStackedWidget, so the page's parent is the stack and the stack's parent the tab
            // widget, and the tab text becomes its caption, as for frmMain/c_tabFlashOptions.
            if (auto *w = qobject_cast<QWidget *>(o); !hasCaption && w) {
                auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
                auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
                if (tabs && tabs->indexOf(w) >= 0) {
                    caption = tabs->tabText(tabs->indexOf(w));
                    hasCaption = true;
                }
            }
            // Empty captions get no key, so such a control is absent from the map and later reads
            // back as an empty value.
            if (hasCaption && !caption.isEmpty())
                texts[section + "/c_" + name] = caption;
            // An action's or a menu's tooltip defaults to its caption.
            if (hasCaption && !hint.isEmpty() && !qobject_cast<QAction *>(o) && !qobject_cast<QMenu *>(o))
                texts[section + "/h_" + name] = hint;
        }
        // fraLogoImage and fraBackgroundSound open sections of their own, giving keys like
        // frmMain.fraLogoImage/c_edFileName. Other frames are not entered, nor other top-level
        // windows; a QMenu is a window but its actions still belong to the current section.
        auto *w = qobject_cast<QWidget *>(o);
        if (name == "fraLogoImage" || name == "fraBackgroundSound")
            CollectTexts(o, "frmMain." + name, texts);
        else if (!IsFrame(o) && !(w && w->isWindow() && !qobject_cast<QMenu *>(w)))
            CollectTexts(o, section, texts);
    }
}

// What a user typed: every edit that is empty gets a text of its own.
void TypeIntoEdits(TfrmMain &w)
{
    // Only named, non-internal edits that are still empty are filled, so texts the window put
    // there itself stay; edtTitle, for one, becomes "typed edtTitle".
    for (QLineEdit *e : w.findChildren<QLineEdit *>())
        if (!e->objectName().isEmpty() && !e->objectName().startsWith("qt_") && e->text().isEmpty())
            e->setText("typed " + e->objectName());
    // The description is a QPlainTextEdit, which the QLineEdit search above does not reach.
    w.memoDescription->setPlainText("typed description");
}

Texts WindowTexts(TfrmMain &w)
{
    Texts texts;
    CollectTexts(&w, "frmMain", texts);
    // The radio items of these two groups are keyed by their position among the group's children,
    // as frmMain/c_rgrMenuType_0, the same form the language file in the button-size test uses.
    const QList<QWidget *> groups{w.rgrMenuType, w.rgTextAlign};
    for (QWidget *group : groups) {
        const QList<QRadioButton *> items = group->findChildren<QRadioButton *>();
        for (int i = 0; i < items.size(); ++i)
            texts[QString("frmMain/c_%1_%2").arg(group->objectName()).arg(i)] = items[i]->text();
    }
    return texts;
}

class MainWindowLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from the default texts, with a private program folder holding the
        // shipped language files.
        SetDefaultTexts();
        CopyTree(ShippedDataDir() + "Lang", prog.file("Lang"));
        // The window writes its preview page under MenuPreview, which a later test reads as
        // MenuPreview/flashmenu.htm.
        for (const char *folder : {"MenuPreview/flashmenu", "Templates/Preview/flashmenu"})
            QDir().mkpath(prog.file(folder));
    }
    void TearDown() override
    {
        // LanguageName is global, so a switch made in one test would otherwise carry into the
        // next.
        LanguageName = "English";
        InitLanguage();
    }
    // prog is the program folder each window is built on; box records any message shown, and tests
    // expect it to stay empty.
    TempFolder prog;
    ScriptedMessageBox box;
};

} // namespace

TEST_F(MainWindowLanguage, SwitchingBackToEnglishRestoresEveryCaptionAndHint)
{
    TfrmMain w(prog.path());
    TypeIntoEdits(w);
    const Texts english = WindowTexts(w);
    // These checks prove the walk reaches menus, actions, tool button hints, tab pages, edits and
    // frame sections; without them the final comparison could pass on an almost empty map.
    ASSERT_TRUE(english.contains("frmMain/c_miFile"));
    ASSERT_TRUE(english.contains("frmMain/c_a_New"));
    ASSERT_TRUE(english.contains("frmMain/h_tbNew"));
    ASSERT_TRUE(english.contains("frmMain/c_tabFlashOptions"));
    ASSERT_EQ(english.value("frmMain/c_edtTitle"), "typed edtTitle");
    ASSERT_FALSE(english.value("frmMain.fraLogoImage/c_edFileName").isEmpty());

    // Another language that translates every one of them.
    QByteArray dic;
    QString section;
    // QMap iterates its keys sorted, so all keys of one section come together and each section
    // header is written once; frmMain/c_miFile with caption X becomes the line c_miFile=DE X under
    // [frmMain]. The typed edit texts get DE entries too, which the switch must not apply.
    for (auto it = english.begin(); it != english.end(); ++it) {
        const QString keySection = it.key().section('/', 0, 0);
        if (keySection != section)
            dic += ("[" + (section = keySection) + "]\r\n").toUtf8();
        dic += (it.key().section('/', 1) + "=DE " + it.value() + "\r\n").toUtf8();
    }
    prog.write("Lang/Deutsch.dic", dic);
    // The earlier window is not reused: this one is built after the file is written, so it can
    // list Deutsch.
    TfrmMain other(prog.path());  // lists the new file in its Language menu
    TypeIntoEdits(other);
    // Clearing the flag lets the check after the switch show that changing language marks nothing
    // as changed.
    other.Design().SetModified(false);
    auto *deutsch = other.findChild<QAction *>("miLangDeutsch");
    auto *englishItem = other.findChild<QAction *>("miLangEnglish");
    ASSERT_TRUE(deutsch && englishItem);

    deutsch->trigger();
    const Texts german = WindowTexts(other);
    EXPECT_EQ(german.value("frmMain/c_miFile"), "DE " + english.value("frmMain/c_miFile"));
    EXPECT_EQ(german.value("frmMain/h_tbNew"), "DE " + english.value("frmMain/h_tbNew"));
    // What the user typed stays, in the edits and in the design, and nothing waits to be saved.
    for (const QString &key : QStringList{"frmMain/c_edtTitle", "frmMain/c_edtBaseline", "frmMain.fraLogoImage/c_edFileName",
                               "frmMain/c_editTitle", "frmMain/c_editKey1", "frmMain/c_memoDescription"})
        EXPECT_EQ(german.value(key), english.value(key)) << key.toStdString();
    EXPECT_EQ(other.Design().FTitleOptions.Text, "typed edtTitle");
    EXPECT_FALSE(other.Design().IsModified());

    englishItem->trigger();
    EXPECT_EQ(LanguageName, "English");
    const Texts back = WindowTexts(other);
    QStringList wrong;
    // Every English key is compared, and each mismatch is gathered into one failure message
    // instead of stopping at the first.
    for (auto it = english.begin(); it != english.end(); ++it)
        if (back.value(it.key()) != it.value())
            wrong << it.key() + "=" + back.value(it.key());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
    EXPECT_TRUE(box.shown().isEmpty()) << box.texts().join("\n").toStdString();
}

TEST_F(MainWindowLanguage, TheLanguagesAppTitleNamesTheProgramToTheDesktop)
{
    // The switch changes a global application title, which TearDown does not restore, so it is
    // saved here and put back at the end.
    const QString title = ApplicationTitle();
    prog.write("Lang/Deutsch.dic", "[Global]\r\nAppTitle=Tolvanar auf Deutsch\r\n");
    TfrmMain w(prog.path());
    EXPECT_EQ(w.windowIconText(), "Tolvanar");
    w.findChild<QAction *>("miLangDeutsch")->trigger();
    EXPECT_EQ(w.windowIconText(), "Tolvanar auf Deutsch");
    // Eight characters are the length of "Tolvanar".
    EXPECT_EQ(w.windowTitle().left(8), "Tolvanar");  // the caption keeps the product's name
    SetApplicationTitle(title);
}

TEST_F(MainWindowLanguage, InstallTemplateCarriesItsHint)
{
    TfrmMain w(prog.path());
    // The tool button and its action must both carry the hint.
    EXPECT_EQ(w.findChild<QToolButton *>("tbInstallTemplate")->toolTip(), "Install Template");
    EXPECT_EQ(w.findChild<QAction *>("a_InstallTemplate")->toolTip(), "Install Template");
}

TEST_F(MainWindowLanguage, TheVerticalLayoutKeepsItsButtonSizeNamesThroughASwitch)
{
    prog.write("Lang/Deutsch.dic", "[frmMain]\r\nc_rgrButtonSize_0=Fest\r\nc_rgrButtonSize_1=Variabel\r\n");
    TfrmMain w(prog.path());
    w.SetOrientation(false);
    const auto items = [&w] {
        QStringList texts;
        for (QRadioButton *b : w.rgrButtonSize->findChildren<QRadioButton *>())
            texts << b->text();
        return texts;
    };
    // QTRY_COMPARE polls until the items match, since they may be filled only after construction.
    QTRY_COMPARE(items(), (QStringList{LangMsg(102), LangMsg(103)}));
    w.findChild<QAction *>("miLangDeutsch")->trigger();
    // The c_rgrButtonSize entries in the file are not applied; the items still follow LangMsg.
    EXPECT_EQ(items(), (QStringList{LangMsg(102), LangMsg(103)}));
    w.findChild<QAction *>("miLangEnglish")->trigger();
    EXPECT_EQ(items(), (QStringList{"Fit Menu Width", "Fit Button Text"}));
}

// What the window draws or writes itself from the language's texts changes with a switch, at once:
// the hint picture, the page shown while no project is open, the position read-out, the Language
// menu; and a dialog made afterwards names its colour fields in the language.
TEST_F(MainWindowLanguage, TheTextsTheWindowDrawsItselfFollowASwitchAtOnce)
{
    CopyTree(ShippedDataDir() + "Templates", prog.file("Templates"));
    // m_17, m_132 and m_133 are global messages; the other entries name controls of the main
    // window and of the icon link dialog.
    prog.write("Lang/Deutsch.dic", QStringLiteral("[Global]\r\nm_17=Lage\r\nm_132=Kein Projekt offen.\r\n"
                                                  "m_133=Beginnen Sie ein neues.\r\n[frmMain]\r\nc_miLanguage=Sprache\r\n"
                                                  "h_imgMenuBarHint=Klicken f\u00FCr ein Men\u00FC\r\nc_rbMenu=Men\u00FC\r\n"
                                                  "[frmIconLinkOptions]\r\nc_lblNormalCurrentColor=Jetzige Farbe\r\n"
                                                  "c_lblActiveStandardPalette=Farben\r\n").toUtf8());
    TfrmMain w(prog.path());
    const QImage englishHint = w.imgMenuBarHint->pixmap().toImage();
    EXPECT_TRUE(w.pnlXYShows->text().startsWith("Menu Position (")) << w.pnlXYShows->text().toStdString();
    EXPECT_TRUE(prog.read("MenuPreview/flashmenu.htm").contains("<b>No project is open.</b>"));

    w.findChild<QAction *>("miLangDeutsch")->trigger();
    EXPECT_EQ(w.miLanguage->title(), "Sprache");
    // The expected read-out joins the file's Menü, from c_rbMenu, with m_17's Lage.
    EXPECT_TRUE(w.pnlXYShows->text().startsWith(QString::fromUtf8("Men\u00fc Lage ("))) << w.pnlXYShows->text().toStdString();
    const QImage germanHint = w.imgMenuBarHint->pixmap().toImage();
    EXPECT_NE(germanHint, englishHint);
    // The new picture must equal one drawn from the file's h_imgMenuBarHint text.
    EXPECT_EQ(germanHint, DefaultHintPicture(false, QString::fromUtf8("Klicken f\u00fcr ein Men\u00fc")).toImage());
    const QByteArray page = prog.read("MenuPreview/flashmenu.htm");
    EXPECT_TRUE(page.contains("<b>Kein Projekt offen.</b><br>Beginnen Sie ein neues.")) << page.toStdString();

    // The dialog is made after the switch, so it must pick up the language at once.
    TfrmIconLinkOptions icons(prog.path());
    EXPECT_EQ(icons.findChild<QLabel *>("lblNormalCurrentColor")->text(), "Jetzige Farbe");
    // This label has no entry in the file and keeps its English text.
    EXPECT_EQ(icons.findChild<QLabel *>("lblNormalStandardPalette")->text(), "Standard Color Palette");
    EXPECT_EQ(icons.findChild<QLabel *>("lblActiveStandardPalette")->text(), "Farben");
    EXPECT_TRUE(box.shown().isEmpty()) << box.texts().join("\n").toStdString();
}
