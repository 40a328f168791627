// The presence domain over a replica in local mode: resources and partitions created through the resources'
// operations, courses, relations, subjects and students added by hand.
#include "webserver/compose/domaine_presence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "dataengines/xi/verrou_xi.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/partitions/essai_partitions_test.h"
#include "timetable/reference/libelles.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/xml_donnees.h"

namespace {

using essai_relations::Semaines;

class DomaineDePresence : public essai_partitions::TPartitionsEssai {
  protected:
    void SetUp() override {
        NumerosTables().fill(-1);
        InstallerTablePublication();
        TPartitionsEssai::SetUp();
        InitialiserParametresPublication();
        publiee_ = Matiere(true);
        cachee_ = Matiere(false);
    }
    void TearDown() override {
        TPartitionsEssai::TearDown();
        RoutinesTables() = {};
    }

    std::uint32_t Matiere(bool Publiee) {
        TypeArticleMatiere* l = LigneMatiere();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++matieres_;
        l->NumeroExterne = static_cast<std::uint32_t>(matieres_);
        const std::string nom = "M" + std::to_string(matieres_);  // distinct names: a unique key
        l->Nom[0] = static_cast<std::uint8_t>(nom.size());
        std::memcpy(l->Nom + 1, nom.data(), nom.size());
        l->Presence = Publiee ? 1 : 0;
        EXPECT_TRUE(XiAjouter(VelMatiere::Table));
        return XiNumeroCourant(VelMatiere::Table);
    }
    // A placed course of a subject, related to a resource over the weeks.
    std::uint32_t CoursDe(std::uint32_t Ressource_, const TypeDomaineHebdomadaire& S, bool Publie = true,
                          essai_relations::TCoursEssai C = {}) {
        const std::uint32_t c = lignes_.Cours(C);
        EXPECT_TRUE(XiLireNumero(VelCours::Table, c));
        LigneCours()->Matiere = Publie ? publiee_ : cachee_;
        EXPECT_TRUE(XiModifier(VelCours::Table));
        lignes_.Relation(Ressource_, c, S);
        return c;
    }
    std::uint32_t Eleve(std::int32_t Numero, const std::string& Nom) {
        TypeArticleEleve* l = UEleve::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = Numero;
        l->Identifiant = Numero;
        l->Nom.Affecter(Nom);
        l->Prenom.Affecter("Ana");
        EXPECT_TRUE(XiAjouter(UEleve::Table));
        return XiNumeroCourant(UEleve::Table);
    }
    void Inscrire(std::uint32_t Ressource_, TypeGenreRessource Genre, std::uint32_t E) {
        TypeArticleRelationEleve* l = URelationEleve::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++inscriptions_;
        l->Genre = Genre;
        l->Ressource = static_cast<std::int32_t>(Ressource_);
        l->Eleve = static_cast<std::int32_t>(E);
        EXPECT_TRUE(XiAjouter(URelationEleve::Table));
    }

    static std::string Composer(std::uint32_t Numero, std::int64_t Genre, std::uint32_t Position = 0) {
        const auto p = [](const char* Nom, std::int64_t V) {
            return std::string("<") + Nom + " T=\"1\"><![CDATA[" + std::to_string(V) + "]]></" + Nom + ">";
        };
        TDocumentXml requete =
            TXmlDonnees::CreerDocument("<R>" + p("NumeroRessource", Numero) + p("GenreRessource", Genre) +
                                           p("PositionRessource", Position) + "</R>",
                                       "", false);
        TDocumentXml reponse = TXmlDonnees::CreerDocument("<A/>", "", false);
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerDomaineDePresence(TVueReplique{}, requete->document_element(), reponse->document_element());
        std::ostringstream texte;
        reponse->document_element().print(texte, "", pugi::format_raw);
        return texte.str();
    }
    static std::string Infos(const TypeDomaineHebdomadaire& S, const std::string& Nom) {
        std::string semaines(52, '0');
        for (std::int32_t w = 1; w <= 52; ++w)
            if (S.Contient(w)) semaines[static_cast<std::size_t>(w - 1)] = '1';
        return "<A><INFOSRESSOURCE><DOMAINEPRESENCE T=\"8\"><![CDATA[" + semaines +
               "]]></DOMAINEPRESENCE><NOMRESSOURCE T=\"3\"><![CDATA[" + Nom +
               "]]></NOMRESSOURCE></INFOSRESSOURCE></A>";
    }

    essai_relations::TLignesEssai lignes_;
    std::uint32_t publiee_ = 0;
    std::uint32_t cachee_ = 0;
    std::int32_t matieres_ = 0;
    std::int32_t inscriptions_ = 0;
};

TEST_F(DomaineDePresence, CoursRetenus) {
    const std::uint32_t prof = Ressource(GR_Enseignant, "Dupont");
    CoursDe(prof, Semaines({1, 2, 3}));
    CoursDe(prof, Semaines({10}), false);                               // subject not published
    CoursDe(prof, Semaines({11}), true, {.Genre = GC_Parent});          // a parent
    CoursDe(prof, Semaines({12}), true, {.Etat = 0});                   // not placed
    CoursDe(prof, Semaines({3, 4}), true, {.Domaine = Semaines({4})});  // the course's own weeks count
    EXPECT_EQ(DomaineDePresenceRessource(prof), Semaines({1, 2, 3, 4}));
    EXPECT_EQ(Composer(prof, 0), Infos(Semaines({1, 2, 3, 4}), "Dupont"));
    // A row that does not exist, or of another kind than asked: empty; a kind above 3: nothing.
    EXPECT_EQ(Composer(999, 0), Infos({}, ""));
    EXPECT_EQ(Composer(prof, 3), Infos({}, ""));
    EXPECT_EQ(Composer(prof, 1), Infos({}, ""));
    EXPECT_EQ(Composer(prof, 4), "<A/>");
    // A number that is not a cardinal reads as 0, as every reader of the requests has it.
    EXPECT_EQ(Composer(prof, -1), Composer(prof, 0));
}

TEST_F(DomaineDePresence, DiplomeAvecSesPartiesEtOptions) {
    const std::uint32_t d = Ressource(GR_Diplome, "Licence");
    const std::uint32_t td1 = Ressource(GR_Partie, "TD1", Partition(d, "TD"));
    const std::uint32_t latin = Ressource(GR_Option, "Latin", PartitionSansNom(d));
    CoursDe(d, Semaines({1}));
    CoursDe(td1, Semaines({2}));
    CoursDe(latin, Semaines({3}));
    EXPECT_EQ(Composer(d, 1, 0), Infos(Semaines({1, 2, 3}), "Licence avec ses parties et options"));
    EXPECT_EQ(Composer(d, 1, 1), Infos(Semaines({1}), "Licence"));
    EXPECT_EQ(Composer(td1, 1, 1), Infos(Semaines({2}), "TD1"));
    // With the diploma's courses on, a part shows the diploma's weeks too.
    DefinirBooleen(ChercherNoeudPublication(0, "Ressource", 1), "AvecLesCoursDuDiplome", 0, true);
    EXPECT_EQ(Composer(td1, 1, 1), Infos(Semaines({1, 2}), "TD1"));

    // A student: his diplomas, parts and options; a resource row when a position is given.
    const std::uint32_t e = Eleve(7, "Bon");
    Inscrire(d, GR_Diplome, e);
    Inscrire(td1, GR_Partie, e);
    EXPECT_EQ(DomaineDePresenceEleve(e), Semaines({1, 2}));
    EXPECT_EQ(Composer(e, 2, 0), Infos(Semaines({1, 2}), "Tous les cours de Bon Ana"));
    EXPECT_EQ(Composer(latin, 2, 1), Infos(Semaines({3}), "Latin"));
}

}  // namespace

namespace {

TEST_F(DomaineDePresence, LibelleLongDUneSalle) {
    const std::uint32_t salle = Ressource(GR_Salle, "A101");
    const std::uint32_t autre = Ressource(GR_Salle, "B201");
    CoursDe(salle, Semaines({6}));
    // Each room got its empty label row when it was created; the first one's is filled.
    ASSERT_TRUE(DefinirLibelleSalle(salle, "Salle de cours A101"));

    const std::string sans = Infos(Semaines({6}), "A101");
    EXPECT_EQ(Composer(salle, 3), sans);  // the setting is off by default
    DefinirBooleen(ChercherNoeudPublication(0, "Ressource", 3), "AfficherLibelleLongSurBandeau", 0, true);
    EXPECT_EQ(Composer(salle, 3), sans.substr(0, sans.size() - std::string("</INFOSRESSOURCE></A>").size()) +
                                      "<NOMLONGRESSOURCE T=\"3\"><![CDATA[Salle de cours "
                                      "A101]]></NOMLONGRESSOURCE></INFOSRESSOURCE></A>");
    // Another room created here has an empty label.
    const std::string vide = Infos({}, "B201");
    EXPECT_EQ(Composer(autre, 3),
              vide.substr(0, vide.size() - std::string("</INFOSRESSOURCE></A>").size()) +
                  "<NOMLONGRESSOURCE T=\"3\"><![CDATA[]]></NOMLONGRESSOURCE></INFOSRESSOURCE></A>");
}

}  // namespace
