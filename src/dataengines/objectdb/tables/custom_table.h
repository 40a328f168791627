// TCustomTable: the column store of one article class. One column per published property of the class
// (column i holds property i), all indexed by the same 0-based article index; the article number seen by
// callers is index + 1. Operations report through a Boolean or 2147483647 and the last error code
// (TypeErreurTable below), whose text TexteErreur gives from the one table of texts, TexteErreurTable.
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

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "dataengines/objectdb/columns/array_of_champ.h"
#include "dataengines/objectdb/columns/custom_champ.h"
#include "dataengines/objectdb/sauvegarde_xml.h"
#include "foundation/object/abonnement.h"
#include "foundation/object/objet_temporaire.h"
#include "foundation/trace/trace_deleguee.h"

// The last error of a table (ET_Aucune until an operation fails), with the text of each code:
enum TypeErreurTable : int32_t {
    ET_Aucune = 0,
    ET_ArticleInexistant = -1,      // "CustomTable : Article inexistant": no article at the index
    ET_Doublon = -2,                // "Table : Création d'un doublon": a unique index refused the write
    ET_ErreurIndexation = -3,       // "Table : Erreur sur indexation": an index refused the written article
    ET_IndexInexistant = -4,        // "Table : Index non existant"
    ET_EchecTriSelonIndex = -5,     // "Table : Echec dans le tri des articles selon index" (never set)
    ET_SuppressionImpossible = -6,  // "CustomTable : Suppression article impossible"
    ET_AssignationImpossible = -7,  // "CustomTable : Assignation impossible"
    ET_TablePleine = -8,            // "CustomTable : Table pleine": no article index left
    ET_PasDeChampOriginal = -9,     // "TableDeTransitoires : Pas de champ original"
    ET_PasDArticleOriginal = -10,   // "TableDeTransitoires : Pas d'article original"
};

// The text of Code as listed above; empty for ET_Aucune and for a value outside the list.
const char* TexteErreurTable(TypeErreurTable Code) noexcept;

class TArticle;
class TBase;
class TFabriqueArticles;
class TResultat;
class TCustomVerifiable;
class TCustomTraceur;

class TCustomTable : public TObjetAbonnant, public TTraceDeleguee, public ISauvegardeXML {
    TV_DECLARER_CLASSE(TCustomTable)
    friend class TFabriqueArticles;

    // Registers Classe in the referential, creates its columns (page size Parametre), registers the table.
    TCustomTable(TClass Classe, int32_t Parametre, TBase* Base_);
    explicit TCustomTable(TConstructionVierge v);
    ~TCustomTable() override;

    // Copies every stored column of article IndexSource of TableSource into IndexCible; True.
    virtual bool AssignerArticleDepuis(TCustomTable* TableSource, int32_t IndexSource, int32_t IndexCible);
    // AssignerArticleDepuis from Source's table and index (TTable: the full write with its indexes, events
    // and integrity rules; Index 2147483647 = a new article).
    virtual bool Assigner(TArticle* Source, int32_t& Index);
    // Copies class, columns, free indexes and count of Source.
    virtual void AssignerTable(TCustomTable* Source, TBase* BaseSource, TBase* BaseCible);
    // The reference of article Index: (Index, this table) (transient table: the copy's origin).
    virtual void ReferenceArticle(int32_t Index, TypeReferenceArticle& Reference);
    // A new article index (last freed first, else the count); ET_TablePleine and False when none is left.
    virtual bool NouvelArticle(int32_t& Index);
    // Frees every value of article Numero - 1; ET_ArticleInexistant and False when there is none.
    virtual bool SupprimerNumero(int32_t Numero);
    // Write Source's values into Index (ET_ArticleInexistant: no article; ET_AssignationImpossible: the write
    // failed); the transient table's ModifierTransitoire also records Source as the copy's origin.
    virtual bool ModifierArticle(TArticle* Source, int32_t Index);
    virtual bool ModifierTransitoire(TArticle* Source, int32_t Index);
    // Assigner with index Numero - 1 (the transient table writes the copy back to its origin).
    virtual bool AssignerNumero(int32_t Numero, TArticle* Source);
    // Deletions, of a handle's article or of article Numero (SupprimerNumero here; TTable goes through the
    // article's own deletion and its referencing rules).
    virtual bool SupprimerArticle(TArticle* Article);
    virtual bool Supprimer(int32_t Numero);
    // The text of the last error code, for the codes this class of table sets (TexteErreurTable).
    virtual void TexteErreur(std::string& Texte);
    // No error here (TTable: the verification of its articles).
    virtual TTenuParCollecteur<TResultat> Verifier(int32_t Options);
    // Traces: the inner lines of the "classe" block, the block itself, and the one-line description.
    virtual std::string TracerChamps();
    virtual std::string TracerFils();
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    virtual std::string Description();
    // Element "table" with "classe" = the article class name.
    void SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) override;
    // True for the table of transient working copies.
    virtual bool EstTransitoire() const = 0;

    TCustomChamp* GetChamp(int32_t i) { return Champs->LirePlace(i); }
    int32_t NombreChamps() const { return Champs ? Champs->GetNombreElements() : 0; }
    bool ArticleExiste(int32_t Index);
    TTenuParCollecteur<TResultat> VerifierReferencesNulles(int32_t Index);
    // Column by column with ComparerValeur; the first answer -1 or 1 decides.
    int8_t ComparerArticles(TCustomTable* Autre, int32_t IndexAutre, int32_t Index);
    bool DetruireReferencants(int32_t Index);
    virtual void TracerArticle(int32_t Index, std::string& Texte, TCustomTraceur* Traceur);
    // The value texts of the columns joined by " | ".
    virtual std::string DescriptionArticle(int32_t Index);

    TypeErreurTable GetErreur() const noexcept { return Erreur; }
    TClass GetClasseArticle() const noexcept { return ClasseArticle; }
    TBase* GetBase() const noexcept { return Base; }
    int32_t GetNombre() const noexcept { return Nombre; }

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
    TypeErreurTable Erreur = ET_Aucune;
};
