// TCustomChamp: a column of a table of the object database. A column holds, for every article of its table,
// the value of one published property of the article class, at the slot numbered by the article index
// (0-based; the article number is index + 1). The value-typed members of the family are TTemplateChamp<M>
// (champ_template.h) and the named classes of champs.h; reference, object and interface columns build on
// the same template.
//
// Fields: Nom (the property name), Table (the owning table, not owned), Numero (0-based position in the
// table: the table's column count at creation), InfosAccesPourChamp (the computed-value companion, owned;
// nullptr for a stored column), IndicesValides (sorted, no duplicates: the article indexes whose computed
// value is valid), EventId (the change event: a new id from the process-wide counter, -2 in a transient
// table). A column is a publisher: SupprimerValeur and CopierValeur notify EventId with no parameter;
// EcrireValeur, Effacer and Initialiser notify nothing.
//
// Virtual construction: a column class is created blank (its class record's CreerVierge) and then given
// its state by the virtual step Create(Nom, Table, Parametres, LibererValeurs); CreerChamp does both.
// Parametres is passed along and never read (value arrays always have 1024 slots per page). A column
// created for no table (Table nullptr) gets Numero 0 and a fresh event id.
//
// Registry of column classes: one process-wide sorted array of {upper-cased type name, column class}
// without duplicates; names compare as ASCII text with case ignored, so "int32", "Int32" and "INT32" are
// one key. EnregistrerClasse(Classe) adds one entry per name of the class's NomsTypes (a name already
// registered keeps its first class silently); ClassePourType(Nom) answers the class registered for Nom,
// nullptr for a name that nothing registered (the table refuses to build a column then).
// InitialiserModuleCustomChamp / FinaliserModuleCustomChamp pass their module texts to the trace hook;
// the finalisation destroys the registry.
//
// Comparisons answer -2 when the article compared against has no value. Positions must be valid article
// indexes: not negative for writes; reads beyond the storage give the zero value. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "dataengines/objectdb/sauvegarde_xml.h"
#include "foundation/object/abonnement.h"
#include "foundation/trace/trace_deleguee.h"

class TCustomTable;
class TBase;
class TInfosAccesPourChamp;
class TArrayOfInteger;
class TCustomArray;
class TCustomParametre;
class TListeArticles;
class TArticlesPlaces;

class TCustomChamp : public TObjetAbonnant, public TTraceDeleguee, public ISauvegardeXML {
    TV_DECLARER_CLASSE(TCustomChamp)

    explicit TCustomChamp(TConstructionVierge v);
    ~TCustomChamp() override;

    // --- What each column class defines.
    // The type names of the class (none here); the registry keys them.
    virtual std::vector<std::string> NomsTypes() const { return {}; }
    // The first of NomsTypes, empty when none (a reference column answers its referenced class's name).
    virtual std::string NomType() const;
    // The number of articles that hold a value.
    virtual int32_t NombreValeurs() = 0;
    // False (a reference column answers True).
    virtual bool EstReference() const { return false; }
    // The virtual constructor's step on a blank instance (see above).
    virtual void Create(const std::string& Nom_, TCustomTable* Table_, const std::vector<int32_t>& Parametres,
                        bool LibererValeurs);
    // The copy of a column made blank: Nom and Numero of Source, Table = TableCible; the members also copy
    // the value array (slots at the same places). No companion, no valid set, EventId 0.
    virtual void Assigner(TCustomChamp* Source, TBase* BaseSource, TBase* BaseCible,
                          TCustomTable* TableSource, TCustomTable* TableCible);
    // The value of one article: emptiness, the first free place, clearing, a zero value, removal (notifies
    // EventId), the null test, the comparison with another column's value and the copy from it (notifies
    // EventId). See champ_template.h.
    virtual bool EstVide(int32_t Indice) = 0;
    virtual int32_t PremierePlaceLibre() = 0;
    virtual void Effacer(int32_t Indice) = 0;
    virtual void Initialiser(int32_t Indice) = 0;
    virtual bool SupprimerValeur(int32_t Indice) = 0;
    virtual bool EstValeurNulle(int32_t Indice) = 0;
    virtual int8_t ComparerValeur(TCustomChamp* Autre, int32_t IndiceAutre, int32_t Indice,
                                  std::intptr_t Critere, std::intptr_t Parametre) = 0;
    virtual void CopierValeur(TCustomChamp* Source, int32_t IndiceSource, int32_t IndiceCible) = 0;
    // ComparerValeur for an Autre already known to be of this very class (the
    // indexes check it once, when they are set up or before a search), reading both values where they lie.
    // REQUIRES: Autre->ClassType() == ClassType().
    virtual int8_t ComparerMemeClasse(TCustomChamp* Autre, int32_t IndiceAutre, int32_t Indice,
                                      std::intptr_t Critere, std::intptr_t Parametre) {
        return ComparerValeur(Autre, IndiceAutre, Indice, Critere, Parametre);
    }
    // Sorts Articles (indexes of articles of this column's table) as a one-column
    // index orders them: by value as ComparerMemeClasse compares (negated when Descendant), equal values by
    // article index. False, Articles untouched, when the column cannot sort itself this way.
    virtual bool TrierArticles(std::vector<uint32_t>& Articles, std::intptr_t Critere, bool Descendant) {
        (void)Articles, (void)Critere, (void)Descendant;
        return false;
    }
    // The search of a one-column index, whose placed articles are Places, for
    // the value of Modele (a column of this very class) at IndiceModele: the first rank whose article's
    // value, compared as ComparerMemeClasse compares (negated when Descendant), is not below the model's.
    // -1 when the column cannot search itself this way (computed values): the index then compares one
    // article at a time. Ordre: the model compared with the article at the rank answered, when the search
    // compared them (0 equal, < 0 the model before it), kOrdreInconnu when it did not.
    // REQUIRES: Modele->ClassType() == ClassType().
    static constexpr int8_t kOrdreInconnu = 127;
    virtual int32_t ChercherModeleDansIndex(const TArticlesPlaces& Places, TCustomChamp* Modele,
                                            int32_t IndiceModele, std::intptr_t Critere, bool Descendant,
                                            int8_t& Ordre) {
        (void)Places, (void)Modele, (void)IndiceModele, (void)Critere, (void)Descendant;
        Ordre = kOrdreInconnu;
        return -1;
    }
    // True for the integer columns (Integer, Int64, Cardinal), whose one-column indexes keep a copy of each
    // placed article's key beside it (TArticlesPlaces::ActiverCles).
    virtual bool AvecClesOrdonnees() const noexcept { return false; }
    // The key that orders article Indice in a one-column index as ComparerMemeClasse does (negated when
    // Descendant): the stored value, order-reversed for a descending order or an inverted array. False for
    // a computed column, an empty or missing slot, or a column without keys.
    virtual bool CleOrdonnee(int32_t Indice, bool Descendant, int64_t& Cle) {
        (void)Indice, (void)Descendant, (void)Cle;
        return false;
    }
    // True (a reference column files the article in its reference index).
    virtual bool IndexerArticle(int32_t Indice);
    // Nothing (a reference column takes the article out of its reference index).
    virtual void DesindexerArticle(int32_t Indice, bool Option);
    // The null reference (a reference column answers the stored reference).
    virtual TypeReferenceArticle Reference(int32_t Indice);
    // The value of article Indice to and from Parametre, a typed parameter of the member's value type.
    virtual void ValeurVersParametre(int32_t Indice, TCustomParametre* Parametre) = 0;
    virtual void ValeurDepuisParametre(int32_t Indice, TCustomParametre* Parametre) = 0;
    // A new array of N zero values of the member's type (the caller owns it).
    virtual std::unique_ptr<TCustomArray> CreerTableauValeurs(int32_t N) = 0;
    // Writes the value of Indice at logical Position of Tableau, or appends it when Position is past
    // the end. REQUIRES: Tableau is an array of the member's type.
    virtual void CopierValeurDansTableau(int32_t Indice, TCustomArray* Tableau, int32_t Position) = 0;
    // ITracable: TracerProprietes empty, TracerContenu the value array's trace, Tracer the "classe" dump,
    // TexteTrace the short dump.
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    // The text of the value of article Indice.
    virtual std::string ValeurEnTexte(int32_t Indice) = 0;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

    // Element "champ" under Parent with "nom" and, unless Mode is 2, "type" = NomType().
    void SaveToXMLNode(pugi::xml_node Parent, uint8_t Mode, pugi::xml_node& Element) override;

    // --- Non-virtual.
    bool AvecInfosAcces() const noexcept { return InfosAccesPourChamp != nullptr; }
    // True when AvecInfosAcces and the companion has been told that a column on its path changed.
    bool InfosAccesModifiees() const noexcept;
    // True when Indice is not in IndicesValides.
    bool ValeurARecalculer(int32_t Indice);

    // A new column of class Classe (created blank, then Create). REQUIRES: Classe derives from TCustomChamp
    // and can be created blank (std::invalid_argument otherwise).
    static std::unique_ptr<TCustomChamp> CreerChamp(TClass Classe, const std::string& Nom_,
                                                    TCustomTable* Table_,
                                                    const std::vector<int32_t>& Parametres,
                                                    bool LibererValeurs);

    // Registry (see above).
    static void EnregistrerClasse(TClass Classe);
    static TClass ClassePourType(const std::string& NomDuType);

    // Offers ITracable and ISauvegardeXML besides IAbonnable.
    bool GetInterface(const TGUID& iid, void** out) override;

    std::string Nom;
    TCustomTable* Table = nullptr;
    int32_t Numero = 0;
    std::unique_ptr<TInfosAccesPourChamp> InfosAccesPourChamp;
    std::unique_ptr<TArrayOfInteger> IndicesValides;
    int32_t EventId = 0;

  protected:
    // Empties IndicesValides when the companion asks for it (start of a computed read).
    void ViderIndicesValidesSiModifies();
};

// {upper-cased type name, column class}: one entry of the registry.
struct TypeNomTypeEtClasseChamp {
    std::string Nom;
    TClass Classe = nullptr;
};

// The registry's entries in key order (for traces and tests).
std::vector<TypeNomTypeEtClasseChamp> EntreesRegistreChamps();

void InitialiserModuleCustomChamp();
void FinaliserModuleCustomChamp();
