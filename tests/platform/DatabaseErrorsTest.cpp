/*
 * Checks the message box that ReportDaoException shows for a database error and what the answer to
 * its help question leads to. Each case queues an answer where the box asks something, reports an
 * exception and reads back the single message shown. Help files that get opened are caught by a
 * URL handler and the program's own help by an application object, so nothing opens on the
 * desktop.
 */
#include "platform/DatabaseErrors.h"
#include "fw/Application.h"
#include "fw/Interaction.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

using platform::DaoErrorInfo;
using platform::DaoException;

namespace {

// Records the URLs that the desktop services are asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // The handler is registered for the whole process, so the destructor must remove it before the
    // object goes. The slot is found by its name as text: renaming it means changing this string
    // too.
    UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Records the help the program is asked to show.
class HelpRecorder : public fw::Application
{
public:
    void WinHelp(quintptr, unsigned) override { ++shown; }
    int shown = 0;
};

class ReportDaoExceptionTest : public ::testing::Test
{
protected:
    void SetUp() override { fw::interaction().reset(); }

    const fw::ShownMessage& onlyMessage() const
    {
        // The returned reference points into the recorded messages, so it should be used before
        // the next reset.
        EXPECT_EQ(fw::interaction().shownMessages().size(), 1u);
        return fw::interaction().shownMessages().front();
    }

    // Neither recorder is passed to ReportDaoException; it reaches them through the desktop
    // services and the application object, so both have to exist before it is called.
    UrlRecorder m_urls;
    HelpRecorder m_application;
};

TEST_F(ReportDaoExceptionTest, ErrorInfoOffersHelp)
{
    const struct
    {
        const char* label;
        QString helpFile;
        int answer;
        bool opensHelpFile;
        bool showsProgramHelp;
    } cases[] = {
        {"yes with a help file", "/opt/help/dberrors.html", fw::IDYES, true, false},
        {"no", "/opt/help/dberrors.html", fw::IDNO, false, false},
        {"yes without a help file", "", fw::IDYES, false, true},
        {"no without a help file", "", fw::IDNO, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases run in one fixture, so what the previous one recorded is cleared by hand.
        fw::interaction().reset();
        m_urls.opened.clear();
        m_application.shown = 0;
        fw::interaction().answerNextMessageBox(c.answer);
        ReportDaoException(DaoException(
            DaoErrorInfo{3024, "Could not find file 'x.mdb'.", "DAO.Database", c.helpFile, 5003024}));
        const fw::ShownMessage& shown = onlyMessage();
        EXPECT_EQ(shown.text.toStdString(),
                  "Could not find file 'x.mdb'.   (3024)\n\nWould you like to see help?");
        EXPECT_EQ(shown.style & fw::MB_TYPEMASK, fw::MB_YESNO);
        EXPECT_EQ(m_urls.opened,
                  c.opensHelpFile ? QList<QUrl>{QUrl::fromLocalFile(c.helpFile)} : QList<QUrl>{});
        EXPECT_EQ(m_application.shown, c.showsProgramHelp ? 1 : 0);
    }
}

TEST_F(ReportDaoExceptionTest, DescriptionWithPercentSignsIsShownAsItIs)
{
    // The percent signs would be replaced if the description were itself used as a format: "%1"
    // could take the error number, for instance.
    ReportDaoException(DaoException(3000, "near \"%1\": syntax error %d"));
    EXPECT_EQ(onlyMessage().text.toStdString(),
              "near \"%1\": syntax error %d   (3000)\n\nWould you like to see help?");
}

TEST_F(ReportDaoExceptionTest, WithoutErrorInfoShowsTheStatusCode)
{
    const struct
    {
        std::int32_t scode;
        const char* text;
    } cases[] = {
        {std::int32_t(0x800A0BD7u),
         "ERROR:CDaoException\n\nSCODE_CODE      =3031\nSCODE_FACILITY  =10\nSCODE_SEVERITY  =1\n"
         "ResultFromScode =-2146825257\n"},
        {std::int32_t(0x8007000Eu),
         "ERROR:CDaoException\n\nSCODE_CODE      =14\nSCODE_FACILITY  =7\nSCODE_SEVERITY  =1\n"
         "ResultFromScode =-2147024882\n"},
        {0, "ERROR:CDaoException\n\nSCODE_CODE      =0\nSCODE_FACILITY  =0\nSCODE_SEVERITY  =0\n"
            "ResultFromScode =0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scode);
        fw::interaction().reset();
        // No answer is queued, since this box has only an OK button and offers no help.
        ReportDaoException(DaoException(c.scode));
        const fw::ShownMessage& shown = onlyMessage();
        EXPECT_EQ(shown.text.toStdString(), c.text);
        EXPECT_EQ(shown.style & fw::MB_TYPEMASK, fw::MB_OK);
    }
    EXPECT_TRUE(m_urls.opened.isEmpty());
}

} // namespace

#include "DatabaseErrorsTest.moc"
