/*
 * Decodes the drive's model, version, build and capability replies and judges whether the software
 * can work with the drive. The functions keep no state: what must survive from earlier replies,
 * such as the capacity limits and the model named in messages, comes in as arguments, and the
 * results go back to the caller to store. A check that refuses the drive returns an outcome with a
 * translated message and shows nothing itself.
 */
#include "comm/DriveIdentity.h"

#include "fw/Translation.h"
#include "platform/TextHelpers.h"

namespace comm {

namespace {

constexpr int kModelBufferSize = 1024; // the model text keeps at most 1023 characters

bool isHexText(const QString& text)
{
    // An empty text passes, so the caller has to check the length itself.
    for (const QChar c : text) {
        if (!c.isDigit() && !(c.toUpper() >= u'A' && c.toUpper() <= u'F'))
            return false;
    }
    return true;
}

// The leading decimal number, as atoi reads it; 0 when there is none.
int leadingNumber(const QString& text)
{
    int end = 0;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return end == 0 ? 0 : text.left(end).toInt();
}

int programLines(unsigned code, int previous)
{
    switch (code) {
    case 0:
        return 100;
    case 1:
        return 180;
    case 2:
        return 1024;
    default:
        return previous;
    }
}

int camPoints(unsigned code, int previous)
{
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 256;
    case 2:
        return 4096;
    default:
        return previous;
    }
}

// A byte of the model text as the drive's code page (Windows-1252) shows it: 80h-9Fh are printable
// there, where Latin-1 has invisible control codes; the five bytes it leaves undefined show as the
// replacement character, so that no byte goes missing.
QChar modelCharacter(int byte)
{
    // Indexed by the byte less 80h, so 85h takes entry 5; the table needs all 32 entries to cover
    // 80h to 9Fh.
    static constexpr char16_t kHighControls[32] = {
        u'\u20AC', u'\uFFFD', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
        u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\uFFFD', u'\u017D', u'\uFFFD',
        u'\uFFFD', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
        u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\uFFFD', u'\u017E', u'\u0178'};
    constexpr int kFirstHighControl = 0x80;
    constexpr int kLastHighControl = 0x9F;
    if (byte >= kFirstHighControl && byte <= kLastHighControl)
        return QChar(kHighControls[byte - kFirstHighControl]);
    return QChar(byte);
}

QString driveIs(const QString& driveModel)
{
    // Only the fixed part is translated; the model is appended afterwards so that the text looked
    // up stays the same for every drive.
    return fw::TranslateText(QStringLiteral("The drive is: ")) + driveModel;
}

} // namespace

std::optional<DriveCapabilities> DecodeDriveCapabilities(const QString& hexWord,
                                                         const DriveCapabilities& previous)
{
    // Eight digits fill exactly 32 bits, so the conversion below cannot overflow.
    if (hexWord.size() != 8 || !isHexText(hexWord))
        return std::nullopt;
    const quint32 word = hexWord.toUInt(nullptr, 16);
    DriveCapabilities decoded;
    decoded.linearMotor = (word & 1u) != 0;
    // For "01400001" bit 0 is set, bits 23-21 hold 2 and bits 26-24 hold 1: a linear motor, 1024
    // program lines and 256 cam points. Codes 3 to 7 return the previous limit.
    decoded.programLineLimit = programLines((word >> 21) & 7u, previous.programLineLimit);
    decoded.camPointLimit = camPoints((word >> 24) & 7u, previous.camPointLimit);
    return decoded;
}

std::optional<QString> DecodeDriveModel(const QString& reply)
{
    if (reply.isEmpty())
        return std::nullopt;
    const QString data = reply.mid(7);
    // The last three characters are left out before pairing: 13 characters of data give 10 / 2 = 5
    // pairs. The inner qMax keeps data shorter than that from giving a negative count, and an odd
    // digit left over is dropped. A reply that is not empty but has no pairs yields an empty
    // model, not nullopt.
    const qsizetype pairs = qMin<qsizetype>(qMax<qsizetype>(data.size() - 3, 0) / 2, kModelBufferSize - 1);
    QString model;
    for (qsizetype i = 0; i < pairs; ++i) {
        const int byte = HexDigitValue(data[2 * i]) * 16 + HexDigitValue(data[2 * i + 1]);
        if (byte == 0)
            break;
        model.append(modelCharacter(byte));
    }
    return model;
}

DriveVersionCheck CheckDriveSupported(const QString& data, bool replyError, const QString& driveModel)
{
    DriveVersionCheck check;
    check.version = data.left(3);
    // The size is tested first because data[3] must exist. "300F" passes, while "300" alone or
    // another mark is refused whatever the error flag says.
    if (data.size() <= 3 || data[3] != u'F') {
        check.outcome = DriveCheck::NotSupported;
        check.message = fw::TranslateText(QStringLiteral("This drive is not supported by the software"));
        return check;
    }
    // For decimal digits the hexadecimal comparison is the decimal one.
    if (replyError || HexTextToInt(check.version) < 0x291) {
        // No return here: a version that is too old is still reported in the result, together with
        // the flag below.
        check.outcome = DriveCheck::TooOld;
        check.message = RefusedVersionCheck(driveModel).message;
    }
    // Strictly above: "291" is accepted but leaves the flag false, "292" sets it.
    check.versionAbove291 = leadingNumber(check.version) > kOldestSupportedVersion;
    return check;
}

DriveVersionCheck RefusedVersionCheck(const QString& driveModel)
{
    // The version stays empty and the flag false, so a caller that stores this result still counts
    // the version as unknown.
    DriveVersionCheck check;
    check.outcome = DriveCheck::TooOld;
    check.message =
        driveIs(driveModel) + fw::TranslateText(QStringLiteral(
                                  "\nThis drive's version is older than the one supported by the software."));
    return check;
}

DriveBuildCheck CheckDriveVersion(const QString& data, bool replyError, const QString& driveModel,
                                  const QString& softwareBuild)
{
    DriveBuildCheck check;
    check.build = data.left(3);
    // Equality is tested before the upper limit, so a matching build is accepted even above 320.
    // An error reply is not accepted whatever its text.
    if (!replyError && check.build.compare(softwareBuild, Qt::CaseInsensitive) == 0)
        return check;
    // Only a build that did not match gets here: "321" is too new, while "310" against a software
    // build of "320" goes on to the mismatch.
    if (leadingNumber(check.build) > kNewestSupportedBuild) {
        check.outcome = DriveCheck::TooNew;
        check.message =
            driveIs(driveModel) + QStringLiteral(" ( build ") + check.build + QStringLiteral(" )") +
            fw::TranslateText(QStringLiteral("\nThis drive's is newer than the one supported by the "
                                             "software.\nThere is a need to install a newer "
                                             "software version."));
        return check;
    }
    check.outcome = DriveCheck::Mismatch;
    // The numbers are filled in after translation, so a translated text must keep both %1 and %2.
    // Builds are shown in hundredths: "310" becomes 3.10.
    const QString format = fw::TranslateText(
        QStringLiteral("The drive version is %1 and software has been set for the drive version %2."
                       "\nClose and open the software again and select the suitable drive version."));
    check.message = format.arg(leadingNumber(check.build) / 100.0, 0, 'f', 2)
                        .arg(leadingNumber(softwareBuild) / 100.0, 0, 'f', 2);
    return check;
}

} // namespace comm
