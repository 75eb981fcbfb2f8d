/*
 * Exercises the translator and its dictionary parser, from the bytes of a .dic file to the texts
 * shown in a window. The translator tests write a dictionary into the test folder, load it by
 * language code or by path, and then check single texts or whole windows. A language has to be
 * loaded before it can be found by its code and selected by its index; index 0 is English and
 * leaves texts as they are. The parser is also run directly on bytes held in memory. The window
 * tests add a dialog whose texts are compared as one list.
 */
#include "controls/ZBTranslator.h"

#include "controls/TextLabel.h"

#include "support/TestAppFolder.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// One entry per line: the English key, a tab, the German text. The ampersand of a shortcut is part
// of the key and may move in the translation, as in "Projekt &öffnen...". "E&xit" and
// "Untranslated" have no entry, and kGermanTexts relies on that.
const QByteArray kGerman = "# German texts of the user interface\n"
                           "Communication Settings\tKommunikationseinstellungen\n"
                           "&Port\t&Schnittstelle\n"
                           "Cancel\tAbbrechen\n"
                           "Line\tLeitung\n"
                           "&Local Echo\t&Lokales Echo\n"
                           "Send LF after &CR\tLF nach &CR senden\n"
                           "General\tAllgemein\n"
                           "&File\t&Datei\n"
                           "&Open Project...\tProjekt &öffnen...\n"
                           "Data could not be sent!\tDaten konnten nicht gesendet werden!\n";

// googletest builds a new fixture object for every test, so no test sees a dictionary loaded by
// another. m_folder is declared before m_translator and is therefore created first and destroyed
// last.
class ZBTranslatorTest : public ::testing::Test
{
protected:
    // The file name must agree with what DictionaryPath() builds: "DEU" gives RIDurDEU.dic, the
    // name under which LoadLanguage() finds it.
    void writeDictionary(const QString& language, const QByteArray& contents)
    {
        m_folder.writeFile("RIDur" + language + ".dic", contents);
    }

    TestAppFolder m_folder;
    CZBTranslator m_translator;
};

TEST_F(ZBTranslatorTest, DictionaryPathIsFolderBaseNameLanguageAndExtension)
{
    // The folder may come with or without its trailing slash; the result has exactly one either
    // way.
    EXPECT_EQ(CZBTranslator::DictionaryPath("/opt/quintaver/", "ENG"), "/opt/quintaver/RIDurENG.dic");
    EXPECT_EQ(CZBTranslator::DictionaryPath("/opt/quintaver", "DEU"), "/opt/quintaver/RIDurDEU.dic");
}

TEST_F(ZBTranslatorTest, TranslatesKnownTextsAndKeepsTheRest)
{
    writeDictionary("DEU", kGerman);
    // LoadLanguage() loads the dictionary and also selects it, so the lookups below need no
    // SetLanguage().
    ASSERT_TRUE(m_translator.LoadLanguage("DEU"));

    EXPECT_EQ(m_translator.TranslateText("Cancel"), "Abbrechen");
    EXPECT_EQ(m_translator.TranslateText("Data could not be sent!"), "Daten konnten nicht gesendet werden!");
    EXPECT_EQ(m_translator.TranslateText("&Open Project..."), "Projekt &öffnen...");
    EXPECT_EQ(m_translator.TranslateText("Not in the dictionary"), "Not in the dictionary");
    EXPECT_EQ(m_translator.TranslateText("cancel"), "cancel") << "keys match exactly";
    EXPECT_EQ(m_translator.TranslateText(""), "");

    // English holds index 0 without any file, and the first loaded language gets index 1. Language
    // codes are found regardless of case, unlike the text keys above.
    EXPECT_EQ(m_translator.FindLanguage("ENG"), 0);
    EXPECT_EQ(m_translator.FindLanguage("deu"), 1);
    EXPECT_EQ(m_translator.FindLanguage("FRA"), -1);
    // -1 is what FindLanguage() returns for an unknown code, so passing its result straight to
    // SetLanguage() must keep the current language.
    m_translator.SetLanguage(-1);
    m_translator.SetLanguage(5);
    EXPECT_EQ(m_translator.TranslateText("Cancel"), "Abbrechen") << "an unknown index changes nothing";

    m_translator.SetLanguage(0);
    EXPECT_EQ(m_translator.TranslateText("Cancel"), "Cancel") << "English is the identity";
}

TEST_F(ZBTranslatorTest, FolderPathLongerThan260CharactersIsNoLimit)
{
    // The relative part alone has 120 + 1 + 120 + 1 + 40 = 282 characters, so the limit is passed
    // wherever the test folder lies. It is split into three names because file systems commonly
    // allow no more than 255 characters in one.
    const QString deep = QString(120, 'a') + "/" + QString(120, 'b') + "/" + QString(40, 'c');
    ASSERT_GT(m_folder.filePath(deep).size(), 260);
    m_folder.writeFile(deep + "/RIDurDEU.dic", kGerman);
    // LoadLanguage() takes only a language code, so the deep folder has to reach it through this
    // variable, set before the call.
    qputenv("QUINTAVER_HOME", m_folder.filePath(deep).toLocal8Bit()); // the folder object restores it

    ASSERT_TRUE(m_translator.LoadLanguage("DEU"));
    EXPECT_EQ(m_translator.TranslateText("Cancel"), "Abbrechen");
}

TEST_F(ZBTranslatorTest, LoadingADictionaryKeepsEnglishUntilTheLanguageIsSelected)
{
    writeDictionary("DEU", kGerman);
    // Unlike LoadLanguage(), LoadDictionary() takes a full path and only registers the language;
    // the text stays English until SetLanguage() is called with the index found for it.
    ASSERT_TRUE(m_translator.LoadDictionary(CZBTranslator::DictionaryPath(m_folder.path(), "DEU")));
    EXPECT_EQ(m_translator.TranslateText("Cancel"), "Cancel");
    m_translator.SetLanguage(m_translator.FindLanguage("DEU"));
    EXPECT_EQ(m_translator.TranslateText("Cancel"), "Abbrechen");
}

TEST_F(ZBTranslatorTest, MissingOrDamagedDictionaryGivesEnglish)
{
    // The binary case passes its length because the data contains zero bytes, at which a plain C
    // string would end. The literals are split after \x7f and \xe9 because the next letters, E and
    // c, are hex digits and would be read as part of the escape. 0xE9 followed by "c" is not valid
    // UTF-8, as a continuation byte would have to follow it.
    const struct
    {
        const char* name;
        QByteArray contents; // empty: no file at all
    } cases[] = {
        {"missing", {}},
        {"binary", QByteArray("\x7f"
                              "ELF\x02\x01\x01\0\0\0Cancel\tAbbrechen\n",
                              22)},
        {"not UTF-8", "Cancel\tAbbr\xe9"
                      "chen\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good dictionary first: a failed load must not leave it in use.
        writeDictionary("DEU", kGerman);
        // A translator of its own for each case, so that the languages registered in one case
        // cannot influence the next.
        CZBTranslator translator;
        ASSERT_TRUE(translator.LoadLanguage("DEU"));

        // The good file is removed first, so that the case with empty contents really finds no
        // file.
        QFile::remove(m_folder.filePath("RIDurDEU.dic"));
        if (!c.contents.isEmpty())
            writeDictionary("DEU", c.contents);
        EXPECT_FALSE(translator.LoadLanguage("DEU"));
        EXPECT_EQ(translator.TranslateText("Cancel"), "Cancel");
        // The entry from the first, successful load must be gone as well, otherwise the language
        // could still be selected by its index.
        EXPECT_EQ(translator.FindLanguage("DEU"), -1);

        QDialog dialog;
        dialog.setWindowTitle("Communication Settings");
        auto* button = new QPushButton("Cancel", &dialog);
        // Without a dictionary the window is still processed and the call reports success; only
        // the texts stay English.
        EXPECT_TRUE(translator.TranslateWindow(&dialog));
        EXPECT_EQ(dialog.windowTitle(), "Communication Settings");
        EXPECT_EQ(button->text(), "Cancel");
    }
}

TEST(Dictionary, ReadsEntriesEscapesAndSkipsBadLines)
{
    const QByteArray file = "\xEF\xBB\xBF"
                            "Two\\nlines\tZwei\\nZeilen\r\n"
                            "Tab\\there\tTab\\thier\r\n"
                            "Back\\\\slash\tRück\\\\strich\n"
                            "\\#1 Axis\t\\#1 Achse\n"
                            "# a comment\tnot an entry\n"
                            "C:\\data\\x\tC:\\data\\x\n"
                            "Ends in \\\tEndet mit \\\n"
                            "\n   \n"
                            "no separator\n"
                            "\tno English\n"
                            "no translation\t\n"
                            "two\ttabs\there\n"
                            "First\tErste\n"
                            "First\tZweite\n";
    Dictionary dictionary;
    ASSERT_TRUE(dictionary.parse(file));

    const struct
    {
        QString english;
        QString expected; // null: no entry
    } cases[] = {
        {"Two\nlines", "Zwei\nZeilen"},
        {"Tab\there", "Tab\thier"},
        {"Back\\slash", "Rück\\strich"},
        {"#1 Axis", "#1 Achse"},
        {"C:\\data\\x", "C:\\data\\x"},
        {"Ends in \\", "Endet mit \\"},
        {"First", "Erste"},
        {"# a comment", QString()},
        {"no separator", QString()},
        {"no translation", QString()},
        {"two", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dictionary.lookup(c.english), c.expected) << c.english.toStdString();
    // Seven entries remain, one for each case above with a text. The second "First" line neither
    // replaces the earlier translation nor adds to the count.
    EXPECT_EQ(dictionary.size(), 7);
}

// Adds a dialog with one or more widgets of each kind the translator handles. The widgets belong
// to m_dialog through their parents, so the raw pointers below are only for access and must not be
// deleted.
class ZBTranslatorWindow : public ZBTranslatorTest
{
protected:
    void SetUp() override
    {
        writeDictionary("DEU", kGerman);
        ASSERT_TRUE(m_translator.LoadLanguage("DEU"));

        m_dialog.setWindowTitle("Communication Settings");
        m_label = new QLabel("&Port", &m_dialog);
        m_colourLabel = new CTextLabel(&m_dialog);
        m_colourLabel->SetText("Line");
        m_cancel = new QPushButton("Cancel", &m_dialog);
        m_group = new QGroupBox("Line", &m_dialog);
        // The check box and the radio button are children of the group box, not of the dialog, so
        // they are reached only if the translator descends through nested widgets.
        m_echo = new QCheckBox("&Local Echo", m_group);
        m_lf = new QRadioButton("Send LF after &CR", m_group);
        m_tabs = new QTabWidget(&m_dialog);
        // addTab() gives the page a parent, so the widget created here without one is released
        // with the dialog.
        m_tabs->addTab(new QWidget, "General");
        m_tabs->addTab(new QWidget, "Untranslated");
        auto* menuBar = new QMenuBar(&m_dialog);
        m_fileMenu = menuBar->addMenu("&File");
        m_open = m_fileMenu->addAction("&Open Project...");
        m_fileMenu->addSeparator();
        m_exit = m_fileMenu->addAction("E&xit");
    }

    // The order must match kEnglishTexts and kGermanTexts entry by entry, since whole lists are
    // compared. A new widget in SetUp() needs a text at the same place in all three.
    QStringList texts() const
    {
        return {m_dialog.windowTitle(), m_label->text(),     m_colourLabel->text(), m_cancel->text(),
                m_group->title(),       m_echo->text(),      m_lf->text(),          m_tabs->tabText(0),
                m_tabs->tabText(1),     m_fileMenu->title(), m_open->text(),        m_exit->text()};
    }

    QDialog m_dialog;
    QLabel* m_label = nullptr;
    CTextLabel* m_colourLabel = nullptr;
    QPushButton* m_cancel = nullptr;
    QGroupBox* m_group = nullptr;
    QCheckBox* m_echo = nullptr;
    QRadioButton* m_lf = nullptr;
    QTabWidget* m_tabs = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_open = nullptr;
    QAction* m_exit = nullptr;
};

const QStringList kEnglishTexts{"Communication Settings",
                                "&Port",
                                "Line",
                                "Cancel",
                                "Line",
                                "&Local Echo",
                                "Send LF after &CR",
                                "General",
                                "Untranslated",
                                "&File",
                                "&Open Project...",
                                "E&xit"};
// "Untranslated" and "E&xit" stand here unchanged because kGerman has no entry for them.
const QStringList kGermanTexts{"Kommunikationseinstellungen",
                               "&Schnittstelle",
                               "Leitung",
                               "Abbrechen",
                               "Leitung",
                               "&Lokales Echo",
                               "LF nach &CR senden",
                               "Allgemein",
                               "Untranslated",
                               "&Datei",
                               "Projekt &öffnen...",
                               "E&xit"};

TEST_F(ZBTranslatorWindow, TranslatesEveryKindOfText)
{
    // Confirms the starting state, so that a text missing from the dialog is not mistaken for a
    // translation error.
    ASSERT_EQ(texts(), kEnglishTexts);
    EXPECT_TRUE(m_translator.TranslateWindow(&m_dialog));
    EXPECT_EQ(texts(), kGermanTexts);
}

TEST_F(ZBTranslatorWindow, TranslatingAgainOrSwitchingLanguageStartsFromEnglish)
{
    // The second pass meets German texts, which are not keys of the dictionary. The result stays
    // right, and switching back to English below works, only if the English source of each text is
    // remembered.
    m_translator.TranslateWindow(&m_dialog);
    m_translator.TranslateWindow(&m_dialog);
    EXPECT_EQ(texts(), kGermanTexts);

    m_translator.SetLanguage(0);
    m_translator.TranslateWindow(&m_dialog);
    EXPECT_EQ(texts(), kEnglishTexts);

    m_translator.SetLanguage(1);
    m_translator.TranslateWindow(&m_dialog);
    EXPECT_EQ(texts(), kGermanTexts);
}

TEST_F(ZBTranslatorWindow, TextSetByTheProgramAfterwardsIsItsNewSource)
{
    m_translator.TranslateWindow(&m_dialog);
    // The label's source was "&Port" and is now "General". The next pass must translate the new
    // text and not bring back "&Schnittstelle"; the same holds for a single tab.
    m_label->setText("General");
    m_tabs->setTabText(1, "Line");
    m_translator.TranslateWindow(&m_dialog);
    EXPECT_EQ(m_label->text(), "Allgemein");
    EXPECT_EQ(m_tabs->tabText(1), "Leitung");
}

TEST_F(ZBTranslatorWindow, NullWindowIsRefused)
{
    EXPECT_FALSE(m_translator.TranslateWindow(nullptr));
}

} // namespace
