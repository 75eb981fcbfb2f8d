#pragma once

#include <QComboBox>
#include <QString>

#include <array>

// A drop-down list of 16 named colours, each item a swatch and the colour's
// name. Colours are COLORREF values (0x00BBGGRR). With the sort style (the
// default) the names are listed alphabetically, so "Aqua" comes first.
class CColorCombo : public QComboBox
{
    Q_OBJECT

public:
    struct NamedColor
    {
        long colorref;
        const char* name;
    };
    // The names are the stored names; "Fushcia" is spelt as files hold it.
    static const std::array<NamedColor, 16>& colorTable();

    explicit CColorCombo(QWidget* parent = nullptr, bool sorted = true);

    // Adds the 16 colours once per control; later calls add nothing.
    void FillColors();
    long GetSelectedColor() const;  // 0 when nothing is selected
    QString GetSelectedColorName(); // empty when nothing is selected
    // Selects the entry whose name matches without regard to case; no match keeps the selection.
    void SelectColorName(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_filled = false;
    bool m_sorted = true;
    QString m_selectedName;
};
