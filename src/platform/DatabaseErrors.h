#pragma once

#include "platform/DaoException.h"
#include "platform/DbValue.h"
#include "platform/TextHelpers.h"

#include <QString>

// Display text of a database field value, by its variant type.
QString VariantToText(const platform::DbValue& value);

// Shows a database failure to the user: the error's description and number with
// the offer of its help file, or the status code when there is no error information.
void ReportDaoException(const platform::DaoException& exception);
