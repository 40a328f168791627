// The referential: one process-wide tree (TNoeudReferentiel) mirroring the hierarchy of article classes,
// recording for each class its own published fields, the bases holding a table of it, the tables, and the
// reference columns pointing at it. TReferentiel's class operations work on the root that
// TReferentielManager.Racine creates on first use for TArticle. Every cross-table question (tables of a
// base, referencing articles, table order) is answered by walking the tree; it also exports the database
// to XML ("referentiel", "schema", "data").
#pragma once

#include <cstdint>
#include <memory>

#include "dataengines/objectdb/type_reference_article.h"
#include "foundation/arbre.h"
#include "foundation/classe_finalisable.h"

class TBase;
class TCustomTable;
class TChampReference;
class TArticle;
class TListeArticles;
class TListeChampsPublies;
class TCustomFiltreArticle;
class TCustomTraiterInstance;
class TInfosAcces;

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
    static TListeArticles* ListeReferencants(const TypeReferenceArticle& Reference,
                                             TCustomFiltreArticle* Filtre, bool AvecDoublons, TBase* Base);
    static std::unique_ptr<TListeChampsPublies> ChampsPublies(TClass Classe);
    static TInfosAcces* InfosAccesChamp(TClass Classe, int32_t Numero);
    static bool LibererTables(TBase* Base);
    static void CopierTables(TBase* Source, TBase* Cible);
};

class TNoeudReferentiel : public TArbre {
    TV_DECLARER_CLASSE(TNoeudReferentiel)

    explicit TNoeudReferentiel(TClass Classe_);
    ~TNoeudReferentiel() override;

    static TNoeudReferentiel* NoeudPourClasse(TNoeudReferentiel* Racine, TClass Classe);
    TNoeudReferentiel* ChercherNoeud(TClass Classe_);
    TNoeudReferentiel* ChercherFils(TClass Classe_);
    void AjouterTable(TBase* Base, TCustomTable* Table);
    bool RetirerTable(TBase* Base, TCustomTable* Table);
    void AjouterReferenceur(TChampReference* Champ);
    void RetirerReferenceur(TChampReference* Champ);
    static int32_t Comparer(TNoeudReferentiel* A, TNoeudReferentiel* B);
    std::string Adresse();

    TClass ClasseArticle = nullptr;
    int32_t Profondeur = 0;
    int32_t Position = 0;
    bool EnDestruction = false;
};

class TReferentielManager : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TReferentielManager)
    static TNoeudReferentiel* Racine();
    static bool EstCree();
    static void Finaliser();
};
