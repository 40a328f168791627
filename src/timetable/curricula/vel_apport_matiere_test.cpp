// Curriculum modules, subject contributions and their periods: refused records with their texts and titles,
// records both ways, the old contribution formats, the deletions and their cascades in both modes, the
// period creation on an existing pair, and every verifier's text and correction.
#include "timetable/curricula/vel_apport_matiere.h"
#include "timetable/curricula/vel_cursus.h"
#include "timetable/curricula/vel_matiere.h"
#include "timetable/curricula/vel_relation_apport_periode.h"
#include "timetable/curricula/vel_relation_cursus_module.h"
#include "timetable/curricula/vel_typologie_cours.h"

#include <gtest/gtest.h>

#include <optional>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "foundation/results/options_verification.h"
#include "timetable/curricula/essai_curricula_test.h"

using namespace essai_curricula;
using namespace curricula;
using Octets = std::vector<uint8_t>;

namespace {

// Articles of the small base every case starts from.
constexpr uint32_t kTypAucun = 28, kTypCours = 56, kTypTD = 84, kTypOption = 112;
// Each constant is the network Numero an article of the base is created under, and the value later
// passed to the lookups and orders that name it.
constexpr uint32_t kMat = 228;
// The curriculum and the first module share Numero 52; they live in different tables, and a
// contribution tells them apart by its GenreApport (0 for kCur, 2 for kMdl).
constexpr uint32_t kCur = 52, kMdl = 52, kMdl2 = 104;
constexpr uint32_t kPartie = 560, kOption = 1120, kEnseignant = 1680;
constexpr uint32_t kCal = 131;

// A 28-byte typology record: the name in the 13-character text at 0, two fixed integers at 16 and
// 20, and the kind byte at 24. The kinds used below are Aucun 0, Cours 1, TD 2 and Option 3; the
// verifier cases show that a contribution on "Aucun" is refused while "Option" passes.
TEnregistrement Typologie(const std::string& Nom, uint8_t Genre) {
    return TEnregistrement(28).Texte(0, 13, Nom).Entier(16, 0xFF00000F).Entier(20, 2).Octet(24, Genre);
}
// Name at 81 and external number at 176 unique, kind at 180.
TEnregistrement Ressource(uint8_t Genre) {
    // The counter is static and never reset, so every call in the process gets a new name ("R1",
    // "R2"...) and external number, and the two unique keys of the resources never collide across
    // cases.
    static uint32_t n = 0;
    ++n;
    return TEnregistrement(560).Texte(81, 31, "R" + std::to_string(n)).Entier(176, n).Octet(180, Genre);
}
// A record in the current 20-byte layout of TNetRelationApportMatiere: ValeurApport at 0, subject
// Numero at 4, GenreApport as one byte at 8, element Numero at 12, typology Numero at 16 (0 for
// none).
TEnregistrement Apport(uint32_t Valeur, uint32_t Matiere, uint8_t Genre, uint32_t Element, uint32_t Typo) {
    return TEnregistrement(20)
        .Entier(0, Valeur)
        .Entier(4, Matiere)
        .Octet(8, Genre)
        .Entier(12, Element)
        .Entier(16, Typo);
}
// A 20-byte period record: resource Numero at 0, contribution Numero at 4, calendar Numero at 8,
// period number at 12, tick byte at 16. The request case compares a sent creation against this
// same layout.
TEnregistrement Periode(uint32_t Ressource_, uint32_t Apport_, uint32_t Calendrier, uint32_t P,
                        uint8_t Coche) {
    return TEnregistrement(20)
        .Entier(0, Ressource_)
        .Entier(4, Apport_)
        .Entier(8, Calendrier)
        .Entier(12, P)
        .Octet(16, Coche);
}

// Typologies, a subject, a curriculum, two modules, a part, an option, a teacher and a calendar.
void Referentiel(TBaseCurricula& B) {
    // Everything a contribution or period refers to is created here first, because a record naming
    // a missing reference is refused, as the first case shows.
    B.Creer(kIndiceTypologies, kTypAucun, Typologie("Aucun", 0));
    B.Creer(kIndiceTypologies, kTypCours, Typologie("Cours", 1));
    B.Creer(kIndiceTypologies, kTypTD, Typologie("TD", 2));
    B.Creer(kIndiceTypologies, kTypOption, Typologie("Option", 3));
    B.Creer(kIndiceMatieres, kMat, TEnregistrement(228).Texte(98, 31, "Maths").Entier(224, 1));
    B.Creer(kIndiceCursus, kCur, TEnregistrement(52).Texte(0, 31, "L1"));
    B.Creer(kIndiceModules, kMdl, TEnregistrement(52).Texte(0, 31, "Algo"));
    B.Creer(kIndiceModules, kMdl2, TEnregistrement(52).Texte(0, 31, "Web"));
    // Resource kinds 3, 4 and 0 stand for the part, the option and the teacher the comments name;
    // the period verifiers treat them differently (a teacher's period is removed).
    B.Creer(kIndiceRessources, kPartie, Ressource(3));
    B.Creer(kIndiceRessources, kOption, Ressource(4));
    B.Creer(kIndiceRessources, kEnseignant, Ressource(0));
    B.Creer(kIndiceCalendriers, kCal, TEnregistrement(131).Texte(0, 31, "Cal"));
}

// The number of rows currently in the table.
uint32_t Nombre(TypeTableXi Table) {
    return XiNombreArticles(Table);
}

// The conversion's error inside the order's error.
TErreur* Conversion(TErreur* E) {
    // The order's error holds the conversion's error as its first child. No error, or an error
    // without children, gives nullptr, which the callers treat as an accepted record.
    if (E == nullptr || E->NombreFils() == 0) return nullptr;
    return dynamic_cast<TErreur*>(E->Enfant(0));
}

// One refused creation: the table index, the raw record sent, the expected export title and the
// expected texts, one per missing reference and in the order the conversion reports them.
struct TCasRefus {
    const char* Nom;
    int32_t Indice;
    Octets Record;
    std::string Titre;
    std::vector<std::string> Textes;
};

TEST(VelApportMatiere, RefusedRecordsCarryTheirTextsAndTitles) {
    // Version 6.0.7 selects the current network classes, so the contribution table uses the
    // 20-byte TNetRelationApportMatiere.
    TBaseCurricula b(Version(6, 0, 7));
    Referentiel(b);
    // One valid contribution exists before the refused ones, so the count of 1 afterwards shows
    // that no refused creation added a row.
    b.Creer(kIndiceApportsMatieres, 20, Apport(1, kMat, 2, kMdl, kTypTD));
    const TCasRefus cas[] = {
        {"curriculum module",
         kIndiceCursusModule,
         TEnregistrement(8).Entier(0, 999).Entier(4, 999).Octets,
         "Export TNetRelationCursusModule",
         {"Impossible d'accéder au cursus", "Impossible d'accéder au module"}},
        {"contribution of a missing curriculum and subject",
         kIndiceApportsMatieres,
         Apport(1, 999, 0, 999, 0).Octets,
         "Export TNetRelationApportMatiere",
         {"Impossible d'accéder au cursus", "Impossible d'accéder à la matière"}},
        {"contribution of a missing module and typology",
         kIndiceApportsMatieres,
         Apport(1, kMat, 2, 999, 999).Octets,
         "Export TNetRelationApportMatiere",
         {"Impossible d'accéder au module", "Impossible d'accéder à la typologie de cours"}},
        {"class contribution",
         kIndiceApportsMatieres,
         Apport(1, kMat, 1, kPartie, 0).Octets,
         "Export TNetRelationApportMatiere",
         {"Plus d'apport de classe dans RelationApportMatiere"}},
        {"period",
         kIndiceApportPeriode,
         Periode(999, 999, 999, 4, 0).Octets,
         "Export TNetRelationApportPeriode",
         {"Impossible d'accéder à la ressource", "Impossible d'accéder à l'apport matière",
          "Impossible d'accéder au calendrier"}},
    };
    for (const TCasRefus& c : cas) {
        // Every case is sent under the same Numero 400; a refused creation leaves no row, so the
        // number never clashes.
        TErreur* e = Conversion(b.Ordre(c.Indice, GM_Creation, 400, c.Record));
        ASSERT_NE(e, nullptr) << c.Nom;
        EXPECT_EQ(e->GetMessage(), c.Titre) << c.Nom;
        EXPECT_EQ(Messages(e), c.Textes) << c.Nom;
    }
    // After the loop, the refused link, the refused contributions and the refused period left
    // their tables as they were.
    EXPECT_EQ(Nombre(VelRelationCursusModule::Table), 0u);
    EXPECT_EQ(Nombre(VelApportMatiere::Table), 1u);
    EXPECT_EQ(Nombre(VelRelationApportPeriode::Table), 0u);

    // A row whose references left: writing a period reports them under the import title.
    b.Creer(kIndiceApportPeriode, 20, Periode(kPartie, 20, kCal, 3, 1));
    b.Ordre(kIndiceRessources, GM_Suppression, kPartie);
    b.Ordre(kIndiceCalendriers, GM_Suppression, kCal);
    ASSERT_TRUE(TrouverRelationApportPeriodeParNumero(20));
    Octets net(20, 0);
    auto* t = dynamic_cast<TNetRelationApportPeriode*>(b.Table(kIndiceApportPeriode));
    ASSERT_NE(t, nullptr);
    // Serialising the dangling row reports under the "Import" title, not "Export", and names only
    // the resource and the calendar, because contribution 20 still exists.
    TErreur* e = t->SerialiserArticle(reinterpret_cast<uint8_t*>(LigneRelationApportPeriode()), net.data(),
                                      GM_Modification);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "Import TNetRelationApportPeriode");
    EXPECT_EQ(Messages(e), (std::vector<std::string>{"Impossible d'accéder à la ressource",
                                                     "Impossible d'accéder au calendrier"}));
}

// Written back as read, through each table's own class.
TEST(VelApportMatiere, RecordsBothWays) {
    // The same base for every record; each record is read in through Creer and written back out
    // through the class of its own table.
    TBaseCurricula b(Version(6, 0, 7));
    Referentiel(b);
    struct TCas {
        int32_t Indice;
        Octets Record;
    };
    // The period records name contribution 20, which the first case creates under article 20
    // before they are read, so the order of the cases matters.
    const TCas cas[] = {
        {kIndiceApportsMatieres, Apport(12, kMat, 2, kMdl, kTypTD).Octets},
        {kIndiceApportsMatieres, Apport(static_cast<uint32_t>(-3), kMat, 0, kCur, 0).Octets},
        {kIndiceApportsMatieres, Apport(5, kMat, 7, 0, kTypCours).Octets},  // another kind: no element
        {kIndiceCursusModule, TEnregistrement(8).Entier(0, kCur).Entier(4, kMdl2).Octets},
        {kIndiceApportPeriode, Periode(kPartie, 20, kCal, 9, 1).Octets},
        {kIndiceApportPeriode, Periode(kOption, 20, 0, 0, 0).Octets},
    };
    // Articles are numbered 20, 40, 60... in the order of the cases.
    uint32_t article = 0;
    for (const TCas& c : cas) {
        article += 20;
        TNetXi* t = b.Table(c.Indice);
        TEnregistrement e(0);
        e.Octets = c.Record;
        b.Creer(c.Indice, article, e);
        ASSERT_TRUE(t->ArticleExiste(article)) << article;
        // The buffer starts as 0xEE bytes, so any byte the serialiser leaves unwritten makes the
        // comparison fail.
        Octets net(c.Record.size(), 0xEE);
        ASSERT_EQ(t->SerialiserArticle(t->Ligne(), net.data(), GM_Modification), nullptr);
        EXPECT_EQ(net, c.Record) << article;
    }
    // A period without calendar carries no period number.
    b.Creer(kIndiceApportPeriode, 500, Periode(kEnseignant, 20, 0, 7, 0));
    ASSERT_TRUE(TrouverRelationApportPeriodeParNumero(500));
    EXPECT_EQ(LigneRelationApportPeriode()->Periode, 0);
}

TEST(VelApportMatiere, OldFormats) {
    {
        // Before 4.0.99 the table uses the read-only 16-byte class, chosen from the base version
        // alone.
        TBaseCurricula b(Version(4, 0, 98));
        ASSERT_NE(dynamic_cast<TNetRelationApportMatiere4099*>(b.Table(kIndiceApportsMatieres)), nullptr);
        ASSERT_EQ(b.Table(kIndiceApportsMatieres)->TailleArticle, 16);
        // The old format holds no typology; the row gets the one named "Cours", checked against
        // NumeroTypologie(20) below.
        b.Creer(kIndiceTypologies, 20, TEnregistrement(20).Texte(0, 13, "Cours"));
        b.Creer(kIndiceMatieres, kMat, TEnregistrement(228).Texte(98, 31, "Maths"));
        b.Creer(kIndiceRessources, kPartie, Ressource(1));
        // ValeurApport 8, the subject, kind 1 (a class) and the part as element; the element
        // becomes the resource's replicated record number.
        b.Creer(kIndiceApportsMatieres, 16,
                TEnregistrement(16).Entier(0, 8).Entier(4, kMat).Octet(8, 1).Entier(12, kPartie));
        ASSERT_TRUE(TrouverApportMatiereParNumero(16));
        EXPECT_EQ(LigneApportMatiere()->GenreApport, kApportClasse);
        EXPECT_EQ(LigneApportMatiere()->Element, EnregistrementReplique(kIndiceRessources, kPartie));
        EXPECT_EQ(LigneApportMatiere()->Typologie, NumeroTypologie(20));
        // Element 9 names no resource, so the only text is the missing class; the subject exists,
        // so no text names it.
        TErreur* e =
            Conversion(b.Ordre(kIndiceApportsMatieres, GM_Creation, 32,
                               TEnregistrement(16).Entier(4, kMat).Octet(8, 1).Entier(12, 9).Octets));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetMessage(), "Export TNetRelationApportMatiere4099");
        EXPECT_EQ(Messages(e), std::vector<std::string>{"Impossible d'accéder à la classe"});
        // Read only: the old class cannot write.
        Octets net(16, 0);
        // The old class has no writer, so serialising returns an error whatever the row holds.
        EXPECT_NE(b.Table(kIndiceApportsMatieres)
                      ->SerialiserArticle(LigneApportMatiere() != nullptr
                                              ? reinterpret_cast<uint8_t*>(LigneApportMatiere())
                                              : nullptr,
                                          net.data(), GM_Modification),
                  nullptr);
    }
    // Before 2.0.65 the 112-byte class applies: subject at 0, resource at 4, ValeurApport at 108.
    TBaseCurricula b(Version(2, 0, 64));
    ASSERT_NE(dynamic_cast<TNetRelationApportMatiere2064*>(b.Table(kIndiceApportsMatieres)), nullptr);
    ASSERT_EQ(b.Table(kIndiceApportsMatieres)->TailleArticle, 112);
    // Two typologies exist; the record must land on "Cours" (article 40), not the first one,
    // "Aucun".
    b.Creer(kIndiceTypologies, 20, TEnregistrement(20).Texte(0, 13, "Aucun"));
    b.Creer(kIndiceTypologies, 40, TEnregistrement(20).Texte(0, 13, "Cours"));
    b.Creer(kIndiceMatieres, kMat, TEnregistrement(228).Texte(98, 31, "Maths"));
    b.Creer(kIndiceRessources, kPartie, Ressource(1));
    b.Creer(kIndiceApportsMatieres, 112,
            TEnregistrement(112).Entier(0, kMat).Entier(4, kPartie).Entier(108, 30));
    ASSERT_TRUE(TrouverApportMatiereParNumero(112));
    EXPECT_EQ(LigneApportMatiere()->GenreApport, kApportClasse);
    EXPECT_EQ(LigneApportMatiere()->Typologie, NumeroTypologie(40));
    EXPECT_EQ(LigneApportMatiere()->ValeurApport, 30);
    // Subject 5 and resource 6 are both missing: the resource is named first, then the subject.
    TErreur* e = Conversion(b.Ordre(kIndiceApportsMatieres, GM_Creation, 224,
                                    TEnregistrement(112).Entier(0, 5).Entier(4, 6).Octets));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "Export TNetRelationApportMatiere2064");
    EXPECT_EQ(Messages(e), (std::vector<std::string>{"Impossible d'accéder à la ressource",
                                                     "Impossible d'accéder à la matière"}));

    // Declared again at the current version, the current verifiers remove the class contribution.
    b.Base.SetVersion(Version(6, 0, 7));
    ASSERT_NE(dynamic_cast<TNetRelationApportMatiere*>(b.Table(kIndiceApportsMatieres)), nullptr);
    ASSERT_EQ(Nombre(VelApportMatiere::Table), 1u);
    // A not-connected client exists only while the verification runs; reset() ends it before the
    // results are checked.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal{std::in_place, true};
    TOptionsVerification o(OV_Globale, TypeOptionsVerification{OV_AvecCorrection}, false);
    // The subject and typology of the row exist, so TVerificateurGenreApportMatiere is the only
    // verifier reported; its correction deletes the row, leaving 0.
    e = b.Table(kIndiceApportsMatieres)->VerifierArticles(&o);
    ClientLocal.reset();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Nombre(VelApportMatiere::Table), 0u);
    ASSERT_EQ(e->NombreFils(), 1);
    auto* v = dynamic_cast<TErreur*>(e->Enfant(0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetMessage(), "TVerificateurGenreApportMatiere");
    EXPECT_EQ(Messages(v), std::vector<std::string>{"Genre apport matière incompatible"});
}

class Curricula : public TEssaiCurricula {
  protected:
    void SetUp() override {
        TEssaiCurricula::SetUp();
        // If the base setup failed fatally, nothing is created and the case ends on that failure.
        if (HasFatalFailure()) return;
        Referentiel(*B);
        // Contributions of module 1 (TD) and (Option), of module 2, of the curriculum; their periods.
        B->Creer(kIndiceApportsMatieres, 20, Apport(1, kMat, 2, kMdl, kTypTD));
        B->Creer(kIndiceApportsMatieres, 40, Apport(2, kMat, 2, kMdl, kTypOption));
        B->Creer(kIndiceApportsMatieres, 60, Apport(3, kMat, 2, kMdl2, kTypTD));
        B->Creer(kIndiceApportsMatieres, 80, Apport(4, kMat, 0, kCur, kTypTD));
        B->Creer(kIndiceCursusModule, 8, TEnregistrement(8).Entier(0, kCur).Entier(4, kMdl));
        // Periods 20 (part, with calendar, period 2, ticked) and 40 (option) belong to
        // contribution 20; periods 60, 80 and 100 belong to contributions 40, 60 and 80.
        B->Creer(kIndiceApportPeriode, 20, Periode(kPartie, 20, kCal, 2, 1));
        B->Creer(kIndiceApportPeriode, 40, Periode(kOption, 20, 0, 0, 0));
        B->Creer(kIndiceApportPeriode, 60, Periode(kPartie, 40, 0, 0, 0));
        B->Creer(kIndiceApportPeriode, 80, Periode(kPartie, 60, 0, 0, 0));
        B->Creer(kIndiceApportPeriode, 100, Periode(kPartie, 80, 0, 0, 0));
        // The setup's own signals are cleared, so each case counts only what it caused.
        Signaux.clear();
    }
    // Turns a contribution's network Numero into its record number.
    uint32_t Apport_(uint32_t Article) { return NumeroApportMatiere(Article); }
    uint32_t Res(uint32_t Article) { return EnregistrementReplique(kIndiceRessources, Article); }
    // On success, this also makes that period the current row, which the cases rely on before
    // reading LigneRelationApportPeriode().
    bool Periode_(uint32_t Article) { return TrouverRelationApportPeriodeParNumero(Article); }
};

TEST_F(Curricula, DeletingAModuleLinkRemovesPeriodsKeepsContributions) {
    ModeLocal(true);
    // With right 40 refused the deletion answers False and leaves the link in place; with no right
    // refused it succeeds.
    Droits->Refuser({40});
    ASSERT_TRUE(TrouverRelationCursusModuleParNumero(8));
    EXPECT_FALSE(SupprimerRelationCursusModule());
    Droits->Refuser({});
    ASSERT_TRUE(SupprimerRelationCursusModule());
    EXPECT_EQ(Nombre(VelRelationCursusModule::Table), 0u);
    // Deleting the link keeps all four contributions but removes the three periods of module 1's
    // contributions 20 and 40.
    EXPECT_EQ(Nombre(VelApportMatiere::Table), 4u);
    // The periods of contributions 20 and 40 (module 1) went; those of module 2 and the curriculum stay.
    EXPECT_FALSE(Periode_(20));
    EXPECT_FALSE(Periode_(40));
    EXPECT_FALSE(Periode_(60));
    EXPECT_TRUE(Periode_(80));
    EXPECT_TRUE(Periode_(100));
    // Four signals, all carrying the link's code; in local mode nothing is sent as a request.
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(4, kSupprimerRelationCursusModule));
    EXPECT_TRUE(Requetes().empty());
}

TEST_F(Curricula, DeletingAContributionRemovesItsPeriods) {
    ModeLocal(true);
    ASSERT_TRUE(TrouverApportMatiereParNumero(20));
    ASSERT_TRUE(SupprimerApportMatiere());
    // Contribution 20 goes with its periods 20 and 40: 4 - 1 = 3 contributions, 5 - 2 = 3 periods,
    // and three signals under the contribution's code.
    EXPECT_EQ(Nombre(VelApportMatiere::Table), 3u);
    EXPECT_EQ(Nombre(VelRelationApportPeriode::Table), 3u);
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(3, kSupprimerApportMatiere));
    // The deleted row is no longer current, so a second call answers False.
    EXPECT_FALSE(SupprimerApportMatiere());  // no current row any more
}

TEST_F(Curricula, RequestModeSendsNumbersAndTouchesNothing) {
    ASSERT_TRUE(TrouverRelationCursusModuleParNumero(8));
    // In request mode only the request is sent; the row still exists afterwards, so the answer is
    // False.
    EXPECT_TRUE(!SupprimerRelationCursusModule());  // the server's deletion never comes back here
    ASSERT_TRUE(TrouverApportMatiereParNumero(40));
    SupprimerApportMatiere();
    // The contribution is named by its record number; the request carries its network Numero 60 as
    // four little-endian bytes in Donnees, with Valeur 0.
    SupprimerPeriodesApport(Apport_(60));
    SupprimerPeriodesApport(999);  // no such contribution: nothing sent
    ASSERT_TRUE(Periode_(100));
    SupprimerRelationApportPeriode();
    CreerRelationApportPeriode(Res(kOption), Apport_(40), true);
    CreerRelationApportPeriode(999, Apport_(40), true);  // no such resource: nothing sent
    const auto r = Requetes();
    // Five requests: the two calls naming missing rows (999) sent nothing.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0]->Requete, kSupprimerRelationCursusModule);
    EXPECT_EQ(r[0]->Valeur, 8u);
    EXPECT_TRUE(r[0]->Donnees.empty());
    EXPECT_EQ(r[1]->Requete, kSupprimerApportMatiere);
    EXPECT_EQ(r[1]->Valeur, 40u);
    EXPECT_EQ(r[2]->Requete, kSupprimerPeriodesApport);
    EXPECT_EQ(r[2]->Valeur, 0u);
    EXPECT_EQ(r[2]->Donnees, (Octets{60, 0, 0, 0}));
    EXPECT_EQ(r[3]->Requete, kSupprimerRelationApportPeriode);
    EXPECT_EQ(r[3]->Valeur, 100u);
    EXPECT_EQ(r[4]->Requete, kCreerRelationApportPeriode);
    // A creation sends a whole period record: the option, contribution 40, no calendar, period 0
    // and the tick set to 1.
    EXPECT_EQ(r[4]->Donnees, Periode(kOption, 40, 0, 0, 1).Octets);
    // Request mode changed no table and raised no signal.
    EXPECT_EQ(Nombre(VelRelationCursusModule::Table), 1u);
    EXPECT_EQ(Nombre(VelApportMatiere::Table), 4u);
    EXPECT_EQ(Nombre(VelRelationApportPeriode::Table), 5u);
    EXPECT_TRUE(Signaux.empty());
}

TEST_F(Curricula, ASecondPeriodOfAPairOnlyChangesItsTick) {
    ModeLocal(true);
    // The (option, contribution 40) pair is new, so a sixth row is created, ticked and without a
    // calendar.
    ASSERT_TRUE(CreerRelationApportPeriode(Res(kOption), Apport_(40), true));
    EXPECT_EQ(Nombre(VelRelationApportPeriode::Table), 6u);
    const uint32_t ligne = XiNumeroCourant(VelRelationApportPeriode::Table);
    EXPECT_EQ(LigneRelationApportPeriode()->Coche, 1);
    EXPECT_EQ(LigneRelationApportPeriode()->Calendrier, 0u);
    ASSERT_TRUE(Periode_(20));
    // The (part, contribution 20) pair already exists as period 20, so no row is added; only its
    // tick changes, and its calendar and period 2 stay.
    ASSERT_TRUE(CreerRelationApportPeriode(Res(kPartie), Apport_(20), false));
    EXPECT_EQ(Nombre(VelRelationApportPeriode::Table), 6u);
    ASSERT_TRUE(Periode_(20));
    EXPECT_EQ(LigneRelationApportPeriode()->Coche, 0);
    EXPECT_NE(LigneRelationApportPeriode()->Calendrier, 0u);  // the rest of the row stays
    EXPECT_EQ(LigneRelationApportPeriode()->Periode, 2);
    EXPECT_NE(ligne, 0u);
    // One signal per call, both under the creation's code.
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(2, kCreerRelationApportPeriode));
}

// Runs the verifiers of the table of index Indice with corrections, in local mode (one run stops at the
// first row in error).
TErreur* Verifier(TBaseCurricula& B, int32_t Indice) {
    // OV_Globale with OV_AvecCorrection lets each verifier apply its correction as it reports.
    TOptionsVerification o(OV_Globale, TypeOptionsVerification{OV_AvecCorrection}, false);
    return B.Table(Indice)->VerifierArticles(&o);
}

// Each verifier's (class name, text) pairs, in order.
std::vector<std::pair<std::string, std::string>> Textes(TErreur* E) {
    std::vector<std::pair<std::string, std::string>> t;
    if (E == nullptr) return t;
    // Each child of the run's error is named after a verifier class; its own children carry that
    // verifier's texts.
    for (int32_t i = 0; i < E->NombreFils(); ++i) {
        auto* v = dynamic_cast<TErreur*>(E->Enfant(i));
        for (int32_t j = 0; v != nullptr && j < v->NombreFils(); ++j) {
            auto* f = dynamic_cast<TErreur*>(v->Enfant(j));
            // An error added under the class name by the verifier itself holds its texts one level down.
            if (f != nullptr && f->NombreFils() > 0)
                for (const std::string& m : Messages(f))
                    t.emplace_back(v->GetMessage(), m);
            else if (f != nullptr)
                t.emplace_back(v->GetMessage(), f->GetMessage());
        }
    }
    return t;
}

// Verifications run again until one finds nothing (at most 20): every (class name, text) pair found.
std::vector<std::pair<std::string, std::string>> VerifierTout(TBaseCurricula& B, int32_t Indice) {
    std::vector<std::pair<std::string, std::string>> t;
    // A run stops at the first row in error, so the runs are repeated until one reports nothing;
    // the limit of 20 ends the loop if a correction never clears its error.
    for (int i = 0; i < 20; ++i) {
        TErreur* e = Verifier(B, Indice);
        if (e == nullptr) break;
        for (auto& p : Textes(e))
            t.push_back(p);
    }
    return t;
}

TEST_F(Curricula, PeriodVerifiersTextsAndCorrections) {
    ModeLocal(true);
    // A ticked part period of "TD" passes (20); of "Option" it is unticked (60 ticked here).
    ASSERT_TRUE(Periode_(60));
    // Period 60 is the part's period on contribution 40 ("Option"); once it is ticked, the tick
    // verifier unticks it.
    LigneRelationApportPeriode()->Coche = 1;
    ASSERT_TRUE(XiModifier(VelRelationApportPeriode::Table));
    // A ticked option period of "TD" is unticked too (40).
    ASSERT_TRUE(Periode_(40));
    // Period 40 is the option's period on contribution 20 ("TD"); ticked, it is unticked too.
    LigneRelationApportPeriode()->Coche = 1;
    ASSERT_TRUE(XiModifier(VelRelationApportPeriode::Table));
    // A teacher's period is removed; a period whose calendar left loses it.
    B->Creer(kIndiceApportPeriode, 120, Periode(kEnseignant, 80, 0, 0, 0));
    B->Ordre(kIndiceCalendriers, GM_Suppression, kCal);
    // The calendar's number is read before the verification clears it, so it can be used in the
    // expected text.
    const uint32_t calendrier = [&] {
        EXPECT_TRUE(Periode_(20));
        return LigneRelationApportPeriode()->Calendrier;
    }();
    Signaux.clear();

    const auto t = VerifierTout(*B, kIndiceApportPeriode);
    // One pair per broken row, in row order: 20 (calendar), 40 and 60 (tick), 120 (resource).
    const std::vector<std::pair<std::string, std::string>> attendu{
        {"TVerificateurCalendrierRelationApportPeriode",
         "Impossible d'accèder au calendrier no =" + std::to_string(calendrier)},
        {"TVerificateurCocheRelationApportPeriode", "Structure d'apport période incompatible"},
        {"TVerificateurCocheRelationApportPeriode", "Structure d'apport période incompatible"},
        {"TVerificateurRessourceRelationApportPeriode", "Genre de ressource incompatible"},
    };
    EXPECT_EQ(t, attendu);
    ASSERT_TRUE(Periode_(20));
    // Losing its calendar also resets the period number to 0; the part's tick on a "TD"
    // contribution stays 1.
    EXPECT_EQ(LigneRelationApportPeriode()->Calendrier, 0u);
    EXPECT_EQ(LigneRelationApportPeriode()->Periode, 0);
    EXPECT_EQ(LigneRelationApportPeriode()->Coche, 1);
    ASSERT_TRUE(Periode_(40));
    EXPECT_EQ(LigneRelationApportPeriode()->Coche, 0);
    ASSERT_TRUE(Periode_(60));
    EXPECT_EQ(LigneRelationApportPeriode()->Coche, 0);
    EXPECT_FALSE(Periode_(120));
    // 6 rows less the removed teacher's period give 5; four corrections raised four signals.
    EXPECT_EQ(Nombre(VelRelationApportPeriode::Table), 5u);
    EXPECT_EQ(Signaux.size(), 4u);

    // Checked again: nothing left to say.
    EXPECT_EQ(Verifier(*B, kIndiceApportPeriode), nullptr);
}

TEST_F(Curricula, MissingReferencesOfPeriodsAndModuleLinks) {
    ModeLocal(true);
    // References that left after the rows were read (orders deleting the referenced rows).
    ASSERT_TRUE(TrouverApportMatiereParNumero(80));
    // XiSupprimer removes contribution 80 directly, without the cascade that would delete its
    // period 100.
    XiSupprimer(VelApportMatiere::Table);
    // The part's record number is read before its deletion, for the expected text.
    const uint32_t partie = Res(kPartie);
    B->Ordre(kIndiceRessources, GM_Suppression, kPartie);
    const uint32_t module = NumeroModule(kMdl);
    B->Ordre(kIndiceModules, GM_Suppression, kMdl);

    const auto t = VerifierTout(*B, kIndiceApportPeriode);
    // Periods 20, 60, 80 and 100 are the part's; each is reported once under the resource verifier
    // and removed. Period 100 also lost its contribution, yet only the resource text appears for
    // it.
    ASSERT_EQ(t.size(), 4u);  // the part's four periods; the option's stays
    for (const auto& p : t) {
        EXPECT_EQ(p.first, "TVerificateurRessourceRelationApportPeriode");
        EXPECT_EQ(p.second, "Impossible d'accèder à la ressource no = " + std::to_string(partie));
    }
    EXPECT_EQ(Nombre(VelRelationApportPeriode::Table), 1u);
    // A new period on contribution 60, which is then deleted directly, so only the contribution
    // verifier reports it, naming record number apport60.
    B->Creer(kIndiceApportPeriode, 140, Periode(kOption, 60, 0, 0, 0));
    ASSERT_TRUE(TrouverApportMatiereParNumero(60));
    const uint32_t apport60 = XiNumeroCourant(VelApportMatiere::Table);
    XiSupprimer(VelApportMatiere::Table);
    EXPECT_EQ(VerifierTout(*B, kIndiceApportPeriode),
              (std::vector<std::pair<std::string, std::string>>{
                  {"TVerificateurApportMatiereRelationApportPeriode",
                   "Impossible d'accèder à l'apport matière no = " + std::to_string(apport60)}}));

    // Link 8 still names module 1, deleted above, so the module verifier reports it and removes
    // the link.
    EXPECT_EQ(VerifierTout(*B, kIndiceCursusModule),
              (std::vector<std::pair<std::string, std::string>>{
                  {"TVerificateurModuleRelationCursusModule",
                   "Impossible d'accèder au module = " + std::to_string(module)}}));
    EXPECT_EQ(Nombre(VelRelationCursusModule::Table), 0u);
    // A new link to module 2, then its curriculum is deleted, so this time the curriculum verifier
    // reports.
    B->Creer(kIndiceCursusModule, 16, TEnregistrement(8).Entier(0, kCur).Entier(4, kMdl2));
    const uint32_t cursus = NumeroCursus(kCur);
    B->Ordre(kIndiceCursus, GM_Suppression, kCur);
    EXPECT_EQ(VerifierTout(*B, kIndiceCursusModule),
              (std::vector<std::pair<std::string, std::string>>{
                  {"TVerificateurCursusRelationCursusModule",
                   "Impossible d'accèder au cursus = " + std::to_string(cursus)}}));
}

TEST_F(Curricula, ContributionVerifiersTextsAndCorrections) {
    ModeLocal(true);
    // 20 TD and 60: pass; 40 of "Option" passes too (kind 3). Broken rows, written directly:
    struct TCas {
        uint32_t Article;
        std::function<void(TypeArticleApportMatiere*)> Casser;
        std::string Classe;
        std::function<std::string(const TypeArticleApportMatiere&)> Texte;
    };
    // The record number of the "Aucun" typology (kind 0), used to break row 60.
    const uint32_t aucun = NumeroTypologie(kTypAucun);
    const TCas cas[] = {
        {20, [](TypeArticleApportMatiere* l) { l->Matiere = 77; }, "TVerificateurMatiereApportMatiere",
         [](const TypeArticleApportMatiere&) {
             return std::string("Impossible d'accèder à la matière no = 77");
         }},
        {40, [](TypeArticleApportMatiere* l) { l->Typologie = 0; }, "TVerificateurTypeApportMatiere",
         [](const TypeArticleApportMatiere&) { return std::string("Impossible d'accèder au type no = 0"); }},
        {60, [aucun](TypeArticleApportMatiere* l) { l->Typologie = aucun; }, "TVerificateurTypeApportMatiere",
         [](const TypeArticleApportMatiere&) {
             return std::string("Structure de type incompatible avec l'apport matière");
         }},
        {80, [](TypeArticleApportMatiere* l) { l->Element = 55; }, "TVerificateurNumeroElementApportMatiere",
         [](const TypeArticleApportMatiere&) {
             return std::string("Impossible d'accèder au cursus no = 55");
         }},
    };
    // Rows are broken by XiModifier straight on the table, outside the conversion's reference
    // checks.
    for (const TCas& c : cas) {
        ASSERT_TRUE(TrouverApportMatiereParNumero(c.Article));
        c.Casser(LigneApportMatiere());
        ASSERT_TRUE(XiModifier(VelApportMatiere::Table));
    }
    B->Creer(kIndiceApportsMatieres, 100, Apport(1, kMat, 2, kMdl2, kTypOption));
    ASSERT_TRUE(TrouverApportMatiereParNumero(100));
    // Contribution 100 belongs to module 2; element 66 names no module, so the element verifier's
    // text names a module rather than a curriculum.
    LigneApportMatiere()->Element = 66;
    ASSERT_TRUE(XiModifier(VelApportMatiere::Table));
    // Each broken row gives exactly one pair and is deleted by its correction, so the expected
    // list follows row order.
    const auto t = VerifierTout(*B, kIndiceApportsMatieres);
    std::vector<std::pair<std::string, std::string>> attendu;
    for (const TCas& c : cas)
        attendu.emplace_back(c.Classe, c.Texte({}));
    attendu.emplace_back("TVerificateurNumeroElementApportMatiere", "Impossible d'accèder au module no = 66");
    EXPECT_EQ(t, attendu);
    EXPECT_EQ(Nombre(VelApportMatiere::Table), 0u);
    // The five periods belonged to contributions 20, 40, 60 and 80, all now deleted, so none is
    // left.
    EXPECT_EQ(Nombre(VelRelationApportPeriode::Table), 0u);  // each contribution's periods went with it
}

TEST_F(Curricula, WalksOfContributionsAndPeriods) {
    struct TCompte {
        std::vector<int32_t> Valeurs;
        size_t Arret = 0;
    };
    TCompte c;
    // The routine records ValeurApport and stops once Arret values are recorded; with Arret 0 the
    // size is at least 1 after each push, so it never stops early.
    const auto routine = [](void* D) {
        auto* compte = static_cast<TCompte*>(D);
        compte->Valeurs.push_back(LigneApportMatiere()->ValeurApport);
        return compte->Valeurs.size() == compte->Arret;
    };
    // Contribution 60 is made current first, to show that the walk restores the position.
    ASSERT_TRUE(TrouverApportMatiereParNumero(60));
    const uint32_t courant = XiNumeroCourant(VelApportMatiere::Table);
    // Module 1's contributions are 20 (value 1) and 40 (value 2); the routine never answered True,
    // so the walk answers False.
    EXPECT_FALSE(ParcourirApportsElement(NumeroModule(kMdl), kApportModule, routine, &c));
    EXPECT_EQ(c.Valeurs, (std::vector<int32_t>{1, 2}));
    // With Arret 1 the first contribution stops the walk, which then answers True.
    c = TCompte{{}, 1};
    EXPECT_TRUE(ParcourirApportsElement(NumeroModule(kMdl), kApportModule, routine, &c));
    EXPECT_EQ(c.Valeurs.size(), 1u);
    EXPECT_EQ(XiNumeroCourant(VelApportMatiere::Table), courant);

    // Contribution 20 is current and period 100 is the current period; the walk visits the periods
    // of the current contribution, here 20 (part) and 40 (option).
    ASSERT_TRUE(TrouverApportMatiereParNumero(20));
    ASSERT_TRUE(Periode_(100));
    const uint32_t periode = XiNumeroCourant(VelRelationApportPeriode::Table);
    std::vector<uint32_t> ressources;
    EXPECT_FALSE(ParcourirPeriodesApport(
        [](void* D) {
            static_cast<std::vector<uint32_t>*>(D)->push_back(LigneRelationApportPeriode()->Ressource);
            return false;
        },
        &ressources));
    EXPECT_EQ(ressources, (std::vector<uint32_t>{Res(kPartie), Res(kOption)}));
    // After the walk, period 100 is current again.
    EXPECT_EQ(XiNumeroCourant(VelRelationApportPeriode::Table), periode);
}

}  // namespace
