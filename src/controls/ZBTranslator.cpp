/*
 * Translates the texts of live widgets and actions in place from one loaded dictionary.
 * LoadLanguage builds the file's path, loads it and selects its language; TranslateWindow then
 * walks the window, its child widgets and its actions, sending each text through translateSlot to
 * TranslateText. The state needed to translate again lives in dynamic properties on the widgets
 * and actions, not in the translator. A load resets the language to English, so a language has to
 * be selected after it.
 */
#include "controls/ZBTranslator.h"
#include "controls/TextLabel.h"

#include "platform/AppFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QWidget>

namespace {
const QString kEnglish = QStringLiteral("ENG");
const QString kBaseName = QStringLiteral("RIDur");
} // namespace

CZBTranslator::CZBTranslator(QObject* parent)
    : QObject(parent)
{}

bool CZBTranslator::LoadDictionary(const QString& path)
{
    // Reset before the attempt: after a failed load the language name is empty, which makes
    // FindLanguage and SetLanguage refuse index 1.
    m_language = 0;
    m_dictionaryLanguage.clear();
    QString error;
    if (!m_dictionary.load(path, &error)) {
        qInfo().noquote() << "translator: no dictionary," << error;
        return false;
    }
    // The language comes from the file name alone: "RIDurDeu.dic" gives "DEU", while a name
    // without the prefix is taken whole.
    QString name = QFileInfo(path).completeBaseName();
    if (name.startsWith(kBaseName, Qt::CaseInsensitive))
        name = name.mid(kBaseName.size());
    m_dictionaryLanguage = name.toUpper();
    return true;
}

long CZBTranslator::FindLanguage(const QString& language) const
{
    if (language.compare(kEnglish, Qt::CaseInsensitive) == 0)
        return 0;
    // Without the emptiness test an empty name would match while no dictionary is loaded.
    if (!m_dictionaryLanguage.isEmpty() && language.compare(m_dictionaryLanguage, Qt::CaseInsensitive) == 0)
        return 1;
    return -1;
}

void CZBTranslator::SetLanguage(long index)
{
    // A -1 from FindLanguage is dropped here, so LoadLanguage then stays with English.
    if (index == 0 || (index == 1 && !m_dictionaryLanguage.isEmpty()))
        m_language = index;
}

QString CZBTranslator::TranslateText(const QString& english) const
{
    if (m_language == 0 || english.isEmpty())
        return english;
    const QString translation = m_dictionary.lookup(english);
    // Only a null result falls back to the English; an empty, non-null one is returned as it is.
    return translation.isNull() ? english : translation;
}

QString CZBTranslator::DictionaryPath(const QString& folder, const QString& language)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    // Language names are matched without regard to case; the dictionaries are named in capitals.
    return path + kBaseName + language.toUpper() + QStringLiteral(".dic");
}

bool CZBTranslator::LoadLanguage(const QString& language)
{
    if (!LoadDictionary(DictionaryPath(platform::AppFolder(), language)))
        return false;
    SetLanguage(FindLanguage(language));
    return true;
}

bool CZBTranslator::TranslateWindow(QWidget* window)
{
    if (!window)
        return false;
    // Shared by both passes below, because the same action can be reached through a widget, a menu
    // and the window's children.
    QSet<QAction*> done;
    translateWidget(window, done);
    for (QWidget* child : window->findChildren<QWidget*>())
        translateWidget(child, done);
    // Picks up actions the window owns that were not added to any widget.
    for (QAction* action : window->findChildren<QAction*>())
        translateAction(action, done);
    return true;
}

// The holder keeps the English source of each of its texts and the text last set from
// it; a text that differs from the one last set was changed since and is the new source.
QString CZBTranslator::translateSlot(QObject* holder, const QByteArray& slot, const QString& current) const
{
    const QByteArray sourceKey = "qvEnglish." + slot;
    const QByteArray shownKey = "qvShown." + slot;
    QString english = current;
    const QVariant shown = holder->property(shownKey.constData());
    // Say "Open" was shown as "Oeffnen". On the next pass the current text equals the shown one,
    // so "Open" is looked up again rather than "Oeffnen". Had the program set "Close" meanwhile,
    // the texts would differ and "Close" would become the source.
    if (shown.isValid() && shown.toString() == current)
        english = holder->property(sourceKey.constData()).toString();
    const QString translated = TranslateText(english);
    holder->setProperty(sourceKey.constData(), english);
    holder->setProperty(shownKey.constData(), translated);
    return translated;
}

void CZBTranslator::translateWidget(QWidget* widget, QSet<QAction*>& done) const
{
    if (!widget->windowTitle().isEmpty())
        widget->setWindowTitle(translateSlot(widget, "title", widget->windowTitle()));

    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty())
        label->setText(translateSlot(label, "text", label->text()));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
        button->setText(translateSlot(button, "text", button->text()));
    else if (auto* group = qobject_cast<QGroupBox*>(widget); group && !group->title().isEmpty())
        group->setTitle(translateSlot(group, "text", group->title()));
    else if (auto* colourLabel = qobject_cast<CTextLabel*>(widget);
             colourLabel && !colourLabel->text().isEmpty())
        colourLabel->SetText(translateSlot(colourLabel, "text", colourLabel->text()));
    else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        // One tab bar holds many texts, so each tab gets a slot of its own by position: "tab0",
        // "tab1" and so on.
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->tabText(i).isEmpty())
                tabs->setTabText(i, translateSlot(tabs, "tab" + QByteArray::number(i), tabs->tabText(i)));
        }
    }

    for (QAction* action : widget->actions())
        translateAction(action, done);
}

void CZBTranslator::translateAction(QAction* action, QSet<QAction*>& done) const
{
    if (done.contains(action))
        return;
    // Marked before the submenu is entered, so menus that lead back to this action cannot recurse
    // without end.
    done.insert(action);
    if (!action->isSeparator() && !action->text().isEmpty())
        action->setText(translateSlot(action, "text", action->text()));
    if (QMenu* menu = action->menu()) {
        for (QAction* entry : menu->actions())
            translateAction(entry, done);
    }
}
