/*
 * Holds the 21 predefined colour sets, written as #RRGGBB and turned into colour values at compile
 * time, hands them out by index, and builds a set's text key from its colours. JeuPredefini builds
 * its array once, on its first call, as a function-local static.
 */
#include "ui/skin/jeux_couleurs.h"

#include <cstdio>

namespace {

// A colour written #RRGGBB as a colour value (red in the low byte).
constexpr TCouleur C(std::uint32_t RRGGBB) {
    return TUtilitairesCouleur::InverserRougeBleu(RRGGBB);
}

// Each row is one set, colour 0 the lightest to 6 the darkest; the row's position is the set's
// index.
constexpr std::array<std::array<TCouleur, 7>, kNombreJeuxPredefinis> kJeux = {{
    {C(0xF2F2F2), C(0xD9D9D9), C(0xCCCCCC), C(0xB3B3B3), C(0x999999), C(0x737373), C(0x4D4D4D)},  // 0
    {C(0xF1F0FF), C(0xD1CFE5), C(0xC5C3D6), C(0xADABBB), C(0x9593A4), C(0x6D6B82), C(0x514F60)},  // 1
    {C(0xFFF4F2), C(0xF2D3CE), C(0xE5BDB8), C(0xD9968D), C(0xBF6B60), C(0x994136), C(0x73271D)},  // 2
    {C(0xFEFFE5), C(0xF1F2C2), C(0xD6D98D), C(0xC9CC66), C(0xAFB33E), C(0x898C1C), C(0x63660A)},  // 3
    {C(0xFFF9F2), C(0xFFE7CC), C(0xFFC68C), C(0xFFB266), C(0xF2973D), C(0xBF6913), C(0x994C00)},  // 4
    {C(0xF2F4FF), C(0xD9DDFA), C(0xB6BDF2), C(0x919DF2), C(0x707BCC), C(0x4754B3), C(0x2A368C)},  // 5
    {C(0xF2FFF5), C(0xCEF2D5), C(0xB8E5C1), C(0x98D9A5), C(0x69BF7A), C(0x3D9950), C(0x227332)},  // 6
    {C(0xF2FCFF), C(0xCEEAF2), C(0xACDAE5), C(0x82C7D9), C(0x56AABF), C(0x2E8499), C(0x176073)},  // 7
    {C(0xFAF2FF), C(0xECD8F9), C(0xD4B8E5), C(0xCBA1E5), C(0xA970CC), C(0x8042A6), C(0x5D2680)},  // 8
    {C(0xFFF8F2), C(0xF2DFCE), C(0xE5BDA1), C(0xD7A47F), C(0xBF8256), C(0x995B2E), C(0x733D17)},  // 9
    {C(0xFFF7E5), C(0xE5DBC3), C(0xCCBA8F), C(0xC8AE71), C(0xA68A4B), C(0x7E611C), C(0x644601)},  // 10
    {C(0xFBFFF2), C(0xDFE5CF), C(0xC6D1AA), C(0xB8CC8C), C(0x92A663), C(0x687D36), C(0x4B6411)},  // 11
    {C(0xFFF2F9), C(0xF2CEE0), C(0xFBB2D7), C(0xFB93C8), C(0xF163AB), C(0xDE2C85), C(0xCC0066)},  // 12
    {C(0xFFF2FF), C(0xEFCDEF), C(0xDEA1DF), C(0xD583D6), C(0xBE60BF), C(0xA11FA4), C(0x850287)},  // 13
    {C(0xF2F6FF), C(0xC6D5FC), C(0x9EB8FC), C(0x80A3FE), C(0x4377FB), C(0x054BFC), C(0x003B99)},  // 14
    {C(0xFFF5ED), C(0xFCDEC8), C(0xFBC7A1), C(0xFEB680), C(0xFD9243), C(0xEE6602), C(0xCC4400)},  // 15
    {C(0xE5FFE5), C(0xC8EFC8), C(0x8CD88C), C(0x6DD06D), C(0x36A836), C(0x177317), C(0x015901)},  // 16
    {C(0xFFF2F2), C(0xF2DADA), C(0xF2AAAA), C(0xFA9999), C(0xE75555), C(0xCC2525), C(0x990808)},  // 17
    {C(0xFAFBEE), C(0xEDEED7), C(0xD6D7B2), C(0xC8CA99), C(0xB3B57C), C(0x969861), C(0x7C7E51)},  // 18
    {C(0xE5F7FF), C(0xB6D4E2), C(0xA3CFE3), C(0x7AC1E2), C(0x4FB4E3), C(0x2585B1), C(0x0279B0)},  // 19
    {C(0xE6F2FF), C(0xC2D8F3), C(0xA1C1E6), C(0x73A8E6), C(0x3F85D4), C(0x2073D3), C(0x0063D4)},  // 20
}};

}  // namespace

// Nom is not looked at: a named set of seven zero colours is empty too.
bool TJeuxCouleurs::EstVide() const noexcept {
    for (TCouleur c : Couleurs)
        if (c != 0) return false;
    return true;
}

const TJeuxCouleurs& JeuPredefini(int Index) {
    static const std::array<TJeuxCouleurs, kNombreJeuxPredefinis> jeux = [] {
        std::array<TJeuxCouleurs, kNombreJeuxPredefinis> j;
        for (int i = 0; i < kNombreJeuxPredefinis; ++i)
            j[static_cast<std::size_t>(i)].Couleurs = kJeux[static_cast<std::size_t>(i)];
        return j;
    }();
    // at throws std::out_of_range for an index outside 0..20 instead of reading past the array.
    return jeux.at(static_cast<std::size_t>(Index));
}

std::string CleJeuCouleurs(const TJeuxCouleurs& Jeu) {
    std::string cle;
    // Sixteen bytes hold the at most eight hexadecimal digits of a 32-bit unsigned and the
    // terminator.
    char tampon[16];
    // Colour 6 first; a zero colour writes "0", so a set of seven zeros gives "0000000".
    for (int i = 6; i >= 0; --i) {
        std::snprintf(tampon, sizeof tampon, "%X",
                      static_cast<unsigned>(Jeu.Couleurs[static_cast<std::size_t>(i)]));
        cle += tampon;
    }
    return cle;
}
