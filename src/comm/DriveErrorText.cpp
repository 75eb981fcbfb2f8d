/*
 * Turns the drive's replies and codes into texts and states for display. FormatDriveError checks
 * the checksum if asked, has ClassifyReply sort the reply against its request, and fills a report
 * from the outcome, with DriveErrorText supplying the words for a drive error. AlarmText and
 * StoreStateBar work from a bare code.
 */
#include "comm/DriveErrorText.h"

#include "comm/DriveMessage.h"
#include "fw/Translation.h"

namespace comm {

namespace {

QString errorPrefix(int id, int code)
{
    // For id 5 and code 26 the prefix is "ID [5]  Error 26 - "; with id 0 the ID part is dropped.
    if (id != 0)
        return QStringLiteral("ID [%1]  Error %2 - ").arg(id).arg(code);
    return QStringLiteral("Error %1 - ").arg(code);
}

} // namespace

QString DriveErrorText(const ErrorTable& errors, int id, int code, bool* found)
{
    const std::optional<QString> text = FindCodeText(errors, code);
    if (found)
        *found = text.has_value();
    if (!text)
        return QStringLiteral("ID [%1]  Error %2 - ").arg(id).arg(code) + QLatin1String(kUnknownErrorText);
    // The table text is appended as it stands: a "%" in it is not a placeholder.
    return errorPrefix(id, code) + *text;
}

QString AlarmText(const ErrorTable& alarms, int code)
{
    // An unknown alarm gives a null text, with no substitute wording as in DriveErrorText.
    return FindCodeText(alarms, code).value_or(QString());
}

DriveErrorReport FormatDriveError(const QString& reply, const QString& request, const ErrorTable& errors,
                                  bool checkChecksum)
{
    const DriveReply parsed(reply);
    DriveErrorReport report;
    // Checked before the reply is classified, so a damaged reply is not taken for an error code;
    // code and id keep their defaults.
    if (checkChecksum && !parsed.hasValidChecksum()) {
        report.check = ReplyCheck::ChecksumError;
        report.text = QLatin1String(kChecksumErrorText);
        return report;
    }
    const ReplyClass replyClass = ClassifyReply(parsed, request);
    report.code = replyClass.code;
    report.id = replyClass.id;
    switch (replyClass.outcome) {
    case ReplyOutcome::Good:
    case ReplyOutcome::NotAReply:
        report.check = ReplyCheck::Good;
        break;
    case ReplyOutcome::StoreState:
        report.check = ReplyCheck::StoreState;
        break;
    case ReplyOutcome::Malformed:
        report.check = ReplyCheck::Malformed;
        report.text = fw::TranslateText(QStringLiteral("The drive's reply cannot be read: ")) + parsed.body();
        break;
    case ReplyOutcome::DriveError: {
        report.check = ReplyCheck::DriveError;
        bool found = false;
        report.text = DriveErrorText(errors, report.id, report.code, &found);
        report.markHistoryRow = found && report.id != 0;
        break;
    }
    }
    return report;
}

std::optional<StoreBarState> StoreStateBar(int code)
{
    switch (code) {
    case STORE_IN_PROGRESS:
        return StoreBarState{
            true, QColor(0, 0, 255),
            QStringLiteral("Program or ECam storing is in progress. Don't turn off the drive "
                           "until the storing is finished."),
            false};
    case STORE_FAILED:
        return StoreBarState{true, QColor(255, 0, 0), QStringLiteral("Error in Program or ECam store "),
                             true};
    case STORE_ENDED:
        return StoreBarState{false, QColor(), QString(), true};
    // No value, unlike STORE_ENDED, which returns a state with an empty text: a caller can tell an
    // unrelated code from the end of storing.
    default:
        return std::nullopt;
    }
}

} // namespace comm
