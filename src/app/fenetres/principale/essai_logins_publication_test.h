// Test support of the main window's local logins, with or without its widgets: planning kPlanningLogins open
// on the client data module (over a manual clock, with the main window's state over it) and published by the
// HTTP data module made as the program makes it (TServeurHttpEssai, on a port the system chooses), whose
// window is that state (FenetreHttp), whose users' check is the program's over that client (Utilisateurs)
// and whose open planning is kPlanningLogins (Profils). The journal of the connections goes nowhere.
//
// CreerClient(Personnes): the client data module and its state, its user base (returned) filled (rows of
// essai_lignes_utilisateurs_test.h): the users, user profiles 10 (administration), 11 (modification) and
// 12 (consultation), and for each user with a profile, in order, its assignment to kPlanningLogins, numbered
// from 20. CreerServeur, once the check of the window's logins is installed: the HTTP data module. Liberer,
// after the test's own objects over them: the HTTP data module, the process's login hooks (the check of the
// window's logins, the journal, the guard of failed attempts), the client and the users' operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/admin/parametres/essai_serveur_http_test.h"
#include "app/fenetres/controle_connexion.h"
#include "clientserver/userbase/essai_lignes_utilisateurs_test.h"
#include "app/fenetres/garde_connexion.h"
#include "app/publication/dependances_publication.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"

inline constexpr std::int32_t kPlanningLogins = 5;

class EssaiLoginsPublication : public testing::Test {
  protected:
    class TProfilsLogins : public TProfilsServeurSansClient {
      public:
        std::int32_t ProfilCourant() override { return kPlanningLogins; }
    };

    // A user of the test: its row, and the user profile through which it reaches kPlanningLogins (0: none).
    struct TPersonneLogins {
        std::int32_t Numero;
        const char* Code;
        const char* MotDePasse;
        bool Administrateur;
        std::int32_t Profil;
    };

    TBaseUtilisateurs& CreerClient(std::initializer_list<TPersonneLogins> Personnes) {
        ReinitialiserOperationsUtilisateurs();
        DefinirJournalConnexions([](const std::string&) {});
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Etat = std::make_unique<TEcranClientNouveau>(fiche.get());
        Client = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Etat);
        Client->DesActivationServiceWeb = [] {};
        Client->Fiche().SetProfilServeurConnecte(kPlanningLogins);
        TBaseUtilisateurs& base = Client->Fiche().BaseUtilisateurs();
        for (const TPersonneLogins& p : Personnes)
            essai_lignes::Utilisateur(base, p.Numero, p.Code, p.MotDePasse, p.Administrateur);
        essai_lignes::ProfilUtilisateur(base, 10, kGenreProfilAdministration);
        essai_lignes::ProfilUtilisateur(base, 11, kGenreProfilModification);
        essai_lignes::ProfilUtilisateur(base, 12, kGenreProfilConsultation);
        std::int32_t affectation = 20;
        for (const TPersonneLogins& p : Personnes)
            if (p.Profil != 0)
                essai_lignes::Affectation(base, affectation++, kPlanningLogins, p.Profil, p.Numero);
        return base;
    }
    void CreerServeur() {
        Essai = std::make_unique<TServeurHttpEssai>("", [this](TDependancesServeurHttp& d) {
            d.Fenetre = &FenetreHttp;
            d.Utilisateurs = &Utilisateurs;
            d.Profils = &Profils;
        });
        Essai->Serveur->ParametresHttp().Port = "0";  // a port the system chooses
    }
    void Liberer() {
        Essai.reset();
        DefinirControleConnexionFenetre(nullptr);
        DefinirJournalConnexions(nullptr);
        GardeConnexionFenetre().Reinitialiser();
        Client.reset();
        ReinitialiserOperationsUtilisateurs();
    }

    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> Etat;
    std::unique_ptr<TFicheNetClientHttp> Client;
    TFenetrePrincipalePublication FenetreHttp{[this] { return Etat.get(); }};
    TControleUtilisateursPublication Utilisateurs{[this] { return Client.get(); }};
    TProfilsLogins Profils;
    std::unique_ptr<TServeurHttpEssai> Essai;
};
