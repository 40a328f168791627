// The coded request of a teacher's week for the session load test (scripts/bench_http_session.sh); not a
// Google Benchmark program.
//
//   requete_emploi_du_temps BASE.flux WORK-FOLDER WEEK DISPLAY-KIND
//
// Reads the whole-base stream (the replica tables are written under WORK-FOLDER), picks the teacher with the
// most course relations in WEEK and prints four lines on the standard output:
//   the teacher's number and the number of those relations, separated by a blank;
//   the coded payload of the request of the teachers' space parameters (integrity mode, no key);
//   the coded payload of the timetable request of that teacher's week in DISPLAY-KIND, typed as the
//   browser client writes it (with its XML declaration and the resource position);
//   the same request as plain text;
//   the coded order number 1 (enciphered mode, no key), as the client sends it before authentication.
//
//   requete_emploi_du_temps --decoder ANSWER-FILE
//
// Decodes the payload of a framed answer (session "##" order "&&" payload, integrity mode, no key) read from
// ANSWER-FILE and prints its text; exit status 1 when the file holds no framed answer or the payload is
// refused.
//
//   requete_emploi_du_temps --numeros KEY COUNT
//
// Prints the order numbers of a session's COUNT calls after its opening one, one a line, each coded as those
// calls send them (enciphered mode with KEY, the session's "ChallengeBis"): a call sends one more than the
// order number of the answer before it, and each answer takes the next one, so the calls send 2, 4, 6 ... The
// load test numbers its calls with them, since the server refuses a call whose number it has already seen.
//
// Exit status 1 when the base cannot be read or holds no teacher in that week.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "clientserver/data/net_base.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/resources/ressource.h"
#include "webserver/crypto/charge_session.h"

namespace {

bool Entier(const char* Texte, std::int32_t& Valeur) {
    const std::string s(Texte);
    const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), Valeur);
    return erreur == std::errc() && fin == s.data() + s.size();
}

std::string Type(const std::string& Nom, std::int64_t Valeur) {
    return "<" + Nom + " T=\"1\">" + std::to_string(Valeur) + "</" + Nom + ">";
}

}  // namespace

int Decoder(const char* Nom) {
    std::ifstream f(Nom, std::ios::binary);
    const std::string reponse((std::istreambuf_iterator<char>(f)), {});
    const std::size_t et = reponse.find("&&");
    if (!f || reponse.find("##") == std::string::npos || et == std::string::npos) {
        std::fprintf(stderr, "no framed answer in %s\n", Nom);
        return 1;
    }
    const std::string texte = DechiffrerChargeSession(std::string_view(reponse).substr(et + 2), "", 2);
    if (texte.empty()) {
        std::fprintf(stderr, "the payload of %s is refused\n", Nom);
        return 1;
    }
    std::cout << texte << '\n';
    return 0;
}

int Numeros(const char* Cle, const char* Nombre) {
    std::int32_t nombre = 0;
    if (!Entier(Nombre, nombre) || nombre < 0) {
        std::fprintf(stderr, "COUNT must be a number from 0\n");
        return 2;
    }
    std::string sortie;
    for (std::int64_t i = 1; i <= nombre; ++i) {
        sortie += ChiffrerChargeSession(std::to_string(2 * i), Cle, 1);
        sortie += '\n';
    }
    std::cout << sortie;
    return std::cout.flush() ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--decoder") return Decoder(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--numeros") return Numeros(argv[2], argv[3]);
    std::int32_t semaine = 0;
    std::int32_t affichage = 0;
    if (argc != 5 || !Entier(argv[3], semaine) || !Entier(argv[4], affichage)) {
        std::fprintf(stderr, "usage: %s BASE.flux WORK-FOLDER WEEK DISPLAY-KIND\n", argv[0]);
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string flux((std::istreambuf_iterator<char>(f)), {});
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<std::int64_t>(flux.size()));
    entree.SetPosition(0);
    if (LireBaseDepuisFlux(base, entree, argv[2]) != nullptr) {
        std::fprintf(stderr, "the base could not be read\n");
        return 1;
    }
    std::map<std::uint32_t, int> compte;
    for (bool ok = XiPremier(VelRelationCours::Table, 1); ok; ok = XiSuivant(VelRelationCours::Table, 1)) {
        const TypeArticleRelationCours* l = LigneRelationCours();
        if (l->GenreRessource == GR_Enseignant && l->Domaine.Contient(semaine)) ++compte[l->Ressource];
    }
    std::uint32_t enseignant = 0;
    int cours = 0;
    for (const auto& [r, n] : compte)
        if (n > cours) enseignant = r, cours = n;
    DefinirNetBaseZero(nullptr);
    if (enseignant == 0) {
        std::fprintf(stderr, "no teacher has courses in week %d\n", semaine);
        return 1;
    }
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";
    const std::string parametres = declaration + "<FonctionParametres><Espace G=\"0\"/></FonctionParametres>";
    const std::string requete = declaration + "<FonctionEmploiDuTemps>" + Type("GenreRessource", 0) +
                                Type("NumeroRessource", enseignant) + Type("PositionRessource", 0) +
                                Type("NumeroSemaine", semaine) + Type("GenreAffichageKRN", affichage) +
                                "</FonctionEmploiDuTemps>";
    std::cout << enseignant << ' ' << cours << '\n'
              << ChiffrerChargeSession(parametres, "", 2) << '\n'
              << ChiffrerChargeSession(requete, "", 2) << '\n'
              << requete << '\n'
              << ChiffrerChargeSession("1", "", 1) << '\n';
    return 0;
}
