// TChampReference: the column of a property whose type is an article class; each value is the
// TypeReferenceArticle of the referenced article. Options from the property's TChampPublie: Index (a
// TIndexReferences over this column when ReferenceIndexee; owned), ClasseArticle (the referenced class),
// ReferenceNulle, RegleSuppressionReference. NomType is the referenced class's name; ValeurEnTexte the
// referenced article's one-line description. The column declares itself to the referential for
// ClasseArticle from construction (and Assigner) to destruction.
// ReferenceValide(R): with RSR_ValeurParDefaut, ReferenceNulle or a default article exists for R's table;
// otherwise ReferenceNulle or R has a table.
// The index follows AffecterReference, AffecterArticle and AnnulerReferences (out before the write, in
// after); a forbidden null is stored but not indexed; a plain EcrireValeur leaves the index alone.
// AnnulerReferences of the null reference changes nothing and answers False. ListeReferencants gathers
// the referencing articles (index order, or ascending article index without index) before it asks the
// filter about each, since a filter may repoint the article it is asked about. Assigner files every
// article of the source's index again in a fresh index over this column (sorted at the next read).
#pragma once

#include <memory>

#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/articles/parametre_reference_article.h"
#include "dataengines/objectdb/columns/champ_template.h"

class TIndexReferences;
class TArticle;
class TCustomFiltreArticle;

namespace detail {
// The default article that ClasseArticle names for Table (TArticle.ArticleParDefaut asked of a blank handle
// of the class); nullptr for a class that cannot be created blank.
TArticle* ArticleParDefautDeClasse(TClass ClasseArticle, TCustomTable* Table);

struct DescChampReference {
    using Parametre = TParametreReferenceArticle;
    static std::vector<std::string> NomsTypes() { return {}; }
    static std::string Texte(const TypeReferenceArticle& V) {
        return TMethodesReferenceArticle::VersTexte(V);
    }
};
}  // namespace detail

class TChampReference : public TTemplateChamp<TMethodesReferenceArticle, detail::DescChampReference> {
    TV_DECLARER_CLASSE(TChampReference)

    explicit TChampReference(TConstructionVierge v);
    ~TChampReference() override;

    // The reference column's construction (after the family's Create).
    void CreateReference(const std::string& Nom_, TCustomTable* Table_, TClass ClasseArticle_,
                         const std::vector<int32_t>& Parametres, bool ReferenceNulle_,
                         TypeRegleSuppressionReference Regle_, bool ReferenceIndexee);

    std::string NomType() const override;
    bool EstReference() const override { return true; }
    void Assigner(TCustomChamp* Source, TBase* BaseSource, TBase* BaseCible, TCustomTable* TableSource,
                  TCustomTable* TableCible) override;
    bool IndexerArticle(int32_t Indice) override;
    void DesindexerArticle(int32_t Indice, bool Option) override;
    TypeReferenceArticle Reference(int32_t Indice) override;

    void AffecterReference(int32_t IndiceCible, TCustomTable* TableCible, int32_t Indice);
    void AffecterArticle(TArticle* Cible, int32_t Indice);
    bool ReferenceValide(const TypeReferenceArticle& R);
    bool AnnulerReferences(const TypeReferenceArticle& R);
    TListeArticles* ListeReferencants(const TypeReferenceArticle& R, TCustomFiltreArticle* Filtre);

    std::unique_ptr<TIndexReferences> Index;
    TClass ClasseArticle = nullptr;
    bool ReferenceNulle = true;
    TypeRegleSuppressionReference RegleSuppressionReference = RSR_ValeurParDefaut;
};
