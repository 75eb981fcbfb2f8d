#pragma once

#include <QList>
#include <QString>

namespace res {

// The string resource of a command id: its status-bar prompt, a line feed and its short tool-tip text
// ("Open an existing project\nOpen"). Empty for an id without one.
QString CommandPrompt(int commandId);
// The command ids that have one.
QList<int> CommandPromptIds();

} // namespace res
