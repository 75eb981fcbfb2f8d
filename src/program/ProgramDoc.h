#pragma once

#include "comm/ProgramLine.h"
#include "fw/Document.h"

#include <QList>

namespace platform {
class IniFile;
}

// The motion program: its lines in order, kept in the project file's [Program] section (keys "1", "2",
// ..., each the command name and its arguments separated by commas).
class CProgramDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CProgramDoc(QObject* parent = nullptr);

    // Reads the section: lines up to the first missing or empty key; a line whose name is not a command
    // of the catalogue (exact letter case) is dropped. Lines whose arguments do not fit a program line
    // (more than eight, or longer than 31 characters) are read cut; dropped lines, and numbered lines
    // after the first missing or empty one, are named in a message each.
    bool OnOpenDocument(const QString& path) override;
    // Replaces the section with the lines; false (after "Error - Cannot save Program") when it cannot be
    // written.
    bool OnSaveDocument(const QString& path) override;
    void DeleteContents() override;

    // The section's entries, "n=name,arg,arg".
    QStringList ProgramSectionLines() const;
    // One key's value as a line; false when its name is not in the catalogue. cut: an argument did not fit.
    static bool ParseProgramLine(const QString& value, const QList<comm::CommandDefinition>& catalogue,
                                 CProgramLine& line, bool* cut = nullptr);

    QList<CProgramLine> m_lines;

private:
    static QStringList linesAfter(const platform::IniFile& file, int stop);
    static void tellLeftOut(const char* what, const QStringList& lines);
};
