/*
 * Reads single records of the Parameters table by ID, with a new query on each call. Both look-ups
 * treat a missing record as no answer, but they differ on a database failure: the default look-up
 * reports it to the user, while the limits look-up just returns false.
 */
#include "parameters/ParameterCatalogue.h"

#include "parameters/ParameterKey.h"
#include "platform/Database.h"
#include "platform/DatabaseErrors.h"
#include "platform/TextHelpers.h"

namespace parameters {

namespace {

const QString kDefaultQuery = QStringLiteral(
    "Select Parameters.DefaultsValue,Parameters.HexNumber From [Parameters] where Parameters.ID=?;");
const QString kLimitsQuery =
    QStringLiteral("Select Parameters.Min,Parameters.Max From [Parameters] where Parameters.ID=?;");

const QString kTrueText = QStringLiteral("TRUE");

} // namespace

QString GetParameterDefault(platform::Database& db, const QString& key)
{
    try {
        const std::unique_ptr<platform::Recordset> rs = db.OpenRecordset(kDefaultQuery, {key});
        if (rs->IsEOF())
            return {};
        const QString value = VariantToText(rs->GetFieldValue(QStringLiteral("DefaultsValue")));
        // The comparison is exact, upper case included; another text makes the parameter decimal.
        const bool hex = VariantToText(rs->GetFieldValue(QStringLiteral("HexNumber"))) == kTrueText;
        // A hexadecimal default stored as 1290 comes back as "050A".
        return hex ? DecimalTextToHex4(value) : value;
    } catch (const platform::DaoException& exception) {
        ReportDaoException(exception);
        return {};
    }
}

bool GetParameterLimits(platform::Database& db, std::uint16_t number, std::uint16_t& min, std::uint16_t& max)
{
    try {
        const std::unique_ptr<platform::Recordset> rs =
            db.OpenRecordset(kLimitsQuery, {ParameterKeyOfNumber(number)});
        if (rs->IsEOF())
            return false;
        // Both fields are read before either output is assigned, so an exception leaves min and
        // max untouched.
        const std::int32_t low = rs->GetFieldValue(QStringLiteral("Min")).toInt();
        const std::int32_t high = rs->GetFieldValue(QStringLiteral("Max")).toInt();
        // A negative limit wraps: -100 becomes 65436, and the caller must read it as signed to get
        // -100 back.
        min = static_cast<std::uint16_t>(low);
        max = static_cast<std::uint16_t>(high);
        return true;
    } catch (const platform::DaoException&) {
        return false;
    }
}

} // namespace parameters
