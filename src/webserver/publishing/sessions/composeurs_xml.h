// The composers of the XML answers, as the session layer reaches them: a table of callbacks that the composer
// units install, and the source of the teachers' rows used by identification and authentication.
//
// The dispatcher (session_utilisateur_xml.h) checks each function's gate (space, rights, flags) itself and
// then calls the composer of the table; a composer that is not installed (an empty std::function) adds
// nothing, so that the function answers the empty root, as an unknown function does.
//
// A composer receives the session's context, the request element (the document element of the decoded
// payload; never null) and the answer root, and appends its answer to the root. Exceptions it raises reach
// the session layer, which answers the error answer (the payload counted as refused).
//
// The password checks of identification and of the protected tabs report their outcome through
// TResultatComposition, so that the session layer can count failures per address (garde_mots_de_passe.h).
#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The rights of a session: 10 bytes, each a set of flags (bit values 1, 2, 8, 32, 64 are used).
using TDroitsSession = std::array<std::uint8_t, 10>;

// The space of a session: none until FonctionParametres sets a published one.
inline constexpr int kEspaceAucun = -1;

// What a composer sees of its session.
struct TContexteComposition {
    int Espace = kEspaceAucun;  // 0 teachers, 1 students, 2 guests, 3 home page, 4 direct timetable
    std::int32_t NumeroSession = 0;
    std::int32_t NumeroRessource = 0;       // record number of the authenticated teacher; 0 before
    std::int32_t NumeroIdentRessource = 0;  // its identifier number; 0 before
    bool Authentifie = false;
    const TDroitsSession* Droits = nullptr;
    std::string Cle3;     // the second challenge (protected-tab passwords are checked with it)
    std::string Adresse;  // the client's address
};

// Outcome of a composer; the password-checking composers answer MotDePasseRefuse or MotDePasseAccepte.
enum class TResultatComposition { Compose, MotDePasseRefuse, MotDePasseAccepte };

using TComposeurXml = std::function<TResultatComposition(const TContexteComposition& Contexte,
                                                         pugi::xml_node Requete, pugi::xml_node Racine)>;

// The callback table. Each member is one composer; the functions that reach it are named beside it.
struct TComposeursXml {
    // FonctionParametres: the general parameters and the space's publication parameters (appended in this
    // order before "ChallengeBis" and "NumeroSession").
    TComposeurXml ParametresGeneraux;
    TComposeurXml ParametresEspace;
    // FonctionParametres: whether the space (0 to 4) is published (its folder active, or for space 4 a
    // direct-page setting on). Not installed: no space is published.
    std::function<bool(int Espace)> EspacePublie;
    TComposeurXml ListeRessources;         // FonctionRenvoyerListeDeRessource, FonctionIdentificationSecurise
    TComposeurXml DomaineDePresence;       // FonctionDomaineDePresence
    TComposeurXml EmploiDuTempsGrille;     // FonctionEmploiDuTemps with "GenreAffichageKRN" 2
    TComposeurXml EmploiDuTempsListe;      // FonctionEmploiDuTemps otherwise
    TComposeurXml FicheCours;              // FonctionRenvoyerFicheCours
    TComposeurXml ListeDeTDEtOptions;      // FonctionListeDeTDEtOptionDuDiplome
    TComposeurXml KRNCoursMultiple;        // FonctionRenvoyerKRNCoursMultiple
    TComposeurXml Identification;          // FonctionIdentification (password check)
    TComposeurXml MotDePasseOngletValide;  // FonctionMotDePasseOngletValide (password check, key 3)
    TComposeurXml ListeSeances;            // FonctionListeDeSeance (ComposerListeSeances)
    TComposeurXml Disponibilite;           // FonctionDisponibilite (availability grid)
};

// The teachers' rows as identification and authentication need them.
class ISourceRessourcesWeb {
  public:
    virtual ~ISourceRessourcesWeb() = default;
    // The teacher of record number NumeroRessource: its web password and its identifier number. False when
    // no such teacher row exists.
    virtual bool LireEnseignant(std::int32_t NumeroRessource, std::string& MotDePasse,
                                std::int32_t& NumeroIdent) = 0;
};
