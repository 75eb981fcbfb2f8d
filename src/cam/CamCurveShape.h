#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace cam {

// The curve shapes a segment's points follow, in the order the curve-shape dialog lists them.
enum class CurveShape { StraightLine, Array, SinMinus90To90, Sin0To90, SinMinus90To0 };

// The names as stored in files and segments (always English), in the order above.
const QStringList& CurveShapeNames();
QString CurveShapeName(CurveShape shape);
// The shape a stored name stands for, in any letter case; nothing for an unknown name.
std::optional<CurveShape> FindCurveShape(const QString& name);

} // namespace cam
