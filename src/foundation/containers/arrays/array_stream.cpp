/*
 * Writes the 20-byte array header field by field through an IFormatter, and reads it back in the
 * same order before checking its values. The checked read helpers turn a short read or a bad value
 * into plateforme::EReadError through ErreurLectureArray, which puts a common prefix on the detail
 * text. The array readers combine LireEnteteArray, LireEntierArray and OctetsRestantsArray to
 * refuse a stream before they change anything.
 */
#include "foundation/containers/arrays/array_stream.h"

#include <algorithm>
#include <string>

#include "platform/streams/flux.h"
#include "platform/streams/flux_erreurs.h"

namespace detail {

// The order of these calls fixes the stream offsets, and LireEnteteArray must read the fields in
// exactly this order.
void EcrireEnteteArray(IFormatter& Formatter, const TEnteteArray& Entete) {
    Formatter.EcrireBooleen(Entete.LibererElements);
    Formatter.EcrireEntier(Entete.NombreTotalElements);
    Formatter.EcrireBooleen(Entete.AvecDoublons);
    Formatter.EcrireBooleen(Entete.ToujoursTrie);
    Formatter.EcrireEntier(Entete.ElementsParPage);
    Formatter.EcrireBooleen(Entete.Dynamique);
    Formatter.EcrireEntier(Entete.CritereComparaison);
    Formatter.EcrireEntier(Entete.Maximum);
}

TEnteteArray LireEnteteArray(IFormatter& Formatter) {
    TEnteteArray e;
    e.LibererElements = LireBooleenArray(Formatter);
    e.NombreTotalElements = LireEntierArray(Formatter);
    e.AvecDoublons = LireBooleenArray(Formatter);
    e.ToujoursTrie = LireBooleenArray(Formatter);
    e.ElementsParPage = LireEntierArray(Formatter);
    e.Dynamique = LireBooleenArray(Formatter);
    e.CritereComparaison = LireEntierArray(Formatter);
    e.Maximum = LireEntierArray(Formatter);
    // The values are checked only after all eight fields are read, so a cut-short header is
    // reported as a truncation first.
    if (e.ElementsParPage < 1)
        ErreurLectureArray("tableau dont le nombre d'éléments par page est " +
                           std::to_string(e.ElementsParPage));
    // Both conditions must hold. A page size of 70000 passes with a capacity of 70000, and 65537
    // fails with a capacity of 0.
    if (e.ElementsParPage > kElementsParPageMaximumLu && e.ElementsParPage > e.NombreTotalElements)
        ErreurLectureArray("tableau dont le nombre d'éléments par page est " +
                           std::to_string(e.ElementsParPage) + " pour une capacité de " +
                           std::to_string(e.NombreTotalElements));
    if (e.NombreTotalElements < 0)
        ErreurLectureArray("tableau de capacité négative (" + std::to_string(e.NombreTotalElements) + ")");
    return e;
}

void ErreurLectureArray(std::string_view Detail) {
    std::string message = "Erreur de lecture du flux : ";
    message += Detail;
    throw plateforme::EReadError(message);
}

int64_t OctetsRestantsArray(IFormatter& Formatter) {
    plateforme::TStream* flux = Formatter.GetFlux();
    if (flux == nullptr) return 0;
    // Without a stream the answer is 0, and a position past the end is clamped to 0, so any
    // positive capacity is then refused.
    return std::max<int64_t>(0, flux->Size() - flux->Position());
}

int32_t LireEntierArray(IFormatter& Formatter) {
    int32_t valeur = 0;
    // The formatter answers the bytes it read, and anything short of 4 raises an error whatever
    // its DeclencherExceptions says.
    if (Formatter.LireEntier(valeur) != 4) ErreurLectureArray("tableau tronqué");
    return valeur;
}

bool LireBooleenArray(IFormatter& Formatter) {
    bool valeur = false;
    if (Formatter.LireBooleen(valeur) != 1) ErreurLectureArray("tableau tronqué");
    return valeur;
}

}  // namespace detail
