#pragma once

// Printing as the user does it: the command through the frame's command router or the window's
// Print button, the print dialog answered with a PDF file; the printed pages read back with
// poppler-utils.
#include "StartupFixture.h"

#include "app/MainFrame.h"
#include "fw/CommandRouter.h"
#include "fw/PropertySheet.h"
#include "res/ResourceIds.h"
#include "support/PdfWords.h"
#include "trace/ChartsView.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>

#include <vector>

namespace printfixture {

// The pages of a PDF file, each with its words.
struct Document
{
    std::vector<pdfwords::Page> pages;
    QString error;

    bool contains(const QString& text) const
    {
        for (const pdfwords::Page& page : pages)
            for (const pdfwords::Word& word : page.words)
                if (word.text == text)
                    return true;
        return false;
    }
};

inline Document readAllPages(const QString& pdf)
{
    Document document;
    QByteArray html;
    document.error = pdfwords::runTool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"}, &html);
    if (!document.error.isEmpty())
        return document;
    const QString text = QString::fromUtf8(html);
    static const QRegularExpression pageTag(
        QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re"));
    static const QRegularExpression wordTag(QStringLiteral(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    const QStringList parts = text.split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = QStringLiteral("<page ") + parts[i];
        const QRegularExpressionMatch size = pageTag.match(part);
        if (!size.hasMatch())
            continue;
        pdfwords::Page page;
        page.size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
        for (auto it = wordTag.globalMatch(part); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            // Ligatures ("fi") read back as the letters they join.
            page.words.push_back(
                {pdfwords::unescaped(w.captured(5)).normalized(QString::NormalizationForm_KC),
                 QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                        QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
        }
        document.pages.push_back(page);
    }
    if (document.pages.empty())
        document.error = QStringLiteral("no page in ") + pdf;
    return document;
}

} // namespace printfixture

// A program started with a new project in the language given.
class PrintFixture : public StartupFixture
{
protected:
    void startWithProject(const QString& language)
    {
        stop();
        setIni("Language", language);
        ASSERT_TRUE(start(choose(320)));
        frame = app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
        app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
        command(res::ID_FILE_NEW);
        app->m_fnRunWizard = nullptr;
        fw::interaction().reset();
    }

    // View > Chart: the chart window's view.
    CChartsView* openChart()
    {
        command(res::ID_VIEW_CHART);
        auto* view = qobject_cast<CChartsView*>(frame->m_pChartView.data());
        EXPECT_NE(view, nullptr);
        return view;
    }

    void command(int id)
    {
        frame->commandRouter().UpdateAllCommands();
        QAction* action = frame->commandRouter().action(id);
        ASSERT_TRUE(action && action->isEnabled()) << id;
        action->trigger();
    }

    // The next print dialog is answered with a 1200 dpi PDF file; its printable part is kept.
    void printNextTo(const QString& pdf)
    {
        fw::interaction().answerNextModal([this, pdf](QDialog& shown) {
            auto* dialog = dynamic_cast<QPrintDialog*>(&shown);
            ASSERT_NE(dialog, nullptr) << shown.metaObject()->className();
            QPrinter* printer = dialog->printer();
            printer->setResolution(1200);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printable = printer->pageLayout().paintRect(QPageLayout::Point);
            shown.done(QDialog::Accepted);
        });
    }

    CMainFrame* frame = nullptr;
    QRectF printable;
};
