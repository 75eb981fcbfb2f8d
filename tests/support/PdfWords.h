#pragma once

// The words of a PDF file's first page with their boxes, the sizes its texts are printed at, and the page
// rendered as a picture, read back with poppler-utils (scripts/deps.sh installs them): what a printed page
// shows, as a reader sees it.
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace pdfwords {

struct Word
{
    QString text;
    QRectF box; // points, origin at the page's top left
};

struct Page
{
    QSizeF size; // points
    std::vector<Word> words;
    QString error; // empty when the file was read

    // The words whose text contains the given text.
    std::vector<Word> find(const QString& text) const
    {
        std::vector<Word> found;
        for (const Word& word : words)
            if (word.text.contains(text))
                found.push_back(word);
        return found;
    }
};

inline QString runTool(const QString& tool, const QStringList& arguments, QByteArray* out)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return tool + QStringLiteral(" is missing (poppler-utils, scripts/deps.sh)");
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    if (out)
        *out = process.readAllStandardOutput();
    return {};
}

inline QString unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

inline Page readFirstPage(const QString& pdf)
{
    Page page;
    QByteArray html;
    page.error = runTool(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf, "-"}, &html);
    if (!page.error.isEmpty())
        return page;
    const QString text = QString::fromUtf8(html);
    static const QRegularExpression pageTag(
        QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re"));
    const QRegularExpressionMatch size = pageTag.match(text);
    if (!size.hasMatch()) {
        page.error = QStringLiteral("no page in ") + pdf;
        return page;
    }
    page.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    static const QRegularExpression wordTag(QStringLiteral(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    for (auto it = wordTag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch w = it.next();
        page.words.push_back(
            {unescaped(w.captured(5)), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                              QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return page;
}

// A run of text on the first page in one font, and the size that font is printed at.
struct Run
{
    QString text;
    double points; // to the nearest third of a point
};

// The runs of text of the first page with their printed sizes, as pdftohtml reads them at its largest
// zoom (3: its sizes are in thirds of a point); empty, with the error set, when the file cannot be read.
inline std::vector<Run> readTextSizes(const QString& pdf, QString* error = nullptr)
{
    constexpr double kZoom = 3.0;
    QByteArray xml;
    const QString failure = runTool(
        QStringLiteral("pdftohtml"),
        {"-xml", "-i", "-q", "-stdout", "-zoom", QString::number(kZoom), "-f", "1", "-l", "1", pdf}, &xml);
    if (error)
        *error = failure;
    std::vector<Run> runs;
    if (!failure.isEmpty())
        return runs;
    const QString text = QString::fromUtf8(xml);
    QHash<QString, double> sizes;
    static const QRegularExpression fontTag(QStringLiteral(R"re(<fontspec id="(\d+)" size="(-?\d+)")re"));
    for (auto it = fontTag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch font = it.next();
        sizes.insert(font.captured(1), font.captured(2).toDouble() / kZoom);
    }
    static const QRegularExpression textTag(
        QStringLiteral(R"re(<text [^>]*font="(\d+)"[^>]*>(.*)</text>)re"));
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    for (auto it = textTag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch run = it.next();
        runs.push_back({unescaped(run.captured(2).remove(markup)), sizes.value(run.captured(1), 0.0)});
    }
    if (runs.empty() && error)
        *error = QStringLiteral("no text read from ") + pdf;
    return runs;
}

// The first page as a picture of the given resolution; a null image when it cannot be made.
inline QImage renderFirstPage(const QString& pdf, int dpi, QString* error = nullptr)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    const QString failure = runTool(
        QStringLiteral("pdftoppm"),
        {"-png", "-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", pdf, prefix}, nullptr);
    if (error)
        *error = failure;
    return failure.isEmpty() ? QImage(prefix + QStringLiteral(".png")) : QImage();
}

} // namespace pdfwords
