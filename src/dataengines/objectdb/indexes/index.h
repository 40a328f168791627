// TIndex: the articles of one table kept in the order of some of its columns, with an optional uniqueness
// rule (ruiSansRegle, ruiCleUnique, ruiCleUniqueSiNonNulle: unique unless every field is null).
//
// Fields: name, table, state (EI_EnChargement queues every article; EI_Detruite ignores insertions), rule,
// the set of concerned columns (256 bits), the field items {column, number, descending, comparison mode},
// the placed articles (TArticlesPlaces: pages, so that one insertion or removal moves one page; its flat
// form, the TTableauIndices of 512 per page, is what the trace shows) and the pending ones (TTableauIndices,
// 512 per page, kept ascending, no duplicates). Sorting is lazy: every read first places the pending
// articles (Trier): a few one by one, more by one sort and one merge, with the same outcome; a pending
// article refused by the rule stays pending with those after it and the index reads only the placed ones.
// Comparison of two articles: field by field with the column comparison under the item's mode, negated
// for a descending item; ties broken by article index, so equal articles stay in ascending index order.
// The columns are those of the index's table (so of the classes checked when the index was set up, whose
// classes the index keeps then) and compare their values in place; a model's columns are checked against
// those classes once per search. A one-column index of an integer column keeps each placed article's key
// beside it, so that a search by model reads the keys and then confirms the place found on one or two
// values.
//
// Chercher(Modele, Position, EgalTrouve): 0 and the first equal rank, 1 and the rank of the first greater
// article, 2 and 2147483647 when all are smaller; the model's position hint is tried first and the position
// found is stored back in it. ArticleAuRang(Rang): 1 <= Rang <= placed count, 2147483647 beyond the table's
// count. Position(Index): the rank, count + 1 when not placed.
//
// XML (schema mode 1 only): "index" with "nom" and "unicite" ("sans", "unique", "saufzero"), and per field
// the column's element with "sens" ("croissant"/"decroissant") and "mode" (decimal).
//
// TIndexReferences: the index of an indexed reference column. TParametreAssignationIndex: the copy
// parameter of a table copy {mode, target base, source table, target table}.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "dataengines/objectdb/indexes/articles_places.h"
#include "dataengines/objectdb/sauvegarde_xml.h"
#include "foundation/containers/arrays/tableau_indices.h"
#include "foundation/parameters/custom_parametre.h"
#include "foundation/trace/tracable.h"

class TCustomChamp;
class TChampReference;
class TCustomTable;
class TArticle;
class TBase;
class TListeArticles;
class TCustomFiltreArticle;

struct TypeChampIndex {
    int32_t NumeroChamp = 0;
    bool Descendant = false;
    int32_t Mode = 0;
};

class TIndex : public TCustomTracable, public ISauvegardeXML {
    TV_DECLARER_CLASSE(TIndex)

    // Champs: three values per field (column number, descending flag, comparison mode).
    TIndex(const std::string& Nom_, TypeRegleUnicite Regle_, const std::vector<int32_t>& Champs,
           TCustomTable* Table_);
    TIndex(const std::string& Nom_, TypeRegleUnicite Regle_, const std::vector<TypeChampIndex>& Champs,
           TCustomTable* Table_);
    // The index of a reference column: no name, no rule, the single field {Champ, ascending, mode 0}.
    explicit TIndex(TChampReference* Champ);
    explicit TIndex(TConstructionVierge v);
    ~TIndex() override;

    void AjouterChamp(int32_t NumeroChamp, bool Descendant, int32_t Mode);

    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    virtual void Assigner(TIndex* Source, TCustomTable* Table_);

    int32_t Chercher(TArticle* Modele, int32_t& Position, bool& EgalTrouve);
    TListeArticles* ListeArticles();
    int32_t ArticleAuRang(int32_t Rang);
    int32_t Position(int32_t Index);
    int32_t ChercherReference(const TypeReferenceArticle& Reference, int32_t& Position, bool& Trouve);
    TListeArticles* ArticlesReferencant(const TypeReferenceArticle& Reference, TCustomFiltreArticle* Filtre);

    bool TesterDoublon(TArticle* Source, const TypeEnsembleChamps& Modifies);
    bool Inserer(int32_t Index, const TypeEnsembleChamps& Modifies, bool Force, bool Nouveau);
    void Retirer(int32_t Index, const TypeEnsembleChamps& Modifies, bool Suppression);
    bool Trier();

    void SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) override;
    bool GetInterface(const TGUID& iid, void** out) override;

    struct TItemChamp {
        TCustomChamp* Champ = nullptr;
        int32_t NumeroChamp = 0;
        bool Descendant = false;
        int32_t Mode = 0;
    };

    std::string Nom;
    TCustomTable* Table = nullptr;
    TypeEtatInstance Etat = EI_Valide;
    TypeRegleUnicite Regle = ruiSansRegle;
    TypeEnsembleChamps ChampsConcernes;
    std::vector<TItemChamp> Champs;
    std::unique_ptr<TArticlesPlaces> Tries;
    std::unique_ptr<TTableauIndices> ATrier;

  protected:
    // Fields Premier on (all by default), in order; 0 when A and B are equal on them.
    int8_t ComparerArticles(int32_t A, int32_t B, std::size_t Premier = 0);
    // Sorts Tries (pending articles, ascending) in index order, equal articles by article index.
    void TrierEnAttente(std::vector<uint32_t>& Tries);
    // Sorts Tries[Debut, Fin), equal on the fields before Premier, on fields Premier on: the field's column
    // sorts them by its own values when it can, and the articles it finds equal, side by side, are then
    // sorted on the next fields (the order of the whole comparison); else they are sorted by comparing them.
    void TrierChamps(std::vector<uint32_t>& Tries, std::size_t Debut, std::size_t Fin, std::size_t Premier);
    // The binary search of article Index among the placed articles: its rank when it is there (Exact), else
    // the rank it would take, equal articles ordered by article index; Egal when an equal one is placed.
    int32_t PositionDe(int32_t Index, bool& Exact, bool& Egal);
    // Trier's work once it knows there may be some: takes every placed article back when a computed column
    // changed, then places the pending articles.
    [[gnu::noinline]] bool PlacerTout();
    // Places every pending article by one sort and one merge (Trier's work for many pending articles).
    bool PlacerEnAttente();
    // Switches the placed articles' keys on for a one-column index of an integer column, off otherwise.
    void ConfigurerCles();
    // Chercher's general way, by comparing the model with articles. Rang and Ordre: what the column's own
    // search answered (ChercherModeleDansIndex), kNonCherche when it has not searched.
    static constexpr int32_t kNonCherche = -2;
    [[gnu::noinline]] int32_t ChercherParComparaison(TArticle* Modele, int32_t& Position, bool& EgalTrouve,
                                                     int32_t Rang, int8_t Ordre);
    // True when every field of article Index of TableArticle holds a null value.
    bool TousNuls(TCustomTable* TableArticle, int32_t Index);

    // The class of each field's column, taken when the fields are set (ConfigurerCles).
    std::vector<TClass> ClassesChamps_;
};

class TIndexReferences : public TIndex {
    TV_DECLARER_CLASSE(TIndexReferences)
    using TIndex::TIndex;
};

class TParametreAssignationIndex : public TCustomParametre {
    TV_DECLARER_CLASSE(TParametreAssignationIndex)

    TParametreAssignationIndex(int32_t Mode_, TBase* BaseCible_, TCustomTable* TableSource_,
                               TCustomTable* TableCible_, bool Temporaire = false);
    explicit TParametreAssignationIndex(TConstructionVierge v) : TCustomParametre(v) {}

    int32_t Mode = 0;
    TBase* BaseCible = nullptr;
    TCustomTable* TableSource = nullptr;
    TCustomTable* TableCible = nullptr;
};
