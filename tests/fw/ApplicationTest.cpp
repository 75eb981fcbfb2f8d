/*
 * Checks an application object from construction to destruction: fw::app() points to it while it
 * lives, its TranslateText override serves the free function, Run calls its start-up and exit
 * hooks, and it owns its main window. GermanApplication logs the hooks in call order and lets a
 * test choose their results. Inner scopes and the loop body end each application inside the test.
 */
#include "fw/Application.h"
#include "fw/MDIFrame.h"
#include "fw/Translation.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// An application with a dictionary of one entry and a scripted start-up.
class GermanApplication : public fw::Application
{
public:
    bool initResult = true;
    int exitCode = 0;
    QStringList calls;

    bool InitInstance() override
    {
        calls << "init";
        SetMainWnd(std::make_unique<fw::MDIFrame>());
        return initResult;
    }
    int ExitInstance() override
    {
        calls << "exit";
        return exitCode;
    }
    QString TranslateText(const QString& text) const override
    {
        return text == "Chart" ? QString("Diagramm") : text;
    }
};

TEST(ApplicationTest, TheLiveApplicationTranslatesAndIsForgottenWhenGone)
{
    EXPECT_EQ(fw::app(), nullptr);
    EXPECT_EQ(fw::TranslateText("Chart"), "Chart");
    {
        GermanApplication application;
        EXPECT_EQ(fw::app(), &application);
        EXPECT_EQ(fw::TranslateText("Chart"), "Diagramm");
        EXPECT_EQ(fw::TranslateText("Off-line"), "Off-line");
    }
    EXPECT_EQ(fw::app(), nullptr);
    EXPECT_EQ(fw::TranslateText("Chart"), "Chart");
}

TEST(ApplicationTest, RunEndsWithExitInstanceWhetherStartUpSucceedsOrNot)
{
    for (const bool succeeds : {false, true}) {
        GermanApplication application;
        application.initResult = succeeds;
        // The failing pass uses 3, so a Run that returned a fixed zero instead of the ExitInstance
        // result would be noticed.
        application.exitCode = succeeds ? 0 : 3;
        // After a good start-up Run stays in the event loop, so a queued quit must end it. A
        // failed start-up has to return without one.
        if (succeeds)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        EXPECT_EQ(application.Run(), application.exitCode);
        EXPECT_EQ(application.calls, (QStringList{"init", "exit"}));
        // A failed start-up leaves no main window behind.
        EXPECT_EQ(application.GetMainWnd() != nullptr, succeeds);
    }
}

TEST(ApplicationTest, TheMainWindowIsOwnedByTheApplication)
{
    // QPointer becomes null when its widget is destroyed, so it can still be read after the
    // application has gone.
    QPointer<QWidget> window;
    {
        fw::Application application;
        auto frame = std::make_unique<fw::MDIFrame>();
        window = frame.get();
        application.SetMainWnd(std::move(frame));
        EXPECT_EQ(application.GetMainWnd(), window);
    }
    EXPECT_FALSE(window);
}

} // namespace
