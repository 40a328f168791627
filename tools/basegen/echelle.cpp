/*
 * Builds the scaled base's rows in a fixed order: the base and a second site, 200 subjects, 400
 * rooms, the teachers, then each diploma with its partition, two parts and option. The students
 * follow with two enrolments each, and last come the courses with their resources. Every random
 * value comes from one TSuite, drawn in code order, so one set of parameters gives one list of
 * rows. Adding, removing or moving a single draw shifts every later value.
 */
#include "echelle.h"

#include <stdexcept>
#include <string>

namespace basegen {

namespace {

// A prefix and a number ("S12"), appended in place (a literal added to a temporary trips g++ 12's
// -Wrestrict).
std::string Numerote(const char* Prefixe, long long Nombre) {
    std::string texte(Prefixe);
    return texte.append(std::to_string(Nombre));
}

class TSuite {
  public:
    explicit TSuite(std::uint64_t graine) : etat_(graine) {}
    // Each call adds a fixed odd constant to the state and mixes the sum, so the stream depends
    // only on the seed and the number of calls made.
    std::uint64_t Suivant() {
        std::uint64_t z = (etat_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A value in 0 .. n - 1 (n > 0).
    int Entre(int n) { return static_cast<int>(Suivant() % static_cast<std::uint64_t>(n)); }

  private:
    std::uint64_t etat_;
};

TLigneDescription Ligne(const char* type, std::string symbole,
                        std::vector<std::pair<std::string, std::string>> champs) {
    TLigneDescription ligne;
    ligne.type = type;
    ligne.symbole = std::move(symbole);
    ligne.champs = std::move(champs);
    return ligne;
}

}  // namespace

std::vector<TLigneDescription> LignesEchelle(const TParametresEchelle& p) {
    // Requiring relations >= cours gives every course at least one resource. Students may be 0,
    // which still makes one diploma.
    if (p.cours < 1 || p.enseignants < 1 || p.etudiants < 0 || p.relations < p.cours || p.cours > 1000000 ||
        p.enseignants > 100000 || p.etudiants > 1000000 || p.relations > 10000000) {
        throw std::invalid_argument("tailles de la base à l'échelle hors des bornes");
    }
    TSuite suite(p.graine);
    std::vector<TLigneDescription> lignes;
    const int matieres = 200;
    const int salles = 400;
    // There is one diploma per 200 students, plus one: the default 20,000 students give 101
    // diplomas, and 0 students give 1.
    const int diplomes = p.etudiants / 200 + 1;

    lignes.push_back(Ligne("base", "ECHELLE", {{"establishment", "Université à l'échelle"}, {"sites", "1"}}));
    lignes.push_back(Ligne("site", "NORD", {{"name", "Campus nord"}, {"colour", "#336699"}}));
    lignes.push_back(Ligne("travel", "", {{"a", "site:DEFAUT"}, {"b", "site:NORD"}, {"value", "30"}}));
    lignes.push_back(Ligne("travel", "", {{"a", "site:NORD"}, {"b", "site:DEFAUT"}, {"value", "30"}}));
    for (int m = 0; m < matieres; ++m) {
        lignes.push_back(Ligne("subject", Numerote("S", m),
                               {{"code", Numerote("M", m)}, {"name", Numerote("Matière ", m)}}));
    }
    for (int s = 0; s < salles; ++s) {
        lignes.push_back(Ligne("room", Numerote("R", s),
                               {{"name", Numerote("Salle ", s)},
                                {"seats", std::to_string(20 + suite.Entre(280))},
                                {"site", s % 4 == 0 ? "site:NORD" : "site:DEFAUT"}}));
    }
    for (int e = 0; e < p.enseignants; ++e) {
        lignes.push_back(Ligne("teacher", Numerote("T", e),
                               {{"name", Numerote("ENSEIGNANT", e)},
                                {"firstname", Numerote("Prénom", suite.Entre(500))},
                                {"service", std::to_string(52 * (100 + suite.Entre(200)))}}));
    }
    for (int d = 0; d < diplomes; ++d) {
        const std::string diplome = Numerote("D", d);
        lignes.push_back(Ligne("diploma", diplome, {{"name", Numerote("Diplôme ", d)}}));
        lignes.push_back(
            Ligne("partition", diplome + "TD", {{"diploma", "diploma:" + diplome}, {"name", "TD"}}));
        for (int g = 1; g <= 2; ++g) {
            lignes.push_back(
                Ligne("part", diplome + Numerote("G", g),
                      {{"partition", "partition:" + diplome + "TD"}, {"name", Numerote("Groupe ", g)}}));
        }
        lignes.push_back(
            Ligne("option", diplome + "O", {{"diploma", "diploma:" + diplome}, {"name", "Option"}}));
    }
    for (int e = 0; e < p.etudiants; ++e) {
        const std::string symbole = Numerote("E", e);
        const int d = e % diplomes;
        lignes.push_back(
            Ligne("student", symbole,
                  {{"name", Numerote("ETUDIANT", e)},
                   {"firstname", Numerote("Prénom", suite.Entre(500))},
                   {"birth", std::to_string(1995 + suite.Entre(10)) + Numerote("-0", 1 + suite.Entre(9)) +
                                 Numerote("-1", suite.Entre(9))}}));
        // Student e belongs to diploma e % diplomes and to part G1 or G2 by parity, so each
        // diploma's students are split between its two parts.
        lignes.push_back(Ligne("enrolment", "",
                               {{"student", "student:" + symbole}, {"resource", Numerote("diploma:D", d)}}));
        lignes.push_back(Ligne("enrolment", "",
                               {{"student", "student:" + symbole},
                                {"resource", Numerote("part:D", d) + Numerote("G", 1 + e % 2)}}));
    }
    const int jours = 5;
    const int placesParJour = 20;
    for (int c = 0; c < p.cours; ++c) {
        // Relations are spread evenly. With 7001 relations over 2000 courses, the first 1001
        // courses get 4 relations and the other 999 get 3, which makes 7001 in all.
        const int nombreRelations = p.relations / p.cours + (c < p.relations % p.cours ? 1 : 0);
        const int premiere = 1 + suite.Entre(40);
        // premiere is 1 to 40, and Entre(53 - premiere) is 0 to 52 - premiere, so derniere never
        // passes 52. For premiere 40, the last week falls between 40 and 52.
        const int derniere = premiere + suite.Entre(53 - premiere);
        std::vector<std::pair<std::string, std::string>> champs = {
            {"subject", Numerote("subject:S", suite.Entre(matieres))},
            {"weeks", std::to_string(premiere) + Numerote("-", derniere)},
            {"duration", "2"}};
        // About nine courses in ten get a day and a slot; the others are left without a place.
        if (suite.Entre(10) != 0) {
            champs.emplace_back("day", std::to_string(1 + suite.Entre(jours)));
            // The slot is 0 to 18, and with duration 2 a course ends at the latest at 20, the
            // number of places in a day.
            champs.emplace_back("slot", std::to_string(suite.Entre(placesParJour - 1)));
        }
        // Teacher, student set, room, then again, each time the next of its pool: distinct in one course.
        const int enseignant = suite.Entre(p.enseignants);
        // ensemble picks among three student sets per diploma. n / 3 gives the diploma, and n % 3
        // gives the diploma itself for 0, part G1 for 1 and part G2 for 2. For example, n = 7
        // gives part:D2G1.
        const int ensemble = suite.Entre(diplomes * 3);
        const int salle = suite.Entre(salles);
        std::string ressources;
        for (int j = 0; j < nombreRelations; ++j) {
            // Relations cycle through teacher, student set and room, and tour counts the rounds.
            // The fourth relation (j = 3) therefore takes the teacher after the first one,
            // wrapping at the end of that pool.
            const int tour = j / 3;
            std::string ref;
            if (j % 3 == 0) {
                ref = Numerote("teacher:T", (enseignant + tour) % p.enseignants);
            } else if (j % 3 == 1) {
                const int n = (ensemble + tour) % (diplomes * 3);
                const std::string d = Numerote("D", n / 3);
                ref = n % 3 == 0 ? "diploma:" + d : "part:" + d + Numerote("G", n % 3);
            } else {
                ref = Numerote("room:R", (salle + tour) % salles);
            }
            if (!ressources.empty()) ressources += ',';
            ressources += ref;
        }
        champs.emplace_back("resources", std::move(ressources));
        lignes.push_back(Ligne("course", "", std::move(champs)));
    }
    return lignes;
}

}  // namespace basegen
