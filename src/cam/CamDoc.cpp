/*
 * Owns the cam profiles and moves them between memory and the project file. Loading passes each
 * profile read through AddProfile, which keeps the list sorted; saving loads the existing file
 * first, puts the cam sections into it and writes it back. Pointers handed out by FindProfile and
 * AddProfile stay valid while other profiles come and go, because the list holds owning pointers,
 * but they dangle once their own profile is deleted or the contents are cleared.
 */
#include "cam/CamDoc.h"

#include "cam/CamSections.h"
#include "fw/Interaction.h"
#include "fw/Translation.h"
#include "platform/IniFile.h"

#include <QFileInfo>

#include <algorithm>

CCamDoc::CCamDoc(QObject* parent)
    : fw::Document(parent)
{}

CCamDoc::~CCamDoc() = default;

CCamProfile* CCamDoc::FindProfile(int number) const
{
    const auto found = std::find_if(m_profiles.begin(), m_profiles.end(),
                                    [number](const auto& profile) { return profile->number == number; });
    return found == m_profiles.end() ? nullptr : found->get();
}

CCamProfile* CCamDoc::AddProfile(int number, quint16 type, std::unique_ptr<CCamProfile> profile)
{
    profile->number = number;
    profile->type = type;
    // Adding number 3 to 1, 3, 5 puts it between 3 and 5; with no greater number it goes to the
    // end.
    const auto before = std::find_if(m_profiles.begin(), m_profiles.end(),
                                     [number](const auto& other) { return other->number > number; });
    return m_profiles.insert(before, std::move(profile))->get();
}

bool CCamDoc::DeleteProfile(const CCamProfile* profile)
{
    // Compared by address, not by number, since two profiles may have the same number.
    const auto found = std::find_if(m_profiles.begin(), m_profiles.end(),
                                    [profile](const auto& other) { return other.get() == profile; });
    if (found == m_profiles.end())
        return false;
    m_profiles.erase(found);
    return true;
}

void CCamDoc::DeleteContents()
{
    m_profiles.clear();
}

bool CCamDoc::OnOpenDocument(const QString& path)
{
    if (!fw::Document::OnOpenDocument(path))
        return false;
    cam::CamSectionsContent content = cam::ReadCamSections(platform::IniFile(path));
    for (auto& profile : content.profiles) {
        // Read before the move: the order in which arguments are evaluated is not fixed, so
        // reading them in the call could use an emptied pointer.
        const int number = profile->number;
        const quint16 type = profile->type;
        AddProfile(number, type, std::move(profile));
    }
    // Bad entries do not fail the open; the valid profiles are already in the document when the
    // message appears.
    if (!content.problems.isEmpty()) {
        const QString text =
            fw::TranslateText(QStringLiteral("These cam entries of %1 are not valid and were not "
                                             "loaded:"))
                .arg(path);
        const QString consequence = fw::TranslateText(QStringLiteral("Saving the project leaves them out."));
        fw::interaction().messageBox(text + u'\n' + content.problems.join(u'\n') + u'\n' + consequence, {},
                                     fw::MB_OK | fw::MB_ICONEXCLAMATION);
    }
    return true;
}

bool CCamDoc::OnSaveDocument(const QString& path)
{
    // An existing file that cannot be read is not replaced: its other sections would be lost.
    platform::IniFile ini;
    const bool readable = ini.load(path) || !QFileInfo::exists(path);
    // Each step runs only if the one before succeeded, so nothing is saved after a failed load or
    // write. On failure the modified flag is left alone.
    if (!readable || !cam::WriteCamSections(ini, m_profiles) || !ini.save()) {
        fw::interaction().messageBox(
            fw::TranslateText(QStringLiteral("Cannot save the cam profiles to %1.")).arg(path), {},
            fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}
