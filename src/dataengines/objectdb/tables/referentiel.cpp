/*
 * Keeps a tree of article classes rooted at the node of TArticle, created on first use by
 * TReferentielManager::Racine; each node holds the published-field descriptors its class adds to
 * its parent, one (base, table) pair per base, the reference fields aimed at the class and the
 * classes of the bases seen. TReferentiel is the entry point: tables and reference fields register
 * and unregister through it, which builds missing nodes (referenced classes and parents first) and
 * marks the tree for verification. A node keeps a pair for a base while it or a descendant holds a
 * table of that base, so walks restricted to one base skip whole subtrees. TVerifierReferentiel,
 * added to the verification service with the root, walks the nodes with TVerifierNoeud when the
 * tree is marked.
 */
#include "dataengines/objectdb/tables/referentiel.h"

#include <algorithm>
#include <functional>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champ_publie.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/columns/champs_article.h"
#include "dataengines/objectdb/columns/methodes_item_info_acces.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/containers/arrays/array_of_classes.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/results/erreur.h"
#include "foundation/services/service_verification.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE(TNoeudReferentiel, TArbre)
TV_DEFINIR_CLASSE(TReferentielManager, TClasseFinalisable)
TV_DEFINIR_CLASSE(TVerifierReferentiel, TCustomVerifiable)
TV_DEFINIR_CLASSE(TVerifierPresenceBase, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TVerifierNoeud, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TTraiterAdressageNoeud, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TTrouverTables, TCustomTraiterInstance)

namespace {

TNoeudReferentiel* RacineReferentiel = nullptr;
TArrayOfClasses* ClassesEnConstruction_ = nullptr;
bool AVerifier_ = false;

std::string Format(std::string Modele, std::initializer_list<std::string> Valeurs) {
    // Fills each "%s" or "%d" in order; the values are already text.
    std::string resultat;
    auto v = Valeurs.begin();
    for (size_t i = 0; i < Modele.size(); ++i) {
        // A marker is replaced only while values remain: Format("%s de %s", {"A"}) gives "A de
        // %s"; a '%' followed by any other character is copied as it is.
        if (Modele[i] == '%' && i + 1 < Modele.size() && (Modele[i + 1] == 's' || Modele[i + 1] == 'd') &&
            v != Valeurs.end()) {
            resultat += *v++;
            ++i;
        } else {
            resultat += Modele[i];
        }
    }
    return resultat;
}

bool ContientClasse(TArrayOfClasses* Ensemble, TClass Classe) {
    int32_t position = -1;
    // No set yet (before Racine has run) means no class is found.
    return Ensemble != nullptr && Ensemble->Chercher(Classe, position, -1);
}

// True when Classe or one of its ancestors is having its node built: its node cannot be asked for now.
bool EnConstruction(TClass Classe) {
    // Walks the Parent chain up to nullptr, so a descendant of a class under construction is
    // refused as well.
    for (TClass k = Classe; k != nullptr; k = k->Parent)
        if (ContientClasse(ClassesEnConstruction_, k)) return true;
    return false;
}

bool EstClasseArticle(TClass Classe) {
    // TArticle itself counts, so the root class passes; a null class never does.
    return Classe != nullptr && Classe->InheritsFrom(TArticle::Classe());
}

// Takes the reference options of Source's descriptors over to the descriptors of Cible at the same positions
// (both lists describe the same properties). Paths stay with the referential: their filters are owned once.
void CopierOptions(TListeChampsPublies& Cible, int32_t DebutCible, TListeChampsPublies& Source) {
    for (int32_t i = 0; i < Source.GetNombreElements(); ++i) {
        TChampPublie* s = Source.Champ(i);
        // Stops when Cible has fewer descriptors than the positions Source covers; null
        // descriptors on either side are skipped below.
        if (DebutCible + i >= Cible.GetNombreTotalElements()) break;
        TChampPublie* c = Cible.Champ(DebutCible + i);
        if (s == nullptr || c == nullptr) continue;
        c->ReferenceIndexee = s->ReferenceIndexee;
        c->ReferenceNulle = s->ReferenceNulle;
        c->RegleSuppressionReference = s->RegleSuppressionReference;
    }
}

// Counts the tables of one base in a subtree.
class TCompterTables : public TCustomTraiterInstance {
  public:
    // Returning false keeps the walk going, so every table handed over is counted.
    bool Traiter(TObject*) override {
        ++Nombre;
        return false;
    }
    int32_t Nombre = 0;
};

}  // namespace

// --- TReferentielManager.

TNoeudReferentiel* TReferentielManager::Racine() {
    // The first call builds the root and the set of classes under construction (sorted, no
    // duplicates); later calls return the same root.
    if (RacineReferentiel == nullptr) {
        ClassesEnConstruction_ = new TArrayOfClasses(32, true, false, false);
        ClassesEnConstruction_->SetAvecDoublons(false);
        ClassesEnConstruction_->SetToujoursTrie(true);
        RacineReferentiel = new TNoeudReferentiel(TArticle::Classe());
        // The root has no parent node, so all published fields of TArticle are its own.
        RacineReferentiel->ChampsPropres_ = std::make_unique<TListeChampsPublies>(TArticle::Classe());
        // Registered for finalisation before the verification service is first asked, so that the root
        // leaves the service before the service itself is finalised.
        TClasseFinalisable::Enregistrer<TReferentielManager>();
        TSingletonVerifiables::Ajouter(static_cast<IVerifiable*>(RacineReferentiel->Verifiable()));
    }
    return RacineReferentiel;
}

bool TReferentielManager::EstCree() {
    // Unlike Racine, never creates the tree; the removal paths use it so they do nothing once the
    // tree is gone.
    return RacineReferentiel != nullptr;
}

void TReferentielManager::Finaliser() {
    if (RacineReferentiel == nullptr) return;
    // The root's verifier leaves the service before the tree it checks is freed.
    TSingletonVerifiables::Retirer(static_cast<IVerifiable*>(RacineReferentiel->Verifiable()));
    delete ClassesEnConstruction_;
    ClassesEnConstruction_ = nullptr;
    TNoeudReferentiel* racine = RacineReferentiel;
    // The global is cleared before the root is deleted, so any call reaching the referential
    // during the deletion finds it not created.
    RacineReferentiel = nullptr;
    delete racine;
    AVerifier_ = false;
}

TArrayOfClasses* TReferentielManager::ClassesEnConstruction() {
    return ClassesEnConstruction_;
}

void TReferentielManager::MarquerAVerifier() {
    AVerifier_ = true;
}

bool TReferentielManager::AVerifier() {
    return AVerifier_;
}

void TReferentielManager::EffacerMarque() {
    AVerifier_ = false;
}

// --- TReferentiel: the class operations on the root.

bool TReferentiel::EnregistrerClasse(TClass Classe) {
    // False for a non-article class, for a class whose node (or an ancestor's) is being built, and
    // when no parent node can be had.
    return TNoeudReferentiel::NoeudPourClasse(TReferentielManager::Racine(), Classe) != nullptr;
}

void TReferentiel::EnregistrerTable(TCustomTable* Table) {
    if (Table == nullptr) return;
    TNoeudReferentiel* noeud =
        TNoeudReferentiel::NoeudPourClasse(TReferentielManager::Racine(), Table->GetClasseArticle());
    // When no node can be made for the class, the table stays unregistered without any report.
    if (noeud != nullptr) noeud->AjouterTable(Table->GetBase(), Table);
}

bool TReferentiel::RetirerTable(TCustomTable* Table) {
    if (Table == nullptr || !TReferentielManager::EstCree()) return false;
    // Only looks the node up: a table whose class never got a node gives false.
    TNoeudReferentiel* noeud = TReferentielManager::Racine()->ChercherNoeud(Table->GetClasseArticle());
    return noeud != nullptr && noeud->RetirerTable(Table->GetBase(), Table);
}

void TReferentiel::EnregistrerReference(TChampReference* Champ, TClass Classe) {
    // Classe is the referenced class: the field is listed on that class's node, which is created
    // if needed.
    TNoeudReferentiel* noeud = TNoeudReferentiel::NoeudPourClasse(TReferentielManager::Racine(), Classe);
    if (noeud == nullptr) return;
    noeud->AjouterReferenceur(Champ);
    TReferentielManager::MarquerAVerifier();
}

void TReferentiel::RetirerReference(TChampReference* Champ, TClass Classe) {
    if (!TReferentielManager::EstCree()) return;
    TNoeudReferentiel* noeud = TReferentielManager::Racine()->ChercherNoeud(Classe);
    if (noeud == nullptr) return;
    noeud->RetirerReferenceur(Champ);
    TReferentielManager::MarquerAVerifier();
}

bool TReferentiel::ParcourirTables(TCustomTraiterInstance* Visiteur, TBase* Base) {
    if (Visiteur == nullptr || !TReferentielManager::EstCree()) return false;
    // A null Base walks the tables of every base; otherwise only the tables of that base.
    return TReferentielManager::Racine()->ParcourirTables(Visiteur, Base);
}

int32_t TReferentiel::NombreTablesBase(TBase* Base) {
    if (!TReferentielManager::EstCree()) return 0;
    return TReferentielManager::Racine()->NombreTables(Base);
}

std::unique_ptr<TArrayOfTObject> TReferentiel::ListeTables(TClass Classe, TBase* Base) {
    TNoeudReferentiel* noeud =
        TReferentielManager::EstCree() ? TReferentielManager::Racine()->ChercherNoeud(Classe) : nullptr;
    // An empty list, not null, when the class has no node.
    if (noeud == nullptr) return std::make_unique<TArrayOfTObject>(32, true, false, false);
    return noeud->ListeTables(Base);
}

std::unique_ptr<TListeChampsPublies> TReferentiel::ChampsPublies(TClass Classe) {
    TNoeudReferentiel* noeud =
        TReferentielManager::EstCree() ? TReferentielManager::Racine()->ChercherNoeud(Classe) : nullptr;
    // A class without node gives a list built from a null class.
    if (noeud == nullptr) return std::make_unique<TListeChampsPublies>(nullptr);
    return noeud->ChampsPublies();
}

TInfosAcces* TReferentiel::InfosAccesChamp(TClass Classe, int32_t Numero) {
    if (Numero < 0 || !TReferentielManager::EstCree()) return nullptr;
    TNoeudReferentiel* noeud = TReferentielManager::Racine()->ChercherNoeud(Classe);
    if (noeud == nullptr) return nullptr;
    // Numero counts across the whole chain, root's own fields first; chaine runs from the node up,
    // so it is read in reverse. Example: root 2 own fields, child 3; Numero 3 fails 3 < 2, then
    // debut 2 and 3 < 5 gives the child's field 1.
    std::vector<TNoeudReferentiel*> chaine;
    for (TNoeudReferentiel* n = noeud; n != nullptr; n = n->Pere())
        chaine.push_back(n);
    int32_t debut = 0;
    for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
        const int32_t nombre = (*it)->NombreChampsPropres();
        if (Numero < debut + nombre) {
            TChampPublie* champ = (*it)->ChampsPropres_->Champ(Numero - debut);
            return champ != nullptr ? champ->InfosAcces.get() : nullptr;
        }
        debut += nombre;
    }
    return nullptr;
}

// --- TNoeudReferentiel.

namespace {
std::unique_ptr<TArrayOfBaseEtTable> NouvellesPaires() {
    // Lookups below pass a null table and then read the table found, so a node keeps one pair per
    // base.
    auto paires = std::make_unique<TArrayOfBaseEtTable>(32, true, false, false);
    paires->SetAvecDoublons(false);
    paires->SetToujoursTrie(true);
    return paires;
}
}  // namespace

TNoeudReferentiel::TNoeudReferentiel(TClass Classe_)
    : ClasseArticle(Classe_), BasesEtTables(NouvellesPaires()) {}

TNoeudReferentiel::TNoeudReferentiel(TConstructionVierge v) : TArbre(v), BasesEtTables(NouvellesPaires()) {}

TNoeudReferentiel::~TNoeudReferentiel() {
    // Set first so that child removals during the teardown don't mark the tree and Verifiable does
    // not build a new verifier.
    EnDestruction = true;
    Verifiable_.reset();
}

void TNoeudReferentiel::Renumeroter() {
    // Gives each child depth Profondeur + 1 and consecutive positions, then does the same for
    // their subtrees; Comparer and Adresse rely on these numbers.
    TTraiterAdressageNoeud adressage(Profondeur + 1);
    Parcourir(&adressage);
}

int32_t TNoeudReferentiel::AjouterFils(TArbre* Noeud) {
    const int32_t position = TArbre::AjouterFils(Noeud);
    // A negative position means the child was not added: nothing is renumbered or marked.
    if (position >= 0) {
        Renumeroter();
        TReferentielManager::MarquerAVerifier();
    }
    return position;
}

bool TNoeudReferentiel::RetirerFils(TArbre* Noeud) {
    auto* noeud = dynamic_cast<TNoeudReferentiel*>(Noeud);
    // The parent is read before the removal, while the node still has it, so that its remaining
    // children can be renumbered.
    TNoeudReferentiel* pere = noeud != nullptr ? noeud->Pere() : nullptr;
    const bool retire = TArbre::RetirerFils(Noeud);
    if (retire) {
        if (pere != nullptr) pere->Renumeroter();
        if (!EnDestruction) TReferentielManager::MarquerAVerifier();
    }
    return retire;
}

TNoeudReferentiel* TNoeudReferentiel::Pere() const {
    return static_cast<TNoeudReferentiel*>(GetParent());
}

TNoeudReferentiel* TNoeudReferentiel::FilsNoeud(int32_t i) const {
    return static_cast<TNoeudReferentiel*>(Fils(i));
}

int32_t TNoeudReferentiel::NombreChampsPropres() const {
    return ChampsPropres_ ? ChampsPropres_->GetNombreElements() : 0;
}

TNoeudReferentiel* TNoeudReferentiel::NoeudPourClasse(TNoeudReferentiel* Racine, TClass Classe) {
    // Existing node first; otherwise the class is put in the set under construction for the time
    // of the build, so that a reference cycle back to it returns nullptr instead of recursing
    // forever.
    if (Racine == nullptr || !EstClasseArticle(Classe)) return nullptr;
    if (TNoeudReferentiel* trouve = Racine->ChercherNoeud(Classe)) return trouve;
    if (EnConstruction(Classe)) return nullptr;
    TArrayOfClasses* enConstruction = TReferentielManager::ClassesEnConstruction();
    enConstruction->Ajouter(Classe);
    TNoeudReferentiel* noeud = nullptr;
    try {
        // Referenced classes get their nodes before the referencing class; a class whose node is being
        // built (a reference cycle) is passed over.
        for (const TInfoPropriete& propriete : ProprietesPubliees(Classe))
            if (propriete.TypeKind == tkClass && EstClasseArticle(propriete.ClasseObjet) &&
                !EnConstruction(propriete.ClasseObjet))
                NoeudPourClasse(Racine, propriete.ClasseObjet);
        // Recursion up the Parent chain ends at TArticle, whose node is the root; a null parent
        // node means no node is created and nullptr is returned.
        TNoeudReferentiel* pere = NoeudPourClasse(Racine, Classe->Parent);
        if (pere != nullptr) {
            // The list of a class holds every published field, inherited ones first. Example: root
            // 2 own fields, parent 3; a class with 7 published fields drops 5 and keeps 2 of its
            // own.
            int32_t herites = 0;
            for (TNoeudReferentiel* n = pere; n != nullptr; n = n->Pere())
                herites += n->NombreChampsPropres();
            auto nouveau = std::make_unique<TNoeudReferentiel>(Classe);
            nouveau->ChampsPropres_ = std::make_unique<TListeChampsPublies>(Classe);
            TListeChampsPublies& champs = *nouveau->ChampsPropres_;
            for (int32_t i = 0; i < herites && champs.GetNombreElements() > 0; ++i) {
                // Each inherited descriptor is taken out of the list and then freed here.
                TObject* herite = champs.LirePlace(0);
                champs.Supprimer(0, true);
                delete herite;
            }
            // The tree takes the node; referenced classes added under the same parent before it
            // keep lower positions, the order TVerifierNoeud checks.
            noeud = nouveau.release();
            pere->AjouterFils(noeud);
        }
    } catch (...) {
        // The class leaves the set on both paths, so a failed build does not block later attempts.
        enConstruction->Retirer(Classe);
        throw;
    }
    enConstruction->Retirer(Classe);
    return noeud;
}

TNoeudReferentiel* TNoeudReferentiel::ChercherNoeud(TClass Classe_) {
    if (Classe_ == nullptr) return nullptr;
    // Searching TArticle climbs to the root; otherwise the class's Parent chain is resolved first
    // and its node's children searched, so a non-article class ends at ChercherNoeud(nullptr) and
    // gives nullptr.
    if (Classe_ == ClasseArticle) return this;
    if (Classe_ == TArticle::Classe()) {
        TNoeudReferentiel* racine = this;
        while (racine->Pere() != nullptr)
            racine = racine->Pere();
        return racine->ClasseArticle == Classe_ ? racine : nullptr;
    }
    TNoeudReferentiel* pere = ChercherNoeud(Classe_->Parent);
    return pere != nullptr ? pere->ChercherFils(Classe_) : nullptr;
}

TNoeudReferentiel* TNoeudReferentiel::ChercherFils(TClass Classe_) {
    for (int32_t i = 0; i < NombreFils(); ++i)
        if (FilsNoeud(i)->ClasseArticle == Classe_) return FilsNoeud(i);
    return nullptr;
}

std::optional<TypeBaseEtTable> TNoeudReferentiel::PaireDe(TBase* Base) const {
    int32_t position = -1;
    // nullopt when the base has no pair here; a pair found may hold a null table, kept for
    // descendants.
    if (!BasesEtTables->Chercher(TypeBaseEtTable{Base, nullptr}, position, -1)) return std::nullopt;
    return BasesEtTables->Lire(position);
}

void TNoeudReferentiel::AjouterBase(TBase* Base, TCustomTable* Table) {
    BasesEtTables->Ajouter(TypeBaseEtTable{Base, Table});
}

bool TNoeudReferentiel::RetirerBase(TBase* Base) {
    return BasesEtTables->Retirer(TypeBaseEtTable{Base, nullptr});
}

void TNoeudReferentiel::AjouterTable(TBase* Base, TCustomTable* Table) {
    // A pair kept for descendants takes the table; a pair holding another table keeps it (one per base).
    int32_t position = -1;
    if (!BasesEtTables->Chercher(TypeBaseEtTable{Base, nullptr}, position, -1))
        AjouterBase(Base, Table);
    else if (BasesEtTables->Lire(position).Table == nullptr)
        BasesEtTables->Ecrire(position, TypeBaseEtTable{Base, Table});
    // The exact class TBase is not recorded, only its descendants.
    if (Base != nullptr && Base->ClassType() != TBase::Classe()) {
        if (!ClassesBases) {
            ClassesBases = std::make_unique<TArrayOfClasses>(32, true, false, false);
            ClassesBases->SetAvecDoublons(false);
            ClassesBases->SetToujoursTrie(true);
        }
        ClassesBases->Ajouter(Base->ClassType());
    }
    // Each ancestor gets a table-less pair for the base so walks restricted to it reach this node;
    // an ancestor that already has a pair keeps it, since no duplicates are kept.
    for (TNoeudReferentiel* a = Pere(); a != nullptr; a = a->Pere())
        a->AjouterBase(Base, nullptr);
}

bool TNoeudReferentiel::RetirerTable(TBase* Base, TCustomTable* Table) {
    int32_t position = -1;
    // False unless this node's pair for Base holds exactly Table.
    if (Table == nullptr || !BasesEtTables->Chercher(TypeBaseEtTable{Base, nullptr}, position, -1) ||
        BasesEtTables->Lire(position).Table != Table)
        return false;
    BasesEtTables->Ecrire(position, TypeBaseEtTable{Base, nullptr});
    // The pair stays, without table, while descendants still hold tables of the base.
    if (NombreTablesDe(Base) == 0) RetirerBase(Base);
    // Ancestors drop their pair up to the first whose subtree still holds a table of the base; its
    // own table counts, through NombreTablesDe.
    for (TNoeudReferentiel* a = Pere(); a != nullptr; a = a->Pere()) {
        if (a->NombreTablesDe(Base) > 0) break;
        a->RetirerBase(Base);
    }
    return true;
}

void TNoeudReferentiel::AjouterReferenceur(TChampReference* Champ) {
    if (!Referenceurs) Referenceurs = std::make_unique<std::vector<TChampReference*>>();
    // Lazily created; a field already listed is not added twice.
    if (std::find(Referenceurs->begin(), Referenceurs->end(), Champ) == Referenceurs->end())
        Referenceurs->push_back(Champ);
}

void TNoeudReferentiel::RetirerReferenceur(TChampReference* Champ) {
    if (!Referenceurs) return;
    // Removes every occurrence; nothing is done when no field was ever added.
    Referenceurs->erase(std::remove(Referenceurs->begin(), Referenceurs->end(), Champ), Referenceurs->end());
}

int32_t TNoeudReferentiel::Comparer(TNoeudReferentiel* A, TNoeudReferentiel* B) {
    if (A == nullptr || B == nullptr || A == B) return 0;
    // Both nodes are lifted to the same depth; an ancestor of the other then meets it and gives 0.
    while (A->Profondeur > B->Profondeur && A->Pere() != nullptr)
        A = A->Pere();
    while (B->Profondeur > A->Profondeur && B->Pere() != nullptr)
        B = B->Pere();
    if (A == B) return 0;
    // Climbs until both are children of the same parent, then orders by position: A at 0 and B at
    // 2 under one parent gives 1 (A comes first), reversed gives -1.
    while (A->Pere() != B->Pere() && A->Pere() != nullptr && B->Pere() != nullptr) {
        A = A->Pere();
        B = B->Pere();
    }
    if (A->Position == B->Position) return 0;
    return A->Position > B->Position ? -1 : 1;
}

std::string TNoeudReferentiel::Adresse() {
    // Positions from the top down joined by dots: positions 0, 2, 1 from the root give "0.2.1".
    std::string adresse = std::to_string(Position);
    for (TNoeudReferentiel* n = Pere(); n != nullptr; n = n->Pere())
        adresse = std::to_string(n->Position) + "." + adresse;
    return adresse;
}

std::unique_ptr<TListeChampsPublies> TNoeudReferentiel::ChampsPublies() {
    // The full list of the class receives the options of each node's own descriptors at its
    // offset: root 2 fields, child 3 gives the child's at 2 to 4.
    auto liste = std::make_unique<TListeChampsPublies>(ClasseArticle);
    std::vector<TNoeudReferentiel*> chaine;
    for (TNoeudReferentiel* n = this; n != nullptr; n = n->Pere())
        chaine.push_back(n);
    int32_t debut = 0;
    for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
        if ((*it)->ChampsPropres_) CopierOptions(*liste, debut, *(*it)->ChampsPropres_);
        debut += (*it)->NombreChampsPropres();
    }
    return liste;
}

std::unique_ptr<TListeChampsPublies> TNoeudReferentiel::ChampsPropres() {
    auto liste = std::make_unique<TListeChampsPublies>(ClasseArticle);
    // A fresh list of the class loses its inherited leading descriptors, leaving positions that
    // match this node's own list.
    const int32_t herites = liste->GetNombreElements() - NombreChampsPropres();
    for (int32_t i = 0; i < herites && liste->GetNombreElements() > 0; ++i) {
        TObject* herite = liste->LirePlace(0);
        liste->Supprimer(0, true);
        delete herite;
    }
    if (ChampsPropres_) CopierOptions(*liste, 0, *ChampsPropres_);
    return liste;
}

bool TNoeudReferentiel::ParcourirNoeuds(TCustomTraiterInstance* Visiteur) {
    if (Visiteur == nullptr) return false;
    // Preorder; the first visitor answer true stops the whole walk and is returned.
    if (Visiteur->Traiter(this)) return true;
    for (int32_t i = 0; i < NombreFils(); ++i)
        if (FilsNoeud(i)->ParcourirNoeuds(Visiteur)) return true;
    return false;
}

bool TNoeudReferentiel::ParcourirTables(TCustomTraiterInstance* Visiteur, TBase* Base) {
    // Base null walks every pair of every node; a given base walks only that base's pairs.
    return ParcourirToutesTables(Visiteur, Base, Base != nullptr);
}

int32_t TNoeudReferentiel::NombreTablesDe(TBase* Base) {
    TCompterTables compteur;
    // AvecBase is always true here, so a null Base counts the tables of the null base only, unlike
    // NombreTables.
    ParcourirToutesTables(&compteur, Base, true);
    return compteur.Nombre;
}

bool TNoeudReferentiel::ParcourirToutesTables(TCustomTraiterInstance* Visiteur, TBase* Base, bool AvecBase) {
    if (Visiteur == nullptr) return false;
    if (AvecBase) {
        // No pair for the base means no table of it in this subtree, so the children are not
        // visited.
        const std::optional<TypeBaseEtTable> paire = PaireDe(Base);
        if (!paire) return false;
        if (paire->Table != nullptr && Visiteur->Traiter(paire->Table)) return true;
    } else {
        // A copy: the visitor may free the tables it visits, which unregisters them.
        std::vector<TypeBaseEtTable> paires;
        for (int32_t i = 0; i < BasesEtTables->GetNombreElements(); ++i)
            paires.push_back(BasesEtTables->Lire(i));
        for (const TypeBaseEtTable& paire : paires)
            if (paire.Table != nullptr && Visiteur->Traiter(paire.Table)) return true;
    }
    for (int32_t i = 0; i < NombreFils(); ++i)
        if (FilsNoeud(i)->ParcourirToutesTables(Visiteur, Base, AvecBase)) return true;
    return false;
}

int32_t TNoeudReferentiel::NombreTables(TBase* Base) {
    TCompterTables compteur;
    ParcourirTables(&compteur, Base);
    return compteur.Nombre;
}

std::unique_ptr<TArrayOfTObject> TNoeudReferentiel::ListeTables(TBase* Base) {
    TTrouverTables trouver;
    ParcourirTables(&trouver, Base);
    auto liste = std::make_unique<TArrayOfTObject>(32, true, false, false);
    // The tables in preorder of the walk, this node's before its children's.
    for (TCustomTable* table : trouver.Tables)
        liste->Ajouter(table);
    return liste;
}

TVerifierReferentiel* TNoeudReferentiel::Verifiable() {
    // Built on first demand, never again once the destructor has started.
    if (!Verifiable_ && !EnDestruction) Verifiable_ = std::make_unique<TVerifierReferentiel>(this);
    return Verifiable_.get();
}

bool TNoeudReferentiel::GetInterface(const TGUID& iid, void** out) {
    if (iid == IVerifiable::IID) {
        TVerifierReferentiel* verifiable = Verifiable();
        if (verifiable != nullptr) {
            *out = static_cast<IVerifiable*>(verifiable);
            return true;
        }
    }
    return TArbre::GetInterface(iid, out);
}

std::string TNoeudReferentiel::Tracer(bool Detail, TCustomTraceur* Traceur) {
    // Without a tracer, the default one is used.
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = TArbre::Tracer(Detail, Traceur);
    if (!GetTraceActive()) return texte;
    texte += Traceur->TracerValeur("Classe", ClasseArticle != nullptr ? ClasseArticle->NomClasse : "NIL");
    texte += Traceur->TracerValeur("Adresse", Adresse());
    if (ChampsPropres_)
        for (int32_t i = 0; i < ChampsPropres_->GetNombreTotalElements(); ++i)
            texte += TCustomTracable::TracerObjet(ChampsPropres_->LirePlace(i), Detail, Traceur);
    if (ClassesBases) texte += ClassesBases->Tracer(Detail, Traceur);
    for (int32_t i = 0; i < BasesEtTables->GetNombreElements(); ++i) {
        const TypeBaseEtTable paire = BasesEtTables->Lire(i);
        // One Base and one Table line per pair; a table-less pair shows "NIL".
        texte += Traceur->TracerValeur("Base", paire.Base != nullptr ? paire.Base->Description() : "NIL");
        texte += Traceur->TracerValeur(
            "Table", paire.Table != nullptr
                         ? Format("%s de %s", {std::string(paire.Table->ClassName()),
                                               std::string(paire.Table->GetClasseArticle()->NomClasse)})
                         : std::string("NIL"));
    }
    return texte;
}

std::string TNoeudReferentiel::TexteTrace() {
    return Format(
        "Classe = %s; Adresse = %s; Nombre champs = %d; Nombre tables = %d",
        {ClasseArticle != nullptr ? std::string(ClasseArticle->NomClasse) : std::string("NIL"), Adresse(),
         std::to_string(NombreChampsPropres()), std::to_string(BasesEtTables->GetNombreElements())});
}

// --- Verification.

TVerifierReferentiel::TVerifierReferentiel(IInterface* Controleur) : TCustomVerifiable(true, Controleur) {}

TErreur* TVerifierReferentiel::Verifier(TOptionsVerification* Options) {
    // Returning early leaves the mark set, so the next verification still walks the nodes.
    if (!GetVerificationActive() || Options == nullptr || Options->Arret) return nullptr;
    TErreur* resultat = nullptr;
    // The nodes are walked only when something changed since the last verification.
    if (TReferentielManager::EstCree() && TReferentielManager::AVerifier()) {
        TVerifierNoeud verifier;
        TReferentielManager::Racine()->ParcourirNoeuds(&verifier);
        if (verifier.Erreur != nullptr)
            TErreur::AjouterA(verifier.Erreur, resultat, "TVerifierReferentiel.Verifier");
    }
    if (TErreur* herite = TCustomVerifiable::Verifier(Options))
        TErreur::AjouterA(herite, resultat, "TVerifierReferentiel.Verifier");
    // The mark is cleared even when errors were found: they are reported once.
    TReferentielManager::EffacerMarque();
    return resultat;
}

bool TVerifierPresenceBase::Traiter(TObject* Instance) {
    auto* noeud = dynamic_cast<TNoeudReferentiel*>(Instance);
    if (noeud == nullptr) return false;
    // Stops the walk at the first node that has a pair for Base, or, with Negation, that lacks
    // one.
    return noeud->PaireDe(Base).has_value() != Negation;
}

void TVerifierNoeud::Signaler(const std::string& Message) {
    TErreur* erreur = TErreur::Creer(Message);
    // The first message becomes the error; later ones are chained onto it.
    if (Erreur == nullptr)
        Erreur = erreur;
    else
        Erreur->Ajouter(erreur);
}

bool TVerifierNoeud::Traiter(TObject* Instance) {
    auto* noeud = dynamic_cast<TNoeudReferentiel*>(Instance);
    if (noeud == nullptr || noeud->ClasseArticle == nullptr) return false;
    TNoeudReferentiel* pere = noeud->Pere();
    // 1. The parent node is the node of the parent class.
    if (pere != nullptr && pere->ClasseArticle != noeud->ClasseArticle->Parent)
        Signaler(Format(
            "La classe du noeud parent (%s) n'est pas un ancêtre de la classe du noeud (%s)",
            {std::string(pere->ClasseArticle->NomClasse),
             std::string(noeud->ClasseArticle->Parent != nullptr ? noeud->ClasseArticle->Parent->NomClasse
                                                                 : "NIL")}));
    // 2. The pairs against the parent and the children, and the order of referenced tables.
    for (int32_t p = 0; p < noeud->BasesEtTables->GetNombreElements(); ++p) {
        const TypeBaseEtTable paire = noeud->BasesEtTables->Lire(p);
        if (paire.Base != nullptr) {
            // A pair for a base needs a pair for it on the parent, the rule AjouterTable keeps.
            if (pere != nullptr && !pere->PaireDe(paire.Base))
                Signaler(Format("Le père du noeud devrait avoir la même base : %s", {noeud->TexteTrace()}));
            // A node holding a table of the base may have no child with a pair for that base.
            if (paire.Table != nullptr)
                for (int32_t i = 0; i < noeud->NombreFils(); ++i)
                    if (noeud->FilsNoeud(i)->PaireDe(paire.Base)) {
                        Signaler(Format("Un fils du noeud ne doit pas avoir la même base : %s",
                                        {noeud->TexteTrace()}));
                        break;
                    }
        } else if (paire.Table == nullptr) {
            Signaler(Format("Table et Base à NIL pour le noeud : %s", {noeud->TexteTrace()}));
        }
        if (paire.Table == nullptr) continue;
        for (int32_t i = 0; i < paire.Table->NombreChamps(); ++i) {
            TCustomChamp* champ = paire.Table->GetChamp(i);
            if (champ == nullptr || !champ->EstReference()) continue;
            TClass referencee = static_cast<TChampReference*>(champ)->ClasseArticle;
            TNoeudReferentiel* cible = TReferentielManager::Racine()->ChercherNoeud(referencee);
            // 1 means this node comes before the node of a class it references; referenced tables
            // must come first.
            if (cible != nullptr && TNoeudReferentiel::Comparer(noeud, cible) == 1)
                Signaler(Format(
                    "Erreur d'ordonnancement des tables dans le référentiel : %s --> %s",
                    {std::string(noeud->ClasseArticle->NomClasse), std::string(referencee->NomClasse)}));
        }
    }
    // 3. Each step of a path designates a reference field of the class reached by the step before.
    if (noeud->ChampsPropres_)
        for (int32_t c = 0; c < noeud->NombreChampsPropres(); ++c) {
            TChampPublie* descripteur = noeud->ChampsPropres_->Champ(c);
            if (descripteur == nullptr || !descripteur->InfosAcces) continue;
            // A path starts at the node's class; each step must name a class related to the class
            // reached so far, and NumeroChamp indexes the full published list of that step class.
            TClass atteinte = noeud->ClasseArticle;
            TInfosAcces& chemin = *descripteur->InfosAcces;
            for (int32_t e = 0; e < chemin.GetNombreElements(); ++e) {
                const TypeItemInfoAcces etape = chemin.Lire(e);
                bool correct = etape.ClasseArticle != nullptr && atteinte != nullptr &&
                               (etape.ClasseArticle->InheritsFrom(atteinte) ||
                                atteinte->InheritsFrom(etape.ClasseArticle));
                if (correct) {
                    TListeChampsPublies champs(etape.ClasseArticle);
                    TChampPublie* cible =
                        etape.NumeroChamp >= 0 && etape.NumeroChamp < champs.GetNombreTotalElements()
                            ? champs.Champ(etape.NumeroChamp)
                            : nullptr;
                    // The field must be a reference; its object class becomes the class reached
                    // for the next step.
                    correct = cible != nullptr && ChoisirChamp(*cible).Genre == TypeGenreChamp::Reference;
                    if (correct) atteinte = cible->ClasseObjet;
                }
                if (!correct) {
                    Signaler(Format(
                        "L'élément (%s, %s) du chemin est incorrect",
                        {std::string(etape.ClasseArticle != nullptr ? etape.ClasseArticle->NomClasse : "NIL"),
                         std::to_string(etape.NumeroChamp)}));
                    // Only the first wrong step of a path is reported.
                    break;
                }
            }
        }
    // Always false, so every node is checked.
    return false;
}

bool TTraiterAdressageNoeud::Traiter(TObject* Instance) {
    auto* noeud = dynamic_cast<TNoeudReferentiel*>(Instance);
    if (noeud == nullptr) return false;
    noeud->Profondeur = Profondeur;
    // Position is this walker's counter, so siblings get 0, 1, 2…; each child's subtree gets a
    // fresh walker one level deeper.
    noeud->Position = Position++;
    TTraiterAdressageNoeud enfants(Profondeur + 1);
    noeud->Parcourir(&enfants);
    return false;
}

bool TTrouverTables::Traiter(TObject* Instance) {
    // The walks only hand tables to their visitor, so the cast holds.
    Tables.push_back(static_cast<TCustomTable*>(Instance));
    return false;
}

void TNoeudReferentiel::SaveToXMLNode(pugi::xml_node Noeud, TBase* Base) {
    // With a base given, a node without a pair for it is skipped together with its whole subtree.
    if (Base != nullptr && !PaireDe(Base)) return;
    pugi::xml_node element = Noeud.append_child("noeud");
    element.append_attribute("classe").set_value(std::string(ClasseArticle->NomClasse).c_str());
    if (ChampsPropres_)
        for (int32_t i = 0; i < ChampsPropres_->GetNombreTotalElements(); ++i) {
            TChampPublie* champ = ChampsPropres_->Champ(i);
            if (champ == nullptr) continue;
            pugi::xml_node c = element.append_child("champ");
            c.append_attribute("nom").set_value(champ->Libelle.c_str());
            c.append_attribute("type").set_value(champ->NomDuType.c_str());
        }
    // Children are written inside this node's element, nesting the XML like the tree.
    for (int32_t i = 0; i < NombreFils(); ++i)
        FilsNoeud(i)->SaveToXMLNode(element, Base);
}
