/*
 * Shows a fixed table of sixteen colours in a combo box and gives back the chosen colour's value
 * or name. The constructor installs the delegate and fills the list, storing each COLORREF as the
 * item's user data; the getters and both painting paths read it from there. List items and the
 * closed field go through the same drawing function, so a change to the swatch or text layout
 * shows in both.
 */
#include "controls/ColorCombo.h"

#include "controls/GridColors.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Draws an item as a framed colour swatch a quarter of the rectangle wide, then the name: in the list and
// in the closed field alike.
void drawColorItem(QPainter& painter, const QRect& r, const QPalette& palette, const QString& name,
                   long colorref, QStyle::State state)
{
    // For r 100 pixels wide, swatchWidth is 25: the swatch covers 23 pixels from left + 2, and the
    // name starts at left + 29.
    const bool selected = state & QStyle::State_Selected;
    const bool enabled = state & QStyle::State_Enabled;
    painter.save();
    painter.fillRect(r, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    const QColor windowText = palette.color(QPalette::Text);
    // The XOR inverts red, green and blue, so black text turns white on the highlight.
    QColor text = selected ? QColor(windowText.rgb() ^ 0xFFFFFF) : windowText;
    QColor swatch = controls::colorFromRgbRef(colorref);
    // Tested after the selection, so a disabled item is grey even when selected, and its swatch no
    // longer shows the colour.
    if (!enabled) {
        text = palette.color(QPalette::Disabled, QPalette::Text);
        swatch = text;
    }
    const int swatchWidth = r.width() / 4;
    const QRect swatchRect(r.left() + 2, r.top() + 2, swatchWidth - 2, r.height() - 4);
    painter.fillRect(swatchRect, swatch);
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the -1.
    painter.drawRect(swatchRect.adjusted(0, 0, -1, -1));
    painter.setPen(text);
    painter.drawText(r.adjusted(swatchWidth + 2 + 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (state & QStyle::State_HasFocus) {
        painter.setPen(QPen(palette.color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

class ColorItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        drawColorItem(*painter, option.rect, option.palette, index.data(Qt::DisplayRole).toString(),
                      long(index.data(Qt::UserRole).toLongLong()), option.state);
    }
};

} // namespace

const std::array<CColorCombo::NamedColor, 16>& CColorCombo::colorTable()
{
    static const std::array<NamedColor, 16> table = {{
        {0x000000, "Black"},
        {0x000080, "Maroon"},
        {0x008000, "Green"},
        {0x008080, "Olive"},
        {0x800000, "Navy"},
        {0x800080, "Purple"},
        {0x808000, "Teal"},
        {0x808080, "Grey"},
        {0xC0C0C0, "Silver"},
        {0x0000FF, "Red"},
        {0x00FF00, "Lime"},
        {0x00FFFF, "Yellow"},
        {0xFF0000, "Blue"},
        {0xFF00FF, "Fushcia"},
        {0xFFFF00, "Aqua"},
        {0xFFFFFF, "White"},
    }};
    return table;
}

CColorCombo::CColorCombo(QWidget* parent, bool sorted)
    : QComboBox(parent)
    , m_sorted(sorted)
{
    setItemDelegate(new ColorItemDelegate(this));
    FillColors();
    // Black goes in first and becomes current; in a sorted list later insertions push it down, so
    // index 0 has to be selected again.
    setCurrentIndex(0);
}

void CColorCombo::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // drawColorItem paints the name and swatch, so the style gets neither text nor icon.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int index = currentIndex();
    if (index < 0)
        return;
    // The closed field shows the selection as the list shows an item.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // State_Selected is masked out, so the closed field keeps the plain background.
    const QStyle::State state = option.state & (QStyle::State_Enabled | QStyle::State_HasFocus);
    drawColorItem(painter, field, palette(), itemText(index), long(itemData(index).toLongLong()), state);
}

void CColorCombo::FillColors()
{
    if (m_filled)
        return;
    m_filled = true;
    for (const NamedColor& color : colorTable()) {
        const QString name = QString::fromLatin1(color.name);
        int position = count();
        // Insertion sort: with Black and Maroon present, Green passes Black, stops at Maroon and
        // goes in at 1.
        if (m_sorted) {
            position = 0;
            while (position < count() && itemText(position).compare(name, Qt::CaseInsensitive) <= 0)
                ++position;
        }
        insertItem(position, name, QVariant::fromValue<qlonglong>(color.colorref));
    }
}

long CColorCombo::GetSelectedColor() const
{
    const int index = currentIndex();
    // 0 is also the value of Black; an empty name from GetSelectedColorName tells the two cases
    // apart.
    return index < 0 ? 0 : long(itemData(index).toLongLong());
}

QString CColorCombo::GetSelectedColorName()
{
    const int index = currentIndex();
    m_selectedName = index < 0 ? QString() : itemText(index);
    return m_selectedName;
}

void CColorCombo::SelectColorName(const QString& name)
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            setCurrentIndex(i);
}
