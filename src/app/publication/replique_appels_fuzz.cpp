// Fuzz target of the browser protocol over the replica: the sample base read into the replica
// (replique_fuzz.h), then a session opened with FonctionParametres and one call whose function, coding word
// and payload come from the input, through the dispatcher (Objet_AnalyseRequeteXML) to the composers the
// program installs and the teachers' rows of the replica (TSourceRessourcesReplique), each call handled
// under the readers' lock as a worker of the server handles it (Traiter). What must hold: no crash, no
// sanitizer report, and every answer framed "<slot>##<order>&&<payload>".
//
// Input: byte 0 the space asked for at the opening (0 to 5); byte 1 the function (an index into the
// dispatcher's names, or the raw bytes 3.. up to the first "|" as the name when above the list); byte 2 bit 0
// set: the rest is sent as it is, clear: it is coded as the client codes a payload (mode 2 without key);
// bit 1 set: the session identifies teacher MARTIN (record 7) with his password before the call. Seeds: the
// calls of the browser client (resources/web/src/page/appels.ts) for the sample's resources and courses.
//
// Built two ways, as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program with
// its own driver (fixed seed, bounded count and time), run by the tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/publication/donnees_replique.h"
#include "app/publication/replique_fuzz.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/entree_appel_fuzz.h"

namespace {

using entree_appel_fuzz::Cadree;

struct TBancAppels {
    std::int64_t Maintenant = 0;
    TSourceRessourcesReplique Ressources;
    TBufferRequetesTorvendalique Buffer{false};
    Objet_AnalyseRequeteXML Analyse;

    TBancAppels()
        : Analyse(replique_fuzz::Composeurs(), &Ressources, &Buffer, {}, [this] { return Maintenant; }) {
        const replique_fuzz::Octets& flux = replique_fuzz::FluxEchantillon();
        if (!replique_fuzz::Charger(flux.data(), flux.size())) std::abort();
    }
};

// One call, handled as a worker handles it: under the tables' readers' lock, the read-only check on.
template <class Session>
std::string Traiter(Objet_AnalyseRequeteXML& Analyse, const Session& Numero, const std::string& Charge,
                    const std::string& Fonction, const std::string& Ordre) {
    const TLectureXi lecture;
    return Analyse.TraiterAppelFonction("127.0.0.1", Numero, "", Charge, Fonction, Ordre);
}

std::string Coder(const std::string& Xml) {
    return ChiffrerChargeSession(Xml, "", 2);
}

// The text of element Nom in an answer's decoded payload (empty when absent).
std::string Element(const std::string& Reponse, const std::string& Nom) {
    const auto b = Reponse.find("&&");
    const std::string xml = DechiffrerChargeSession(std::string_view(Reponse).substr(b + 2), "", 2);
    const auto debut = xml.find("<" + Nom);
    const auto fin = xml.find("</" + Nom + ">", debut);
    const auto chevron = debut == std::string::npos ? debut : xml.find('>', debut);
    if (fin == std::string::npos || chevron == std::string::npos || chevron > fin) return {};
    std::string texte = xml.substr(chevron + 1, fin - chevron - 1);
    if (texte.rfind("<![CDATA[", 0) == 0 && texte.size() >= 12 &&
        texte.compare(texte.size() - 3, 3, "]]>") == 0)
        texte = texte.substr(9, texte.size() - 12);
    return texte;
}

// The order number of the next call before authentication: one more than the answer's (coded without a key),
// coded with key 3 as only the session's opener can.
std::string OrdreSuivant(const std::string& Reponse, const std::string& Cle3) {
    const auto a = Reponse.find("##");
    const auto b = Reponse.find("&&", a);
    const std::string recu =
        DechiffrerChargeSession(std::string_view(Reponse).substr(a + 2, b - a - 2), "", 1);
    if (recu.empty() || recu.find_first_not_of("0123456789") != std::string::npos || recu.size() > 9)
        return {};
    return ChiffrerChargeSession(std::to_string(std::stoul(recu) + 1), Cle3, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TBancAppels banc;
    if (size < 3) return 0;
    banc.Maintenant += 1801;  // every slot counts as free again: the run never fills them
    entree_appel_fuzz::ViderSiPlein(banc.Buffer);
    const entree_appel_fuzz::TAppel appel = entree_appel_fuzz::LireAppel(data, size);
    const std::string ouverture = Traiter(banc.Analyse, std::int64_t{0},
                                          Coder("<FonctionParametres><Espace G=\"" +
                                                std::to_string(appel.Espace) + "\"/></FonctionParametres>"),
                                          "FonctionParametres", "");
    if (!Cadree(ouverture)) std::abort();
    const std::string session = ouverture.substr(0, ouverture.find("##"));
    // Every later call of the session proves key 3, which only the opening answer gave (a space that is not
    // published answers the empty parameters, without it: the session goes no further).
    const std::string cle3 = Element(ouverture, "ChallengeBis");
    if (cle3.empty()) return 0;
    std::string ordre = OrdreSuivant(ouverture, cle3);
    if (ordre.empty()) std::abort();
    if ((appel.Drapeaux & 2) != 0) {
        const std::string identification = Traiter(
            banc.Analyse, session,
            Coder("<FonctionIdentification><NumeroRessource T=\"1\">7</NumeroRessource><Password T=\"3\">" +
                  CalculerMD5Minuscules("martin2024") + "</Password></FonctionIdentification>"),
            "FonctionIdentification", ordre);
        if (!Cadree(identification)) std::abort();
        ordre = OrdreSuivant(identification, cle3);
        if (ordre.empty()) std::abort();
    }
    const std::string charge = (appel.Drapeaux & 1) == 0 ? Coder(appel.Charge) : appel.Charge;
    const std::string reponse = Traiter(banc.Analyse, session, charge, appel.Fonction, ordre);
    if (!Cadree(reponse)) std::abort();
    replique_fuzz::Nettoyer();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include "platform/fuzz_pilote.h"

namespace {

using replique_fuzz::Octets;
using replique_fuzz::Valeur;

Octets Entree(std::uint8_t Espace, std::uint8_t Fonction, std::uint8_t Codage, const std::string& Texte) {
    Octets o{Espace, Fonction, Codage};
    o.insert(o.end(), Texte.begin(), Texte.end());
    return o;
}

std::string Entier(const char* Nom, int V) {
    return Valeur(Nom, 1, std::to_string(V));
}

// The browser client's calls, as it writes them, for MARTIN (7), diploma L1 Informatique (11), a student
// and room A101 (19).
std::vector<Octets> Graines() {
    std::vector<Octets> g;
    const auto appel = [&g](std::uint8_t Fonction, const std::string& Racine, const std::string& Corps,
                            std::uint8_t Espace = 0, std::uint8_t Codage = 2) {
        g.push_back(Entree(
            Espace, Fonction, Codage,
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><" + Racine + ">" + Corps + "</" + Racine + ">"));
    };
    const int choix[][2] = {{0, 7}, {1, 11}, {2, 1}, {3, 19}};
    for (const auto& [genre, numero] : choix) {
        const std::string s = Entier("GenreRessource", genre) + Entier("NumeroRessource", numero) +
                              Entier("PositionRessource", 0);
        appel(2, "FonctionRenvoyerListeDeRessource",
              "<GenreRecherche G=\"1\" T=\"1\">1</GenreRecherche>" + Entier("GenreRessource", genre) +
                  Entier("NumeroRessource", 0) + Valeur("NomRessource", 3, "*"),
              1);
        appel(3, "FonctionDomaineDePresence", s, 1);
        appel(4, "FonctionEmploiDuTemps",
              s + Entier("NumeroSemaine", 3) + Entier("GenreAffichageKRN", genre == 3 ? 2 : 0), 1);
        appel(7, "FonctionRenvoyerKRNCoursMultiple",
              s + Entier("NumeroSemaine", 3) + Entier("Debut", 0) + Entier("Fin", 40) +
                  Entier("NombreCours", 2) + Entier("GenreAffichageKRN", 0),
              1);
        appel(5, "FonctionRenvoyerFicheCours",
              Entier("GenreRessource", genre) + Entier("NumeroCours", 1) + Entier("NumeroSemaine", 3) +
                  Entier("RechercheNumeroRessource", numero),
              1);
    }
    appel(6, "FonctionListeDeTDEtOptionDuDiplome",
          Entier("GenreRessource", 1) + Entier("NumeroRessource", 11), 1);
    appel(10, "FonctionListeDeSeance", Entier("NumeroCours", 1));
    appel(14, "FonctionDisponibilite", "");
    appel(11, "FonctionVerifierMotDePasse", "");
    appel(12, "FonctionIdentificationSecurise",
          "<GenreRecherche G=\"1\" T=\"1\">1</GenreRecherche>" + Entier("GenreRessource", 0) +
              Entier("NumeroRessource", 0) + Valeur("NomRessource", 3, "*"),
          0, 0);
    appel(15, "SaisieIndisponibilites",
          "<ListeJour><Jour G=\"0\" L=\"lundi\"><DemiJour G=\"0\" L=\"matin\">" +
              Valeur("Indisponibilite", 8, std::string(52, '1')) +
              Valeur("PartiellementIndisponible", 8, std::string(52, '0')) +
              "</DemiJour></Jour></ListeJour>");
    appel(1, "TraitementEnCours", "<Traitement N=\"0\"/>");
    appel(0, "FonctionParametres", "<Espace G=\"3\"/>", 3, 0);
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Entete = 3;  // the space, the function and the coding
    mutation.Morceaux = {"<",          ">",  "</",   "<![CDATA[", "]]>",  "&#", "\"",
                         "9999999999", "-1", "G=\"", "N=\"",      "T=\"", "|",  "<NumeroRessource T=\"1\">"};
    mutation.Speciale = [](Octets& d, std::size_t at, std::mt19937& aleatoire) {
        if (aleatoire() % 2 == 0 && d.size() >= 3) {
            d[aleatoire() % 3] = static_cast<std::uint8_t>(aleatoire());  // another space, function or coding
            return;
        }
        CopierMorceauFuzz(d, at, aleatoire);
    };
    const TPiloteFuzz pilote{"replique_appels_fuzz", Graines, MuteurFuzz(std::move(mutation)), 67, 256};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
