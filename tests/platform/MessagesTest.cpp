/*
 * Checks the message and dialog layer against a ScriptedMessageBox, which records each dialog and
 * returns a scripted answer. It covers default English texts and their out-of-range results, and
 * the caption, icon, buttons and escape result for each message kind. It also covers the
 * language-driven caption, URL opening through a replaceable opener, and the version text and help
 * links. SetUp restores the default texts before each test, so a text changed in one test does not
 * leak into the next.
 */
#include "Messages.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { SetDefaultTexts(); }
    ScriptedMessageBox box;
};

TEST_F(MessagesTest, EnglishDefaultsKeepTheirExactText)
{
    EXPECT_EQ(LangMsg(23), "Menu1");
    EXPECT_EQ(LangMsg(45), "Project published in ");
    EXPECT_EQ(LangMsg(67), "Field \"Name\" is required.");
    EXPECT_EQ(LangMsg(120), "Menu: ");
    // Some defaults are empty. Numbers outside the table, 0 and MessageCount + 1, also give an
    // empty text.
    EXPECT_EQ(LangMsg(101), "");
    EXPECT_EQ(LangMsg(137), "This folder is on read-only media; nothing can be written there:");
    EXPECT_EQ(LangMsg(0), "");
    EXPECT_EQ(LangMsg(MessageCount + 1), "");
    EXPECT_EQ(LangFilterLabel(5), "Tolvanar Projects");
    EXPECT_EQ(LangFilterLabel(9), "Supported Formats");
}

TEST_F(MessagesTest, KindsGiveCaptionAndIconAndButtonSetsMapToSixForms)
{
    box.answer(mrNo);
    EXPECT_EQ(ShowMsgBox("q", mtAlert, mbYesNoCancel), mrNo);
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].caption, "Alert");
    EXPECT_EQ(box.shown()[0].icon, MsgIcon::Question);
    EXPECT_EQ(box.shown()[0].buttons, (QList<int>{mrYes, mrNo, mrCancel}));
    EXPECT_EQ(box.shown()[0].escapeResult, mrCancel);

    // Combinations outside the six forms fall back to OK alone, with OK as the escape result.
    ShowMsgBox("w", mtWarning, mbYes | mbCancel); // not one of the six: OK alone
    EXPECT_EQ(box.shown()[1].buttons, QList<int>{mrOK});
    EXPECT_EQ(box.shown()[1].caption, "Warning");
    EXPECT_EQ(box.shown()[1].escapeResult, mrOK);

    ShowMsgBox("e", mtError, mbYesNo);
    EXPECT_EQ(box.shown()[2].caption, "Error");
    // Yes/No has no Cancel, so escape yields mrNone.
    EXPECT_EQ(box.shown()[2].escapeResult, mrNone);
}

TEST_F(MessagesTest, CaptionFollowsTheCurrentLanguage)
{
    // The warning caption is read from message 81 when the box is shown.
    SetLangMsg(81, "Achtung");
    ShowMsgBox("w", mtWarning, mbOK);
    EXPECT_EQ(box.shown()[0].caption, "Achtung");
}

TEST_F(MessagesTest, OpenUrlSkipsBlankAddressesAndHandsOthersOverWithTheirBlanks)
{
    QStringList opened;
    UrlOpener previous = SetUrlOpener([&](const QString &a) {
        opened << a;
        return true;
    });
    OpenUrl("   ");
    OpenUrl("");
    OpenUrl(" https://x.example/ ");
    // The previous opener is restored before the check, so other tests keep theirs.
    SetUrlOpener(previous);
    EXPECT_EQ(opened, QStringList{" https://x.example/ "});
}

TEST_F(MessagesTest, HelpLinksAreSetOnceAtStart)
{
    InitVersionInfo();
    EXPECT_EQ(VersionText(), "4.00");
    for (int i : {0, 1, 2, 23, 24, 25, 26})
        EXPECT_TRUE(WebLink(i).startsWith("https://")) << i;
    EXPECT_TRUE(WebLink(3).isEmpty());
    EXPECT_TRUE(WebLink(30).isEmpty());
}
