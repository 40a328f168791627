// The site parameters record TypeParametresSites, 36 bytes, kept by TSites and stored raw in the base
// file's preferences block:
//   +0  GestionSites (byte: 0 not managed, 1 managed, 2 managed with travels only at the reference places)
//   +4  Moments[1].Actif (byte, 3 bytes padding)  +8  Moments[1].Place (Int32)
//   +12 Moments[2].Actif                            +16 Moments[2].Place
//   +20 Moments[3].Actif                            +24 Moments[3].Place
//   +28 MaxChangementsEnseignants (Int32)           +32 MaxChangementsEtudiants (Int32)
// Defaults (computed from the places per day p when the record is reset): 0; places 1, p div 2 (3 when p <
// 8) and max(place 2 + 3, p) - 1, none active; 3 and 3.
//
// LireOctetsParametresSites / EcrireOctetsParametresSites read and write the 36 bytes little-endian; writing
// sets every field over the bytes it is given, so that padding bytes read before are written back as they
// were (zeros for a fresh buffer).
#pragma once

#include <array>
#include <cstdint>

struct TypeMomentSite {
    bool Actif = false;
    std::int32_t Place = 0;
};

struct TypeParametresSites {
    static constexpr std::size_t Taille = 36;

    std::uint8_t GestionSites = 0;
    std::array<TypeMomentSite, 3> Moments{};  // Moments[0] is reference place 1
    std::int32_t MaxChangementsEnseignants = 3;
    std::int32_t MaxChangementsEtudiants = 3;

    friend bool operator==(const TypeParametresSites&, const TypeParametresSites&) = default;
};
inline bool operator==(const TypeMomentSite& a, const TypeMomentSite& b) {
    return a.Actif == b.Actif && a.Place == b.Place;
}

TypeParametresSites ParametresSitesParDefaut(std::int32_t PlacesParJour);
void LireOctetsParametresSites(const std::uint8_t* Octets, TypeParametresSites& P);
void EcrireOctetsParametresSites(const TypeParametresSites& P, std::uint8_t* Octets);

// The executor of the site-parameter requests that the database server pushes (family 0x32, applied
// locally), installed for ExecuterRequeteParametres.
bool ExecuterRequeteParametresSites(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                    const std::uint8_t* Donnees);
void InstallerExecuteurParametresSites();
