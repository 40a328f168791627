// TCustomTable: the column store of one article class. One column per published property of the class
// (column i holds property i), all indexed by the same 0-based article index; the article number seen by
// callers is index + 1. An article index exists when the existence column (the first column) holds a value
// for it. Deleted indexes are reused last freed first. Operations report through a Boolean or 2147483647
// and the last error code (-1 .. -10), whose text TexteErreur gives:
//   -1 "CustomTable : Article inexistant"          -6 "CustomTable : Suppression article impossible"
//   -2 "Table : Création d'un doublon"             -7 "CustomTable : Assignation impossible"
//   -3 "Table : Erreur sur indexation"             -8 "CustomTable : Table pleine"
//   -4 "Table : Index non existant"                -9 "TableDeTransitoires : Pas de champ original"
//   -5 "Table : Echec dans le tri des articles selon index"
//                                                 -10 "TableDeTransitoires : Pas d'article original"
// The constructor registers the article class in the referential; the constructor of each concrete table
// then builds the columns from the class's published fields (ChoisirChamp in champs_article.h) and registers
// the table (CreerChamps: a column asks its table whether it is transient while it is made, which only the
// concrete table can answer). The destructor unregisters the table and frees its columns.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataengines/objectdb/array_of_champ.h"
#include "dataengines/objectdb/custom_champ.h"
#include "dataengines/objectdb/sauvegarde_xml.h"
#include "dataengines/objectdb/type_reference_article.h"
#include "foundation/abonnement.h"
#include "foundation/tracable.h"

class TArticle;
class TBase;
class TFabriqueArticles;
class TResultat;
class TCustomVerifiable;
class TCustomTraceur;

class TCustomTable : public TObjetAbonnant, public ITracable, public ISauvegardeXML {
    TV_DECLARER_CLASSE(TCustomTable)
    friend class TFabriqueArticles;

    // Slot 2: registers Classe in the referential, creates its columns (page size Parametre), registers the
    // table.
    TCustomTable(TClass Classe, int32_t Parametre, TBase* Base_);
    explicit TCustomTable(TConstructionVierge v);
    ~TCustomTable() override;

    // 0: copies every stored column of article IndexSource of TableSource into IndexCible; True.
    virtual bool AssignerArticleDepuis(TCustomTable* TableSource, int32_t IndexSource, int32_t IndexCible);
    // 1: slot 0 from Source's table and index (TTable: the full write; Index 2147483647 = new article).
    virtual bool Assigner(TArticle* Source, int32_t& Index);
    // 3: copies class, columns, free indexes and count of Source.
    virtual void AssignerTable(TCustomTable* Source, TBase* BaseSource, TBase* BaseCible);
    // 4: (Index, this table) (transient table: the copy's origin).
    virtual void ReferenceArticle(int32_t Index, TypeReferenceArticle& Reference);
    // 5: a new article index (last freed first, else the count); -8 and False when none is left.
    virtual bool NouvelArticle(int32_t& Index);
    // 6: frees every value of article Numero - 1; -1 and False when there is none.
    virtual bool SupprimerNumero(int32_t Numero);
    // 7, 8: writes Source's values into Index (-1: no article; -7: failed).
    virtual bool ModifierArticle(TArticle* Source, int32_t Index);
    virtual bool ModifierTransitoire(TArticle* Source, int32_t Index);
    // 9: slot 1 with index Numero - 1.
    virtual bool AssignerNumero(int32_t Numero, TArticle* Source);
    // 10, 11: deletions.
    virtual bool SupprimerArticle(TArticle* Article);
    virtual bool Supprimer(int32_t Numero);
    // 12: the text of the last error code.
    virtual void TexteErreur(std::string& Texte);
    // 13: no error here (TTable: the verification of its articles).
    virtual TResultat* Verifier(int32_t Options);
    // 14..16, 18: traces.
    virtual std::string TracerChamps();
    virtual std::string TracerFils();
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    virtual std::string Description();
    // 17: element "table" with "classe" = the article class name.
    void SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) override;
    // 19.
    virtual bool EstTransitoire() const = 0;

    TCustomChamp* GetChamp(int32_t i) { return Champs->LirePlace(i); }
    int32_t NombreChamps() const { return Champs ? Champs->GetNombreElements() : 0; }
    bool ArticleExiste(int32_t Index);
    TResultat* VerifierReferencesNulles(int32_t Index);
    // Column by column with ComparerValeur; the first answer -1 or 1 decides.
    int8_t ComparerArticles(TCustomTable* Autre, int32_t IndexAutre, int32_t Index);
    bool DetruireReferencants(int32_t Index);
    virtual void TracerArticle(int32_t Index, std::string& Texte, TCustomTraceur* Traceur);
    // The value texts of the columns joined by " | ".
    virtual std::string DescriptionArticle(int32_t Index);

    int32_t GetErreur() const noexcept { return Erreur; }
    TClass GetClasseArticle() const noexcept { return ClasseArticle; }
    TBase* GetBase() const noexcept { return Base; }
    int32_t GetNombre() const noexcept { return Nombre; }

    bool GetTraceActive() override;
    void SetTraceActive(bool Valeur) override;
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;
    bool GetInterface(const TGUID& iid, void** out) override;

  protected:
    // Creates one column per published property of the class (page size Parametre, unused by the columns),
    // then registers the table in the referential. Run once by the concrete table's constructor.
    void CreerChamps(int32_t Parametre);
    // Adds an owned column at the end of the column list.
    void AjouterChamp(std::unique_ptr<TCustomChamp> Champ);

    std::unique_ptr<TCustomVerifiable> Verifiable_;
    std::unique_ptr<TCustomTracable> Tracable_;
    TClass ClasseArticle = nullptr;
    TBase* Base = nullptr;
    std::unique_ptr<TArrayOfChamp> Champs;
    TCustomChamp* PremierChamp = nullptr;
    int32_t Nombre = 0;
    std::unique_ptr<TFabriqueArticles> Fabrique;
    // Indexes released by deletions, reused last in first out.
    std::vector<int32_t> IndicesLibres;
    // The columns listed in Champs, owned here.
    std::vector<std::unique_ptr<TCustomChamp>> ChampsPossedes;
    bool Enregistree = false;
    int32_t Erreur = 0;
};
