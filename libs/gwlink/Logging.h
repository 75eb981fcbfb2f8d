/*
 * Declares the logging category so that more than one source can log under it.
 */
#pragma once

#include <QLoggingCategory>

namespace gwlink {

Q_DECLARE_LOGGING_CATEGORY(lcGwlink)

} // namespace gwlink
