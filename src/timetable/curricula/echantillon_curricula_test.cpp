// The sample base's subjects, typologies, curricula, modules and their relations read into the replica: each
// row's fields equal those its manifest lists (references as the referenced row's table and number), and the
// subject counter equals the manifest's.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "timetable/base/echantillon_test.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/curricula/vel_apport_matiere.h"
#include "timetable/curricula/vel_cursus.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/curricula/vel_relation_apport_periode.h"
#include "timetable/curricula/vel_relation_cursus_module.h"
#include "timetable/curricula/vel_relation_matieres.h"
#include "timetable/curricula/vel_relation_ressource_matiere.h"
#include "timetable/curricula/vel_typologie_cours.h"

using namespace curricula;
using echantillon::TChamps;

namespace {

using echantillon::Ref;

// Renders an integer as decimal text, so numeric fields compare as strings against the manifest's
// values.
std::string N(int64_t V) {
    return std::to_string(V);
}

// Each reader passes the fixed width of its own text field, for example 13 for a typology name and
// 81 for a subject identifier.
std::string Texte(const uint8_t* Champ, size_t Taille) {
    return LireTexteCourt(Champ, Taille);
}

// The fields of the row whose number is Article, named as the manifest names them; empty when absent.
using TLecteur = std::function<TChamps(uint32_t Article)>;

// Maps each manifest tag to the reader for its table; the test skips rows whose tag has no entry
// here.
std::map<std::string, TLecteur> Lecteurs() {
    std::map<std::string, TLecteur> l;
    l[".TYP"] = [](uint32_t A) -> TChamps {
        // The Ligne call takes no number, so it is read only after this lookup succeeds; a failed
        // lookup returns no fields, which cannot match a manifest row that lists fields.
        if (!TrouverTypologieParNumero(A)) return {};
        const TypeArticleTypologie* r = LigneTypologie();
        return {{"nom", Texte(r->Nom, 13)},
                {"couleur", N(r->Couleur)},
                {"valeur", N(r->ValeurTypologie)},
                {"genre", N(r->GenreTypologie)}};
    };
    l[".MAT"] = [](uint32_t A) -> TChamps {
        if (!TrouverMatiereParNumero(A)) return {};
        const TypeArticleMatiere* r = LigneMatiere();
        return {{"code", Texte(r->Code, 17)},
                {"identifiant", Texte(r->Identifiant, 81)},
                {"nom", Texte(r->Nom, 31)},
                {"nomLong", Texte(r->NomLong, 66)},
                {"couleur", N(r->Couleur)},
                {"presence", N(r->Presence)},
                {"codeUtilisateur", Texte(r->CodeUtilisateur, 4)},
                {"numeroExterne", N(r->NumeroExterne)}};
    };
    l[".RLM"] = [](uint32_t A) -> TChamps {
        if (!TrouverRelationMatieresParNumero(A)) return {};
        const TypeArticleRelationMatieres r = *LigneRelationMatieres();
        // References are turned into network numbers and written as table plus number, the same
        // form the manifest uses for referenced rows.
        return {{"matiere1", Ref(".MAT", NumeroReseauMatiere(r.Matiere1))},
                {"matiere2", Ref(".MAT", NumeroReseauMatiere(r.Matiere2))}};
    };
    // Curricula and modules share one row type with the same name and code fields, so one factory
    // serves both and Module picks which lookup and row it reads.
    const auto cursus = [](bool Module) {
        return [Module](uint32_t A) -> TChamps {
            if (!(Module ? TrouverModuleParNumero(A) : TrouverCursusParNumero(A))) return {};
            const TypeArticleCursus* r = Module ? LigneModule() : LigneCursus();
            return {{"nom", Texte(r->Nom, 31)}, {"code", Texte(r->Code, 21)}};
        };
    };
    l[".CUR"] = cursus(false);
    l[".MDL"] = cursus(true);
    l[".PAM"] = [](uint32_t A) -> TChamps {
        if (!TrouverApportMatiereParNumero(A)) return {};
        const TypeArticleApportMatiere r = *LigneApportMatiere();
        // The element's table follows GenreApport: kApportCursus gives a .CUR reference,
        // kApportModule gives a .MDL reference, and any other value gives "?".
        const std::string element =
            r.GenreApport == kApportCursus   ? Ref(".CUR", NumeroReseauCursus(r.Element))
            : r.GenreApport == kApportModule ? Ref(".MDL", NumeroReseauModule(r.Element))
                                             : "?";
        return {{"valeur", N(r.ValeurApport)},
                {"matiere", Ref(".MAT", NumeroReseauMatiere(r.Matiere))},
                {"genre", N(r.GenreApport)},
                {"element", element},
                {"typologie", Ref(".TYP", NumeroReseauTypologie(r.Typologie))}};
    };
    l[".RRM"] = [](uint32_t A) -> TChamps {
        if (!TrouverRelationRessourceMatiereParNumero(A)) return {};
        const TypeArticleRelationRessourceMatiere r = *LigneRelationRessourceMatiere();
        return {{"genre", N(r.GenreRessource)},
                {"ressource", Ref(".RES", NumeroReplique(kIndiceRessources, r.Ressource))},
                {"matiere", Ref(".MAT", NumeroReseauMatiere(r.Matiere))}};
    };
    l[".RCM"] = [](uint32_t A) -> TChamps {
        if (!TrouverRelationCursusModuleParNumero(A)) return {};
        const TypeArticleRelationCursusModule r = *LigneRelationCursusModule();
        return {{"cursus", Ref(".CUR", NumeroReseauCursus(r.Cursus))},
                {"module", Ref(".MDL", NumeroReseauModule(r.Module))}};
    };
    l[".RAP"] = [](uint32_t A) -> TChamps {
        if (!TrouverRelationApportPeriodeParNumero(A)) return {};
        const TypeArticleRelationApportPeriode r = *LigneRelationApportPeriode();
        return {{"ressource", Ref(".RES", NumeroReplique(kIndiceRessources, r.Ressource))},
                {"apport", Ref(".PAM", NumeroReseauApportMatiere(r.Apport))},
                {"calendrier", Ref(".CAL", NumeroReplique(kIndiceCalendriers, r.Calendrier))},
                {"periode", N(r.Periode)},
                {"coche", N(r.Coche)}};
    };
    return l;
}

TEST(EchantillonCurricula, RowsEqualTheManifest) {
    TVelNetBase base;
    // Counters are zeroed before loading, so the counter checked below counts only what this
    // sample loads.
    CompteursTables().fill(0);
    // If loading fails fatally, the test stops here rather than comparing rows against an empty
    // replica.
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_curricula"));

    const std::map<std::string, TLecteur> lecteurs = Lecteurs();
    std::map<std::string, int> lignes;
    for (const std::string& ligne : echantillon::LignesManifeste()) {
        std::istringstream l(ligne);
        std::string mot, tag, symbole;
        // Each manifest line starts with a keyword. Only "counter" and "row" lines are used; any
        // other line is skipped.
        l >> mot;
        if (mot == "counter") {
            int indice = 0, valeur = 0;
            l >> indice >> valeur;
            // Only the counter of the subject table is compared; counter lines for other tables
            // are read and ignored.
            if (indice == kTablesReplique[VelMatiere::IndiceTable].IndiceCompteur) {
                EXPECT_EQ(CompteursTables()[static_cast<size_t>(indice)], valeur);
            }
            continue;
        }
        if (mot != "row") continue;
        uint32_t article = 0;
        // A row line holds the tag, the row number and a symbol, then the fields. The symbol
        // serves only to label a failing comparison.
        l >> tag >> article >> symbole;
        auto it = lecteurs.find(tag);
        if (it == lecteurs.end()) continue;
        // The manifest's fields pass through VersCP1252 before they are compared with the
        // replica's text.
        EXPECT_EQ(it->second(article), echantillon::VersCP1252(echantillon::LireChamps(l)))
            << tag << " " << article << " " << symbole;
        // Rows are counted only for tags that have a reader, so skipped tables do not raise these
        // totals.
        ++lignes[tag];
    }
    // Nine tags have readers, so this fails if any table has no rows in the manifest. Five subject
    // rows and two period-contribution relations are expected.
    EXPECT_EQ(lignes.size(), 9u);
    EXPECT_EQ(lignes[".MAT"], 5);
    EXPECT_EQ(lignes[".RAP"], 2);

    // Releases the loaded sample. An earlier fatal assertion returns before this line is reached.
    echantillon::Liberer("echantillon_curricula");
}

}  // namespace
