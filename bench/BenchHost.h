#pragma once
// The window as the benchmarks' saves, previews and publishes see it: no pane to show, every
// dialog answered at once.
#include "BrowserPane.h"
#include "uPreview.h"
#include "uProjects.h"
#include "uPublish.h"

class NoPane : public BrowserPane {
public:
    void Navigate(const QString &) override {}
    QSize Size() const override { return {800, 300}; }
};

class Host : public IPreviewHost, public IPublishHost, public IProjectHost {
public:
    NoPane pane;
    QString saveAs, publishTo;
    QString publishAnswer = QStringLiteral("3=-1"); // CD-ROM
    BrowserPane *Browser() override { return &pane; }
    QString ShowPublishSettings(int, int) override { return publishAnswer; }
    QString BrowseForFolder(const QString &, const QString &) override { return publishTo; }
    QString ChooseOpenFile(const TFileDialogSetup &) override { return QString(); }
    QString ChooseSaveFile(const TFileDialogSetup &) override { return saveAs; }
    bool ShowSelectMenuType(const QString &, bool &) override { return false; }
    bool ShowMenuButtonsStyle(const QString &, const QString &) override { return false; }
};
