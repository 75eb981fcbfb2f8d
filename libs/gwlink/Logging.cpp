/*
 * Defines the Qt logging category that its header declares, once for the program.
 */
#include "gwlink/Logging.h"

namespace gwlink {

Q_LOGGING_CATEGORY(lcGwlink, "quintaver.gwlink")

} // namespace gwlink
