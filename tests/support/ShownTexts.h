#pragma once

// The texts a user reads on a window, and those of them that are still English where the German
// dictionary has an entry.
#include "controls/TextLabel.h"
#include "controls/VSFlexGrid.h"
#include "controls/ZBTranslator.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>

namespace shown {

// The window's title and the texts of its shown labels (colour labels too), buttons, group boxes,
// tabs, column headers and grid cells.
inline QStringList texts(QWidget& window)
{
    QStringList texts{window.windowTitle()};
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* colourLabel = qobject_cast<CTextLabel*>(widget))
            texts << colourLabel->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            texts << group->title();
        else if (auto* grid = qobject_cast<CVSFlexGrid*>(widget)) {
            for (long row = 0; row < grid->GetRows(); ++row) {
                for (long col = 0; col < grid->GetCols(); ++col) {
                    if (!grid->isRowHidden(int(row)) && !grid->isColumnHidden(int(col)))
                        texts << grid->GetCellText(row, col);
                }
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        } else if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model()) {
            for (int i = 0; i < header->count(); ++i) {
                if (!header->isSectionHidden(i))
                    texts << header->model()->headerData(i, header->orientation()).toString();
            }
        }
    }
    texts.removeAll(QString());
    return texts;
}

// The shown texts that are still the English ones of a German dictionary entry.
inline QStringList stillEnglish(QWidget& window, const CZBTranslator& translator)
{
    QStringList english;
    for (const QString& text : texts(window)) {
        if (translator.TranslateText(text) != text)
            english << text;
    }
    return english;
}

} // namespace shown
