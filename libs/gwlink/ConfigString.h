#pragma once

#include "gwlink/gwlink.h"

#include <QByteArray>
#include <QByteArrayView>

namespace gwlink {

// Configuration strings: groups in square brackets, each followed by KEY:VALUE pairs that end in
// ';' (the last pair of the text may lack it). A value runs to the next ';'. Group and key names
// compare without regard to ASCII case; the first match counts. No control characters anywhere.
namespace config {

inline constexpr qsizetype MaxLength = qsizetype(GWL_CONFIG_SIZE) - 1;

// GWL_OK, or why the text is not a configuration string.
GwlResult validate(QByteArrayView text);

GwlResult value(QByteArrayView text, QByteArrayView group, QByteArrayView key, QByteArray* out);

// Replaces the first KEY of the first GROUP, or adds the pair at the end of that group, or adds
// the group at the end. The text changes only on success.
GwlResult setValue(QByteArray& text, QByteArrayView group, QByteArrayView key, QByteArrayView value);

bool isValidGroupName(QByteArrayView name);
bool isValidKeyName(QByteArrayView name);
bool isValidValue(QByteArrayView value);

} // namespace config
} // namespace gwlink
