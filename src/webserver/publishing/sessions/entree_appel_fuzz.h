// What the fuzz targets of the browser protocol share: the dispatcher's function names, an input read as one
// call (byte 0 the space asked for at the opening, byte 1 the function: an index into the names, or the raw
// bytes 3.. up to the first "|" as the name when above the list; byte 2 flags of the target; the rest the
// payload), the framing every answer must have, and the write-back queue emptied now and then so that a long
// run does not grow it without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"

namespace entree_appel_fuzz {

inline constexpr const char* kFonctions[] = {"FonctionParametres",
                                             "TraitementEnCours",
                                             "FonctionRenvoyerListeDeRessource",
                                             "FonctionDomaineDePresence",
                                             "FonctionEmploiDuTemps",
                                             "FonctionRenvoyerFicheCours",
                                             "FonctionListeDeTDEtOptionDuDiplome",
                                             "FonctionRenvoyerKRNCoursMultiple",
                                             "FonctionIdentification",
                                             "FonctionMotDePasseOngletValide",
                                             "FonctionListeDeSeance",
                                             "FonctionVerifierMotDePasse",
                                             "FonctionIdentificationSecurise",
                                             "FonctionAuthentificationSecurise",
                                             "FonctionDisponibilite",
                                             "SaisieIndisponibilites",
                                             "FonctionChangerMotDePasse"};
inline constexpr std::size_t kNombreFonctions = sizeof(kFonctions) / sizeof(kFonctions[0]);

struct TAppel {
    std::uint8_t Espace = 0;  // 0 to 5
    std::uint8_t Drapeaux = 0;
    std::string Fonction;
    std::string Charge;
};

// The call of an input of at least 3 bytes.
inline TAppel LireAppel(const std::uint8_t* Donnees, std::size_t Taille) {
    TAppel a;
    a.Espace = static_cast<std::uint8_t>(Donnees[0] % 6);
    a.Drapeaux = Donnees[2];
    a.Charge.assign(reinterpret_cast<const char*>(Donnees) + 3, Taille - 3);
    if (Donnees[1] < kNombreFonctions) {
        a.Fonction = kFonctions[Donnees[1]];
    } else {
        const auto barre = a.Charge.find('|');
        a.Fonction = a.Charge.substr(0, barre);
        a.Charge = barre == std::string::npos ? std::string() : a.Charge.substr(barre + 1);
    }
    return a;
}

// "<slot>##<order>&&<payload>" with a slot.
inline bool Cadree(const std::string& Reponse) {
    const auto a = Reponse.find("##");
    return a != std::string::npos && a > 0 && Reponse.find("&&", a) != std::string::npos;
}

inline void ViderSiPlein(TBufferRequetesTorvendalique& Buffer) {
    if (Buffer.NombreEnAttente() > 100)
        while (Buffer.NonVide()) {
            Buffer.Prendre();
            Buffer.Terminer();
        }
}

}  // namespace entree_appel_fuzz
