// The referential: one process-wide tree (TNoeudReferentiel) mirroring the hierarchy of article classes,
// recording for each class its own published fields, the bases holding a table of it, the tables, and the
// reference columns pointing at it. TReferentiel's class operations work on the root that
// TReferentielManager.Racine creates on first use for TArticle. Every cross-table question (tables of a
// base, referencing articles, table order) is answered by walking the tree; it also exports the database
// to XML ("referentiel", "schema", "data").
//
// Node of a class (NoeudPourClasse): the classes of the article-typed published properties get their nodes
// first, then the parent class; the new node is the last child of its parent node and keeps the published
// fields beyond the parent's count. A set of classes under construction stops mutual references from
// recursing without end. Nodes are never removed.
//
// Pairs (BasesEtTables): sorted by the base's address, at most one per base; a base-less table is kept under
// base nullptr, whose pair sorts first. A node holds (base, table) for its own table and (base, nullptr) when
// only descendants hold tables of that base. A second table of the same class in the same base is not
// recorded (the pair keeps the first); removing a table that descendants' tables of its base outlive leaves
// (base, nullptr). Walks, counts and lists with Base nullptr cover every table of every base, base-less
// ones included (each node's pairs in base order, then the children).
//
// Order of nodes (Comparer): 0 for the same node or an ancestor/descendant; otherwise -1 when A sits after
// B among the children of their common ancestor, 1 when before.
//
// Verification: any change of children or of referencing columns marks the referential as due; the
// verifier of the root (TVerifierReferentiel, registered with the verification service) checks every node
// only while the mark is set, and clears it. Texts:
//   "La classe du noeud parent (%s) n'est pas un ancêtre de la classe du noeud (%s)"
//   "Le père du noeud devrait avoir la même base : %s"
//   "Un fils du noeud ne doit pas avoir la même base : %s"
//   "Table et Base à NIL pour le noeud : %s"
//   "Erreur d'ordonnancement des tables dans le référentiel : %s --> %s"
//   "L'élément (%s, %s) du chemin est incorrect"
// Node trace text: "Classe = %s; Adresse = %s; Nombre champs = %d; Nombre tables = %d". Address: the dotted
// positions from the top ("0.2.1"; the root's is "0").
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "dataengines/objectdb/tables/array_of_base_et_table.h"
#include "dataengines/objectdb/tables/base.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/object/visiteur_instance.h"
#include "foundation/results/verifiable.h"
#include "foundation/trees/arbre.h"

class TCustomTable;
class TTable;
class TChampReference;
class TArticle;
class TListeArticles;
class TListeChampsPublies;
class TCustomFiltreArticle;
class TInfosAcces;
class TArrayOfClasses;
class TArrayOfTObject;
class TErreur;

enum TypeOptionXML : uint8_t { oxReferentiel = 1, oxSchema = 2, oxData = 4 };

class TReferentiel {
  public:
    TReferentiel() = delete;
    static bool EnregistrerClasse(TClass Classe);
    static void EnregistrerTable(TCustomTable* Table);
    static bool RetirerTable(TCustomTable* Table);
    static void EnregistrerReference(TChampReference* Champ, TClass Classe);
    static void RetirerReference(TChampReference* Champ, TClass Classe);
    static bool ParcourirTables(TCustomTraiterInstance* Visiteur, TBase* Base);
    static int32_t NombreTablesBase(TBase* Base);
    // The tables of Classe and of its descendants in Base, in tree order (the list does not own them).
    static std::unique_ptr<TArrayOfTObject> ListeTables(TClass Classe, TBase* Base);
    // The articles referencing Reference (a temporary list; empty when its table's class has no node):
    // through the referencing columns of that class's node and of its ancestors, those of Base only when
    // Base is given; with a filter that leaves copies out, the columns of the transient table of the node's
    // own class are passed over.
    static TListeArticles* ListeReferencants(const TypeReferenceArticle& Reference,
                                             TCustomFiltreArticle* Filtre, bool AvecDoublons, TBase* Base);
    static TListeArticles* ListeReferencants(TArticle* Article, TCustomFiltreArticle* Filtre,
                                             bool AvecDoublons, TBase* Base);
    // All published fields of Classe, inherited first, with the reference options kept by the nodes (the
    // access paths stay with the nodes: InfosAccesChamp); empty for a class without node.
    static std::unique_ptr<TListeChampsPublies> ChampsPublies(TClass Classe);
    static TInfosAcces* InfosAccesChamp(TClass Classe, int32_t Numero);
    // Unregisters and frees every table of Base (nullptr: of every base); true when the walk was not stopped.
    static bool LibererTables(TBase* Base);
    // Frees the tables of Cible, then gives Cible a copy of every table of Source.
    static void CopierTables(TBase* Source, TBase* Cible);
    // The export under Noeud; Options: a combination of TypeOptionXML. "referentiel": the tree of "noeud"
    // elements ("classe"; one "champ" with "nom" and "type" per own field), only the branches of Base's
    // tables when Base is given. "schema": the first base-less table of each table class, then the first
    // base of each base class, in schema mode. "data": every base-less table, then every base, in data mode.
    // Transient tables are not exported.
    static void SaveToXML(pugi::xml_node Noeud, uint8_t Options, TBase* Base);
};

class TVerifierReferentiel;

class TNoeudReferentiel : public TArbre {
    TV_DECLARER_CLASSE(TNoeudReferentiel)

    explicit TNoeudReferentiel(TClass Classe_);
    explicit TNoeudReferentiel(TConstructionVierge v);
    ~TNoeudReferentiel() override;

    int32_t AjouterFils(TArbre* Noeud) override;
    bool RetirerFils(TArbre* Noeud) override;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

    static TNoeudReferentiel* NoeudPourClasse(TNoeudReferentiel* Racine, TClass Classe);
    TNoeudReferentiel* ChercherNoeud(TClass Classe_);
    TNoeudReferentiel* ChercherFils(TClass Classe_);
    void AjouterTable(TBase* Base, TCustomTable* Table);
    bool RetirerTable(TBase* Base, TCustomTable* Table);
    // Adds (Base, Table) unless the node holds a pair for Base; removes the pair of Base.
    void AjouterBase(TBase* Base, TCustomTable* Table);
    bool RetirerBase(TBase* Base);
    void AjouterReferenceur(TChampReference* Champ);
    void RetirerReferenceur(TChampReference* Champ);
    static int32_t Comparer(TNoeudReferentiel* A, TNoeudReferentiel* B);
    std::string Adresse();
    std::unique_ptr<TListeChampsPublies> ChampsPublies();
    std::unique_ptr<TListeChampsPublies> ChampsPropres();
    TListeArticles* ListeReferencants(const TypeReferenceArticle& Reference, TCustomFiltreArticle* Filtre,
                                      bool AvecDoublons, TBase* Base);
    // The node, then its descendants depth first, until the visitor answers true.
    bool ParcourirNoeuds(TCustomTraiterInstance* Visiteur);
    bool ParcourirTables(TCustomTraiterInstance* Visiteur, TBase* Base);
    int32_t NombreTables(TBase* Base);
    std::unique_ptr<TArrayOfTObject> ListeTables(TBase* Base);
    void CopierTables(TBase* Source, TBase* Cible);
    void SaveToXMLNode(pugi::xml_node Noeud, TBase* Base);

    // The pair of Base (none when the node holds none).
    std::optional<TypeBaseEtTable> PaireDe(TBase* Base) const;
    TNoeudReferentiel* Pere() const;
    TNoeudReferentiel* FilsNoeud(int32_t i) const;
    int32_t NombreChampsPropres() const;
    // The verification companion (created on first use; nullptr once the node is being destroyed).
    TVerifierReferentiel* Verifiable();
    bool GetInterface(const TGUID& iid, void** out) override;

    TClass ClasseArticle = nullptr;
    std::unique_ptr<TListeChampsPublies> ChampsPropres_;
    std::unique_ptr<TArrayOfClasses> ClassesBases;
    std::unique_ptr<TArrayOfBaseEtTable> BasesEtTables;
    std::unique_ptr<std::vector<TChampReference*>> Referenceurs;
    int32_t Profondeur = 0;
    int32_t Position = 0;
    bool EnDestruction = false;

  private:
    void Renumeroter();
    // AvecBase false: every pair holding a table, whatever its base.
    bool ParcourirToutesTables(TCustomTraiterInstance* Visiteur, TBase* Base, bool AvecBase);
    // The tables of exactly Base (nullptr: the base-less tables) in this subtree.
    int32_t NombreTablesDe(TBase* Base);
    std::unique_ptr<TVerifierReferentiel> Verifiable_;
};

class TReferentielManager : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TReferentielManager)
    static TNoeudReferentiel* Racine();
    static bool EstCree();
    static void Finaliser();
    // The set of classes whose node is being built (nullptr before the root exists).
    static TArrayOfClasses* ClassesEnConstruction();
    // The mark "due for verification".
    static void MarquerAVerifier();
    static bool AVerifier();
    static void EffacerMarque();
};

class TVerifierReferentiel : public TCustomVerifiable {
    TV_DECLARER_CLASSE(TVerifierReferentiel)
    explicit TVerifierReferentiel(IInterface* Controleur);
    TErreur* Verifier(TOptionsVerification* Options) override;
};

// Node visitors.
class TVerifierPresenceBase : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TVerifierPresenceBase)
    TVerifierPresenceBase(TBase* Base_, bool Negation_) : Base(Base_), Negation(Negation_) {}
    bool Traiter(TObject* Instance) override;
    TBase* Base = nullptr;
    bool Negation = false;
};

class TVerifierNoeud : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TVerifierNoeud)
    bool Traiter(TObject* Instance) override;
    // The first error, the others appended as its children (temporary; nullptr when none).
    TErreur* Erreur = nullptr;

  private:
    void Signaler(const std::string& Message);
};

class TTraiterAdressageNoeud : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TTraiterAdressageNoeud)
    explicit TTraiterAdressageNoeud(int32_t Profondeur_) : Profondeur(Profondeur_) {}
    bool Traiter(TObject* Instance) override;
    int32_t Profondeur = 0;
    int32_t Position = 0;
};

// Table visitors.
class TTrouverTables : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TTrouverTables)
    bool Traiter(TObject* Instance) override;
    std::vector<TCustomTable*> Tables;
};

class TSupprimerTable : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TSupprimerTable)
    bool Traiter(TObject* Instance) override;
};

class TGetListesBasesEtTables : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TGetListesBasesEtTables)
    bool Traiter(TObject* Instance) override;
    std::vector<TBase*> Bases;
    std::vector<TClass> ClassesBases;
    std::vector<TTable*> Tables;
    std::vector<TClass> ClassesTables;
};

class TCreerArticlesParDefaut : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TCreerArticlesParDefaut)
    bool Traiter(TObject* Instance) override;
};

class TSaveTableToXMLNode : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TSaveTableToXMLNode)
    TSaveTableToXMLNode(pugi::xml_node Noeud_, uint8_t Mode_) : Noeud(Noeud_), Mode(Mode_) {}
    bool Traiter(TObject* Instance) override;
    pugi::xml_node Noeud;
    uint8_t Mode = 0;
};
