#include "webserver/publishing/dependances_serveur_http.h"

#include <cstdio>
#include <filesystem>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/application_reseau.h"

#include "foundation/results/puits_erreurs.h"
#include "i18n/dictionnaire.h"
#include "platform/text/texte_cp1252.h"

void JournaliserServeurHttp(std::string_view Texte) {
    SignalerErreur("ServeurHttp", Texte);
}

TFenetrePrincipaleSansEcran::TFenetrePrincipaleSansEcran(TLimiteurLignes::THorloge Horloge,
                                                         IMinuterie* Minuterie) {
    // One line a minute for each line of each kind.
    for (TLignesGenre& g : genres_)
        g.Limiteur = std::make_unique<TLimiteurLignes>("", 1, Horloge, Minuterie);
}

TFenetrePrincipaleSansEcran::~TFenetrePrincipaleSansEcran() {
    for (TLignesGenre& g : genres_)
        g.Limiteur->Vider(JournaliserServeurHttp);
}

void TFenetrePrincipaleSansEcran::JournaliserEtat(EGenreLigne Genre, const std::string& Ligne) {
    TLignesGenre& g = genres_[Genre];
    // The same state again is nothing new.
    if (Ligne == g.Derniere) return;
    g.Derniere = Ligne;
    // Caption and title of a stop while nothing was ever published: the state it started in.
    if (Genre != kBase && !dejaPublie_) return;
    // The line is its own reason: a text of the program, the title or the base's name, never a number.
    g.Limiteur->Journaliser(Ligne, Ligne, JournaliserServeurHttp);
}

void TFenetrePrincipaleSansEcran::DefinirLegendePublication(const std::string& Texte) {
    // The caption names the command the window offers: stopping while publishing, publishing while
    // stopped. Without a window the line says the state.
    std::string arreter;
    Traduire("VelConstArr\xeater_la_publication4", arreter);
    if (Texte == arreter) dejaPublie_ = true;
    JournaliserEtat(kLegende, Texte == arreter ? "publication en cours"
                                               : "publication arr\xeat\xe9"
                                                 "e");
}

void TFenetrePrincipaleSansEcran::DefinirTitre(const std::string& Texte) {
    JournaliserEtat(kTitre, "titre : " + Texte);
}

void TFenetrePrincipaleSansEcran::AfficherNomBase(const std::string& Nom) {
    JournaliserEtat(kBase, "base : " + Nom);
}

void TFenetrePrincipaleSansEcran::DefinirUtilisateurConnecte(const std::string& Code) {
    JournaliserServeurHttp("utilisateur connect\xe9 : " + Code);
}

std::string TProfilsServeurSansClient::NomBase() {
    return NomBaseReseauZero();
}

std::string NomBaseReseauZero() {
    const TNetBase* base = NetBaseExiste(0) ? NetBaseParIndice(0) : nullptr;
    if (base == nullptr || base->NomBase.empty()) return {};
    return std::filesystem::path(base->NomBase).stem().string();
}

bool TControleUtilisateursSansEcran::ControlerConnexion(int Mode, std::int32_t Profil, std::string& Code) {
    // Nobody can type a password headless: the check is refused.
    Code.clear();
    JournaliserServeurHttp("connexion (mode " + std::to_string(Mode) + ", profil " + std::to_string(Profil) +
                           ") refus\xe9"
                           "e sans \xe9"
                           "cran");
    return false;
}

bool TServicesSystemeAbsents::Installer(std::string& Detail) {
    JournaliserServeurHttp("aucun gestionnaire de services : installation impossible");
    Detail = "Aucun gestionnaire de services.";
    return false;
}

bool TServicesSystemeAbsents::Supprimer() {
    JournaliserServeurHttp("aucun gestionnaire de services : suppression impossible");
    return false;
}

void TServicesSystemeAbsents::SupprimerTous(std::string_view Filtre) {
    JournaliserServeurHttp("aucun gestionnaire de services : rien \xe0 supprimer pour " +
                           std::string(Filtre));
}
