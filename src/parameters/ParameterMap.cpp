/*
 * Keeps value texts in a hash and passes each key through normalisedKey first, so "pn50a" and
 * "Pn50A" reach the same entry.
 */
#include "parameters/ParameterMap.h"

namespace parameters {

void ParameterMap::SetAt(const QString& key, const QString& value)
{
    m_values.insert(normalisedKey(key), value);
}

bool ParameterMap::Lookup(const QString& key, QString& value) const
{
    const auto found = m_values.constFind(normalisedKey(key));
    if (found == m_values.constEnd())
        return false;
    value = *found;
    return true;
}

bool ParameterMap::RemoveKey(const QString& key)
{
    return m_values.remove(normalisedKey(key)) > 0;
}

void ParameterMap::RemoveAll()
{
    m_values.clear();
}

int ParameterMap::GetCount() const
{
    return static_cast<int>(m_values.size());
}

bool ParameterMap::IsEmpty() const
{
    return m_values.isEmpty();
}

QString ParameterMap::normalisedKey(const QString& key)
{
    // Keys are stored as "PN50A", prefix included; new code that touches m_values must convert its
    // keys the same way or it will miss entries.
    return key.toUpper();
}

} // namespace parameters
