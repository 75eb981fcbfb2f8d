#pragma once

#include "cam/CamProfile.h"
#include "fw/Document.h"

#include <memory>
#include <vector>

// The cam profiles of a project, sorted by ascending number, kept in the project file as the
// sections [ECAM] and [Profile_<n>]. The editors change the profiles in place; the cam download
// reads them in this order.
class CCamDoc : public fw::Document
{
    Q_OBJECT
public:
    explicit CCamDoc(QObject* parent = nullptr);
    ~CCamDoc() override;

    const std::vector<std::unique_ptr<CCamProfile>>& Profiles() const { return m_profiles; }
    // The first profile with the number, or none.
    CCamProfile* FindProfile(int number) const;

    // Sets the profile's number and type and inserts it before the first profile with a greater
    // number (after the profiles with an equal one). Returns the inserted profile.
    CCamProfile* AddProfile(int number, quint16 type, std::unique_ptr<CCamProfile> profile);
    // Deletes the profile and its segments; false when it is not one of the document's.
    bool DeleteProfile(const CCamProfile* profile);

    // Reads the cam sections of the project file. Entries and segments that break the rules are
    // left out and named in one message; false only when the file cannot be read.
    bool OnOpenDocument(const QString& path) override;
    // Writes the cam sections into the project file, keeping its other sections; false (after a
    // message) when the file cannot be written.
    bool OnSaveDocument(const QString& path) override;
    void DeleteContents() override;

private:
    std::vector<std::unique_ptr<CCamProfile>> m_profiles;
};
