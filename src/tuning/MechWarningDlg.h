#pragma once

#include "fw/Dialog.h"

#include <QFont>
#include <QList>
#include <QRect>

class CVSFlexGrid;
class QPainter;

namespace tuning {

// The safety warning shown before the mechanical analysis opens: a grid that fills the dialog shows the
// warning, with OK and Cancel under it. Cancel ends Tools > Mechanical Analysis.
class CMechWarningDlg : public fw::Dialog
{
    Q_OBJECT
public:
    explicit CMechWarningDlg(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // The warning's heading and its points, translated.
    static QStringList WarningTexts();

private:
    QFont headingFont() const;
    QList<QRect> warningPlaces(const QRect& rect, const QStringList& texts) const;
    QSize warningSize() const;
    void drawWarning(QPainter* painter, const QRect& rect);

    CVSFlexGrid* m_pGrid = nullptr;
};

} // namespace tuning
