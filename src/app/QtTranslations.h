#pragma once

#include <QString>
#include <QTranslator>

// Qt's own texts (the buttons and labels of its file and print dialogs, its standard buttons) in the
// program's language, from the translations that Qt installs beside itself. Installed while the
// object lives; English, and a language Qt has no translations for, leave Qt's texts as they are.
class QtTranslations
{
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // The three-letter language name of the INI file ("DEU"); false when nothing was loaded.
    bool Load(const QString& language);
    // Where Qt's translations are looked for.
    static QString Folder();

private:
    QTranslator m_translator;
    bool m_installed = false;
};
