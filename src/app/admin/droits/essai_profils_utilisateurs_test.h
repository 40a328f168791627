// The user base of the user-profiles frame's tests, filled with the records the server sends: users 1 KXF
// (supervisor), 2 HWK (guest), 3 DUP and 4 MAR; user profiles 1 "Administration" (kind 0, assigned to KXF),
// 2 "Lecture" (consultation, unassigned), 3 "Saisie" (modification, unassigned), 4 "Secretariat"
// (modification, assigned to DUP); every right set, automatic disconnection off, 15 minutes. The server's
// answer to a sent row is applied with Appliquer (a modification order). Also a fake of the main window that
// answers the logged-in code.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/admin/frame_affichage.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "foundation/serialization/texte_court_fixe.h"

namespace essai_profils {

class TEcranProfilsEssai : public IEcranPrincipal {
  public:
    std::string Code = "KXF";
    std::uint8_t EtatClient() const override { return 5; }
    std::string TexteEtat() const override { return {}; }
    std::string UtilisateurConnecte() const override { return Code; }
    void ChangerPlanning(std::int32_t) override {}
};

inline std::vector<std::uint8_t> LigneProfil(std::int32_t Numero, const std::string& Nom, std::uint8_t Genre) {
    std::vector<std::uint8_t> l(kTailleProfilUtilisateur, 0);
    octets_le::EcrireI32(l.data() + champs_profil_utilisateur::Numero, Numero);
    EcrireTexteCourtFixe(l.data() + champs_profil_utilisateur::Nom, 32, Nom);
    l[champs_profil_utilisateur::Genre] = Genre;
    std::memset(l.data() + champs_profil_utilisateur::Droits, 0xFF, 32);
    l[champs_profil_utilisateur::Droits] = 0xFE;
    octets_le::EcrireI32(l.data() + champs_profil_utilisateur::Delai, 900);
    return l;
}

inline bool RecevoirProfil(TBaseUtilisateurs& Base, const std::vector<std::uint8_t>& Ligne) {
    const auto e = TBaseUtilisateurs::SerialiserProfilUtilisateurCrypte(Ligne.data());
    return Base.AppliquerEnregistrement(CM_ENVOYER_PROFIL_UTIL, e.data(), static_cast<std::uint32_t>(e.size()));
}

inline bool RecevoirUtilisateur(TBaseUtilisateurs& Base, std::int32_t Numero, const std::string& Code) {
    TUtilisateur u;
    u.Numero = Numero;
    u.Code = Code;
    u.Nom = "Nom " + Code;
    u.Identifiant = "id" + Code;
    const auto e = TBaseUtilisateurs::SerialiserUtilisateurCrypte(u);
    return Base.AppliquerEnregistrement(CM_ENVOYER_UTILISATEUR, e.data(), static_cast<std::uint32_t>(e.size()));
}

inline bool RecevoirAffectation(TBaseUtilisateurs& Base, std::int32_t Numero, std::int32_t ProfilServeur,
                                std::int32_t ProfilUtilisateur, std::int32_t Utilisateur) {
    const auto a = essai_base::LigneAffectation(Numero, ProfilServeur, ProfilUtilisateur, Utilisateur);
    return Base.AppliquerEnregistrement(CM_ENVOYER_AFFECTATION_UTIL, a.data(), kTailleAffectation);
}

inline void RemplirBaseProfils(TBaseUtilisateurs& Base) {
    RecevoirUtilisateur(Base, 1, "KXF");
    RecevoirUtilisateur(Base, 2, "HWK");
    RecevoirUtilisateur(Base, 3, "DUP");
    RecevoirUtilisateur(Base, 4, "MAR");
    RecevoirProfil(Base, LigneProfil(1, "Administration", kGenreProfilAdministration));
    RecevoirProfil(Base, LigneProfil(2, "Lecture", kGenreProfilConsultation));
    RecevoirProfil(Base, LigneProfil(3, "Saisie", kGenreProfilModification));
    RecevoirProfil(Base, LigneProfil(4, "Secretariat", kGenreProfilModification));
    RecevoirAffectation(Base, 9, 5, 1, 1);
    RecevoirAffectation(Base, 10, 5, 4, 3);
}

// The server's modification order for a user-profile row it accepted (the order carries the row).
inline bool Appliquer(TBaseUtilisateurs& Base, const std::vector<std::uint8_t>& Ligne80) {
    std::vector<std::uint8_t> ordre(9, 0);
    ordre[0] = kChangementModification;
    octets_le::EcrireI32(ordre.data() + 1, static_cast<std::int32_t>(TTableUtilisateurs::ProfilsUtilisateurs));
    octets_le::EcrireI32(ordre.data() + 5, octets_le::LireI32(Ligne80.data()));
    ordre.insert(ordre.end(), Ligne80.begin(), Ligne80.end());
    return Base.AppliquerOrdreModifUtilisateur(ordre.data(), static_cast<std::uint32_t>(ordre.size()));
}

}  // namespace essai_profils
