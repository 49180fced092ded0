/*
 * Loads a language file into one static IniFile and carries its texts into the program. Messages,
 * filter labels and the title come from its Global section. Each form object reads the keys "c_"
 * and "h_" plus its name from the form's section. TranslateForm walks the object tree through
 * TranslateComponent, which chooses per type what a caption and a hint set. Fonts, the language
 * menu and ApplyLanguage all follow LanguageName.
 */
#include "Trans.h"

#include "IniFile.h"
#include "Messages.h"
#include "Paths.h"
#include "ReaderNames.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <memory>

// The chosen language: SelectLanguage sets it from a menu item, and the file path, the fonts and
// the checked menu item are all read from it.
QString LanguageName = QStringLiteral("English");
QStringList LanguageList;

namespace {

// A language's menu item is named with this prefix plus the language, so "miLangGerman" leads back
// to "German".
const QString MenuItemPrefix = QStringLiteral("miLang");
const QString LangFolder = QStringLiteral("Lang\\");
const QString LangExtension = QStringLiteral(".dic");
// A widget with this property is translated itself, but translateOwned does not enter its
// children.
const char *const FrameProperty = "tolvanarFrame";

// Fonts the language files were made for, and the installed fonts that stand in for them.
const LanguageFont JapaneseFont{QStringLiteral("MS PGothic"), 9};
const LanguageFont WesternFont{QStringLiteral("MS Sans Serif"), 8};
const QStringList JapaneseStandIns{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                                   QStringLiteral("VL PGothic"),       QStringLiteral("Droid Sans Fallback"),
                                   QStringLiteral("DejaVu Sans"),      QStringLiteral("Sans Serif")};
const QStringList WesternStandIns{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("Noto Sans"), QStringLiteral("FreeSans"),
                                  QStringLiteral("Sans Serif")};

QString &applicationTitle()
{
    static QString title = QStringLiteral("Tolvanar");
    return title;
}

// Null while no language file is loaded; every lookup then falls back to the text already shown.
std::unique_ptr<IniFile> &langFile()
{
    static std::unique_ptr<IniFile> file;
    return file;
}

bool fileLoaded() { return langFile() != nullptr; }

std::optional<QString> langValue(const QString &section, const QString &key)
{
    if (!langFile())
        return std::nullopt;
    return langFile()->Value(section, key);
}

// Qt's own inner widgets and unnamed objects have no keys.
bool translatable(const QObject *o)
{
    const QString name = o->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

QTabWidget *tabWidgetOfPage(QWidget *w)
{
    // A tab's page is a child of the QStackedWidget inside the QTabWidget; indexOf makes sure the
    // widget is one of that tab widget's pages and not some other child of the stack.
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(w) >= 0 ? tabs : nullptr;
}

// A plain panel: QFrame itself or a program class built on it, not one of Qt's framed widgets.
bool isPanel(QObject *o)
{
    if (!qobject_cast<QFrame *>(o))
        return false;
    const QMetaObject *meta = o->metaObject();
    // QLabel is a QFrame too, but its class name begins with 'Q'. Only QFrame itself, or a class
    // whose name does not begin with 'Q', counts as a panel.
    return meta == &QFrame::staticMetaObject || !QByteArray(meta->className()).startsWith('Q');
}

bool enterChildren(QObject *o)
{
    if (IsFrame(o))
        return false;
    // Menus are windows too, yet they are entered, so their actions are translated with the form's
    // section; other windows are not entered.
    if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow() && !qobject_cast<QMenu *>(w))
        return false;
    return true;
}

void translateOwned(QObject *owner, const QString &section, EditTexts edits)
{
    for (QObject *child : owner->children()) {
        TranslateComponent(child, section, edits);
        if (enterChildren(child))
            translateOwned(child, section, edits);
    }
}

void installStandIns()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(JapaneseFont.name, JapaneseStandIns);
        QFont::insertSubstitutions(WesternFont.name, WesternStandIns);
        return true;
    }();
    (void)installed;
}

} // namespace

QString ApplicationTitle() { return applicationTitle(); }
void SetApplicationTitle(const QString &title) { applicationTitle() = title; }

void InitLanguage()
{
    langFile().reset();
    SetDefaultTexts();
}

QString LangFileName() { return langFile() ? langFile()->FileName() : QString(); }

bool LoadLanguageFile(const QString &path)
{
    // A missing path or a folder fails before anything changes, so the earlier file stays loaded.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    langFile() = std::make_unique<IniFile>(path);
    const QString global = QStringLiteral("Global");
    // The keys run from m_1 to m_MessageCount and from f_1 to f_FilterLabelCount; where the file
    // gives no value, a message keeps the text it holds at the call.
    for (int n = 1; n <= MessageCount; ++n)
        SetLangMsg(n, ReadLangString(LangMsg(n), global, QStringLiteral("m_%1").arg(n)));
    for (int n = 1; n <= FilterLabelCount; ++n)
        SetLangFilterLabel(n, ReadLangString(LangFilterLabel(n), global, QStringLiteral("f_%1").arg(n)));
    SetLangAppTitle(ReadLangString(ApplicationTitle(), global, QStringLiteral("AppTitle")));
    SetApplicationTitle(LangAppTitle());
    return true;
}

QString ReadLangString(const QString &current, const QString &section, const QString &key)
{
    return langValue(section, key).value_or(current);
}

QString LanguageFilePath(const QString &programFolder, const QString &name)
{
    // A name containing a slash or backslash returns an empty path at once, and LoadLanguageFile
    // refuses that path.
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        return QString();
    const QString relative = LangFolder + name + LangExtension;
    const QString exact = SafePathUnder(programFolder, relative);
    if (exact.isEmpty() || QFileInfo(exact).isFile())
        return exact;
    // Language files may come from a system where names have no case.
    const QString found = FindTemplateFile(programFolder, relative);
    const QString base = WithSlash(programFolder);
    // A case-blind match is taken only if it lies under the program folder. Otherwise the exact
    // path goes back; it names no file, so loading fails.
    if (!found.isEmpty() && found.startsWith(base) && !SafePathUnder(base, found.mid(base.size())).isEmpty())
        return found;
    return exact;
}

QString LanguageFileMissingText(const QString &name)
{
    // The text is message 68, a blank line, then message 69 with the expected path, such as
    // "Lang\German.dic" for German.
    return LangMsg(68) + QStringLiteral("\n\r\n\r") + LangMsg(69) + QStringLiteral(" : ") + LangFolder + name
         + LangExtension;
}

QStringList ListLanguages(const QString &folder)
{
    QStringList names;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return names;
    // Hidden and system files count too. The extension is matched without regard to case, and a
    // file named just ".dic" gives no name.
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : files) {
        const QString file = fi.fileName();
        if (file.size() > LangExtension.size() && file.endsWith(LangExtension, Qt::CaseInsensitive))
            names << file.left(file.size() - LangExtension.size());
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Names are sorted case-blind, with a case-sensitive tie-break so "English" and "english"
        // always come out in the same order; german, English, French sorts to English, French,
        // german.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

void MarkAsFrame(QWidget *frame) { frame->setProperty(FrameProperty, true); }

bool IsFrame(const QObject *object) { return object && object->property(FrameProperty).toBool(); }

void TranslateForm(QWidget *form, const QString &section, EditTexts edits)
{
    form->setWindowTitle(ReadLangString(form->windowTitle(), section, QStringLiteral("c_") + form->objectName()));
    if (fileLoaded())
        translateOwned(form, section, edits);
    // Reader names are made again after every translation, even with no file loaded, so they
    // follow the texts just set.
    NameForReaders(form);
}

void TranslateFrame(QWidget *frame, const QString &section, EditTexts edits)
{
    // Only the frame's children are translated here, not the frame's own texts, and no reader
    // names are made.
    if (fileLoaded())
        translateOwned(frame, section, edits);
}

void TranslateRadioGroupItems(QWidget *group, const QString &section)
{
    if (!fileLoaded())
        return;
    const QList<QRadioButton *> items = group->findChildren<QRadioButton *>();
    // Buttons are counted from 0 in findChildren's order, so the first one in a group named
    // "rgMode" reads key "c_rgMode_0".
    for (int i = 0; i < items.size(); ++i)
        items[i]->setText(ReadLangString(items[i]->text(), section,
                                         QStringLiteral("c_%1_%2").arg(group->objectName()).arg(i)));
}

void TranslateComponent(QObject *component, const QString &section, EditTexts edits)
{
    // Line edits and text edits hold the user's text: they take a caption only when edits is
    // EditTexts::Translate.
    const bool editTexts = edits == EditTexts::Translate;
    if (!component || !translatable(component))
        return;
    using Setter = std::function<void(const QString &)>;
    Setter caption, hint;
    // The order of these tests matters: a QLabel is also a QFrame and would otherwise be taken for
    // a panel.
    if (auto *button = qobject_cast<QAbstractButton *>(component)) {
        caption = [=](const QString &t) { button->setText(t); };
    } else if (auto *edit = qobject_cast<QLineEdit *>(component)) {
        if (editTexts)
            caption = [=](const QString &t) { edit->setText(t); };
    } else if (auto *label = qobject_cast<QLabel *>(component)) {
        if (label->pixmap().isNull()) // a label showing a picture takes only its hint
            caption = [=](const QString &t) { label->setText(t); };
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(component)) {
        if (editTexts)
            caption = [=](const QString &t) { memo->setPlainText(t); };
    } else if (auto *rich = qobject_cast<QTextEdit *>(component)) {
        if (editTexts)
            caption = [=](const QString &t) { rich->setPlainText(t); };
    } else if (auto *box = qobject_cast<QGroupBox *>(component)) {
        caption = [=](const QString &t) { box->setTitle(t); };
    } else if (auto *action = qobject_cast<QAction *>(component)) {
        caption = [=](const QString &t) { action->setText(t); };
        hint = [=](const QString &t) { action->setToolTip(t); };
    } else if (auto *menu = qobject_cast<QMenu *>(component)) {
        caption = [=](const QString &t) { menu->setTitle(t); };
        hint = [=](const QString &t) { menu->menuAction()->setToolTip(t); };
    } else if (auto *page = qobject_cast<QWidget *>(component); page && tabWidgetOfPage(page)) {
        QTabWidget *tabs = tabWidgetOfPage(page);
        caption = [=](const QString &t) { tabs->setTabText(tabs->indexOf(page), t); };
        hint = [=](const QString &t) { tabs->setTabToolTip(tabs->indexOf(page), t); };
    } else if (isPanel(component)) {
        // A panel takes no caption, only its hint; filling its background lets a Window colour set
        // on its palette show.
        static_cast<QFrame *>(component)->setAutoFillBackground(true);
    } else {
        return;
    }
    if (!hint)
        hint = [w = static_cast<QWidget *>(component)](const QString &t) { w->setToolTip(t); };
    // For an object named "btnOk" the keys are "c_btnOk" and "h_btnOk"; the caption key is looked
    // up only when the type has a caption setter.
    if (const auto v = caption ? langValue(section, QStringLiteral("c_") + component->objectName()) : std::nullopt)
        caption(*v);
    if (const auto v = langValue(section, QStringLiteral("h_") + component->objectName()))
        hint(*v);
}

bool LoadAppImage(QLabel *image, const QString &programFolder, const QString &relative)
{
    // The relative path is resolved under the program folder. An empty result, a missing file or
    // an unreadable picture leaves the label as it was.
    const QString path = SafePathUnder(programFolder, relative);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QPixmap picture;
    if (!picture.load(path))
        return false;
    image->setPixmap(picture);
    return true;
}

LanguageFont LanguageFontFor(const QString &language)
{
    // Only the exact name "Japanese" takes the Japanese font; every other name takes the Western
    // one.
    return language == QLatin1String("Japanese") ? JapaneseFont : WesternFont;
}

QFont LanguageQFont(const QString &language, QFont font)
{
    installStandIns();
    const LanguageFont lf = LanguageFontFor(language);
    // Family and point size are replaced; weight, style and the rest of the given font are kept.
    font.setFamily(lf.name);
    font.setPointSize(lf.size);
    return font;
}

void ApplyLanguageFont(QWidget *widget, const QString &language)
{
    widget->setFont(LanguageQFont(language, widget->font()));
}

void TranslateOnCreate(QWidget *form, const QString &section)
{
    TranslateForm(form, section);
    ApplyLanguageFont(form, LanguageName);
}

QString LanguageMenuItemName(const QString &language) { return MenuItemPrefix + language; }

QString LanguageFromMenuItemName(const QString &objectName)
{
    return objectName.startsWith(MenuItemPrefix) ? objectName.mid(MenuItemPrefix.size()) : objectName;
}

QList<QAction *> BuildLanguageMenu(QMenu *menu, const QStringList &list,
                                   const std::function<void(QAction *)> &onChoose)
{
    const QStringList names = list.isEmpty() ? QStringList{QStringLiteral("English")} : list;
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    QList<QAction *> items;
    for (const QString &name : names) {
        auto *item = new QAction(name, menu);
        item->setObjectName(LanguageMenuItemName(name));
        item->setCheckable(true);
        group->addAction(item);
        menu->addAction(item);
        if (onChoose)
            QObject::connect(item, &QAction::triggered, item, [item, onChoose] { onChoose(item); });
        items << item;
    }
    // This checks the menu's first action, which is the first language only when the menu was
    // empty before; CheckCurrentLanguageItem later marks the current language.
    if (!menu->actions().isEmpty() && menu->actions().first()->isCheckable())
        menu->actions().first()->setChecked(true);
    return items;
}

void CheckCurrentLanguageItem(QObject *root)
{
    const QString wanted = LanguageMenuItemName(LanguageName);
    for (QAction *item : root->findChildren<QAction *>())
        if (item->isCheckable() && item->objectName().compare(wanted, Qt::CaseInsensitive) == 0) {
            item->setChecked(true);
            return;
        }
}

bool ApplyLanguage(const QString &programFolder, const LanguageWindowHooks &hooks)
{
    // The modified flag is read before loading. If the file fails, the warning is shown and
    // neither hook that changes the window runs.
    const bool wasModified = hooks.modified ? hooks.modified() : false;
    if (!LoadLanguageFile(LanguageFilePath(programFolder, LanguageName))) {
        ShowMsgBox(LanguageFileMissingText(LanguageName), mtWarning, mbOK);
        return false;
    }
    // A language switch never marks the project modified, also when the window's part fails.
    struct Restore {
        const LanguageWindowHooks &hooks;
        bool modified;
        ~Restore()
        {
            if (hooks.setModified)
                hooks.setModified(modified);
        }
    } restore{hooks, wasModified};
    // The guard already exists when applyToWindow runs, so its destructor writes the earlier flag
    // back both on return and if applyToWindow throws.
    if (hooks.applyToWindow)
        hooks.applyToWindow();
    return true;
}

bool SelectLanguage(const QString &programFolder, const QAction *item, QObject *root,
                    const LanguageWindowHooks &hooks)
{
    // LanguageName keeps the chosen name even when loading fails, and the menu then marks that
    // name.
    LanguageName = LanguageFromMenuItemName(item->objectName());
    const bool loaded = ApplyLanguage(programFolder, hooks);
    CheckCurrentLanguageItem(root);
    return loaded;
}
