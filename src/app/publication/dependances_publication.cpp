/*
 * Adapts the program's client data module, user base, main window and service manager to the
 * interfaces the HTTP data module calls. Each adapter holds an accessor and calls it again on
 * every use, so a module created later is picked up, and an empty accessor or a nullptr answer
 * gives a neutral result or the headless base-class behaviour. The windowed login check is one
 * process-wide function, set by DefinirControleConnexionFenetre and read by ControlerConnexion.
 * TServicesSystemePublication keeps service-manager answers until Installer, Supprimer or
 * SupprimerTous clears them through Oublier.
 */
#include "app/publication/dependances_publication.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/application_calvane.h"
#include "app/application_commune_calvane.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/service_nt_calvane.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "platform/files/dossier_programme.h"

namespace {

// The user base of the client data module, or nullptr.
TBaseUtilisateurs* Base(const TAccesNetClient& Client) {
    // The accessor is tested before it is called: calling an empty std::function throws, so an
    // accessor not yet given counts as no module.
    TFicheNetClientHttp* c = Client ? Client() : nullptr;
    return c != nullptr ? &c->Fiche().BaseUtilisateurs() : nullptr;
}

// Runs Question on the user row of Code read without a position; False when there is none.
template <class F>
bool SurUtilisateur(const TAccesNetClient& Client, const std::string& Code, F Question) {
    TBaseUtilisateurs* base = Base(Client);
    // With no base the row is not looked up and Question is never called.
    const std::uint8_t* utilisateur = base != nullptr ? base->UtilisateurLuParCode(Code) : nullptr;
    return utilisateur != nullptr && Question(*base, utilisateur);
}

}  // namespace

bool TProfilsServeurPublication::ClientDonneesExiste() {
    return client_ && client_() != nullptr;
}

std::int32_t TProfilsServeurPublication::ProfilCourant() {
    TFicheNetClientHttp* c = client_ ? client_() : nullptr;
    return c != nullptr ? c->Fiche().ProfilServeurConnecte() : 0;
}

bool TProfilsServeurPublication::PublierProfil(std::int32_t Profil, std::string& Nom) {
    TBaseUtilisateurs* base = Base(client_);
    // Profil 0 is refused before positioning, like a profile the table cannot position on.
    if (base == nullptr || Profil == 0 || !base->PositionnerProfilServeur(Profil)) return false;
    std::array<std::uint8_t, kTailleLigneProfilServeur> ligne{};
    // The positioned row is copied, so the in-service flag is set only in the record sent to the
    // server and not in the local table.
    std::memcpy(ligne.data(), base->ProfilsServeur(), ligne.size());
    // Byte 4 holds the name length and the name starts at byte 5; a length byte of 40 gives a
    // 32-character name, one of 7 gives 7.
    const std::uint8_t longueur = std::min<std::uint8_t>(ligne[4], 32);
    Nom.assign(reinterpret_cast<const char*>(ligne.data() + 5), longueur);
    // The flag is set after the name is read, so the name answered never depends on the change.
    ligne[kOctetProfilEnService] = 1;
    // The server answers every client with the changed record; a refusal leaves the local row as it is.
    ModifierProfilServeur(*base, ligne.data());
    return true;
}

void TProfilsServeurPublication::PositionnerProfil(std::int32_t Profil) {
    if (TBaseUtilisateurs* base = Base(client_)) base->PositionnerProfilServeur(Profil);
}

std::string TProfilsServeurPublication::NomBase() {
    // The base name does not use the client module, so it is answered even before that module
    // exists.
    return NomBaseReseauZero();
}

bool TProfilsServeurPublication::CommunicationActive() {
    TFicheNetClientHttp* c = client_ ? client_() : nullptr;
    // False both without the module and while its data client has no TCP link.
    return c != nullptr && c->Fiche().ClientDonnees().TcpActif();
}

void TProfilsServeurPublication::ExecuterChangementExclusifDiffere() {
    if (TFicheNetClientHttp* c = client_ ? client_() : nullptr) c->ExecuterChangementExclusifDiffere();
}

bool TControleUtilisateursPublication::EstSuperviseur(const std::string& Code) {
    return SurUtilisateur(client_, Code, [](TBaseUtilisateurs&, const std::uint8_t* U) {
        // The base itself is not needed; the answer comes from the user row alone.
        return UtilisateurEstSuperviseur(U);
    });
}

bool TControleUtilisateursPublication::AutoriseAdministration(const std::string& Code) {
    return SurUtilisateur(client_, Code, [](TBaseUtilisateurs&, const std::uint8_t* U) {
        return UtilisateurAutoriseAdministration(U);
    });
}

bool TControleUtilisateursPublication::AdministrateurSurProfil(const std::string& Code, std::int32_t Profil) {
    return SurUtilisateur(client_, Code, [Profil](TBaseUtilisateurs& B, const std::uint8_t* U) {
        // Only the administration kind counts; any other kind of this user on the profile gives
        // False.
        return GenreProfilUtilisateurSurProfilServeur(B, U, Profil) == kGenreProfilAdministration;
    });
}

namespace {

TControleConnexionFenetre& ControleConnexionFenetre() {
    // A function-local static is built on first use, so DefinirControleConnexionFenetre works
    // whatever the order of static initialisation; it starts empty.
    static TControleConnexionFenetre controle;
    return controle;
}

}  // namespace

void DefinirControleConnexionFenetre(TControleConnexionFenetre Controle) {
    // Passing nullptr leaves an empty function, so ControlerConnexion falls back to the headless
    // check.
    ControleConnexionFenetre() = std::move(Controle);
}

bool TControleUtilisateursPublication::ControlerConnexion(int Mode, std::int32_t Profil, std::string& Code) {
    TBaseUtilisateurs* base = Base(client_);
    // Without a windowed check or without the user base, the headless base class decides; the test
    // expects a refusal with an empty Code and no call to the windowed check.
    if (!ControleConnexionFenetre() || base == nullptr)
        return TControleUtilisateursSansEcran::ControlerConnexion(Mode, Profil, Code);
    // Code is cleared first, so a code from a previous login never reaches the check.
    Code.clear();
    // The dialog may move through the user table; saving and restoring its pointer around the call
    // keeps the current user row for the callers.
    XiSauverPointeur(base->Utilisateurs());
    const bool permis = ControleConnexionFenetre()(*base, Mode, Profil, Code);
    XiRestaurerPointeur(base->Utilisateurs());
    // A refused check may have written a code; it is cleared so a refusal always comes with an
    // empty Code.
    if (!permis) Code.clear();
    return permis;
}

std::string TFenetrePrincipalePublication::UtilisateurConnecte() {
    TEcranClientNouveau* e = ecran_ ? ecran_() : nullptr;
    // An empty string when the main-window state does not exist yet.
    return e != nullptr ? e->UtilisateurConnecte() : std::string();
}

void TFenetrePrincipalePublication::DefinirUtilisateurConnecte(const std::string& Code) {
    if (Fenetre != nullptr) {
        // With a window installed, the window alone records the user, and neither the headless
        // record nor the main-window state is touched.
        Fenetre->DefinirUtilisateurConnecte(Code);
        return;
    }
    TFenetrePrincipaleSansEcran::DefinirUtilisateurConnecte(Code);
    // Without a window, both the headless record and the main-window state, once it exists, get
    // the code.
    if (TEcranClientNouveau* e = ecran_ ? ecran_() : nullptr) e->DefinirUtilisateurConnecte(Code);
}

void TFenetrePrincipalePublication::DefinirLegendePublication(const std::string& Texte) {
    if (Fenetre != nullptr)
        Fenetre->DefinirLegendePublication(Texte);
    else
        TFenetrePrincipaleSansEcran::DefinirLegendePublication(Texte);
}

void TFenetrePrincipalePublication::DefinirTitre(const std::string& Texte) {
    if (Fenetre != nullptr)
        Fenetre->DefinirTitre(Texte);
    else
        TFenetrePrincipaleSansEcran::DefinirTitre(Texte);
}

void TFenetrePrincipalePublication::AfficherNomBase(const std::string& Nom) {
    if (Fenetre != nullptr)
        Fenetre->AfficherNomBase(Nom);
    else
        TFenetrePrincipaleSansEcran::AfficherNomBase(Nom);
}

void TFenetrePrincipalePublication::ActualiserAffichage() {
    // There is no headless form for refreshing, so without a window the call does nothing.
    if (Fenetre != nullptr) Fenetre->ActualiserAffichage();
}

void TFenetrePrincipalePublication::ActiverCommande(std::string_view Nom, bool Actif) {
    // Without a window, commands are not enabled or disabled anywhere.
    if (Fenetre != nullptr) Fenetre->ActiverCommande(Nom, Actif);
}

bool TServicesSystemePublication::ModeService() {
    return application_.EnModeService();
}

bool TServicesSystemePublication::EstEnregistre() {
    TServiceNTCalvane* s = application_.ServiceNT.get();
    if (s == nullptr) return false;
    // The kept answer is reused only for the same service name; a kept ("A", true) with the name
    // now "B" is asked again and replaced.
    if (!enregistre_ || enregistre_->first != s->NomService)
        enregistre_.emplace(s->NomService, TServiceControlManager::EtatService(s->NomService) != 0);
    return enregistre_->second;
}

bool TServicesSystemePublication::ExisteServices(std::string_view Filtre) {
    // The map's std::less<> lets the string_view be found without building a string; a string is
    // built only on a miss.
    auto it = existe_.find(Filtre);
    if (it == existe_.end())
        it = existe_.emplace(std::string(Filtre), TServiceControlManager::ExisteServices(std::string(Filtre), {}))
                 .first;
    return it->second;
}

void TServicesSystemePublication::Oublier() {
    enregistre_.reset();
    existe_.clear();
}

bool TServicesSystemePublication::ServiceExistePourExecutable() {
    // Not kept: the service manager is asked on every call, for this executable's path.
    return TServiceControlManager::ExisteServices("Serveur Http ZR", plateforme::CheminExecutable());
}

bool TServicesSystemePublication::Installer(std::string& Detail) {
    Detail.clear();
    // The steps run in a lambda so that every early return still reaches Oublier below.
    const bool fait = [&] {
        // Nothing is written, the machine file included, without the rights to create the service.
        std::string dossier;
        if (!TServiceControlManager::DroitsServices(dossier)) {
            Detail = TexteDroitsServices(dossier);
            return false;
        }
        // The service is given the window's connection first: a service that would connect elsewhere is
        // not made.
        std::string connexion;
        // Without the client module no connection is given, and the service is still created;
        // Detail is then empty on success.
        if (TFicheNetClientHttp* c = client_ ? client_() : nullptr) {
            if (!c->DonnerConnexionAuService(connexion)) {
                Detail = connexion;
                return false;
            }
        }
        std::string raison;
        bool installe = false;
        // The common application installs through its own command; any other application installs
        // its ServiceNT directly, and no ServiceNT means False with an empty reason.
        if (auto* commune = dynamic_cast<TApplicationCommuneCalvane*>(&application_)) {
            installe = commune->InstallerServiceWindows(&raison);
        } else {
            TServiceNTCalvane* s = application_.ServiceNT.get();
            installe = s != nullptr && TServiceControlManager::InstallerService(*s, &raison);
        }
        // On success Detail is the connection line of the client module, on failure the reason
        // from installing.
        Detail = installe ? connexion : raison;
        return installe;
    }();
    // Run even on failure, since a partial attempt may have changed what exists.
    Oublier();
    return fait;
}

bool TServicesSystemePublication::Supprimer() {
    const bool fait = [this] {
        // The same choice as Installer: the common application's command, else the ServiceNT
        // removed directly, False when there is none.
        if (auto* commune = dynamic_cast<TApplicationCommuneCalvane*>(&application_))
            return commune->SupprimerServiceWindows();
        TServiceNTCalvane* s = application_.ServiceNT.get();
        return s != nullptr && TServiceControlManager::SupprimerService(*s);
    }();
    Oublier();
    return fait;
}

void TServicesSystemePublication::SupprimerTous(std::string_view Filtre) {
    if (auto* commune = dynamic_cast<TApplicationCommuneCalvane*>(&application_))
        commune->SupprimerTousServicesWindows(std::string(Filtre));
    else
        TServiceControlManager::SupprimerServices(std::string(Filtre));
    // No result is given; the kept answers are forgotten in either branch.
    Oublier();
}
