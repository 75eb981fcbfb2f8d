/*
 * Maps curve shapes to their stored names and back by using the enum value as the index into one
 * name list. The list and the enum must therefore keep the same order and length when a shape is
 * added.
 */
#include "cam/CamCurveShape.h"

namespace cam {

const QStringList& CurveShapeNames()
{
    static const QStringList names{QStringLiteral("Straight Line"), QStringLiteral("Array"),
                                   QStringLiteral("sin(-90 to 90)"), QStringLiteral("sin(0 to 90)"),
                                   QStringLiteral("sin(-90 to 0)")};
    return names;
}

QString CurveShapeName(CurveShape shape)
{
    return CurveShapeNames().at(static_cast<int>(shape));
}

std::optional<CurveShape> FindCurveShape(const QString& name)
{
    const QStringList& names = CurveShapeNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<CurveShape>(i);
    }
    return std::nullopt;
}

} // namespace cam
