// The protection rows of rooms and courses: their network layouts and refused records, and the access checks
// (not a room, unprotected, creator, administrator, user-code and user-profile rows, no assignment, a
// protected child course through its parent's rows), plus the reset operations in request mode.
#include "timetable/access/protections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/access/unites_acces.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/ressource.h"

namespace {

using Octets = std::vector<std::uint8_t>;

std::uint32_t AjouterRessource(std::int32_t Numero, TypeGenreRessource Genre, std::uint8_t Protegee,
                               const char* Createur) {
    TypeArticleRessource* r = URessource::Ligne();
    ReinitialiserLigneRessource(*r, Genre, 0);
    r->Numero = Numero;
    r->Nom.Affecter("R" + std::to_string(Numero));
    r->NumeroExterne = static_cast<std::uint32_t>(Numero);
    if (Genre == GR_Salle) r->SalleProtegee = Protegee;
    r->CodeUtilisateur.Affecter(Createur);
    EXPECT_TRUE(XiAjouter(URessource::Table));
    return XiNumeroCourant(URessource::Table);
}

void AjouterProtection(std::int32_t Numero, std::uint32_t Ressource, std::uint8_t Mode, const char* Nom) {
    TypeArticleProtectionRessource* l = VelProtectionRessource::Ligne();
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->Numero = Numero;
    l->Genre = GR_Salle;
    l->Ressource = Ressource;
    l->Mode = Mode;
    l->Nom.Affecter(Nom);
    ASSERT_TRUE(XiAjouter(VelProtectionRessource::Table));
}

void AjouterProtectionCours(std::int32_t Numero, std::uint32_t Cours, std::uint8_t Mode, const char* Nom) {
    TypeArticleProtectionCours* l = VelProtectionCours::Ligne();
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->Numero = Numero;
    l->Cours = Cours;
    l->Mode = Mode;
    l->Nom.Affecter(Nom);
    ASSERT_TRUE(XiAjouter(VelProtectionCours::Table));
}

class Protections : public essai_replique::TBaseEssai {
  protected:
    void SetUp() override {
        TBaseEssai::SetUp();
        ServicesAcces() = TServicesAcces{};
        ServicesAcces().AdministrateurDuServeur = [](std::string_view c) { return c == "ADM"; };
        ServicesAcces().ProfilAffecte = [](std::string_view c, std::string& p) {
            if (c == "dup")
                p = "Enseignants";
            else if (c == "vac")
                p = "Vacataires";
            else
                return false;
            return true;
        };
        prof = AjouterRessource(100, GR_Enseignant, 0, "");
        groupe = AjouterRessource(200, GR_Groupe, 0, "");
        libre = AjouterRessource(300, GR_Salle, 0, "abc");
        salle = AjouterRessource(400, GR_Salle, 1, "abc");
        autre = AjouterRessource(500, GR_Salle, 1, "xyz");
        AjouterProtection(1, autre, kModeCodeUtilisateur, "ABC");
        AjouterProtection(2, autre, kModeProfilUtilisateur, "Enseignants");
        AjouterProtection(3, salle, kModeCodeUtilisateur, "nob");
        cours = AjouterBrut(27, 1400);
        enfant = AjouterBrut(27, 1500);
        AjouterProtectionCours(1, cours, kModeCodeUtilisateur, "DUR");
    }
    void TearDown() override {
        ServicesAcces() = TServicesAcces{};
        TBaseEssai::TearDown();
    }
    std::uint32_t prof = 0, groupe = 0, libre = 0, salle = 0, autre = 0, cours = 0, enfant = 0;
};

TEST_F(Protections, WhoMayUseAResource) {
    struct TCas {
        std::uint32_t* Ressource;
        std::uint8_t Mode;
        const char* Nom;
        bool Autorise;
    };
    const std::vector<TCas> cas{
        {&prof, 1, "zzz", true},           // not a room
        {&groupe, 0, "zzz", true},         // not a room
        {&libre, 1, "zzz", true},          // unprotected
        {&salle, 1, "abc", true},          // its creator
        {&salle, 1, "ABC", false},         // the creator compares with case
        {&salle, 1, "ADM", true},          // an administrator of the server profile
        {&salle, 0, "ADM", false},         // ... only as a user code
        {&salle, 1, "nob", true},          // its own code's row, without assignment
        {&salle, 1, "NOB", true},          // rows compare without case
        {&salle, 1, "dup", false},         // the profile of its assignment has no row on that room
        {&autre, 1, "abc", true},          // the row "ABC" of mode 1
        {&autre, 1, "dup", true},          // the row of the profile of its assignment
        {&autre, 0, "enseignants", true},  // the profile itself
        {&autre, 1, "vac", false},         // an assignment whose profile has no row
        {&autre, 1, "nob", false},         // no assignment, no row of its own
        {&autre, 0, "abc", false},         // a user code is no profile name
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.Nom) + " mode " + std::to_string(c.Mode));
        ASSERT_TRUE(XiLireNumero(URessource::Table, *c.Ressource));
        ASSERT_TRUE(XiLireNumero(VelProtectionRessource::Table, 2));
        EXPECT_EQ(RessourceAutorisee(c.Mode, c.Nom), c.Autorise);
        EXPECT_EQ(XiNumeroCourant(VelProtectionRessource::Table), 2u);  // .RRU position kept
        EXPECT_EQ(XiNumeroCourant(URessource::Table), *c.Ressource);
    }
    // A name past 32 characters is cut to 32.
    ASSERT_TRUE(XiLireNumero(URessource::Table, autre));
    AjouterProtection(4, autre, kModeProfilUtilisateur, "0123456789012345678901234567890123");
    EXPECT_TRUE(ProtectionRessourceExiste(kModeProfilUtilisateur, "01234567890123456789012345678901-plus"));

    // The connected user's check, and by record number with the current resource kept.
    ClientLocal->Identifier("nob");
    ASSERT_TRUE(XiLireNumero(URessource::Table, prof));
    EXPECT_FALSE(RessourceInterdite(salle));
    EXPECT_TRUE(RessourceInterdite(autre));
    EXPECT_FALSE(RessourceInterdite(4242));
    EXPECT_EQ(XiNumeroCourant(URessource::Table), prof);
    ASSERT_TRUE(XiLireNumero(URessource::Table, autre));
    EXPECT_TRUE(RessourceCouranteInterdite());

    // The course relations' protected-room filter is this check.
    EXPECT_TRUE(SalleUtilisableRelations(salle));
    EXPECT_FALSE(SalleUtilisableRelations(autre));
}

TEST_F(Protections, WhoMayUseACourse) {
    TProtectionCoursCourant courant;
    EXPECT_TRUE(CoursAutorise(courant, 1, "zzz"));  // no current course
    courant = {cours, 0, "KXF", 0};
    EXPECT_TRUE(CoursAutorise(courant, 1, "zzz"));  // unprotected
    courant.Protege = 1;
    EXPECT_TRUE(CoursAutorise(courant, 1, "KXF"));   // its creator
    EXPECT_FALSE(CoursAutorise(courant, 1, "kxf"));  // with case
    EXPECT_TRUE(CoursAutorise(courant, 1, "dur"));   // its row, without case
    EXPECT_TRUE(CoursAutorise(courant, 1, "ADM"));
    EXPECT_FALSE(CoursAutorise(courant, 1, "dup"));
    // A protected child without rows: its parent's rows.
    courant = {enfant, 1, "KXF", cours};
    EXPECT_TRUE(CoursAutorise(courant, 1, "DUR"));
    EXPECT_FALSE(CoursAutorise(courant, 1, "zzz"));
    AjouterProtectionCours(2, cours, kModeProfilUtilisateur, "Enseignants");
    EXPECT_TRUE(CoursAutorise(courant, 1, "dup"));
    courant = {enfant, 1, "KXF", 0};
    EXPECT_FALSE(CoursAutorise(courant, 1, "DUR"));
}

// The checks over a user base: the administrators of the connected server profile and the user profile of
// an assignment on it.
TEST_F(Protections, OverAUserBase) {
    TBaseUtilisateurs utilisateurs;
    essai_base::Recevoir(utilisateurs, essai_base::ScenarioEtendu());
    const std::int32_t connecte = ProfilServeurConnecte();
    DefinirProfilServeurConnecte(5);
    BrancherAccesUtilisateurs(utilisateurs);
    ASSERT_TRUE(utilisateurs.ChercherUtilisateurParCode("HWK"));
    const std::uint32_t courant = XiNumeroCourant(utilisateurs.Utilisateurs());
    std::string profil;
    EXPECT_TRUE(ServicesAcces().ProfilAffecte("CON", profil));
    EXPECT_EQ(profil, "Consultation");
    EXPECT_FALSE(ServicesAcces().ProfilAffecte("BLO", profil));
    EXPECT_FALSE(ServicesAcces().ProfilAffecte("ZZZ", profil));
    EXPECT_TRUE(ServicesAcces().AdministrateurDuServeur("ADM"));
    EXPECT_FALSE(ServicesAcces().AdministrateurDuServeur("CON"));
    EXPECT_EQ(XiNumeroCourant(utilisateurs.Utilisateurs()), courant);

    AjouterProtection(5, autre, kModeProfilUtilisateur, "Consultation");
    ASSERT_TRUE(XiLireNumero(URessource::Table, autre));
    EXPECT_TRUE(RessourceAutorisee(1, "CON"));
    EXPECT_TRUE(RessourceAutorisee(1, "ADM"));
    EXPECT_FALSE(RessourceAutorisee(1, "BLO"));
    ServicesAcces() = TServicesAcces{};
    DefinirProfilServeurConnecte(connecte);
}

// Without a user base plugged in, a check that needs it refuses and reports it.
TEST_F(Protections, AnUnpluggedUserBaseIsReported) {
    ServicesAcces() = TServicesAcces{};
    TPuitsErreursCollecteur puits;
    ASSERT_TRUE(XiLireNumero(URessource::Table, autre));
    EXPECT_TRUE(RessourceAutorisee(0, "enseignants"));  // a profile's row: no user base needed
    EXPECT_TRUE(puits.Erreurs().empty());
    EXPECT_FALSE(RessourceAutorisee(1, "dup"));
    const std::vector<TErreurSignalee> erreurs = puits.Erreurs();
    ASSERT_EQ(erreurs.size(), 2u);  // the administrator, then the assigned profile
    EXPECT_EQ(erreurs[0].Origine, "ServicesAcces");
    EXPECT_NE(erreurs[0].Texte.find("AdministrateurDuServeur"), std::string::npos);
    EXPECT_NE(erreurs[1].Texte.find("ProfilAffecte"), std::string::npos);
}

TEST_F(Protections, ACourseRowAndItsParent) {
    // The courses table's own rows: a protected parent with a row, a protected child without.
    ASSERT_TRUE(XiLireNumero(VelCours::Table, cours));
    VelCours::Ligne()->Protege = 1;
    VelCours::Ligne()->CodeProtection.Affecter("KXF");
    ASSERT_TRUE(XiModifier(VelCours::Table));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, enfant));
    VelCours::Ligne()->Genre = GC_Enfant;
    VelCours::Ligne()->Protege = 1;
    VelCours::Ligne()->CodeProtection.Affecter("KXF");
    ASSERT_TRUE(XiModifier(VelCours::Table));
    // The child's kinship row.
    TypeArticleParenteCours* parente = LigneParenteCours();
    parente->Numero = 1;
    parente->Parent = cours;
    parente->Enfant = enfant;
    ASSERT_TRUE(XiAjouter(VelRelationParenteCours::Table));
    const std::uint32_t lien = XiNumeroCourant(VelRelationParenteCours::Table);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, enfant));
    EXPECT_TRUE(CoursAutorise(1, "dur"));
    EXPECT_TRUE(CoursAutorise(1, "KXF"));
    EXPECT_FALSE(CoursAutorise(1, "zzz"));
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), enfant);
    // Without the parent's link the child has no rows.
    ASSERT_TRUE(XiLireNumero(VelRelationParenteCours::Table, lien));
    ASSERT_TRUE(XiSupprimer(VelRelationParenteCours::Table));
    EXPECT_FALSE(CoursAutorise(1, "dur"));
    // An unprotected course, and no current course.
    VelCours::Ligne()->Protege = 0;
    ASSERT_TRUE(XiModifier(VelCours::Table));
    EXPECT_TRUE(CoursAutorise(1, "zzz"));
    XiLireNumero(VelCours::Table, 0);
    EXPECT_TRUE(CoursAutorise(1, "zzz"));
}

TEST_F(Protections, RecordsOfBothTables) {
    TypeArticleProtectionRessource l{};
    // 44 bytes from 3.0.4: kind, resource, mode, name.
    Octets net(44, 0);
    net[0] = GR_Salle;
    EncoderFixe32(net.data() + 4, 500);
    net[8] = 0;
    net[9] = 11;
    std::memcpy(net.data() + 10, "Enseignants", 11);
    ASSERT_TRUE(VelProtectionRessource::NetVersLigne(net.data(), &l, 9, GM_Creation));
    EXPECT_EQ(l.Numero, 9);
    EXPECT_EQ(l.Genre, GR_Salle);
    EXPECT_EQ(l.Ressource, autre);
    EXPECT_EQ(l.Mode, 0);
    EXPECT_EQ(l.Nom.Texte(), "Enseignants");
    Octets retour(44, 0xee);
    l.Genre = 3;  // the kind written is the resource's
    ASSERT_TRUE(VelProtectionRessource::LigneVersNet(&l, retour.data(), 9, GM_Modification));
    EXPECT_EQ(retour, net);
    // 12 bytes before 3.0.4: a user code of 3 characters, mode 1.
    Octets ancien{GR_Salle, 0, 0, 0, 0x90, 0x01, 0, 0, 3, 'a', 'b', 'c'};
    VelProtectionRessource::TailleNet = 12;
    const bool lu = VelProtectionRessource::NetVersLigne(ancien.data(), &l, 10, GM_Creation);
    VelProtectionRessource::TailleNet = 44;
    ASSERT_TRUE(lu);
    EXPECT_EQ(l.Ressource, salle);
    EXPECT_EQ(l.Mode, 1);
    EXPECT_EQ(l.Nom.Texte(), "abc");
    // An unknown resource is refused.
    EncoderFixe32(net.data() + 4, 501);
    EXPECT_FALSE(VelProtectionRessource::NetVersLigne(net.data(), &l, 11, GM_Creation));

    TypeArticleProtectionCours c{};
    Octets prc(40, 0);
    EncoderFixe32(prc.data(), 1500);
    prc[4] = 1;
    prc[5] = 3;
    std::memcpy(prc.data() + 6, "DUR", 3);
    ASSERT_TRUE(VelProtectionCours::NetVersLigne(prc.data(), &c, 12, GM_Creation));
    EXPECT_EQ(c.Cours, enfant);
    EXPECT_EQ(c.Mode, 1);
    EXPECT_EQ(c.Nom.Texte(), "DUR");
    Octets prcRetour(40, 0xee);
    ASSERT_TRUE(VelProtectionCours::LigneVersNet(&c, prcRetour.data(), 12, GM_Modification));
    EXPECT_EQ(prcRetour, prc);
    EncoderFixe32(prc.data(), 1501);
    EXPECT_FALSE(VelProtectionCours::NetVersLigne(prc.data(), &c, 13, GM_Creation));

    // Find-by-number: .RRU stays where the search left it, .PRC returns to its row.
    ASSERT_TRUE(XiLireNumero(VelProtectionCours::Table, 1));
    EXPECT_FALSE(TrouverProtectionCoursParNumero(77));
    EXPECT_EQ(XiNumeroCourant(VelProtectionCours::Table), 1u);
    EXPECT_TRUE(TrouverProtectionRessourceParNumero(2));
    EXPECT_EQ(VelProtectionRessource::Ligne()->Nom.Texte(), "Enseignants");
}

class RequetesProtections : public essai_chemin::TEssaiChemin {};

TEST_F(RequetesProtections, ResetsSendTheirBareCodes) {
    ReinitialiserProtectionsRessources();
    ReinitialiserProtectionsCours();
    ModeLocal(true);
    ReinitialiserProtectionsCours();  // nothing in local mode
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->Requete, kReinitialiserProtectionsRessources);
    EXPECT_EQ(r[1]->Requete, kReinitialiserProtectionsCours);
    EXPECT_TRUE(r[1]->Donnees.empty());
}

}  // namespace
