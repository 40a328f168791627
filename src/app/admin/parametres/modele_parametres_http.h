// TModeleParametresHttp: the rules of the three publication settings frames (address, integration,
// optimisation), without widgets. Every change is applied to the HTTP settings of the HTTP data module and
// written to the settings file at once; a file that cannot be written is reported by an information message
// and a line of the program's log, once for a run of failures of one cause (the same reason, no save done
// between them: a name typed saves at each keystroke), and the change answers false. A page name or a port
// whose save fails is not taken (the field keeps the value the file holds, the site its name); the other
// values stay applied in memory. A value the file's reading refused stays in the file as it was written there
// (Class_Parametre_serveur_http::ValeursRefusees) through the saves of other values; each change below of
// that value (ReglageChoisi), were it to the default standing in for it, writes the value set.
//
// Spaces, in keyword order: 0 home page, 1 teachers, 2 students, 3 guests (the web service's keyword items
// 0 to 3 and the settings' NomPageAccueil, NomPageEnseignants, NomPageEtudiants, NomEspaceInvites); their
// publication folders "PageAccueil" 0 and "Espace" 0, 1, 2.
//
// Page names (ChangerNomPage, at each keystroke): a valid name is stored in the settings and the file is
// written; once the file holds it, it becomes the keyword of the space's item, is registered as a GET page in
// the web-file registry and allowed for GET in the path whitelist: the page answers under that name at once.
// A name is refused (nothing applied, nothing written; the answer names the refusal) by the rule the settings
// file's reading applies too (Class_Parametre_serveur_http::VerifierNomPage: empty for the three spaces,
// longer than 255 characters, a character a browser does not send unchanged in a path segment or that the
// file cannot hold, a "." first or "..", another space's name) or when it is a reserved word of the web
// service (TFicheServeurHttp::NomPageReserve). A valid name that the file could not take answers
// NonEnregistre: the space keeps the name the file holds, so the site never answers under a name the next
// start would not know.
// AdresseEspace: " http://", the text of "EcrHttpParametresAdresseRouteur", "/" and the name (never the
// port). TexteAdresseLocale: the text of "EcrHttpParametresAdresseLocale", a blank, the address the web
// spaces are really reached at (AdresseEcoute), then ":" and the port when it is not "80". AdresseEcoute: the
// address the HTTP server listens on (TV_HTTP_ADRESSE, IPv6 in brackets) when it is one address; when it
// listens on every address, the machine's local address (AdresseLocale given, else
// PremiereAdresseIPv4Locale).
//
// Port (CocherPort): checked while publication runs: the information message
// "EcrHttpParametresMessageArretPublication" and the box stays unchecked; checked while it does not: the
// port entry is enabled; unchecked: disabled; the file is written. ChangerPort stores the text and writes the
// file when it is a port (a number from 1 to 65535 or a TCP service name the system knows:
// Class_Parametre_serveur_http::PortValide, the rule of the file's reading); anything else is refused:
// nothing stored, nothing written, the answer false with RefusPort, the text that says what is wrong and
// why. A port stored clears the file's refused port. A port the file could not take is not kept either
// (RefusPort: the text of "EcrHttpParametresEnregistrementImpossible").
//
// Direct pages (kinds 1 teachers, 2 students, 3 diplomas, 4 rooms): ChangerPageDirecte stores the flag,
// copies the four flags into the HTTP data module (the direct pages answer or refuse at once) and writes
// the file. AdresseExemple: "http://", the quoted text of "EcrHttpParametresNomDeDomaine",
// "/krn?genre=<ENSEIGNANT|ETUDIANT|DIPLOME|SALLE>&identifiant=" and the quoted text of
// "EcrHttpParametresIdentifiant".
//
// Optimisation: ChangerDelai stores the publication delay, kept within 30 to 300 seconds; ChangerCompression
// stores the flag, writes the file and sets the web service's compression switch (the following answers).
//
// Texts are CP1252. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "webserver/publishing/parametre_serveur_http.h"

class TFicheServeurHttp;

// The marks of the publication delay's scale, read from its text ("30s  1mn   2mn ..."): each word that is
// a number followed by "s" (seconds) or "mn" (minutes), with its value in seconds; other words are left out.
struct TGraduationDelai {
    std::string Texte;
    int Secondes = 0;
};
std::vector<TGraduationDelai> GraduationsDelai(std::string_view Texte);

// The first IPv4 address of the machine's network interfaces that is not a loopback address, in dotted
// form; "127.0.0.1" when the machine has none.
std::string PremiereAdresseIPv4Locale();

class TModeleParametresHttp {
  public:
    static constexpr int kNombreEspaces = 4;
    static constexpr std::uint32_t kDelaiMin = Class_Parametre_serveur_http::kDelaiMin;
    static constexpr std::uint32_t kDelaiMax = Class_Parametre_serveur_http::kDelaiMax;
    static constexpr std::size_t kLongueurNomMax = Class_Parametre_serveur_http::kLongueurNomMax;

    // Serveur not owned; it outlives the model. AdresseLocale empty: PremiereAdresseIPv4Locale.
    explicit TModeleParametresHttp(TFicheServeurHttp& Serveur,
                                   std::function<std::string()> AdresseLocale = {});

    Class_Parametre_serveur_http& Parametres();
    bool PublicationEnCours();
    bool Enregistrer();

    // Address frame.
    std::string NomPage(int Espace);
    bool EspacePublie(int Espace);
    ERefusNomPage VerifierNomPage(int Espace, std::string_view Nom);
    ERefusNomPage ChangerNomPage(int Espace, const std::string& Nom);
    // The message key of a refusal (empty for Aucun).
    static const char* CleRefus(ERefusNomPage Refus);
    static std::string AdresseEspace(std::string_view Nom);
    std::string AdresseEcoute();
    std::string TexteAdresseLocale();
    // Answers whether the box stays checked (the port entry enabled).
    bool CocherPort(bool Coche);
    bool ChangerPort(const std::string& Port);
    // Why the last ChangerPort refused its text; empty after one that stored it.
    const std::string& RefusPort() const { return refusPort_; }

    // Integration frame (Genre 1 to 4).
    bool PageDirecte(int Genre);
    void ChangerPageDirecte(int Genre, bool Coche);
    void CopierPagesDirectes();
    static std::string AdresseExemple(int Genre);

    // Optimisation frame.
    std::uint32_t Delai();
    void ChangerDelai(int Secondes);
    bool Compression();
    void ChangerCompression(bool Valeur);

  private:
    std::string& ChampNom(int Espace);
    bool& ChampPageDirecte(int Genre);

    TFicheServeurHttp& serveur_;
    std::function<std::string()> adresseLocale_;
    std::string refusPort_;
    // The reason of the last failed save, said once; empty once a save succeeded.
    std::string echecDit_;
};
