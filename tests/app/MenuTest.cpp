// The menu bar as the user meets it: the File menu carries the print item of the window that is
// active, every item of a menu has an access key of its own, in English and in German, and a frame
// too narrow for its bars shows their extension buttons with the style's arrows.
#include "StartupFixture.h"

#include "app/MainFrame.h"
#include "app/PropPageProj.h"
#include "app/WorkspaceFrame.h"
#include "fw/CommandRouter.h"
#include "fw/PropertySheet.h"
#include "res/ResourceIds.h"
#include "support/UserInput.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProxyStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <map>

namespace {

const int kPrintItems[] = {res::ID_FILE_PRINT_PROGRAM, res::ID_FILE_PRINT_PARAMETERS, res::ID_CHART_PRINT};

class MenuTest : public StartupFixture
{
protected:
    CMainFrame& frame() { return *app->GetMainFrame(); }
    QMenu* menu(int index) { return frame().menuBar()->actions().at(index)->menu(); }

    // Opens the menu as a click on its title does; the caller closes it.
    void open(QMenu* shown) { shown->popup(frame().mapToGlobal(QPoint(0, 0))); }

    // The print items the File menu shows, each with whether it is enabled.
    std::map<int, bool> shownPrintItems()
    {
        QMenu* file = menu(0);
        open(file);
        std::map<int, bool> shown;
        for (int id : kPrintItems) {
            QAction* item = frame().commandRouter().action(id);
            if (file->actions().contains(item) && item->isVisible())
                shown[id] = item->isEnabled();
        }
        return shown;
    }

    // The next print dialog prints into the PDF file.
    static void printNextTo(const QString& pdf)
    {
        fw::interaction().answerNextModal([pdf](QDialog& shown) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(shown).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            shown.done(QDialog::Accepted);
        });
    }
};

TEST_F(MenuTest, TheFileMenuPrintsTheActiveWindow)
{
    ASSERT_TRUE(start(pressOK));
    app->m_fnRunWizard = [] { return int(fw::ID_WIZFINISH); };
    ASSERT_TRUE(frame().commandRouter().Execute(res::ID_FILE_NEW));
    fw::interaction().reset();
    frame().SetModified(false);

    // The user brings a window forward by a double click on its part in the project tree.
    CWorkspaceFrame* workspace = frame().m_pWorkspaceFrame;
    workspace->show();
    QTabBar* tabs = workspace->Sheet()->tabBar();
    userinput::click(tabs, tabs->tabRect(CWorkspaceFrame::kProjectPage).center());
    QTreeWidget* tree = workspace->ProjectPage()->Tree();
    const struct
    {
        const char* name;
        int part;      // of the project tree; 0: View > Chart
        int printItem; // 0: nothing to print
    } cases[] = {
        {"program", CPropPageProj::Program, res::ID_FILE_PRINT_PROGRAM},
        {"parameters", CPropPageProj::Parameters, res::ID_FILE_PRINT_PARAMETERS},
        {"cam", CPropPageProj::Cam, 0},
        {"chart", 0, res::ID_CHART_PRINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.part) {
            QTreeWidgetItem* item = tree->topLevelItem(0)->child(c.part - 1);
            userinput::doubleClick(tree->viewport(), tree->visualItemRect(item).center());
        } else {
            ASSERT_TRUE(frame().commandRouter().Execute(res::ID_VIEW_CHART));
        }
        const std::map<int, bool> shown = shownPrintItems();
        const std::map<int, bool> expected =
            c.printItem ? std::map<int, bool>{{c.printItem, true}} : std::map<int, bool>{};
        EXPECT_EQ(shown, expected);
        if (c.printItem) {
            const QString pdf = folder->filePath(QString(c.name) + ".pdf");
            printNextTo(pdf);
            QMenu* file = menu(0);
            QAction* item = frame().commandRouter().action(c.printItem);
            ASSERT_FALSE(file->actionGeometry(item).isEmpty());
            userinput::click(file, file->actionGeometry(item).center());
            EXPECT_GT(QFileInfo(pdf).size(), 0);
        }
        menu(0)->hide();
    }
    EXPECT_TRUE(fw::interaction().shownTexts().isEmpty())
        << fw::interaction().shownTexts().join('|').toStdString();
}

TEST_F(MenuTest, EveryItemOfAMenuHasItsOwnAccessKey)
{
    for (const char* language : {"ENG", "DEU"}) {
        SCOPED_TRACE(language);
        freshFolder();
        setIni("Language", language);
        ASSERT_TRUE(start(pressOK));
        frame().commandRouter().UpdateAllCommands();

        std::map<int, QString> titles; // access key: menu title
        for (QAction* title : frame().menuBar()->actions()) {
            const int key = QKeySequence::mnemonic(title->text())[0].toCombined();
            EXPECT_NE(key, 0) << title->text().toStdString();
            EXPECT_TRUE(titles.emplace(key, title->text()).second)
                << title->text().toStdString() << " and " << titles[key].toStdString();

            // Every item a menu can show, also those shown only with one window active.
            std::map<int, QString> items;
            for (QAction* item : title->menu()->actions()) {
                if (item->isSeparator() || item->text().isEmpty())
                    continue;
                const int itemKey = QKeySequence::mnemonic(item->text())[0].toCombined();
                if (itemKey == 0)
                    continue;
                EXPECT_TRUE(items.emplace(itemKey, item->text()).second)
                    << title->text().toStdString() << ": " << item->text().toStdString() << " and "
                    << items[itemKey].toStdString();
            }
        }
        stop();
    }
}

TEST_F(MenuTest, AFrameTooNarrowForItsBarsShowsTheirExtensionButtonsWithTheStyleArrows)
{
    ASSERT_TRUE(start(pressOK));
    frame().showNormal();
    frame().resize(160, 300);
    QCoreApplication::processEvents();

    // The arrows as the application's own style draws them, read the usual way.
    auto* appStyle = qobject_cast<QProxyStyle*>(QApplication::style());
    QStyle* ownStyle = appStyle ? appStyle->baseStyle() : QApplication::style();
    const struct
    {
        QWidget* bar;
        const char* buttonName;
    } bars[] = {
        {frame().menuBar(), "qt_menubar_ext_button"},
        {frame().findChild<QToolBar*>("toolbar128"), "qt_toolbar_ext_button"},
    };
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.buttonName);
        ASSERT_NE(bar.bar, nullptr);
        auto* button = bar.bar->findChild<QToolButton*>(bar.buttonName);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        const QSize size = button->iconSize();
        const QImage expected =
            ownStyle->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, button)
                .pixmap(size)
                .toImage();
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(button->icon().pixmap(size).toImage(), expected);
        EXPECT_FALSE(button->grab().isNull());
    }
}

} // namespace
