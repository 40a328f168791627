// TArticle: a handle on a row of a table of the object database. Kinds (TypeGenreArticle): GA_Persistant (a
// table and an article index), GA_Transitoire (a working copy: a row of the class's transient table linked to
// its origin article), GA_Alias (re-pointed instead of copied into). A handle is valid when its state is
// EI_Valide, it has a table and - persistent or alias - the table still holds an article at its index. Every
// handle gets a serial number from a process-wide counter (first 1).
//
// Article classes derive from TArticle; their published properties are the columns (numbered 0, 1, 2 ...
// without gaps) and their accessors read and write the column at the handle's index through the typed
// accessors below, which go straight into the column (no index, event or integrity rule).
//
// Commit operations answer nullptr or an error tree (texts exactly; %s is the article's class name; the
// table's error text is the child):
//   Creer(Table)       "%s.Creer : Impossible de créer l'article"
//   Modifier(Source)   "TArticle.Modifier : Impossible d'assigner l'article" when assigning Source fails;
//                      "%s.Creer : Impossible de modifier l'article" when writing a copy back fails
//   TesterSuppression  "Suppression article Impossible : %s" with the blocking visitor's result as child
//   Supprimer          "%s.Supprimer : Impossible de supprimer l'article"
// XML: element "article" with "numero" = index + 1 (for a copy its origin's; 2147483647 for an invalid
// handle, which gets nothing more), then each column's element with the value text of the row.
//
// TArticleEtReference: a reference and the transient working copy that shows it (base of the article
// visitors and filters).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "dataengines/objectdb/sauvegarde_xml.h"
#include "foundation/object/objet_interfacable.h"
#include "foundation/object/objet_temporaire.h"
#include "foundation/trace/trace_deleguee.h"

class TCustomTable;
class TTable;
class TTableDeTransitoires;
class TFabriqueArticles;
class TListeArticles;
class TListeChampsPublies;
class TResultat;
class TCustomVerifiable;

class TArticle : public TObjetInterfacable, public TTraceDeleguee, public ISauvegardeXML {
    TV_DECLARER_CLASSE(TArticle)

    // A transient handle takes the transient table of the handle's class and a row of its own there; other
    // kinds take Table and index Numero - 1.
    TArticle(TCustomTable* Table_, TFabriqueArticles* Fabrique, int32_t Numero, TypeGenreArticle Genre_);
    explicit TArticle(TConstructionVierge v);
    ~TArticle() override;

    // A handle of class Classe (a TArticle class created blank through its class record, else TArticle
    // itself) given the state that the constructor above gives. REQUIRES: Classe derives from TArticle.
    static TArticle* CreerHandle(TClass Classe, TCustomTable* Table_, TFabriqueArticles* Fabrique,
                                 int32_t Numero, TypeGenreArticle Genre_);

    void Detacher();
    bool EstValide();
    void Reference(TypeReferenceArticle& Ref);
    TTableDeTransitoires* TableTransitoires();
    static TArticle* NouveauTransitoire(TClass Classe, TCustomTable* Table_, int32_t Numero);
    void LibererTransitoire();
    int32_t Comparer(TArticle* Autre);

    uint32_t LireCardinal(int32_t NumeroChamp);
    void EcrireCardinal(int32_t NumeroChamp, uint32_t Valeur);
    int32_t LireEntier(int32_t NumeroChamp);
    void EcrireEntier(int32_t NumeroChamp, int32_t Valeur);
    std::string LireChaine(int32_t NumeroChamp);
    void EcrireChaine(int32_t NumeroChamp, const std::string& Valeur);
    TObject* LireObjet(int32_t NumeroChamp);
    void EcrireObjet(int32_t NumeroChamp, TObject* Valeur);

    // --- What an article class may redefine.
    // The published properties of the class, which the table turns into its columns.
    virtual std::unique_ptr<TListeChampsPublies> ListeChampsPublies();
    // Declares the class's indexes on a new table (none here).
    virtual void DefinirIndex(TTable* Table_);
    // Writes the articles every new table of the class starts with (none here).
    virtual void CreerArticlesParDefaut(TTable* Table_);
    // The article that replaces a deleted referenced article under RSR_ValeurParDefaut (nullptr here).
    virtual TArticle* ArticleParDefaut(TCustomTable* Table_);
    // A second class hook, unused by the system (nullptr here).
    virtual TObject* SecondCrochet();
    // A working copy resets every value of its row; nothing for other kinds.
    virtual void Effacer();
    // Makes this handle show Source: an alias is re-pointed, a persistent handle's row is overwritten, a
    // working copy takes Source's values. False when either handle is invalid or the write fails.
    virtual bool Assigner(TArticle* Source);
    // Assigner, except that a working copy also records Source as its origin.
    virtual bool AssignerCopie(TArticle* Source);
    // Writes this handle's values as a new article of Table_ (error texts above).
    virtual TTenuParCollecteur<TResultat> Creer(TTable* Table_);
    // Writes Source's values into this article (error texts above).
    virtual TTenuParCollecteur<TResultat> Modifier(TArticle* Source);
    // Asks the referencing articles whether this one may go (error texts above).
    virtual TTenuParCollecteur<TResultat> TesterSuppression();
    // A new list of the articles of Liste whose TesterSuppression answers nullptr.
    virtual TTenuParCollecteur<TListeArticles> ListerSupprimables(TListeArticles* Liste);
    // Deletes the article from its table (error texts above).
    virtual TTenuParCollecteur<TResultat> Supprimer();
    // The verification of the article (nullptr here: no error).
    virtual TTenuParCollecteur<TResultat> Verifier(int32_t Options);
    // The inner lines of the "classe" block that Tracer writes without details (empty here).
    virtual std::string TracerChamps();
    virtual std::string TracerFils();
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    void SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) override;
    bool GetInterface(const TGUID& iid, void** out) override;

    int32_t NumeroSerie = 0;
    TypeGenreArticle Genre = GA_Persistant;
    TCustomTable* Table = nullptr;
    int32_t IndiceArticle = kAucunArticle;
    int32_t PositionIndex = 0;  // the rank found by the last index search with this article as model
    TypeEtatInstance Etat = EI_Valide;

  private:
    void Construire(TCustomTable* Table_, int32_t Numero, TypeGenreArticle Genre_);
    std::unique_ptr<TCustomVerifiable> Verifiable_;
};

class TArticleEtReference : public TObjetTemporaire {
    TV_DECLARER_CLASSE(TArticleEtReference)

    explicit TArticleEtReference(bool Temporaire = true);
    ~TArticleEtReference() override;

    void PositionnerSur(const TypeReferenceArticle& Ref);
    TArticle* Article();
    int32_t Numero() const noexcept { return Reference.IndiceArticle + 1; }

    TypeReferenceArticle Reference;
    TTableDeTransitoires* TableTransitoires = nullptr;
    TArticle* Copie = nullptr;
};
