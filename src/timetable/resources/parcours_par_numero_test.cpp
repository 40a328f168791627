// The walks by record number against the walks from the current row, on the sample base: the same rows in
// the same order (the related resources in both modes, the containing resources, a student's diplomas, parts
// and options, a resource's students, the resources of a kind by name and by code, the students by key), the
// same stop; a resource's diploma, multiple room flag, headcount, civility and password, a student's birth
// date, read by number as from the current row; and the reads by number run read-only, so they move no
// table's position.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dataengines/xi/methode.h"
#include "dataengines/xi/verrou_xi.h"
#include "timetable/base/echantillon_test.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"

namespace {

using TNumeros = std::vector<std::uint32_t>;

// Plain walk routine that appends the record number current at each call to the TNumeros behind
// Donnee. Its 0 lets the walk run to the end.
std::uint8_t NoterRessourceCouranteParcours(void* Donnee) {
    static_cast<TNumeros*>(Donnee)->push_back(XiNumeroCourant(URessource::Table));
    return 0;
}

// The same for the students table, for the walks that make a student row current.
std::uint8_t NoterEleveCourantParcours(void* Donnee) {
    static_cast<TNumeros*>(Donnee)->push_back(XiNumeroCourant(UEleve::Table));
    return 0;
}

// Collects student record numbers through a member method, for the student walk that takes a
// method rather than a plain routine. The argument is ignored, and the 0 keeps the walk going.
struct TNoteElevesParcours {
    TNumeros Numeros;
    std::intptr_t Noter(void*) {
        Numeros.push_back(XiNumeroCourant(UEleve::Table));
        return 0;
    }
};

// The record number of every row that Toutes(0) yields, in that order. The tests use it to loop
// over every resource or student of the sample base.
template <class L>
TNumeros TousLesNumerosParcours(const TLecteurLignes<L>& Lecteur) {
    TNumeros numeros;
    for (const TLigneLue<L> l : Lecteur.Toutes(0))
        numeros.push_back(l.Numero);
    return numeros;
}

// Each test loads the sample base under its own name and frees it afterwards, so every test starts
// from the same rows.
class ParcoursParNumero : public testing::Test {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base_, "parcours_par_numero")); }
    void TearDown() override { echantillon::Liberer("parcours_par_numero"); }

    TVelNetBase base_;
};

// For each resource and both modes, the walk from the current row gives the expected list. The
// walk by number must give the same list, stop at once when the action answers True, and move no
// position.
TEST_F(ParcoursParNumero, RessourcesLieesCommeDepuisLaRessourceCourante) {
    int visites = 0, contenants = 0;
    for (const std::uint32_t r : TousLesNumerosParcours(URessource::Lecteur())) {
        for (const bool mode : {false, true}) {
            SCOPED_TRACE(testing::Message() << "resource " << r << " mode " << mode);
            ASSERT_TRUE(XiLireNumero(URessource::Table, r));
            TNumeros attendu;
            ParcourirRessourcesLiees(mode, [&attendu] {
                attendu.push_back(XiNumeroCourant(URessource::Table));
                return false;
            });
            // The cursor walk must leave resource r current, so that the comparisons below start
            // from the same row.
            EXPECT_EQ(XiNumeroCourant(URessource::Table), r);
            TNumeros obtenu;
            bool arrete = false;
            std::uint32_t premier = 0;
            {
                // The walks by number run inside this read-only scope, where the test expects them
                // to read without moving any table's position.
                const TPorteeLectureSeuleXi lectureSeule;
                EXPECT_FALSE(ParcourirRessourcesLiees(r, mode, [&obtenu](std::uint32_t n) {
                    obtenu.push_back(n);
                    return false;
                }));
                // The action's True stops the walk at once.
                arrete = ParcourirRessourcesLiees(r, mode, [&premier](std::uint32_t n) {
                    premier = n;
                    return true;
                });
            }
            EXPECT_EQ(obtenu, attendu);
            // With no related rows the stopping walk never calls its action and answers False.
            // Otherwise it stops on the first row: an expected list {7, 9} must give premier 7.
            EXPECT_EQ(arrete, !attendu.empty());
            EXPECT_EQ(premier, attendu.empty() ? 0u : attendu.front());
            visites += static_cast<int>(obtenu.size());
        }
        // Containing resources of every kind from 0 to kNombreGenresRessources - 1, read once from
        // r as the current row and once by number.
        for (TypeGenreRessource genre = 0; genre < kNombreGenresRessources; ++genre) {
            ASSERT_TRUE(XiLireNumero(URessource::Table, r));
            TNumeros attendu;
            ParcourirRessourcesContenant(genre, [&attendu] {
                attendu.push_back(XiNumeroCourant(URessource::Table));
                return false;
            });
            TNumeros obtenu;
            // The scope ends with each pass of the loop, so the next XiLireNumero runs outside it.
            const TPorteeLectureSeuleXi lectureSeule;
            ParcourirRessourcesContenant(r, genre, [&obtenu](std::uint32_t n) {
                obtenu.push_back(n);
                return false;
            });
            EXPECT_EQ(obtenu, attendu) << "containing kind " << int{genre};
            contenants += static_cast<int>(obtenu.size());
        }
    }
    // Every comparison above also passes on empty lists, so these checks require the sample base
    // to give at least one related row and one containing row.
    EXPECT_GT(visites, 0);
    EXPECT_GT(contenants, 0);
}

// For each resource, the values read from the current row are read again by number in a read-only
// scope and must match, the masked password included.
TEST_F(ParcoursParNumero, LecturesDUneRessourceCommeLaLigneCourante) {
    int civilites = 0;
    for (const std::uint32_t r : TousLesNumerosParcours(URessource::Lecteur())) {
        SCOPED_TRACE(testing::Message() << "resource " << r);
        ASSERT_TRUE(XiLireNumero(URessource::Table, r));
        const std::uint32_t diplome = DiplomeDeRessourceCourante();
        const bool multiple = EstSalleMultiple();
        const std::int32_t effectif = EffectifRessource();
        std::string civilite, motDePasse, masque;
        LibelleCiviliteRessource(civilite);
        MotDePasseRessource(false, motDePasse);
        MotDePasseRessource(true, masque);
        // Counts the resources with a non-empty civility, so the test fails if the sample base has
        // none.
        civilites += civilite.empty() ? 0 : 1;

        const TPorteeLectureSeuleXi lectureSeule;
        EXPECT_EQ(DiplomeDeRessource(r), diplome);
        EXPECT_EQ(EstSalleMultiple(r), multiple);
        EXPECT_EQ(EffectifRessource(r), effectif);
        std::string texte;
        LibelleCiviliteRessource(r, texte);
        EXPECT_EQ(texte, civilite);
        MotDePasseRessource(r, false, texte);
        EXPECT_EQ(texte, motDePasse);
        MotDePasseRessource(r, true, texte);
        EXPECT_EQ(texte, masque);
    }
    EXPECT_GT(civilites, 0);
    // Record number 0 stands for no resource. Texte starts as "x" to show that the civility read
    // clears it; 0 is also not a multiple room and has headcount 0.
    const TPorteeLectureSeuleXi lectureSeule;
    std::string texte = "x";
    LibelleCiviliteRessource(0, texte);
    EXPECT_EQ(texte, "");
    EXPECT_FALSE(EstSalleMultiple(0));
    EXPECT_EQ(EffectifRessource(0), 0);
}

// A student's diplomas, parts and options from the walk routines must equal EnsemblesEleve. Then
// each resource's students of every kind must equal ElevesRessource.
TEST_F(ParcoursParNumero, InscriptionsCommeLesParcoursDuCurseur) {
    using TParcours = bool (*)(std::uint32_t, TypeRoutineRessource, void*);
    // Pairs each kind with the walk that lists that kind for a student, so that one loop checks
    // all three.
    const struct {
        TypeGenreRessource Genre;
        TParcours Parcours;
    } genres[] = {{GR_Diplome, &ParcourirDiplomesEleve},
                  {GR_Partie, &ParcourirPartiesEleve},
                  {GR_Option, &ParcourirOptionsEleve}};
    int inscriptions = 0;
    int dates = 0;
    for (const std::uint32_t e : TousLesNumerosParcours(UEleve::Lecteur())) {
        ASSERT_TRUE(XiLireNumero(UEleve::Table, e));
        // The birth date is read from the current student, then by number in a read-only scope.
        const std::string date = DateNaissanceEleveCourant();
        {
            const TPorteeLectureSeuleXi lectureSeule;
            EXPECT_EQ(DateNaissanceEleve(e), date) << "student " << e;
        }
        dates += date.empty() ? 0 : 1;
        for (const auto& g : genres) {
            TNumeros attendu;
            g.Parcours(e, &NoterRessourceCouranteParcours, &attendu);
            const TPorteeLectureSeuleXi lectureSeule;
            EXPECT_EQ(EnsemblesEleve(e, g.Genre), attendu) << "student " << e << " kind " << int{g.Genre};
            inscriptions += static_cast<int>(attendu.size());
        }
    }
    EXPECT_GT(inscriptions, 0);
    EXPECT_GT(dates, 0);
    // For every resource and kind, ParcourirElevesRessource must give the same students, in the
    // same order, as ElevesRessource.
    for (const std::uint32_t r : TousLesNumerosParcours(URessource::Lecteur())) {
        for (TypeGenreRessource genre = 0; genre < kNombreGenresRessources; ++genre) {
            TNumeros attendu;
            ParcourirElevesRessource(genre, r, &NoterEleveCourantParcours, &attendu);
            const TPorteeLectureSeuleXi lectureSeule;
            EXPECT_EQ(ElevesRessource(genre, r), attendu) << "resource " << r << " kind " << int{genre};
        }
    }
}

// The lists of a kind by name and by code, and the students in the order of each key, must match
// the cursor walks.
TEST_F(ParcoursParNumero, ListesCommeLesParcoursDuCurseur) {
    for (TypeGenreRessource genre = 0; genre < kNombreGenresRessources; ++genre) {
        TNumeros parNom, parCode;
        ParcourirRessourcesGenreParNom(genre, &NoterRessourceCouranteParcours, &parNom);
        ParcourirRessourcesGenreParCode(genre, &NoterRessourceCouranteParcours, &parCode);
        const TPorteeLectureSeuleXi lectureSeule;
        EXPECT_EQ(RessourcesGenreParNom(genre), parNom) << int{genre};
        EXPECT_EQ(RessourcesGenreParCode(genre), parCode) << int{genre};
    }
    // Keys run from 0 to NombreCles inclusive, and each must give at least one student.
    for (std::int32_t cle = 0; cle <= UEleve::NombreCles; ++cle) {
        TNoteElevesParcours note;
        // MethodeDe binds Noter to note, so the walk calls the member on that object.
        ParcourirEleves(cle, MethodeDe<&TNoteElevesParcours::Noter>(&note), nullptr);
        EXPECT_FALSE(note.Numeros.empty());
        const TPorteeLectureSeuleXi lectureSeule;
        EXPECT_EQ(ElevesParCle(cle), note.Numeros) << cle;
    }
    const TPorteeLectureSeuleXi lectureSeule;
    // A key past NombreCles gives an empty list.
    EXPECT_TRUE(ElevesParCle(UEleve::NombreCles + 1).empty());
}

}  // namespace
