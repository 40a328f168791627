/*
 * Builds the default site parameters and copies them to and from a fixed byte layout: byte 0 holds
 * the site handling, each moment i has its active byte at 4 + 8i and its place at 8 + 8i, and the
 * two change limits sit at 28 and 32. Reading and writing use the same offsets, so a record
 * written here reads back the same.
 */
#include "timetable/sites/parametres_sites.h"

#include <algorithm>
#include <cstring>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/requete_parametres.h"

TypeParametresSites ParametresSitesParDefaut(std::int32_t PlacesParJour) {
    TypeParametresSites p;
    p.Moments[0].Place = 1;
    // With 10 places a day, moment 1 is 5 and moment 2 is max(8, 10) - 1 = 9; with 6 places they
    // are 3 and max(6, 6) - 1 = 5.
    p.Moments[1].Place = PlacesParJour < 8 ? 3 : PlacesParJour / 2;
    p.Moments[2].Place = std::max(p.Moments[1].Place + 3, PlacesParJour) - 1;
    return p;
}

void LireOctetsParametresSites(const std::uint8_t* Octets, TypeParametresSites& P) {
    P.GestionSites = Octets[0];
    for (std::size_t i = 0; i < P.Moments.size(); ++i) {
        P.Moments[i].Actif = Octets[4 + 8 * i] != 0;
        P.Moments[i].Place = static_cast<std::int32_t>(DecoderFixe32(Octets + 8 + 8 * i));
    }
    P.MaxChangementsEnseignants = static_cast<std::int32_t>(DecoderFixe32(Octets + 28));
    P.MaxChangementsEtudiants = static_cast<std::int32_t>(DecoderFixe32(Octets + 32));
}

void EcrireOctetsParametresSites(const TypeParametresSites& P, std::uint8_t* Octets) {
    // Bytes the layout does not name, such as 1 to 3, are left as they were in the buffer.
    Octets[0] = P.GestionSites;
    for (std::size_t i = 0; i < P.Moments.size(); ++i) {
        Octets[4 + 8 * i] = P.Moments[i].Actif ? 1 : 0;
        EncoderFixe32(Octets + 8 + 8 * i, static_cast<std::uint32_t>(P.Moments[i].Place));
    }
    EncoderFixe32(Octets + 28, static_cast<std::uint32_t>(P.MaxChangementsEnseignants));
    EncoderFixe32(Octets + 32, static_cast<std::uint32_t>(P.MaxChangementsEtudiants));
}

void InstallerExecuteurParametresSites() {
    *ExecuteurParametres(kFamilleParametresSites) = &ExecuterRequeteParametresSites;
}
