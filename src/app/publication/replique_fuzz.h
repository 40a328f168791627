// What the fuzz targets over the replica share (replique_flux_fuzz, replique_ordres_fuzz,
// replique_appels_fuzz): the sample base's whole-base stream (TV_ECHANTILLON "/DEMO.flux", written by the
// build), a replica read from a stream the way the server reads the base it receives, and the answers the
// web spaces compose from it.
//
// The tables' lock is taken as the program takes it (dataengines/xi/verrou_xi.h): a base load and every
// order under the writers' lock (TEcritureXi: AppliquerOrdre), every answer composed under the readers' lock
// with the read-only check on (TLectureXi), so that a composer that positions or changes a shared table
// stops the run as it would stop the checked server.
//
// Charger(Flux): under the writers' lock, the replica closed, the stream read into network base 0
// (OuvrirReplique), the pass after loading run and the base marked loaded, as the client data module does;
// False, the replica left closed, when the stream does not read. Its data files go to a folder of the process
// under the temporary folder. Composeurs(): the dispatcher's composers as the program installs them (every
// space published). ComposerReponses(): the parameters of every space, then every other composer of the table
// with the requests the browser client sends for the sample's resources, courses and weeks (Requetes()), in
// the teachers' and the students' space; the answers are thrown away: what must hold is that composing ends
// without a fault. AppliquerOrdre: one modification order applied under the writers' lock. Nettoyer frees the
// temporaries an input left (the collector's pass).
//
// Main thread only; a process holds one replica.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "clientserver/dataclient/ordre_modification.h"
#include "dataengines/xi/verrou_xi.h"
#include "foundation/services/ramasse_miettes.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/base/vel_ouver.h"
#include "webserver/publishing/sessions/composeurs_publication.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/xml/xml_donnees.h"

namespace replique_fuzz {

using Octets = std::vector<std::uint8_t>;

inline const Octets& FluxEchantillon() {
    static const Octets flux = [] {
        std::ifstream f(std::filesystem::path(TV_ECHANTILLON) / "DEMO.flux", std::ios::binary);
        return Octets(std::istreambuf_iterator<char>(f), {});
    }();
    if (flux.size() <= 256) std::abort();  // the build writes the sample before the targets run
    return flux;
}

// The replica of the process: network base 0 with every table unit and the publication settings installed.
inline TVelNetBase& Base() {
    static const std::unique_ptr<TVelNetBase> base = [] {
        TSingletonRamasseMiettes::SetActif(true);
        InitialiserModulePublication();
        return CreerBaseReplique();
    }();
    return *base;
}

inline const std::string& DossierDonnees() {
    static const std::string dossier =
        (std::filesystem::temp_directory_path() / ("replique_fuzz_" + std::to_string(::getpid()))).string();
    return dossier;
}

inline bool Charger(const std::uint8_t* Donnees, std::size_t Taille) {
    Base();
    const TEcritureXi ecriture;
    FermerReplique();
    plateforme::TMemoryStream entree;
    entree.Write(Donnees, static_cast<std::int64_t>(Taille));
    entree.SetPosition(0);
    if (OuvrirReplique(entree, DossierDonnees()) != nullptr) return false;  // a temporary error
    PasseApresChargement();
    SetBaseChargee(true);
    return true;
}

inline void AppliquerOrdre(const std::uint8_t* Donnees, std::uint32_t Taille) {
    const TEcritureXi ecriture;
    AppliquerOrdreModification(Donnees, Taille);
}

inline const TComposeursXml& Composeurs() {
    static const TComposeursXml composeurs = [] {
        TComposeursXml c;
        InstallerComposeursPublication(c, [] { return true; });
        return c;
    }();
    return composeurs;
}

// One typed value of a request, as the browser client writes it.
inline std::string Valeur(const char* Nom, int Type, const std::string& Texte) {
    return std::string("<") + Nom + " T=\"" + std::to_string(Type) + "\">" + Texte + "</" + Nom + ">";
}

struct TRequeteComposee {
    TComposeurXml TComposeursXml::*Composeur;
    std::string Corps;  // the children of the request element
};

// A teacher (record 7), a diploma (11), a student (1) and a room (19) of the sample; its first courses and
// weeks.
inline const std::vector<TRequeteComposee>& Requetes() {
    static const std::vector<TRequeteComposee> requetes = [] {
        std::vector<TRequeteComposee> r;
        const auto entier = [](const char* Nom, int V) { return Valeur(Nom, 1, std::to_string(V)); };
        for (int genre = 0; genre < 4; ++genre)
            for (int recherche = 0; recherche < 2; ++recherche)
                r.push_back({&TComposeursXml::ListeRessources,
                             "<GenreRecherche G=\"" + std::to_string(recherche) + "\" T=\"1\">" +
                                 std::to_string(recherche) + "</GenreRecherche>" +
                                 entier("GenreRessource", genre) + entier("NumeroRessource", 0) +
                                 Valeur("NomRessource", 3, "*")});
        const int ressources[][2] = {{0, 7}, {1, 11}, {2, 1}, {3, 19}};
        for (const auto& [genre, numero] : ressources) {
            const std::string choix = entier("GenreRessource", genre) + entier("NumeroRessource", numero) +
                                      entier("PositionRessource", 0);
            r.push_back({&TComposeursXml::DomaineDePresence, choix});
            r.push_back({&TComposeursXml::EmploiDuTempsListe,
                         choix + entier("NumeroSemaine", 3) + entier("GenreAffichageKRN", 1)});
            r.push_back({&TComposeursXml::EmploiDuTempsGrille,
                         choix + entier("NumeroSemaine", 5) + entier("GenreAffichageKRN", 2)});
            r.push_back({&TComposeursXml::KRNCoursMultiple,
                         choix + entier("NumeroSemaine", 5) + entier("Debut", 0) + entier("Fin", 40) +
                             entier("NombreCours", 2) + entier("GenreAffichageKRN", 0)});
            r.push_back({&TComposeursXml::ListeDeTDEtOptions, choix});
            for (int cours = 1; cours <= 2; ++cours)
                r.push_back({&TComposeursXml::FicheCours,
                             entier("GenreRessource", genre) + entier("NumeroCours", cours) +
                                 entier("NumeroSemaine", 3) + entier("RechercheNumeroRessource", numero)});
        }
        for (int cours = 1; cours <= 2; ++cours)
            r.push_back({&TComposeursXml::ListeSeances, entier("NumeroCours", cours)});
        r.push_back({&TComposeursXml::Disponibilite, entier("NumeroIdentRessource", 7)});
        return r;
    }();
    return requetes;
}

// A composer's exception ends the connection that asked for the answer, as the HTTP layer does with any
// exception: not a fault of the server.
inline void Composer(const TComposeurXml& Composeur, const TContexteComposition& Contexte,
                     pugi::xml_node Requete, pugi::xml_node Racine) {
    if (!Composeur) return;
    try {
        Composeur(Contexte, Requete, Racine);
    } catch (const std::exception&) {
    }
}

// The temporaries of an input freed (the program's collector runs between events).
inline void Nettoyer() {
    TSingletonRamasseMiettes::Executer();
}

inline void ComposerReponses() {
    const TLectureXi lecture;
    const TComposeursXml& c = Composeurs();
    for (int espace = 0; espace <= 4; ++espace) {
        c.EspacePublie(espace);
        TContexteComposition contexte;
        contexte.Espace = espace;
        contexte.NumeroRessource = espace == 0 ? 7 : 0;
        contexte.NumeroIdentRessource = espace == 0 ? 7 : 0;
        contexte.Authentifie = espace == 0;
        const TDroitsSession droits{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        contexte.Droits = &droits;
        TDocumentXml vide = TXmlDonnees::CreerDocument("<FonctionParametres/>", "", false);
        TDocumentXml parametres = TXmlDonnees::CreerDocument("<R/>", "", false);
        Composer(c.ParametresGeneraux, contexte, vide->document_element(), parametres->document_element());
        Composer(c.ParametresEspace, contexte, vide->document_element(), parametres->document_element());
        // The requests in the teachers' space (identified) and the students' (anonymous).
        if (espace > 1) continue;
        for (const TRequeteComposee& q : Requetes()) {
            TDocumentXml requete = TXmlDonnees::CreerDocument("<F>" + q.Corps + "</F>", "", false);
            TDocumentXml reponse = TXmlDonnees::CreerDocument("<R/>", "", false);
            Composer(c.*(q.Composeur), contexte, requete->document_element(), reponse->document_element());
        }
    }
}

}  // namespace replique_fuzz
