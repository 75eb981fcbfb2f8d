/*
 * Turns database values and database failures into text for the user. VariantToText writes a plain
 * value according to its type code, but describes arrays and references by the name of their
 * element type instead of their contents. ReportDaoException shows a message box: with error
 * details it offers help, without them it shows the status code split into its fields.
 */
#include "platform/DatabaseErrors.h"

#include "fw/Application.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"

#include <QDesktopServices>
#include <QUrl>

using platform::DbValue;

namespace {
constexpr unsigned kHelpContext = 1;

// Standard names of the variant types, by type code.
QString standardTypeName(std::uint16_t type)
{
    using namespace platform;
    static const struct
    {
        std::uint16_t type;
        const char* name;
    } names[] = {
        {VT_EMPTY, "VT_EMPTY"},
        {VT_NULL, "VT_NULL"},
        {VT_I2, "VT_I2"},
        {VT_I4, "VT_I4"},
        {VT_R4, "VT_R4"},
        {VT_R8, "VT_R8"},
        {VT_CY, "VT_CY"},
        {VT_DATE, "VT_DATE"},
        {VT_BSTR, "VT_BSTR"},
        {VT_DISPATCH, "VT_DISPATCH"},
        {VT_ERROR, "VT_ERROR"},
        {VT_BOOL, "VT_BOOL"},
        {VT_VARIANT, "VT_VARIANT"},
        {VT_UNKNOWN, "VT_UNKNOWN"},
        {VT_I1, "VT_I1"},
        {VT_UI1, "VT_UI1"},
        {VT_UI2, "VT_UI2"},
        {VT_UI4, "VT_UI4"},
        {VT_I8, "VT_I8"},
        {VT_UI8, "VT_UI8"},
        {VT_INT, "VT_INT"},
        {VT_UINT, "VT_UINT"},
        {VT_VOID, "VT_VOID"},
        {VT_HRESULT, "VT_HRESULT"},
        {VT_PTR, "VT_PTR"},
        {VT_SAFEARRAY, "VT_SAFEARRAY"},
        {VT_CARRAY, "VT_CARRAY"},
        {VT_USERDEFINED, "VT_USERDEFINED"},
        {VT_LPSTR, "VT_LPSTR"},
        {VT_LPWSTR, "VT_LPWSTR"},
        {VT_FILETIME, "VT_FILETIME"},
        {VT_BLOB, "VT_BLOB"},
        {VT_STREAM, "VT_STREAM"},
        {VT_STORAGE, "VT_STORAGE"},
        {VT_STREAMED_OBJECT, "VT_STREAMED_OBJECT"},
        {VT_STORED_OBJECT, "VT_STORED_OBJECT"},
        {VT_BLOB_OBJECT, "VT_BLOB_OBJECT"},
        {VT_CF, "VT_CF"},
        {VT_CLSID, "VT_CLSID"},
    };
    // A code that is not in the table gives an empty name, which shownByName uses as its test for
    // unknown types.
    for (const auto& entry : names) {
        if (entry.type == type)
            return QLatin1String(entry.name);
    }
    return {};
}

// Types whose text is their standard name.
bool shownByName(std::uint16_t type)
{
    using namespace platform;
    // The range has gaps, so the name is checked as well: code 40 lies between VT_LPWSTR (31) and
    // VT_FILETIME (64) but has no name. VT_UI1 lies just below the range because valueText writes
    // it as a number.
    return type == VT_DISPATCH || type == VT_ERROR || type == VT_VARIANT || type == VT_UNKNOWN ||
           type == VT_I1 || (type >= VT_UI2 && type <= VT_CLSID && !standardTypeName(type).isEmpty());
}

QString valueText(const DbValue& value)
{
    using namespace platform;
    const std::uint16_t type = value.type();
    switch (type) {
    case VT_EMPTY:
    case VT_NULL:
        return QString();
    case VT_I2:
        return QString::asprintf("%hd", static_cast<short>(value.toInt()));
    case VT_I4:
        return QString::asprintf("%d", value.toInt());
    case VT_R4:
    case VT_R8:
        // Six decimals and an exponent: 1.5 becomes "1.500000e+00".
        return QString::asprintf("%e", value.toDouble());
    case VT_CY:
        return value.toString();
    case VT_DATE:
        // Month, day and two-digit year: 5 March 2004 becomes "03 05 04", and the time of day is
        // dropped.
        return value.toDateTime().toString(QStringLiteral("MM dd yy"));
    case VT_BSTR:
        return value.toString();
    case VT_UI1:
        // At least two hexadecimal digits: 10 becomes "0x0A".
        return QString::asprintf("0x%02hX", static_cast<unsigned short>(value.toInt()));
    default:
        break;
    }
    if (shownByName(type))
        return standardTypeName(type);
    // Reached by types without a name and also by codes with the array or reference flag, for
    // which VariantToText replaces this text.
    return QStringLiteral("Fish");
}
} // namespace

QString VariantToText(const DbValue& value)
{
    using namespace platform;
    const std::uint16_t type = value.type();
    // The whole code is compared, so an array of booleans does not stop here and becomes "Array of
    // VT_BOOL".
    if (type == VT_BOOL)
        return BoolText(value.toBool());
    QString text = valueText(value);
    const bool isArray = (type & VT_ARRAY) != 0;
    const bool isReference = (type & VT_BYREF) != 0;
    if (isArray || isReference) {
        // Replaces the value's text, while the reference part is appended: with both flags set on
        // VT_I4 the result is "Array of Pointer to VT_I4".
        text = isArray ? QStringLiteral("Array of ") : QString();
        if (isReference)
            text += QStringLiteral("Pointer to ");
        // The flags are masked off first, as the name table holds bare type codes only.
        text += standardTypeName(type & VT_TYPEMASK);
    }
    return text;
}

void ReportDaoException(const platform::DaoException& exception)
{
    if (exception.hasErrorInfo()) {
        const platform::DaoErrorInfo& info = exception.errorInfo();
        // Translated in parts: the description and the question each have their own entry.
        const QString text = QStringLiteral("%1   (%2)\n\n%3")
                                 .arg(fw::TranslateText(info.description), QString::number(info.code),
                                      fw::TranslateText(QStringLiteral("Would you like to see help?")));
        const int answer = fw::interaction().messageBox(text, {}, fw::MB_YESNO);
        if (answer != fw::IDYES)
            return;
        // An error without a help file of its own is explained by the program's help.
        if (!info.helpFile.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(info.helpFile));
        else if (fw::Application* application = fw::app())
            application->WinHelp(quintptr(info.helpContext), kHelpContext);
        return;
    }
    // Unsigned, so that the shifts below bring in zeros; with a negative number the severity would
    // come out as -1 instead of 1.
    const auto scode = static_cast<std::uint32_t>(exception.scode());
    // For 0x800A0BD0 the code is 3024, the facility 10 and the severity 1; the last line shows the
    // whole status as a signed, here negative, number.
    const QString text = QString::asprintf("ERROR:CDaoException\n\nSCODE_CODE      =%d\nSCODE_FACILITY  =%d\n"
                                           "SCODE_SEVERITY  =%d\nResultFromScode =%d\n",
                                           int(scode & 0xFFFFu), int((scode >> 16) & 0x1FFFu),
                                           int(scode >> 31), exception.scode());
    fw::interaction().messageBox(fw::TranslateText(text), {}, fw::MB_OK);
}
