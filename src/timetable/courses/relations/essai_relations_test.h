// Test support of the course relations and traversals: network base 0 declared at 6.0.7 with every table
// created empty (local mode, signals counted, the connection in modification: every right of the connected
// user), and rows built by hand: courses (the fields these units read), resources and relations.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "timetable/courses/relations/acces_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/global/autorisations.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"

namespace essai_relations {

// Gives a week set that holds exactly the listed weeks; a repeated week is only included again,
// and an empty list leaves the set as default-constructed.
inline TypeDomaineHebdomadaire Semaines(std::initializer_list<std::int32_t> Liste) {
    TypeDomaineHebdomadaire d;
    for (std::int32_t s : Liste)
        d.Inclure(s);
    return d;
}

// Both ends are included: Plage(4,5) is {4,5}. When Premiere is greater than Derniere the loop
// never runs.
inline TypeDomaineHebdomadaire Plage(std::int32_t Premiere, std::int32_t Derniere) {
    TypeDomaineHebdomadaire d;
    for (std::int32_t s = Premiere; s <= Derniere; ++s)
        d.Inclure(s);
    return d;
}

// Numero 0 means the next generated number. The defaults are a simple course in state 1, with both
// week sets covering weeks 1 to 52 and no chosen weeks.
struct TCoursEssai {
    std::int32_t Numero = 0;
    TypeGenreCours Genre = GC_Simple;
    std::uint8_t Etat = 1;
    TypeDomaineHebdomadaire Domaine = Plage(1, 52);
    TypeDomaineHebdomadaire DomainePotentiel = Plage(1, 52);
    bool SemainesAuChoix = false;
};

// Rows built by hand in the tables of network base 0 (created beforehand).
class TLignesEssai {
  public:
    std::uint32_t Cours(TCoursEssai C) {
        // Generated numbers start at 501, because the counter starts at 500.
        if (C.Numero == 0) C.Numero = ++numeroCours_;
        TypeArticleCours* l = LigneCours();
        // The course row is zeroed first, so every field not set below is 0.
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = C.Numero;
        l->Genre = C.Genre;
        l->Etat = C.Etat;
        l->Domaine = C.Domaine;
        l->DomainePotentiel = C.DomainePotentiel;
        l->SemainesAuChoix = C.SemainesAuChoix ? 1 : 0;
        EXPECT_TRUE(XiAjouter(VelCours::Table));
        // Returns the record number, not Numero; the operations under test take record numbers.
        return XiNumeroCourant(VelCours::Table);
    }

    std::uint32_t Ressource(TypeGenreRessource Genre, std::int32_t NombreSalles = 0) {
        TypeArticleRessource* l = URessource::Ligne();
        ReinitialiserLigneRessource(*l, Genre, 0);
        ++numeroRessource_;
        // Network numbers start at 1001, with name and code R1/C1, R2/C2, and so on.
        l->Numero = 1000 + numeroRessource_;
        l->Nom.Affecter("R" + std::to_string(numeroRessource_));
        l->Code.Affecter("C" + std::to_string(numeroRessource_));
        l->NumeroExterne = static_cast<std::uint32_t>(numeroRessource_);
        // The seat count is stored only for a room.
        if (Genre == GR_Salle) l->NombreSalles = NombreSalles;
        EXPECT_TRUE(XiAjouter(URessource::Table));
        return XiNumeroCourant(URessource::Table);
    }

    // A relation row added directly (setup only).
    std::uint32_t Relation(std::uint32_t Ressource_, std::uint32_t Cours_, const TypeDomaineHebdomadaire& D) {
        TypeArticleRelationCours* l = LigneRelationCours();
        ReinitialiserLigneRelationCours(*l);
        l->Numero = ++numeroRelation_;
        l->Ressource = Ressource_;
        l->Cours = Cours_;
        // The kind is copied from the resource's row, and the resource table's position is left as
        // it was.
        l->GenreRessource = GenreRessource(Ressource_);
        l->Domaine = D;
        EXPECT_TRUE(XiAjouter(VelRelationCours::Table));
        return XiNumeroCourant(VelRelationCours::Table);
    }

    std::uint32_t Parente(std::uint32_t Parent, std::uint32_t Enfant) {
        TypeArticleParenteCours* l = LigneParenteCours();
        // Only Numero, Parent and Enfant are set before the row is added.
        l->Numero = ++numeroParente_;
        l->Parent = Parent;
        l->Enfant = Enfant;
        EXPECT_TRUE(XiAjouter(VelRelationParenteCours::Table));
        return XiNumeroCourant(VelRelationParenteCours::Table);
    }

    static TypeGenreRessource GenreRessource(std::uint32_t R) {
        // The previously current record is saved and reread afterwards, so the caller's position
        // in the resource table does not change.
        const std::uint32_t avant = XiNumeroCourant(URessource::Table);
        XiLireNumero(URessource::Table, R);
        const TypeGenreRessource g = URessource::Ligne()->Genre;
        XiLireNumero(URessource::Table, avant);
        return g;
    }

    static bool RelationExiste(std::uint32_t R) {
        const std::uint32_t avant = XiNumeroCourant(VelRelationCours::Table);
        // A deleted or unknown number answers false, because it cannot be read.
        const bool e = XiLireNumero(VelRelationCours::Table, R);
        XiLireNumero(VelRelationCours::Table, avant);
        return e;
    }

    static TypeDomaineHebdomadaire DomaineRelation(std::uint32_t R) {
        const std::uint32_t avant = XiNumeroCourant(VelRelationCours::Table);
        XiLireNumero(VelRelationCours::Table, R);
        // Reads the week set of relation R, then restores the previously current relation.
        const TypeDomaineHebdomadaire d = LigneRelationCours()->Domaine;
        XiLireNumero(VelRelationCours::Table, avant);
        return d;
    }

    static std::uint32_t NombreRelations() { return XiNombreArticles(VelRelationCours::Table); }

  private:
    std::int32_t numeroCours_ = 500;
    std::int32_t numeroRessource_ = 0;
    std::int32_t numeroRelation_ = 0;
    std::int32_t numeroParente_ = 0;
};

// Fixture that joins the base with the row builders. SetUp switches the connection to modification
// after the base is set up, and TearDown switches it back before the base teardown, so a test left
// in consultation does not affect the next one.
class TBaseRelations : public essai_replique::TBaseEssai, public TLignesEssai {
  protected:
    void SetUp() override {
        TBaseEssai::SetUp();
        AppliquerModeConnexion(true);
    }
    void TearDown() override {
        AppliquerModeConnexion(true);
        TBaseEssai::TearDown();
    }
};

}  // namespace essai_relations
