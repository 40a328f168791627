// TTableDeTransitoires: the table of the transient working copies of one article class. Each copy is linked
// to its origin article through the column "ArticleOrigine" (a reference column to the class, indexed, null
// allowed, RSR_ValeurParDefaut), kept outside the column list. Writing a copy back (AssignerNumero) needs
// an origin (ET_PasDArticleOriginal otherwise; ET_PasDeChampOriginal without the column).
//
// The table is collectable: it answers ICollectable through a companion created on first use, registers with
// the collectables service after its factory (so that a pass reclaims the copies first) and leaves it when
// destroyed. Asked to collect (collection on, an option in common) while it holds no article, it hands itself
// to the garbage collector, which destroys it at the next idle pass; handed over, its collection is off.
//
// TGestionnaireTablesTransitoires: the process-wide registry of these tables, one per article class,
// created on first request; the finalisation withdraws every remaining table from the garbage collector and
// frees it. A table requested again while it waits in the garbage collector is taken back from it, its
// collection switched on again, so that it is not destroyed under its new copies.
// TArrayOfTableDeTransitoires: its entries {article class, table}, equal for the same class, otherwise
// ordered by class name without case, then (names differing only by case, or equal names of different
// classes) by exact name and by address, so that the order is strict.
#pragma once

#include <cstdint>
#include <memory>

#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/services/collectable.h"

class TChampReference;
class TTableDeTransitoires;

namespace detail {
// The collection companion of a transient table, aggregated into it.
class TCollecteTransitoires : public TCustomCollectable {
  public:
    explicit TCollecteTransitoires(TTableDeTransitoires& Table);
    void Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) override;

  private:
    TTableDeTransitoires& Table_;
};
}  // namespace detail

class TTableDeTransitoires : public TCustomTable {
    TV_DECLARER_CLASSE(TTableDeTransitoires)

    TTableDeTransitoires(TClass Classe, int32_t Parametre);
    ~TTableDeTransitoires() override;

    void AssignerTable(TCustomTable* Source, TBase* BaseSource, TBase* BaseCible) override;
    void ReferenceArticle(int32_t Index, TypeReferenceArticle& Reference) override;
    bool NouvelArticle(int32_t& Index) override;
    bool ModifierTransitoire(TArticle* Source, int32_t Index) override;
    bool AssignerNumero(int32_t Numero, TArticle* Source) override;
    bool SupprimerArticle(TArticle* Article) override;
    void TexteErreur(std::string& Texte) override;
    bool EstTransitoire() const override { return true; }

    // Offers ICollectable (the companion's) besides the table's interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;
    TCustomCollectable& Collectable();

    TArticle* NouveauTransitoire(TCustomTable* Table, int32_t Numero);
    void LibererTransitoire(TArticle* Article);
    TCustomTable* TableOrigine(int32_t Index);
    int32_t NumeroOrigine(int32_t Index);
    bool LierOrigine(int32_t IndexOrigine, TCustomTable* TableOrigine_, bool CopierValeurs,
                     int32_t IndexCopie);
    void EffacerTransitoire(int32_t Index);
    void OublierOrigine(int32_t Index, TCustomTable* Table);

    std::unique_ptr<TChampReference> ArticleOrigine;

  private:
    std::unique_ptr<detail::TCollecteTransitoires> Collectable_;

    void EcrireOrigine(int32_t Index, const TypeReferenceArticle& Origine);
};

struct TypeClasseEtTableDeTransitoires {
    TClass Classe = nullptr;
    TTableDeTransitoires* Table = nullptr;
};

class TGestionnaireTablesTransitoires : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TGestionnaireTablesTransitoires)
    static TTableDeTransitoires* TablePourClasse(TClass Classe);
    // The table of the class when one exists; nullptr without creating it.
    static TTableDeTransitoires* TableExistante(TClass Classe);
    static void RetirerClasse(TClass Classe);
    static void Finaliser();
};
