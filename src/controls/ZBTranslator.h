#pragma once

#include "controls/Dictionary.h"

#include <QObject>
#include <QSet>
#include <QString>

class QAction;
class QWidget;

// The user-interface translator: English texts are the keys of a per-language
// dictionary file (see Dictionary.h for its format). Language 0 is English, the
// identity; a loaded dictionary adds its own language as index 1. Without a dictionary,
// or for a text the dictionary lacks, the English text comes back unchanged.
class CZBTranslator : public QObject
{
    Q_OBJECT
public:
    explicit CZBTranslator(QObject* parent = nullptr);

    // Loads a dictionary file; false (and English only) when it is missing or damaged.
    bool LoadDictionary(const QString& path);
    // Index of the named language ("ENG" is 0); -1 when the dictionary does not hold it.
    long FindLanguage(const QString& language) const;
    // Selects a language by index; an index out of range is ignored.
    void SetLanguage(long index);

    QString TranslateText(const QString& english) const;
    // Translates the window's title and the texts of its labels, buttons, group boxes,
    // tabs, menus and actions. Each text's English source is kept on its widget, so
    // translating again or after a change of language starts from the English text.
    bool TranslateWindow(QWidget* window);

    // folder + "RIDur" + language in capitals + ".dic" (a separator is added when the folder has none).
    static QString DictionaryPath(const QString& folder, const QString& language);
    // Loads the language's dictionary from the application folder and selects the language.
    bool LoadLanguage(const QString& language);

private:
    QString translateSlot(QObject* holder, const QByteArray& slot, const QString& current) const;
    void translateWidget(QWidget* widget, QSet<QAction*>& done) const;
    void translateAction(QAction* action, QSet<QAction*>& done) const;

    Dictionary m_dictionary;
    QString m_dictionaryLanguage;
    long m_language = 0;
};
