#include "platform/FontFamilyMatch.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform {
namespace {

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

bool LoadFontConfiguration()
{
    return FcInit();
}

QString MatchFontFamily(const QString& family)
{
    if (!LoadFontConfiguration())
        return {};
    // The pattern Qt asks the font configuration with for a family it does not have: the family in
    // upright style, with the configuration's substitutions and defaults.
    const Pattern pattern(FcPatternCreate());
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matched = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(matched));
}

} // namespace platform
