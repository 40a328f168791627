// TTable: a table with indexes (index 0 "Index0" without fields, in article-index order, then the indexes
// its article class declares, then any added later), unique-key checks, change events (before/after an
// assignment, before/after a deletion; four ids drawn at start-up in that order) and article handles from
// its factory. State: EI_Valide; EI_EnChargement while loading (unique checks skipped); EI_Detruite from
// destruction. A write (Assigner) changes only the changed columns, checks the unique indexes first
// (ET_Doublon), re-files the article in every index (ET_ErreurIndexation when one refuses) and notifies
// before and after.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataengines/objectdb/indexes/index.h"
#include "dataengines/objectdb/tables/custom_table.h"

class TListeArticles;
class TCustomTraiterArticle;
class TCustomFiltreArticle;

class TTable : public TCustomTable {
    TV_DECLARER_CLASSE(TTable)

    TTable(TClass Classe, int32_t Parametre, bool AvecIndexParDefaut, TBase* Base_);
    explicit TTable(TConstructionVierge v);
    ~TTable() override;

    bool Assigner(TArticle* Source, int32_t& Index) override;
    void AssignerTable(TCustomTable* Source, TBase* BaseSource, TBase* BaseCible) override;
    bool AssignerNumero(int32_t Numero, TArticle* Source) override;
    bool SupprimerArticle(TArticle* Article) override;
    bool Supprimer(int32_t Numero) override;
    void TexteErreur(std::string& Texte) override;
    TTenuParCollecteur<TResultat> Verifier(int32_t Options) override;
    std::string TracerChamps() override;
    std::string TracerFils() override;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    void SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) override;
    std::string Description() override;
    bool EstTransitoire() const override { return false; }
    // 20..23.
    virtual void ApresIndexParDefaut();
    virtual void CreerArticlesParDefaut();
    virtual TArticle* Article(int32_t Numero, bool Transitoire);
    virtual TArticle* ArticleSelonIndex(int32_t NumeroIndex, int32_t Rang, bool Transitoire);

    void CreerIndexParDefaut();
    int32_t AjouterIndex(const std::string& Nom, const std::vector<int32_t>& Champs, TypeRegleUnicite Regle);
    int32_t AjouterIndexSelonChamps(const std::string& Nom, const std::vector<TypeChampIndex>& Champs,
                                    TypeRegleUnicite Regle);
    int32_t ChercherSelonIndex(TArticle* Modele, int32_t NumeroIndex, int32_t& Resultat);
    int32_t ArticleAuRang(int32_t Rang, int32_t NumeroIndex);
    TListeArticles* ListeSelonIndex(int32_t NumeroIndex);
    bool ParcourirSelonIndex(int32_t NumeroIndex, TCustomTraiterArticle* Visiteur);
    TListeArticles* ListeReferencants(const TypeReferenceArticle& Reference, int32_t NumeroChamp,
                                      TCustomFiltreArticle* Filtre);
    int32_t AjouterArticle(TArticle* Article);

    TIndex* GetIndex(int32_t Numero);
    int32_t NombreIndex();

    std::unique_ptr<TListeArticles> ArticlesModifies;
    std::vector<std::unique_ptr<TIndex>> Indexes;
    int32_t IndexParDefaut = 0;
    int32_t IndexViole = kAucunArticle;
    TypeEtatInstance Etat = EI_Valide;
    int32_t NombreIndexInitial = 0;

  private:
    // Puts back the values of the changed columns saved in row Sauvegarde of the class's transient table.
    void RestaurerValeurs(TCustomTable* Sauvegarde, int32_t IndexSauvegarde, int32_t Index,
                          const TypeEnsembleChamps& Modifies);
};

// The four change events of the tables (drawn at start-up).
extern TypeEventId EventAvantAssignation, EventApresAssignation, EventAvantSuppression, EventApresSuppression;
void InitialiserModuleTable();
