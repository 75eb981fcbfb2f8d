#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A banner across the top of the main window: one text (control 1102) in the bar's colour,
// red unless changed. The frame spreads it over its client width after every layout pass.
class CColoredDialogBar : public QWidget
{
    Q_OBJECT
public:
    explicit CColoredDialogBar(QWidget* parent = nullptr);

    // Makes the bar from template 103 under the frame; false when it cannot.
    bool Create(QWidget* parent, int templateId, int id);
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor& color);

    // Keeps the bar's height, takes the given width; the text control gets the same size.
    void OnSizeParent(int width);

private:
    QColor m_color = QColor(255, 0, 0);
    QLabel* m_pText = nullptr;
};
