// The user base of the planning frames' tests, filled row by row as the server's records leave it: users 1
// KXF (supervisor), 2 HWK (guest), 4 ADM (may administer), 5 CON and 6 NEU (may administer); user profiles 1
// "Administration" (kind 0) and 2 "Consultation" (kind 2); server profiles 5 "Principal" (port 49300, loaded
// and published, host POSTE1 at 10.1.2.3), 6 "Archives" (49301, loaded), 7 "Essai" (49302, not loaded, host
// POSTE2 at 10.1.2.4), 8 "Vide" (49303, not loaded, no host); assignments: KXF and ADM administer 5,
// ADM administers 7, CON consults 5. Plus the rows' builders.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "foundation/serialization/texte_court_fixe.h"

namespace essai_plannings {

// Adds a user whose name and identifier derive from its code: for "KXF" the name is "Nom KXF" and
// the identifier "idKXF"; Administrer sets whether the user may administer.
inline void AjouterUtilisateur(TBaseUtilisateurs& Base, std::int32_t Numero, const std::string& Code,
                               bool Administrer) {
    TUtilisateur u;
    u.Numero = Numero;
    u.Code = Code;
    u.Nom = "Nom " + Code;
    u.Identifiant = "id" + Code;
    u.PeutAdministrer = Administrer;
    Base.CreerLigneUtilisateur(u);
}

inline void AjouterProfilUtilisateur(TBaseUtilisateurs& Base, std::int32_t Numero, const std::string& Nom,
                                     std::uint8_t Genre) {
    // The row starts from the initializer's defaults, and only the number (copied in host byte
    // order), the name (a 32-byte fixed short text) and the kind are written over them.
    std::uint8_t l[kTailleProfilUtilisateur];
    InitialiserProfilUtilisateur(l);
    std::memcpy(l + champs_profil_utilisateur::Numero, &Numero, 4);
    EcrireTexteCourtFixe(l + champs_profil_utilisateur::Nom, 32, Nom);
    l[champs_profil_utilisateur::Genre] = Genre;
    Base.CreerLigneProfilUtilisateur(l);
}

// The fields a test server profile row carries; the four bytes of Adresse are an IPv4 address and
// are written only when Poste is not empty.
struct TProfilEssai {
    std::int32_t Numero = 0;
    std::string Nom, Port, Chemin, Poste;
    std::uint8_t Adresse[4] = {0, 0, 0, 0};
    bool Chargee = false, Publiee = false;
};

// Fills the caller's buffer, which must hold a whole server profile row as AjouterProfilServeur
// provides, starting from InitialiserProfilServeur's defaults.
inline void LigneProfilServeur(const TProfilEssai& P, std::uint8_t* l) {
    namespace cs = champs_profil_serveur;
    InitialiserProfilServeur(l);
    std::memcpy(l + cs::Numero, &P.Numero, 4);
    EcrireTexteCourtFixe(l + cs::Nom, 32, P.Nom);
    EcrireTexteCourtFixe(l + cs::Port, 30, P.Port);
    EcrireTexteCourtFixe(l + cs::Chemin, 255, P.Chemin);
    EcrireTexteCourtFixe(l + cs::Poste, 30, P.Poste);
    // Without a host the address field keeps what the initializer left; with one, the family byte
    // is set and the four address bytes go 4 bytes into the field.
    if (!P.Poste.empty()) {
        l[cs::Adresse] = 2;  // AF_INET
        std::memcpy(l + cs::Adresse + 4, P.Adresse, 4);
    }
    l[cs::Chargee] = P.Chargee ? 1 : 0;
    l[cs::Publiee] = P.Publiee ? 1 : 0;
}

inline void AjouterProfilServeur(TBaseUtilisateurs& Base, const TProfilEssai& P) {
    std::uint8_t l[kTailleLigneProfilServeur];
    LigneProfilServeur(P, l);
    Base.CreerLigneProfilServeur(l);
}

inline void AjouterAffectation(TBaseUtilisateurs& Base, std::int32_t Numero, std::int32_t ProfilServeur,
                               std::int32_t ProfilUtilisateur, std::int32_t Utilisateur) {
    // Unlike the other rows this one is zeroed rather than passed to an initializer, and every
    // assignment is marked received.
    std::uint8_t l[kTailleAffectation] = {};
    std::memcpy(l + champs_affectation::Numero, &Numero, 4);
    std::memcpy(l + champs_affectation::ProfilServeur, &ProfilServeur, 4);
    std::memcpy(l + champs_affectation::ProfilUtilisateur, &ProfilUtilisateur, 4);
    std::memcpy(l + champs_affectation::Utilisateur, &Utilisateur, 4);
    l[champs_affectation::Recu] = 1;
    Base.CreerLigneAffectation(l);
}

// Assignments name the rows made above by number: assignment 9 links server profile 5 with user
// profile 1 and user 1 (KXF), and assignment 11 links profile 5 with user profile 2 and user 5
// (CON).
inline void Remplir(TBaseUtilisateurs& Base) {
    AjouterUtilisateur(Base, 1, "KXF", true);
    AjouterUtilisateur(Base, 2, "HWK", false);
    AjouterUtilisateur(Base, 4, "ADM", true);
    AjouterUtilisateur(Base, 5, "CON", false);
    AjouterUtilisateur(Base, 6, "NEU", true);
    AjouterProfilUtilisateur(Base, 1, "Administration", kGenreProfilAdministration);
    AjouterProfilUtilisateur(Base, 2, "Consultation", kGenreProfilConsultation);
    // Profile 5 is the only one both loaded and published; 6 and 8 have no host, so their address
    // stays as initialized.
    AjouterProfilServeur(Base, {5, "Principal", "49300", "C:\\Bases\\ESSAI.SMP", "POSTE1", {10, 1, 2, 3}, true, true});
    AjouterProfilServeur(Base, {6, "Archives", "49301", "/srv/bases/ARCH.SMP", "", {}, true, false});
    AjouterProfilServeur(Base, {7, "Essai", "49302", "/srv/bases/ESSAI2.SMP", "POSTE2", {10, 1, 2, 4}, false, false});
    AjouterProfilServeur(Base, {8, "Vide", "49303", "", "", {}, false, false});
    AjouterAffectation(Base, 9, 5, 1, 1);
    AjouterAffectation(Base, 10, 5, 1, 4);
    AjouterAffectation(Base, 11, 5, 2, 5);
    AjouterAffectation(Base, 12, 7, 1, 4);
}

// Reads the number of a server profile row as LigneProfilServeur wrote it, in host byte order.
inline std::int32_t NumeroProfil(const std::uint8_t* Ligne664) {
    std::int32_t n;
    std::memcpy(&n, Ligne664 + champs_profil_serveur::Numero, 4);
    return n;
}

}  // namespace essai_plannings
