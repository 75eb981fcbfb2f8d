// Project files through the documents that read them: the program, the parameters, the cam profiles and
// the project information. What a document read is saved into a new project and must read back the same.
#include "app/ProjectInfoDlg.h"
#include "cam/CamDoc.h"
#include "fw/Application.h"
#include "fw/Interaction.h"
#include "parameters/ParametersDoc.h"
#include "platform/PrivateProfile.h"
#include "program/ProgramDoc.h"
#include "program/ProgramHost.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The application object as the program document asks it for the command catalogue.
class CatalogueApp : public fw::Application, public program::ProgramApp
{
public:
    // Builds four commands whose argument counts grow by three: MOVE has 0, Servo 3, Home 6 and
    // SetVariable 9.
    CatalogueApp()
    {
        const char* widths[] = {"8", "16", "32"};
        const char* names[] = {"MOVE", "Servo", "Home", "SetVariable"};
        for (int c = 0; c < 4; ++c) {
            comm::CommandDefinition command;
            command.name = QString::fromLatin1(names[c]);
            command.opCode = 0x41 + c;
            command.argumentCount = c * 3;
            // Arguments are filled from index 1, and the width follows from i % 3: argument 1 gets
            // "16", argument 2 "32" and argument 3 "8".
            for (int i = 1; i <= command.argumentCount; ++i)
                command.arguments[size_t(i)].physicalType = QString::fromLatin1(widths[i % 3]);
            m_catalogue << command;
        }
    }
    platform::Database* ParameterDatabase() const override { return nullptr; }
    int ListCap() const override { return 100; }
    // The pointer leads to a member, so it is valid only as long as this object lives.
    const QList<comm::CommandDefinition>* CommandCatalogue() const override { return &m_catalogue; }
    void EditCommand(int, CProgramLine*, std::optional<int>) override {}
    QList<CProgramLine>* ProgramClipboard() override { return nullptr; }

private:
    QList<comm::CommandDefinition> m_catalogue;
};

// Rows of every value format: unsigned, signed, hexadecimal, and a value wider than a register.
std::vector<parameters::ParameterRow> ParameterRows()
{
    struct
    {
        const char* key;
        const char* minimum;
        const char* maximum;
        bool hex;
    } shapes[] = {{"Pn000", "0", "0x1FFF", true},
                  {"Pn100", "0", "65535", false},
                  {"Pn101", "-32768", "32767", false},
                  {"Pn10A", "-100", "100", false},
                  {"Pn20F", "0", "0xFFFF", true}};
    std::vector<parameters::ParameterRow> rows;
    for (const auto& shape : shapes) {
        parameters::ParameterRow row;
        row.key = QString::fromLatin1(shape.key);
        row.minimum = QString::fromLatin1(shape.minimum);
        row.maximum = QString::fromLatin1(shape.maximum);
        row.hex = shape.hex;
        // The default is zero in the row's own notation, and zero lies within the range of each
        // shape above.
        row.defaultValue = shape.hex ? QStringLiteral("0x0000") : QStringLiteral("0");
        rows.push_back(row);
    }
    return rows;
}

// Collects the values in table order, so that two tables with the same rows can be compared as
// plain lists.
QStringList ParameterValues(CParametersDoc& document)
{
    QStringList values;
    // Rows count from 1, so the last valid index is RowCount() itself.
    for (int row = 1; row <= document.Table().RowCount(); ++row)
        values << document.Table().Row(row).value;
    return values;
}

// Two programs count as the same when they have equally many lines with the same command names in
// the same order; argument values are not part of the comparison.
bool SameProgram(const CProgramDoc& a, const CProgramDoc& b)
{
    if (a.m_lines.size() != b.m_lines.size())
        return false;
    for (qsizetype i = 0; i < a.m_lines.size(); ++i) {
        if (a.m_lines[i].m_strName != b.m_lines[i].m_strName)
            return false;
    }
    return true;
}

// Decodes whatever the description key holds, then checks that encoding and decoding it once more
// changes nothing but the line ends.
void CheckDescription(const QString& path)
{
    const QString stored = GetPrivateProfileString(QStringLiteral("ProjectInfo"),
                                                   QStringLiteral("ProjectDescription"), {}, 20480, path);
    const QString text = CProjectInfoDlg::DecodeDescription(stored);
    // A text the dialog stores reads back as it was, with CR LF line ends.
    QString expected = text;
    // Pairs of CR LF shrink to LF and lone CRs drop out before each LF is widened again, so
    // "a\r\nb\rc\nd" becomes "a\r\nbc\r\nd".
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).remove(u'\r');
    expected.replace(u'\n', QStringLiteral("\r\n"));
    if (CProjectInfoDlg::DecodeDescription(CProjectInfoDlg::EncodeDescription(text)) != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one application object serves all runs, and it exists before the first document
    // is created.
    static CatalogueApp application;
    static QTemporaryDir folder;
    fw::interaction().setScripted(true);
    fw::interaction().reset();
    const QString path = folder.filePath(QStringLiteral("fuzz.VUZ"));
    const QString saved = folder.filePath(QStringLiteral("saved.VUZ"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // Each run saves to the same path, so the earlier result is removed first; sections left over
    // from another input could otherwise be read back as if this run had written them.
    QFile::remove(saved);

    CProgramDoc program;
    CParametersDoc parameters;
    // The table gets its rows before the document opens the file. The second document below gets
    // the same rows, without which the two value lists could not match.
    parameters.Table().SetRows(ParameterRows());
    CCamDoc cams;
    if (!program.OnOpenDocument(path) || !parameters.OnOpenDocument(path) || !cams.OnOpenDocument(path))
        std::abort(); // a readable file always opens; what is wrong in it is reported and left out
    CheckDescription(path);

    // The three documents save into one file in turn, so the comparison below also shows whether a
    // later save kept what an earlier one wrote. A refused save ends the run without a verdict.
    if (!program.OnSaveDocument(saved) || !parameters.OnSaveDocument(saved) || !cams.OnSaveDocument(saved))
        return 0;
    CProgramDoc programAgain;
    CParametersDoc parametersAgain;
    parametersAgain.Table().SetRows(ParameterRows());
    CCamDoc camsAgain;
    // New documents do the reading, so contents still in memory from the first pass cannot hide a
    // loss in the file.
    if (!programAgain.OnOpenDocument(saved) || !parametersAgain.OnOpenDocument(saved) ||
        !camsAgain.OnOpenDocument(saved))
        std::abort();
    // Programs are compared by command names, parameters by their value texts, and cams only by
    // the number of profiles.
    if (!SameProgram(program, programAgain) ||
        ParameterValues(parameters) != ParameterValues(parametersAgain) ||
        cams.Profiles().size() != camsAgain.Profiles().size())
        std::abort();
    fw::interaction().reset();
    return 0;
}
