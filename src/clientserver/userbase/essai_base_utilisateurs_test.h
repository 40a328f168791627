// The user base of the tests: the test peer's scenario (users 1 KXF supervisor, 2 HWK guest, 3 BLO;
// user profile 1 "Administration" of kind 0; server profile 5 "Principal" on "49300"; assignment 9 of KXF
// on 5 through 1) received as the server sends it, and small builders of records and rows.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "scenario.h"

namespace essai_base {

using Octets = std::vector<std::uint8_t>;

inline void Recevoir(TBaseUtilisateurs& Base, const dbpeer::TScenario& S) {
    for (const auto& u : S.Utilisateurs) {
        const auto e = dbpeer::EnregistrementUtilisateur(u);
        Base.AppliquerEnregistrement(CM_ENVOYER_UTILISATEUR, e.data(), static_cast<std::uint32_t>(e.size()));
    }
    for (const auto& p : S.ProfilsUtilisateurs) {
        const auto e = dbpeer::EnregistrementProfilUtilisateur(p);
        Base.AppliquerEnregistrement(CM_ENVOYER_PROFIL_UTIL, e.data(), static_cast<std::uint32_t>(e.size()));
    }
    for (const auto& p : S.ProfilsServeurs) {
        const auto e = dbpeer::EnregistrementProfilServeur(p);
        Base.AppliquerEnregistrement(CM_ENVOYER_PROFIL_SRV, e.data(), static_cast<std::uint32_t>(e.size()));
    }
    for (const auto& a : S.Affectations) {
        const auto e = dbpeer::EnregistrementAffectation(a);
        Base.AppliquerEnregistrement(CM_ENVOYER_AFFECTATION_UTIL, e.data(),
                                     static_cast<std::uint32_t>(e.size()));
    }
}

inline dbpeer::TUtilisateurScenario Utilisateur(std::int32_t Numero, const std::string& Code,
                                                bool Administrer, const std::string& MotDePasse = "mdp") {
    dbpeer::TUtilisateurScenario u;
    u.Numero = Numero;
    u.Code = Code;
    u.Nom = "Nom " + Code;
    u.Identifiant = "id" + Code;
    u.MotDePasse = MotDePasse;
    u.PeutAdministrer = Administrer;
    return u;
}

inline dbpeer::TProfilUtilisateurScenario ProfilUtilisateur(std::int32_t Numero, const std::string& Nom,
                                                            std::uint8_t Genre) {
    dbpeer::TProfilUtilisateurScenario p;
    p.Numero = Numero;
    p.Nom = Nom;
    p.Genre = Genre;
    p.Droits.fill(0xFF);
    return p;
}

inline dbpeer::TAffectationScenario Affectation(std::int32_t Numero, std::int32_t ProfilServeur,
                                                std::int32_t ProfilUtilisateur, std::int32_t Utilisateur) {
    return {Numero, ProfilServeur, ProfilUtilisateur, Utilisateur};
}

// An assignment's row as the base keeps it (kTailleAffectation bytes): user Utilisateur given server profile
// ProfilServeur through user profile ProfilUtilisateur.
inline Octets LigneAffectation(std::int32_t Numero, std::int32_t ProfilServeur,
                               std::int32_t ProfilUtilisateur, std::int32_t Utilisateur) {
    Octets l(kTailleAffectation, 0);
    octets_le::EcrireI32(l.data() + champs_affectation::Numero, Numero);
    octets_le::EcrireI32(l.data() + champs_affectation::ProfilServeur, ProfilServeur);
    octets_le::EcrireI32(l.data() + champs_affectation::ProfilUtilisateur, ProfilUtilisateur);
    octets_le::EcrireI32(l.data() + champs_affectation::Utilisateur, Utilisateur);
    return l;
}

inline dbpeer::TProfilServeurScenario ProfilServeur(std::int32_t Numero, const std::string& Port) {
    dbpeer::TProfilServeurScenario p;
    p.Numero = Numero;
    p.Nom = "Profil " + std::to_string(Numero);
    p.Port = Port;
    p.Chemin = "/bases/b" + std::to_string(Numero);
    return p;
}

// The base with the scenario plus: user 4 "ADM" (may administer) assigned to 5 through profile 1, user 5
// "CON" assigned to 5 through profile 2 (kind 2), server profile 6.
inline dbpeer::TScenario ScenarioEtendu() {
    auto s = dbpeer::ScenarioEssai();
    s.Utilisateurs.push_back(Utilisateur(4, "ADM", true));
    s.Utilisateurs.push_back(Utilisateur(5, "CON", false));
    s.ProfilsUtilisateurs.push_back(ProfilUtilisateur(2, "Consultation", 2));
    s.ProfilsServeurs.push_back(ProfilServeur(6, "49301"));
    s.Affectations.push_back(Affectation(10, 5, 1, 4));
    s.Affectations.push_back(Affectation(11, 5, 2, 5));
    return s;
}

}  // namespace essai_base
