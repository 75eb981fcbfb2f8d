/*
 * Carries reads and writes from the chart's handle classes into the shared model. Calls chain
 * downwards: a container or collection hands out a handle on a node or slot inside the model, and
 * the last handle in the chain reads or writes it. Many setters store first and then report
 * through changed(), or through dataChanged() for series and points; some plain properties are
 * stored without a report. Values the chart may choose itself, and pixel geometry, need
 * ChartLayout::resolve to run before they are read. Series, point and item numbers from callers
 * become zero-based just before a vector is indexed.
 */
#include "controls/ChartObjects.h"

#include "controls/ChartLayout.h"

#include <QDebug>

#include <algorithm>

// Common last step of the setters. The new value must already be in the node when this runs,
// because the model is told here that something differs.
void ChartHandle::changed() const
{
    if (m_model)
        m_model->changed();
}

// Const for the caller, yet it lets ChartLayout write computed values into the model, which is
// possible because the handle holds only a pointer to it.
void ChartHandle::resolve() const
{
    if (m_model)
        ChartLayout::resolve(*m_model);
}

// ---- values

double CChartDoubleValue::GetValue() const
{
    if (!m_slot)
        return 0.0;
    // The slot may hold a value the chart computes, and that can be stale after a change
    // elsewhere. Resolving first makes the read reflect the current model, at the price of a
    // resolve on every read.
    resolve();
    return m_slot->value;
}

void CChartDoubleValue::SetValue(double value)
{
    if (!m_slot)
        return;
    m_slot->set(value);
    changed();
}

// Reads the flag only and does not resolve. A null handle answers false, so false alone does not
// prove that a value was set by the caller.
bool CChartDoubleValue::IsDefault() const
{
    return m_slot && !m_slot->isSet;
}

long CChartLongValue::GetValue() const
{
    if (!m_slot)
        return 0;
    resolve();
    return m_slot->value;
}

void CChartLongValue::SetValue(long value)
{
    if (!m_slot)
        return;
    m_slot->set(value);
    changed();
}

QString CChartText::GetText() const
{
    return m_node ? m_node->text : QString();
}

void CChartText::SetText(const QString& text)
{
    if (!m_node)
        return;
    m_node->text = text;
    changed();
}

QString CChartImage::GetProperty2() const
{
    return m_node ? m_node->imageFile : QString();
}

// The name is kept even when loading fails, so GetProperty2 then returns a name although the image
// is null. An empty name removes the picture and counts as success.
bool CChartImage::SetProperty2(const QString& fileName)
{
    if (!m_node)
        return false;
    m_node->imageFile = fileName;
    m_node->image = fileName.isEmpty() ? QImage() : QImage(fileName);
    // A null image means failure only if a file was asked for; after an empty name it is the
    // wanted result and gives no warning.
    if (!fileName.isEmpty() && m_node->image.isNull())
        qWarning("Chart background picture %s cannot be read", qUtf8Printable(fileName));
    // Runs on failure too, since a picture shown earlier has just been replaced by a null image.
    changed();
    return fileName.isEmpty() || !m_node->image.isNull();
}

long CChartColors::GetBackgroundColor() const
{
    return m_node ? m_node->background : 0;
}

void CChartColors::SetBackgroundColor(long colorref)
{
    if (!m_node)
        return;
    // Keeps the low 24 bits, the three colour bytes, and drops whatever is above them: 0x01FF8000
    // is stored as 0xFF8000.
    m_node->background = colorref & 0xFFFFFF;
    // Switches the background on as well as colouring it. A label from CChartLabels::Add starts
    // with this flag off, so setting a colour is what gives it a background.
    m_node->hasBackground = true;
    m_node->ownBackground = true;
    changed();
}

long CChartColors::GetForegroundColor() const
{
    return m_node ? m_node->foreground : 0;
}

void CChartColors::SetForegroundColor(long colorref)
{
    if (!m_node)
        return;
    m_node->foreground = colorref & 0xFFFFFF;
    // Marks the colour as set on this object itself. Unlike the background there is no separate
    // flag that says whether a foreground exists.
    m_node->ownForeground = true;
    changed();
}

// The picture lives in the same node as the colours, so the node is passed on as it is. It may be
// null, which CChartImage checks in its own methods.
CChartImage CChartColors::GetImage() const
{
    return CChartImage(m_model, m_node);
}

long CChartLineStyle::GetProperty1() const
{
    return m_node ? m_node->pattern : 0;
}

void CChartLineStyle::SetProperty1(long pattern)
{
    if (!m_node)
        return;
    m_node->pattern = pattern;
    changed();
}

long CChartLineStyle::GetColor() const
{
    return m_node ? m_node->color : 0;
}

void CChartLineStyle::SetColor(long colorref)
{
    if (!m_node)
        return;
    m_node->color = colorref & 0xFFFFFF;
    // Records that the colour was set through this handle; the pattern and width setters leave
    // this flag alone.
    m_node->ownColor = true;
    changed();
}

long CChartLineStyle::GetProperty3() const
{
    return m_node ? m_node->width : 0;
}

void CChartLineStyle::SetProperty3(long width)
{
    if (!m_node)
        return;
    // Out-of-range widths are moved to the nearest limit rather than refused: -3 becomes 0 and 100
    // becomes 64.
    m_node->width = std::clamp(width, 0L, 64L);
    changed();
}

long CChartSymbolStyle::GetProperty1() const
{
    return m_node ? m_node->shape : 0;
}

void CChartSymbolStyle::SetProperty1(long shape)
{
    if (!m_node)
        return;
    m_node->shape = shape;
    changed();
}

QString COleFontWrapper::GetName() const
{
    return m_node ? m_node->name : QString();
}

void COleFontWrapper::SetName(const QString& name)
{
    if (!m_node)
        return;
    m_node->name = name;
    changed();
}

double COleFontWrapper::GetSize() const
{
    return m_node ? m_node->size : 0.0;
}

void COleFontWrapper::SetSize(double points)
{
    // Written as !(points > 0.0) so that NaN is refused along with zero and negative sizes. A
    // refused size leaves the old one in place and reports no change.
    if (!m_node || !(points > 0.0) || points > 500.0)
        return;
    m_node->size = points;
    changed();
}

bool COleFontWrapper::GetBold() const
{
    return m_node && m_node->bold;
}

void COleFontWrapper::SetBold(bool bold)
{
    if (!m_node)
        return;
    m_node->bold = bold;
    changed();
}

bool COleFontWrapper::GetUnderline() const
{
    return m_node && m_node->underline;
}

void COleFontWrapper::SetUnderline(bool underline)
{
    if (!m_node)
        return;
    m_node->underline = underline;
    changed();
}

long CChartBorder::GetProperty1() const
{
    return m_node ? m_node->width : 0;
}

void CChartBorder::SetProperty1(long width)
{
    if (!m_node)
        return;
    m_node->width = std::clamp(width, 0L, 64L);
    changed();
}

long CChartBorder::GetProperty2() const
{
    return m_node ? m_node->type : 0;
}

void CChartBorder::SetProperty2(long type)
{
    if (!m_node)
        return;
    m_node->type = type;
    // A frame of width 0 would have no thickness, so choosing a type on a border of width 0 gives
    // it one pixel. A width already set is kept, and going back to type 0 does not reset it.
    if (type != 0 && m_node->width == 0)
        m_node->width = 1;
    changed();
}

// ---- positions

void CChartCoord::attach()
{
    // For a label this pointer leads to the label's attach field, and 1 selects the data position.
    // Marker positions are created without the pointer, so for them only the change is reported.
    if (m_attach)
        *m_attach = 1;
    // Reported after the attach mode is stored, so that the model never hears of the new
    // coordinate while the label is still in its old mode.
    changed();
}

double CChartCoord::GetX() const
{
    return m_node ? m_node->x : kChartNoValue;
}

void CChartCoord::SetX(double x)
{
    if (!m_node)
        return;
    m_node->x = x;
    attach();
}

double CChartCoord::GetY() const
{
    return m_node ? m_node->y : kChartNoValue;
}

void CChartCoord::SetY(double y)
{
    if (!m_node)
        return;
    m_node->y = y;
    attach();
}

long CChartCoord::GetIndex() const
{
    return m_node ? m_node->index : 0;
}

void CChartCoord::SetIndex(long index)
{
    if (!m_node)
        return;
    m_node->index = index;
    attach();
}

// Counterpart of CChartCoord::attach: 0 selects the pixel position. Both write the same field of a
// label, so whichever position was written last decides the placement, while the other keeps its
// numbers unused.
void CChartPixelPoint::attach()
{
    if (m_attach)
        *m_attach = 0;
    changed();
}

long CChartPixelPoint::GetX() const
{
    return m_node ? m_node->x : 0;
}

void CChartPixelPoint::SetX(long x)
{
    if (!m_node)
        return;
    m_node->x = x;
    attach();
}

long CChartPixelPoint::GetY() const
{
    return m_node ? m_node->y : 0;
}

void CChartPixelPoint::SetY(long y)
{
    if (!m_node)
        return;
    m_node->y = y;
    attach();
}

// ---- area

CChartLongValue CChartLocation::value(int index) const
{
    // The four slots are ordered left, top, width, height. The index is not checked here, so
    // callers must stay within 0 to 3; the public getters below pass constants.
    return m_node ? CChartLongValue(m_model, &m_node->location[size_t(index)]) : CChartLongValue();
}

CChartLongValue CChartLocation::GetLeft() const
{
    return value(0);
}

CChartLongValue CChartLocation::GetTop() const
{
    return value(1);
}

CChartLongValue CChartLocation::GetWidth() const
{
    return value(2);
}

CChartLongValue CChartLocation::GetHeight() const
{
    return value(3);
}

CChartColors CChartPlotArea::GetColors() const
{
    return m_node ? CChartColors(m_model, &m_node->colors) : CChartColors();
}

CChartLongValue CChartPlotArea::GetTop() const
{
    return m_node ? CChartLongValue(m_model, &m_node->top) : CChartLongValue();
}

CChartLongValue CChartPlotArea::GetBottom() const
{
    return m_node ? CChartLongValue(m_model, &m_node->bottom) : CChartLongValue();
}

CChartLongValue CChartPlotArea::GetLeft() const
{
    return m_node ? CChartLongValue(m_model, &m_node->left) : CChartLongValue();
}

CChartLongValue CChartPlotArea::GetRight() const
{
    return m_node ? CChartLongValue(m_model, &m_node->right) : CChartLongValue();
}

CChartBorder CChartArea::GetBorder() const
{
    return m_model ? CChartBorder(m_model, &m_model->area.border) : CChartBorder();
}

CChartLocation CChartArea::GetLocation() const
{
    return m_model ? CChartLocation(m_model, &m_model->area) : CChartLocation();
}

CChartColors CChartArea::GetColors() const
{
    return m_model ? CChartColors(m_model, &m_model->area.colors) : CChartColors();
}

CChartPlotArea CChartArea::GetPlotArea() const
{
    return m_model ? CChartPlotArea(m_model, &m_model->area.plot) : CChartPlotArea();
}

// Reads each edge through value handles, so computed margins are resolved on the way. The border
// width is taken as stored, whatever the border type is.
QRect CChartArea::PlotPixelRect() const
{
    const CChartLocation location = GetLocation();
    const CChartPlotArea plot = GetPlotArea();
    const long border = GetBorder().GetProperty1();
    const long left = location.GetLeft().GetValue() + plot.GetLeft().GetValue();
    const long top = location.GetTop().GetValue() + plot.GetTop().GetValue();
    // Example: location left 10 and width 200, plot inset 20 on the right, border 1 give 10 + 200
    // - 20 - 1 = 189.
    const long right =
        location.GetLeft().GetValue() + location.GetWidth().GetValue() - plot.GetRight().GetValue() - border;
    const long bottom =
        location.GetTop().GetValue() + location.GetHeight().GetValue() - plot.GetBottom().GetValue() - border;
    // QRect built from two corner points includes both of them. With left 40 and right 189 its
    // width is 150, not 149.
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

CChartMarkers CChartArea::GetMarkers() const
{
    return CChartMarkers(m_model);
}

CChartAxes CChartArea::GetAxes() const
{
    return CChartAxes(m_model);
}

// ---- axes

CChartDoubleValue CChartAxisGrid::GetSpacing() const
{
    // The grid has no node of its own: spacing and line are fields of the axis node, which
    // CChartAxis::GetGrid passes on unchanged.
    return m_node ? CChartDoubleValue(m_model, &m_node->gridSpacing) : CChartDoubleValue();
}

CChartLineStyle CChartAxisGrid::GetLine() const
{
    return m_node ? CChartLineStyle(m_model, &m_node->gridLine) : CChartLineStyle();
}

short CChartAxisStyle::GetProperty1() const
{
    return m_node ? m_node->styleProperty1 : 0;
}

// Stored without a call to changed(), so setting it does not by itself notify the model. The flag
// and numbered properties of CChartAxis behave the same way.
void CChartAxisStyle::SetProperty1(short value)
{
    if (m_node)
        m_node->styleProperty1 = value;
}

CChartLineStyle CChartAxisStyle::GetLine() const
{
    return m_node ? CChartLineStyle(m_model, &m_node->axisLine) : CChartLineStyle();
}

QString CChartAxis::GetName() const
{
    return m_node ? m_node->name : QString();
}

CChartText CChartAxis::GetTitle() const
{
    return m_node ? CChartText(m_model, &m_node->title) : CChartText();
}

CChartDoubleValue CChartAxis::GetValue3() const
{
    return m_node ? CChartDoubleValue(m_model, &m_node->dataMin) : CChartDoubleValue();
}

CChartDoubleValue CChartAxis::GetValue4() const
{
    return m_node ? CChartDoubleValue(m_model, &m_node->dataMax) : CChartDoubleValue();
}

// The result points at the slot inside the axis node, so SetValue on it alters this axis directly,
// and IsDefault tells whether the limit is still left to the chart. The other value getters here
// work alike on their own slots.
CChartDoubleValue CChartAxis::GetMin() const
{
    return m_node ? CChartDoubleValue(m_model, &m_node->min) : CChartDoubleValue();
}

CChartDoubleValue CChartAxis::GetMax() const
{
    return m_node ? CChartDoubleValue(m_model, &m_node->max) : CChartDoubleValue();
}

CChartDoubleValue CChartAxis::GetValue7() const
{
    return m_node ? CChartDoubleValue(m_model, &m_node->tickSpacing) : CChartDoubleValue();
}

CChartDoubleValue CChartAxis::GetValue8() const
{
    return m_node ? CChartDoubleValue(m_model, &m_node->labelSpacing) : CChartDoubleValue();
}

CChartLongValue CChartAxis::GetLongValue9() const
{
    return m_node ? CChartLongValue(m_model, &m_node->precision) : CChartLongValue();
}

CChartAxisGrid CChartAxis::GetGrid() const
{
    return m_node ? CChartAxisGrid(m_model, m_node) : CChartAxisGrid();
}

COleFontWrapper CChartAxis::GetFont() const
{
    return m_node ? COleFontWrapper(m_model, &m_node->font) : COleFontWrapper();
}

CChartAxisStyle CChartAxis::GetStyle() const
{
    return m_node ? CChartAxisStyle(m_model, m_node) : CChartAxisStyle();
}

bool CChartAxis::GetFlag15() const
{
    return m_node && m_node->flag15;
}

void CChartAxis::SetFlag15(bool flag)
{
    if (m_node)
        m_node->flag15 = flag;
}

long CChartAxis::GetProperty21() const
{
    return m_node ? m_node->property21 : 0;
}

void CChartAxis::SetProperty21(long value)
{
    if (m_node)
        m_node->property21 = value;
}

long CChartAxis::GetProperty22() const
{
    return m_node ? m_node->property22 : 0;
}

void CChartAxis::SetProperty22(long value)
{
    if (m_node)
        m_node->property22 = value;
}

long CChartAxes::GetCount() const
{
    return m_model ? long(m_model->area.axes.size()) : 0;
}

CChartAxis CChartAxes::GetItem(const QString& name) const
{
    // The lookup returns null for an unknown name. That is turned into an empty handle without a
    // model, so callers can test isNull() and may still chain further calls.
    ChartAxisNode* node = m_model ? m_model->axis(name) : nullptr;
    return node ? CChartAxis(m_model, node) : CChartAxis();
}

CChartAxis CChartAxes::GetItem(long index) const
{
    // GetCount() is 0 without a model, so this one test also covers the null handle and the
    // dereference below is reached only with a model.
    if (index < 1 || index > GetCount())
        return CChartAxis();
    return CChartAxis(m_model, &m_model->area.axes[size_t(index - 1)]);
}

// ---- markers

QString CChartMarker::GetName() const
{
    return m_node ? m_node->name : QString();
}

bool CChartMarker::IsShown() const
{
    return m_node && m_node->shown;
}

void CChartMarker::SetShown(bool shown)
{
    if (!m_node)
        return;
    m_node->shown = shown;
    changed();
}

long CChartMarker::GetProperty3() const
{
    return m_node ? m_node->property3 : 0;
}

void CChartMarker::SetProperty3(long value)
{
    if (m_node)
        m_node->property3 = value;
}

CChartCoord CChartMarker::GetPosition() const
{
    return m_node ? CChartCoord(m_model, &m_node->position) : CChartCoord();
}

CChartLineStyle CChartMarker::GetLineStyle() const
{
    return m_node ? CChartLineStyle(m_model, &m_node->line) : CChartLineStyle();
}

bool CChartMarker::IsPlaced() const
{
    if (!m_node)
        return false;
    // The marker's direction is not stored; it follows from whether its name equals that of the
    // first marker. The order of the markers in the model and their names therefore matter here.
    const bool vertical = m_model->area.markers[0].name == m_node->name;
    // Only the coordinate that fixes the line counts: X for the vertical marker, Y for the
    // horizontal one. The other may be set or not.
    return isChartValue(vertical ? m_node->position.x : m_node->position.y);
}

long CChartMarkers::GetCount() const
{
    return m_model ? long(m_model->area.markers.size()) : 0;
}

CChartMarker CChartMarkers::GetItem(const QString& name) const
{
    ChartMarkerNode* node = m_model ? m_model->marker(name) : nullptr;
    return node ? CChartMarker(m_model, node) : CChartMarker();
}

CChartMarker CChartMarkers::GetItem(long index) const
{
    if (index < 1 || index > GetCount())
        return CChartMarker();
    return CChartMarker(m_model, &m_model->area.markers[size_t(index - 1)]);
}

// ---- styles and texts of a group

CChartLineStyle CChartStyle::GetLine() const
{
    return m_node ? CChartLineStyle(m_model, &m_node->line) : CChartLineStyle();
}

CChartSymbolStyle CChartStyle::GetSymbol() const
{
    return m_node ? CChartSymbolStyle(m_model, &m_node->symbol) : CChartSymbolStyle();
}

CChartStyle CChartStyles::GetItem(long series) const
{
    // Checked against the fixed limit and not against the current series count, so a style can be
    // reached before its series has data. With 2 series, item 5 is accepted and item 257 gives an
    // empty handle.
    if (!m_node || series < 1 || series > CChartData::kMaxSeries)
        return CChartStyle();
    // The node method takes the series number as it is, counted from 1, so no 1 is subtracted here
    // as is done for direct vector access.
    return CChartStyle(m_model, &m_node->style(series));
}

CChartText CChartTextList::GetItem(long series) const
{
    // Same limit as for styles, so labels can be given before the series count is set.
    if (!m_node || series < 1 || series > CChartData::kMaxSeries)
        return CChartText();
    return CChartText(m_model, &m_node->text(series));
}

// ---- data

long CChartData::GetProperty1() const
{
    return m_node ? m_node->property1 : 0;
}

void CChartData::SetProperty1(long value)
{
    if (m_node)
        m_node->property1 = value;
}

long CChartData::GetSeriesCount() const
{
    return m_node ? m_node->seriesCount() : 0;
}

// An unacceptable count is refused as a whole with a warning and leaves the data as it was.
// Shrinking drops the last series with their values.
void CChartData::SetSeriesCount(long count)
{
    if (!m_node)
        return;
    if (count < 0 || count > kMaxSeries) {
        qWarning("Chart series count %ld refused", count);
        return;
    }
    // Each new series gets as many Y values as there are X values, all of them gaps. GetY and
    // Method11 index Y with a point number checked only against the point count, so these lengths
    // must stay equal.
    m_node->y.resize(size_t(count), std::vector<double>(m_node->x.size(), kChartNoValue));
    m_model->dataChanged();
}

void CChartData::SetProperty3(long value)
{
    if (m_node)
        m_node->property3 = value;
}

void CChartData::SetProperty4(long value)
{
    if (m_node)
        m_node->property4 = value;
}

bool CChartData::GetBatch() const
{
    return m_node && m_node->batch;
}

void CChartData::SetBatch(bool batch)
{
    if (!m_node)
        return;
    // Stored before dataChanged() so that the model already sees the new mode when told. The call
    // is made both when batch is switched on and when it is switched off.
    m_node->batch = batch;
    m_model->dataChanged();
}

long CChartData::GetPointCount(long) const
{
    return m_node ? m_node->pointCount() : 0;
}

// The series argument is ignored because the series share one point count. Growing from 3 to 5
// points adds points 4 and 5 with X 0 and no Y; shrinking cuts the tail of X and of every series.
void CChartData::SetPointCount(long, long count)
{
    if (!m_node)
        return;
    if (count < 0 || count > kMaxPoints) {
        qWarning("Chart point count %ld refused", count);
        return;
    }
    m_node->x.resize(size_t(count), 0.0);
    // Every Y vector has to follow the X vector in the same call, or a point number that passes
    // validPoint could lie beyond the end of a series.
    for (std::vector<double>& y : m_node->y)
        y.resize(size_t(count), kChartNoValue);
    m_model->dataChanged();
}

void CChartData::SetSeriesProperty17(long series, long value)
{
    if (!m_node || series < 1 || series > kMaxSeries)
        return;
    // Grows the list on demand and fills the skipped series with 0: setting series 3 on an empty
    // list gives 0, 0, value. It never shrinks, and the current series count plays no part.
    if (long(m_node->seriesProperty17.size()) < series)
        m_node->seriesProperty17.resize(size_t(series), 0);
    m_node->seriesProperty17[size_t(series - 1)] = value;
}

void CChartData::SetSeriesProperty18(long series, long value)
{
    if (!m_node || series < 1 || series > kMaxSeries)
        return;
    if (long(m_node->seriesProperty18.size()) < series)
        m_node->seriesProperty18.resize(size_t(series), 0);
    m_node->seriesProperty18[size_t(series - 1)] = value;
}

// Also covers the null handle, so callers may use m_node freely once this returns true. The lower
// bound matters because the number is reduced by 1 and cast to an unsigned type.
bool CChartData::validPoint(long point) const
{
    return m_node && point >= 1 && point <= m_node->pointCount();
}

bool CChartData::validSeries(long series) const
{
    return m_node && series >= 1 && series <= m_node->seriesCount();
}

// The series number is not looked at, since X is shared; even a series that does not exist gives
// the X of the point.
double CChartData::GetX(long, long point) const
{
    return validPoint(point) ? m_node->x[size_t(point - 1)] : kChartNoValue;
}

void CChartData::SetX(long, long point, double x)
{
    if (!validPoint(point))
        return;
    // Moves the point in every series at once, because they share this X.
    m_node->x[size_t(point - 1)] = x;
    m_model->dataChanged();
}

double CChartData::GetY(long series, long point) const
{
    if (!validSeries(series) || !validPoint(point))
        return kChartNoValue;
    return m_node->y[size_t(series - 1)][size_t(point - 1)];
}

// Invalid numbers are ignored silently, unlike a refused count, which gives a warning. Series and
// points must therefore be created with the count setters first.
void CChartData::SetY(long series, long point, double y)
{
    if (!validSeries(series) || !validPoint(point))
        return;
    m_node->y[size_t(series - 1)][size_t(point - 1)] = y;
    m_model->dataChanged();
}

// Keeps the text without interpreting it; the result says only whether there was a data node to
// store it in.
bool CChartData::Method10(const QString& text)
{
    if (!m_node)
        return false;
    m_node->method10Text = text;
    return true;
}

// Both arguments are unused and nothing is changed; the result only tells whether the handle
// refers to data.
bool CChartData::Method15(long, long)
{
    return m_node != nullptr;
}

// ---- groups

ChartGroupNode* CChartGroup::node() const
{
    // Looked up from the model on each call instead of being stored, so it is null exactly when
    // the model is. The index is not checked and must be 0 or 1, which CChartGroups::GetItem
    // ensures.
    return m_model ? &m_model->groups[size_t(m_index)] : nullptr;
}

long CChartGroup::GetProperty2() const
{
    return node() ? node()->property2 : 0;
}

void CChartGroup::SetProperty2(long value)
{
    if (node())
        node()->property2 = value;
}

CChartData CChartGroup::GetData() const
{
    return node() ? CChartData(m_model, &node()->data) : CChartData();
}

CChartStyles CChartGroup::GetStyles() const
{
    // A null node may be passed on here; CChartStyles tests for it in GetItem.
    return CChartStyles(m_model, node());
}

CChartTextList CChartGroup::GetTextList6() const
{
    return CChartTextList(m_model, node());
}

long CChartGroup::Method9(long x, long y, double* dataX, double* dataY) const
{
    double dx = kChartNoValue;
    double dy = kChartNoValue;
    long inside = 0;
    if (m_model) {
        // Must come before the layout is used: the conversion depends on axis limits and margins,
        // and those may still be waiting to be computed.
        ChartLayout::resolve(*m_model);
        const ChartLayout layout(*m_model);
        if (layout.inPlot(x, y)) {
            dx = layout.toDataX(x);
            // The group index selects the Y axis, so the same pixel can give different Y values in
            // the two groups, while X is common to both.
            dy = layout.toDataY(y, m_index);
            inside = 1;
        }
    }
    // Either output pointer may be null if the caller does not need that coordinate; the return
    // value is the same.
    if (dataX)
        *dataX = dx;
    if (dataY)
        *dataY = dy;
    return inside;
}

// The inverse of Method9, but without a test for the plot area: positions outside it are converted
// too. Without a model both results are 0.
void CChartGroup::Method10(double dataX, double dataY, long* x, long* y) const
{
    long px = 0;
    long py = 0;
    if (m_model) {
        ChartLayout::resolve(*m_model);
        const ChartLayout layout(*m_model);
        constexpr double kFar = 1e7; // keeps far-away values inside the range of a long pixel
        // Rounded to the nearest pixel, halves away from zero: 12.5 becomes 13 and -12.5 becomes
        // -13.
        px = std::lround(std::clamp(layout.toPixelX(dataX), -kFar, kFar));
        py = std::lround(std::clamp(layout.toPixelY(dataY, m_index), -kFar, kFar));
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
}

long CChartGroup::Method11(long x, long y, long focus, long* series, long* point, long* distance) const
{
    long bestSeries = 0;
    long bestPoint = 0;
    // Negative means that nothing has been found yet. Real distances are never negative, so the
    // first candidate is always taken.
    double best = -1.0;
    if (ChartGroupNode* group = node()) {
        ChartLayout::resolve(*m_model);
        const ChartLayout layout(*m_model);
        const ChartDataNode& data = group->data;
        for (long p = 0; p < data.pointCount(); ++p) {
            // A point without an X has no place on the chart and is skipped for every series and
            // in both modes.
            if (!isChartValue(data.x[size_t(p)]))
                continue;
            // Distances are measured in pixels and not in data units, so the outcome depends on
            // the current axis scale and plot size.
            const double dx = layout.toPixelX(data.x[size_t(p)]) - x;
            if (focus != 0) {
                // With a strict comparison the earlier point wins a tie: at distances 4, 2, 2 the
                // second point is kept.
                if (best < 0.0 || std::abs(dx) < best) {
                    best = std::abs(dx);
                    bestPoint = p + 1;
                    // In this mode Y values are not examined, gaps included, and the point is
                    // reported under series 1 because X is shared.
                    bestSeries = 1;
                }
                continue;
            }
            for (long s = 0; s < data.seriesCount(); ++s) {
                const double v = data.y[size_t(s)][size_t(p)];
                // Gaps cannot be hit; other series may still have a value at the same point.
                if (!isChartValue(v))
                    continue;
                const double dy = layout.toPixelY(v, m_index) - y;
                // Straight-line distance: 3 pixels across and 4 down give 5.
                const double d = std::hypot(dx, dy);
                if (best < 0.0 || d < best) {
                    best = d;
                    bestPoint = p + 1;
                    bestSeries = s + 1;
                }
            }
        }
    }
    if (series)
        *series = bestSeries;
    if (point)
        *point = bestPoint;
    if (distance)
        *distance = best < 0.0 ? -1 : long(std::min(best, 1e9) + 0.5);
    return bestPoint > 0 ? 1 : 0;
}

CChartGroup CChartGroups::GetItem(long index) const
{
    if (!m_model || index < 1 || index > 2)
        return CChartGroup();
    return CChartGroup(m_model, int(index - 1));
}

// ---- labels

CChartBorder CChartLabel::GetBorder() const
{
    return m_node ? CChartBorder(m_model, &m_node->border) : CChartBorder();
}

CChartColors CChartLabel::GetColors() const
{
    return m_node ? CChartColors(m_model, &m_node->colors) : CChartColors();
}

CChartText CChartLabel::GetText() const
{
    return m_node ? CChartText(m_model, &m_node->text) : CChartText();
}

CChartPixelPoint CChartLabel::GetPixelPosition() const
{
    // Passes the address of the label's attach field, which is how writing X or Y of the returned
    // position also changes the label's placement.
    return m_node ? CChartPixelPoint(m_model, &m_node->pixel, &m_node->attach) : CChartPixelPoint();
}

QRectF CChartLabel::PixelRect() const
{
    if (!m_node)
        return {};
    // The label may be tied to data coordinates, whose pixels depend on resolved axes, so the
    // layout is built only after this.
    resolve();
    return ChartLayout(*m_model).labelRect(*m_node);
}

CChartCoord CChartLabel::GetDataPosition() const
{
    return m_node ? CChartCoord(m_model, &m_node->data, &m_node->attach) : CChartCoord();
}

QString CChartLabel::GetName() const
{
    return m_node ? m_node->name : QString();
}

// Affects only lookup by name and is stored without a change report. Uniqueness is not checked, so
// two labels may share a name.
void CChartLabel::SetName(const QString& name)
{
    if (m_node)
        m_node->name = name;
}

bool CChartLabel::IsShown() const
{
    return m_node && m_node->shown;
}

void CChartLabel::SetShown(bool shown)
{
    if (!m_node)
        return;
    m_node->shown = shown;
    changed();
}

long CChartLabel::GetProperty11() const
{
    return m_node ? m_node->attach : 0;
}

// Writes the same field as the two position handles, but leaves both positions as they are. The
// value is stored unchecked.
void CChartLabel::SetProperty11(long value)
{
    if (!m_node)
        return;
    m_node->attach = value;
    changed();
}

long CChartLabel::GetProperty12() const
{
    return m_node ? m_node->anchor : 0;
}

void CChartLabel::SetProperty12(long value)
{
    if (!m_node)
        return;
    m_node->anchor = value;
    changed();
}

long CChartLabel::GetProperty13() const
{
    return m_node ? m_node->offset : 0;
}

void CChartLabel::SetProperty13(long value)
{
    if (!m_node)
        return;
    // Limited to 10000 pixels either way; larger offsets are cut to the limit, so the getter may
    // return less than was written.
    m_node->offset = std::clamp(value, -10000L, 10000L);
    changed();
}

COleFontWrapper CChartLabel::GetFont() const
{
    return m_node ? COleFontWrapper(m_model, &m_node->font) : COleFontWrapper();
}

CChartLabel CChartLabels::Add()
{
    if (!m_model)
        return CChartLabel();
    // The node is created inside the model first and then adjusted in place, so the returned
    // handle refers to the stored label and not to a copy.
    ChartLabelNode& label = m_model->labels.emplace_back();
    // New labels start without a background, with a white foreground and 10 point text. The colour
    // is written to the node directly, so ownForeground is not touched as it would be by
    // SetForegroundColor.
    label.colors.hasBackground = false;
    label.colors.foreground = 0xFFFFFF;
    label.font.size = 10.0;
    changed();
    return CChartLabel(m_model, &label);
}

long CChartLabels::GetCount() const
{
    return m_model ? long(m_model->labels.size()) : 0;
}

CChartLabel CChartLabels::GetItem(const QString& name) const
{
    if (m_model)
        for (ChartLabelNode& label : m_model->labels)
            if (label.name == name)
                return CChartLabel(m_model, &label);
    return CChartLabel();
}

CChartLabel CChartLabels::GetItem(long index) const
{
    // As with axes and markers, the count is 0 without a model, so the range test also handles the
    // null handle.
    if (index < 1 || index > GetCount())
        return CChartLabel();
    return CChartLabel(m_model, &m_model->labels[size_t(index - 1)]);
}

// ---- titles and legend

CChartText CChartTitle::GetText() const
{
    return m_node ? CChartText(m_model, &m_node->text) : CChartText();
}

CChartColors CChartTitle::GetColors() const
{
    return m_node ? CChartColors(m_model, &m_node->colors) : CChartColors();
}

COleFontWrapper CChartTitle::GetFont() const
{
    return m_node ? COleFontWrapper(m_model, &m_node->font) : COleFontWrapper();
}

CChartColors CChartLegend::GetColors() const
{
    return m_node ? CChartColors(m_model, &m_node->colors) : CChartColors();
}

QRect CChartLegend::PixelRect() const
{
    // Depends on the model alone, because the layout takes the legend's data from there and not
    // from this handle's node.
    if (!m_model)
        return {};
    resolve();
    return ChartLayout::legendRect(*m_model);
}
