/*
 * Installs Qt's own translation for a language code in the application and removes it on
 * destruction. Load fills the single translator m_translator, and m_installed keeps it from being
 * installed twice.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>

QtTranslations::~QtTranslations()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

QString QtTranslations::Folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslations::Load(const QString& language)
{
    // The INI file names languages as ISO 639-2 does ("DEU", "ENG").
    const QLocale::Language named = QLocale::codeToLanguage(language.toLower(), QLocale::ISO639Part2);
    // AnyLanguage is the answer for an unknown code.
    if (named == QLocale::AnyLanguage || named == QLocale::English)
        return false;
    // For "DEU" this finds qtbase_de.qm, after trying the more specific qtbase_de_DE.qm.
    if (!m_translator.load(QLocale(named), QStringLiteral("qtbase"), QStringLiteral("_"), Folder())) {
        qInfo().noquote() << "Qt's own texts stay English: no qtbase translation for" << language << "in"
                          << Folder();
        return false;
    }
    if (!m_installed)
        m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}
