// TTableDeTransitoires: the table of the transient working copies of one article class. Each copy is linked
// to its origin article through the column "ArticleOrigine" (a reference column to the class, indexed, null
// allowed, RSR_ValeurParDefaut), kept outside the column list. Writing a copy back (AssignerNumero) needs
// an origin (-10 "TableDeTransitoires : Pas d'article original"; -9 without the column). The table is
// collectable: emptied of copies, it hands itself to the garbage collector.
//
// TGestionnaireTablesTransitoires: the process-wide registry of these tables, one per article class,
// created on first request; the finalisation frees every remaining table. TArrayOfTableDeTransitoires: its
// entries {article class, table}, equal for the same class, otherwise ordered by class name without case,
// then (names differing only by case, or equal names of different classes) by exact name and by address,
// so that the order is strict.
#pragma once

#include <cstdint>
#include <memory>

#include "dataengines/objectdb/custom_table.h"
#include "foundation/classe_finalisable.h"

class TChampReference;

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
