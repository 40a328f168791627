// The timetable answers' reads by record number answer, over the whole sample base (parent and child
// courses, sites, room labels, part links, enrolments, unavailabilities), what the cursor routines they
// stand for answer from the current rows, and move no table's position (they run under the read-only mark).
#include "webserver/compose/lectures_krn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/verrou_xi.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/memos/textes_memo_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/acces_cours.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "timetable/reference/libelles.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/sites/sites.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"
#include "webserver/spacesettings/essai_echantillon_test.h"
#include "webserver/spacesettings/table_publication.h"

namespace {

// The fixture is built on the published sample base, and the constructor passes false to
// TEchantillonPublie.
class LecturesKrn : public essai_echantillon::TEchantillonPublie {
  protected:
    LecturesKrn() : TEchantillonPublie(false) {}

    // Record numbers 1 to a few past the last row of a table.
    static std::vector<std::uint32_t> Enregistrements(TypeTableXi Table) {
        std::vector<std::uint32_t> n;
        // Three numbers past the last row are included so that the reads are also checked on
        // missing records. With 10 rows this yields 1 to 13.
        for (std::uint32_t i = 1; i <= XiNombreArticles(Table) + 3; ++i)
            n.push_back(i);
        return n;
    }

    // This is the resource that the cursor walks have made current, read inside their callbacks.
    static std::uint32_t RessourceCourante() { return XiNumeroCourant(URessource::Table); }
};

// For each record number, the cursor routines run first on the current row. The by-number reads
// then run under the read-only mark and must give the same results.
TEST_F(LecturesKrn, LesRessourcesCommeLesParcoursParLeCurseur) {
    int liees = 0, indisponibilites = 0, civilites = 0;
    for (const std::uint32_t r : Enregistrements(URessource::Table)) {
        // The cursor routines, from the resource made current.
        const bool existe = RessourceExiste(r);
        std::vector<std::uint32_t> attenduesLiees;
        std::string civilite;
        // There are 53 slots so that a week number indexes its slot directly; slot 0 stays unused.
        std::vector<std::vector<std::int32_t>> attenduesIndispo(53);
        if (existe) {
            ASSERT_TRUE(XiLireNumero(URessource::Table, r));
            // The callback records each resource the walk makes current and returns false at every
            // step, just as the by-number walk below does.
            ParcourirRessourcesLiees(false, [&] {
                attenduesLiees.push_back(RessourceCourante());
                return false;
            });
            // The civility is taken from the current row's Civilite field, which is the same field
            // that CiviliteLue receives below by record number.
            civilite = TexteCiviliteRessources(static_cast<std::uint32_t>(URessource::Ligne()->Civilite));
            for (std::int32_t w = 1; w <= 52; ++w) {
                TypeDomaineHebdomadaire semaine;
                semaine.Inclure(w);
                // The kind passed here is 1, the same kind that IndisponibilitesLues receives
                // below, so both calls select the same rows for each week.
                ParcourirIndisponibilitesRessource(
                    [](void* d) {
                        static_cast<std::vector<std::int32_t>*>(d)->push_back(
                            VelDisponibiliteRessource::Ligne()->Numero);
                        return false;
                    },
                    &attenduesIndispo[w], 1, semaine, false);
            }
        }
        // This is read before the read-only scope and compared after it, so DiplomeDeRessource
        // must answer the same whether or not the cursor routines ran.
        const std::uint32_t diplome = DiplomeDeRessource(r);

        // From here to the end of the loop body every read runs under the read-only mark, so the
        // cursor routines must stay above this line.
        const TPorteeLectureSeuleXi lecture;
        EXPECT_EQ(RessourceExiste(r), existe) << r;
        std::vector<std::uint32_t> lues;
        ParcourirRessourcesLiees(r, false, [&lues](std::uint32_t n) {
            lues.push_back(n);
            return false;
        });
        EXPECT_EQ(lues, attenduesLiees) << r;
        EXPECT_EQ(DiplomeDeRessource(r), diplome) << r;
        // This is checked only for existing resources, because Lecteur().Ligne(r) has no row to
        // read for the others.
        if (existe)
            EXPECT_EQ(CiviliteLue(static_cast<std::uint32_t>(URessource::Lecteur().Ligne(r)->Civilite)),
                      civilite)
                << r;
        for (std::int32_t w = 1; w <= 52; ++w) {
            std::vector<std::int32_t> lues;
            IndisponibilitesLues(r, 1, w,
                                 [&lues](const TypeArticleIndisponibilite& l) { lues.push_back(l.Numero); });
            EXPECT_EQ(lues, attenduesIndispo[w]) << r << " week " << w;
            indisponibilites += static_cast<int>(lues.size());
        }
        liees += static_cast<int>(attenduesLiees.size());
        civilites += civilite.empty() ? 0 : 1;
    }
    // These counts stop the test from passing when nothing is compared. The base must give at
    // least one linked resource, one unavailability and one civility.
    EXPECT_GT(liees, 0);
    EXPECT_GT(indisponibilites, 0);
    EXPECT_GT(civilites, 0);
}

// For each student, the three cursor walks give the diplomas, parts and options that
// EnsemblesEleve must return for each kind.
TEST_F(LecturesKrn, LesEnsemblesDUnEleveCommeSesParcours) {
    int vus = 0;
    for (const std::uint32_t e : Enregistrements(UEleve::Table)) {
        std::vector<std::uint32_t> attendues[3];
        const auto noter = [](void* d) -> std::uint8_t {
            // Each walk makes the set's resource current, so the callback records the resource
            // table's current number and returns 0 at every step.
            static_cast<std::vector<std::uint32_t>*>(d)->push_back(XiNumeroCourant(URessource::Table));
            return 0;
        };
        ParcourirDiplomesEleve(e, noter, &attendues[0]);
        ParcourirPartiesEleve(e, noter, &attendues[1]);
        ParcourirOptionsEleve(e, noter, &attendues[2]);
        const TPorteeLectureSeuleXi lecture;
        EXPECT_EQ(EnsemblesEleve(e, GR_Diplome), attendues[0]) << e;
        EXPECT_EQ(EnsemblesEleve(e, GR_Partie), attendues[1]) << e;
        EXPECT_EQ(EnsemblesEleve(e, GR_Option), attendues[2]) << e;
        vus += static_cast<int>(attendues[0].size() + attendues[1].size() + attendues[2].size());
    }
    EXPECT_GT(vus, 0);
}

TEST_F(LecturesKrn, LesCoursCommeLesRoutinesDuCoursCourant) {
    int numerotes = 0, sites = 0;
    for (const std::uint32_t c : Enregistrements(VelCours::Table)) {
        // RendreCoursCourant is false for the numbers past the last course. The memo is then empty
        // and both week loops are skipped.
        const bool existe = RendreCoursCourant(c);
        const std::string memo = existe ? LibelleMemoCours(1) : std::string();
        std::vector<std::int32_t> numeros(53, 0);
        std::vector<std::uint32_t> sitesAttendus(53, 0);
        std::vector<std::vector<std::uint32_t>> listesAttendues(53);
        std::vector<bool> uniques(53, false);
        for (std::int32_t w = 1; w <= 52 && existe; ++w) {
            TypeDomaineHebdomadaire semaine;
            semaine.Inclure(w);
            // The course is made current again before each step because the previous week may have
            // moved the cursor to the linked course.
            ASSERT_TRUE(RendreCoursCourant(c));
            const std::uint32_t lie = ChercherCoursLieSurSemaine(semaine);
            if (lie != 0 && RendreCoursCourant(lie)) numeros[w] = NumeroSeanceCours(semaine);
            // The linked course's numbering moved the cursor, and SiteDuCours reads the current
            // course, so course c is made current again.
            ASSERT_TRUE(RendreCoursCourant(c));
            TypeListeNumeros liste;
            ListeNumerosInitialiser(liste);
            // This is the cursor form of SiteDuCours, which reads the current course. Its return
            // value, the site and the list are kept to compare with the by-number form below.
            uniques[w] = ObtenirSites().SiteDuCours(sitesAttendus[w], &liste, semaine);
            listesAttendues[w].assign(liste.Elements, liste.Elements + liste.Nombre);
            ListeNumerosLiberer(liste);
        }
        const TPorteeLectureSeuleXi lecture;
        if (existe) EXPECT_EQ(MemoCoursLu(c, 1), memo) << c;
        for (std::int32_t w = 1; w <= 52 && existe; ++w) {
            TypeDomaineHebdomadaire semaine;
            semaine.Inclure(w);
            EXPECT_EQ(NumeroCoursLieLu(c, w), numeros[w]) << c << " week " << w;
            std::uint32_t site = 0;
            TypeListeNumeros liste;
            ListeNumerosInitialiser(liste);
            // This by-number overload receives c directly and must agree with the cursor form on
            // the return value, the site and the list.
            EXPECT_EQ(ObtenirSites().SiteDuCours(c, site, &liste, semaine), uniques[w]) << c << " week " << w;
            EXPECT_EQ(site, sitesAttendus[w]) << c << " week " << w;
            EXPECT_EQ(std::vector<std::uint32_t>(liste.Elements, liste.Elements + liste.Nombre),
                      listesAttendues[w])
                << c << " week " << w;
            ListeNumerosLiberer(liste);
            numerotes += numeros[w] != 0 ? 1 : 0;
            sites += listesAttendues[w].empty() ? 0 : 1;
        }
    }
    // The base must yield at least one numbered linked session and one week that has sites, or the
    // comparisons above prove nothing.
    EXPECT_GT(numerotes, 0);
    EXPECT_GT(sites, 0);
}

TEST_F(LecturesKrn, LeLibelleLongDUneSalleCommeLaRechercheParLaCle) {
    using U = UniteLibellesSalles;
    namespace cl = champs_libelle;
    int trouves = 0;
    for (const std::uint32_t r : Enregistrements(URessource::Table)) {
        // The expected answer comes from a cursor key search on the table's own row buffer. It
        // counts as found only when XiStatut is 1 and the row's resource equals r.
        std::memset(U::Table, 0, static_cast<std::size_t>(U::TailleLigne));
        reference::EcrireI32(U::Table, cl::Ressource, static_cast<std::int32_t>(r));
        XiChercherParCle(U::Table, cl::CleRessource);
        const bool attendu =
            XiStatut == 1 && static_cast<std::uint32_t>(reference::LireI32(U::Table, cl::Ressource)) == r;
        const std::string libelle =
            attendu ? reference::LireChaine(U::Table, cl::Libelle, cl::LongueurLibelle) : "";
        // The by-number read runs after the cursor search and under the read-only mark.
        const TPorteeLectureSeuleXi lecture;
        std::string lu;
        EXPECT_EQ(LibelleLongSalleLu(r, lu), attendu) << r;
        EXPECT_EQ(lu, libelle) << r;
        // Only non-empty labels count, so a base whose labels are all blank fails the check below.
        trouves += attendu && !libelle.empty() ? 1 : 0;
    }
    EXPECT_GT(trouves, 0);
}

}  // namespace
