#pragma once

#include <QHash>
#include <QString>

namespace parameters {

// Value texts by parameter key, the keys compared without regard to case. The main frame holds
// one for the whole run: the set-up wizard fills it and the parameters view takes its values.
class ParameterMap
{
public:
    // Adds the entry or replaces the value of the key.
    void SetAt(const QString& key, const QString& value);
    // True and the key's value in value when the key is held; value is left alone otherwise.
    bool Lookup(const QString& key, QString& value) const;
    // True when the key was held.
    bool RemoveKey(const QString& key);
    void RemoveAll();
    int GetCount() const;
    bool IsEmpty() const;

private:
    static QString normalisedKey(const QString& key);

    QHash<QString, QString> m_values;
};

} // namespace parameters
