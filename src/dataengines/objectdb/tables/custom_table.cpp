/*
 * Stores articles column by column: each published property of the article class becomes one
 * TCustomChamp, and a row is an index shared by all the columns. ChampsPossedes owns the columns,
 * Champs points at them in the same order, and PremierChamp, the first column added, decides
 * whether a row exists. Deleted indices go onto IndicesLibres and are reused last-in first-out,
 * while Nombre counts live rows. Public numbers are one-based (row index plus one). CreerChamps
 * registers the table with TReferentiel, and the destructor withdraws it only if that registration
 * happened. Failures set Erreur, and TexteErreur turns it into text.
 */
#include "dataengines/objectdb/tables/custom_table.h"

#include <stdexcept>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/fabrique_articles.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champ_publie.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/columns/champs_article.h"
#include "dataengines/objectdb/tables/referentiel.h"
#include "foundation/results/erreur.h"
#include "foundation/results/verifiable.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE(TCustomTable, TObjetAbonnant)

TCustomTable::TCustomTable(TClass Classe, int32_t, TBase* Base_)
    : ClasseArticle(Classe), Base(Base_), Champs(std::make_unique<TArrayOfChamp>(32, true, false, false)) {
    TReferentiel::EnregistrerClasse(Classe);
}

TCustomTable::TCustomTable(TConstructionVierge v)
    : TObjetAbonnant(v), Champs(std::make_unique<TArrayOfChamp>(32, true, false, false)) {}

TCustomTable::~TCustomTable() {
    // The table leaves the registry before any column is freed. Champs is reset before
    // ChampsPossedes is cleared, so the array no longer points at the columns when they are
    // destroyed.
    if (Enregistree) TReferentiel::RetirerTable(this);
    Fabrique.reset();
    Champs.reset();
    PremierChamp = nullptr;
    ChampsPossedes.clear();
    LibererCompagnonTrace();
}

void TCustomTable::AjouterChamp(std::unique_ptr<TCustomChamp> Champ) {
    // Champs only gets the raw pointer. Ownership moves into ChampsPossedes, and the first column
    // ever added becomes the one ArticleExiste consults.
    Champs->Ajouter(Champ.get());
    if (PremierChamp == nullptr) PremierChamp = Champ.get();
    ChampsPossedes.push_back(std::move(Champ));
}

void TCustomTable::CreerChamps(int32_t Parametre) {
    std::unique_ptr<TListeChampsPublies> liste = TReferentiel::ChampsPublies(ClasseArticle);
    // Every column receives the same one-element parameter list.
    const std::vector<int32_t> parametres{Parametre};
    // With no published list the table gets no columns, but it is still registered below.
    const int32_t n = liste ? liste->GetNombreElements() : 0;
    for (int32_t i = 0; i < n; ++i) {
        TChampPublie* publie = liste->Champ(i);
        // ChoisirChamp picks both the kind of column and its class. Columns are appended in
        // published order, so column i matches property i.
        const TypeChoixChamp choix = ChoisirChamp(*publie);
        std::unique_ptr<TCustomChamp> champ;
        switch (choix.Genre) {
            case TypeGenreChamp::Valeur:
                // Plain values are not owned: an owning array searches for other copies of a value before
                // freeing it, which costs a scan of the column per deleted value.
                champ = TCustomChamp::CreerChamp(choix.Classe, publie->Libelle, this, parametres, false);
                break;
            case TypeGenreChamp::Reference: {
                champ = TCustomChamp::CreerChamp(TChampReference::Classe(), publie->Libelle, this, parametres,
                                                 false);
                // The reference column is created first and only then given its target class, null
                // rule, deletion rule and indexing flag.
                static_cast<TChampReference*>(champ.get())
                    ->CreateReference(publie->Libelle, this, choix.Classe, parametres, publie->ReferenceNulle,
                                      publie->RegleSuppressionReference, publie->ReferenceIndexee);
                break;
            }
            case TypeGenreChamp::Objet:
            case TypeGenreChamp::Interface: {
                const char* nom = choix.Genre == TypeGenreChamp::Objet ? "TOBJECT" : "IInterface";
                TClass classe = TCustomChamp::ClassePourType(nom);
                // The exception leaves the columns already added in place, and the table is not
                // registered.
                if (classe == nullptr)
                    throw std::invalid_argument("Aucune classe de champ pour la propriété " +
                                                publie->Libelle + " de type " + nom);
                // A stored object or interface column holds references to objects owned elsewhere.
                champ = TCustomChamp::CreerChamp(classe, publie->Libelle, this, parametres, false);
                break;
            }
        }
        AjouterChamp(std::move(champ));
    }
    TReferentiel::EnregistrerTable(this);
    Enregistree = true;
}

bool TCustomTable::ArticleExiste(int32_t Index) {
    // A table without columns reports no row as existing. Otherwise a row exists when its first
    // column is not empty at that index.
    return Index >= 0 && Index != kAucunArticle && PremierChamp != nullptr && !PremierChamp->EstVide(Index);
}

bool TCustomTable::AssignerArticleDepuis(TCustomTable* TableSource, int32_t IndexSource, int32_t IndexCible) {
    // Columns are paired by position up to the shorter table. For example, with 5 target and 3
    // source columns, only columns 0 to 2 are copied.
    const int32_t n = std::min(NombreChamps(), TableSource->NombreChamps());
    for (int32_t i = 0; i < n; ++i) {
        TCustomChamp* champ = GetChamp(i);
        // Columns carrying access information are left untouched by a row copy.
        if (champ->AvecInfosAcces()) continue;
        champ->CopierValeur(TableSource->GetChamp(i), IndexSource, IndexCible);
    }
    // This implementation reports success whatever the columns did.
    return true;
}

bool TCustomTable::Assigner(TArticle* Source, int32_t& Index) {
    return AssignerArticleDepuis(Source->Table, Source->IndiceArticle, Index);
}

void TCustomTable::AssignerTable(TCustomTable* Source, TBase* BaseSource, TBase* BaseCible) {
    ClasseArticle = Source->ClasseArticle;
    // The previous columns are dropped and rebuilt from the source. A new blank instance of each
    // source column's class is created and made to copy that column.
    Champs = std::make_unique<TArrayOfChamp>(32, true, false, false);
    ChampsPossedes.clear();
    PremierChamp = nullptr;
    for (int32_t i = 0; i < Source->NombreChamps(); ++i) {
        TCustomChamp* source = Source->GetChamp(i);
        TObject* vierge =
            source->ClassType()->CreerVierge != nullptr ? source->ClassType()->CreerVierge() : nullptr;
        auto* champ = dynamic_cast<TCustomChamp*>(vierge);
        // A column class with no blank constructor, or one whose blank object is not a
        // TCustomChamp, aborts the copy. The stray object is deleted first.
        if (champ == nullptr) {
            delete vierge;
            throw std::invalid_argument("TCustomTable.AssignerTable : champ " + source->Nom +
                                        " non copiable");
        }
        std::unique_ptr<TCustomChamp> possede(champ);
        champ->Assigner(source, BaseSource, BaseCible, Source, this);
        AjouterChamp(std::move(possede));
    }
    // The free list and count are copied as they are, so later row allocation follows the source
    // exactly.
    IndicesLibres = Source->IndicesLibres;
    Nombre = Source->Nombre;
}

void TCustomTable::ReferenceArticle(int32_t Index, TypeReferenceArticle& Reference) {
    Reference = TypeReferenceArticle(Index, this);
}

bool TCustomTable::NouvelArticle(int32_t& Index) {
    // With no free index, every row 0..Nombre-1 is in use, so Nombre is the next one. Example:
    // rows 0, 1 and 2 give Nombre 3. Deleting number 2 frees row 1, and the next call reuses 1;
    // the call after that takes 3.
    const int32_t index = IndicesLibres.empty() ? Nombre : IndicesLibres.back();
    // A candidate equal to kAucunArticle would clash with the "no article" marker, so the table
    // counts as full.
    if (index == kAucunArticle) {
        Erreur = ET_TablePleine;
        return false;
    }
    if (!IndicesLibres.empty()) IndicesLibres.pop_back();
    // Every column resets its value at the new index before the row is counted.
    for (int32_t i = 0; i < NombreChamps(); ++i)
        GetChamp(i)->Initialiser(index);
    ++Nombre;
    Index = index;
    return true;
}

bool TCustomTable::SupprimerNumero(int32_t Numero) {
    // Numbers are one-based: number 1 is row 0. Number 0 gives -1 and fails the existence check.
    const int32_t index = Numero - 1;
    if (!ArticleExiste(index)) {
        Erreur = ET_ArticleInexistant;
        return false;
    }
    for (int32_t i = 0; i < NombreChamps(); ++i)
        GetChamp(i)->SupprimerValeur(index);
    IndicesLibres.push_back(index);
    --Nombre;
    return true;
}

bool TCustomTable::ModifierArticle(TArticle* Source, int32_t Index) {
    if (!ArticleExiste(Index)) {
        Erreur = ET_ArticleInexistant;
        return false;
    }
    int32_t index = Index;
    // Assigner takes the index by reference, so a copy keeps Index unchanged.
    if (!Assigner(Source, index)) {
        Erreur = ET_AssignationImpossible;
        return false;
    }
    return true;
}

bool TCustomTable::ModifierTransitoire(TArticle* Source, int32_t Index) {
    return ModifierArticle(Source, Index);
}

bool TCustomTable::AssignerNumero(int32_t Numero, TArticle* Source) {
    int32_t index = Numero - 1;
    // Unlike ModifierArticle, this does not check that the row exists before copying into it.
    return Assigner(Source, index);
}

bool TCustomTable::SupprimerArticle(TArticle* Article) {
    // Converts the article's zero-based row back into the one-based number SupprimerNumero
    // expects.
    return SupprimerNumero(Article->IndiceArticle + 1);
}

bool TCustomTable::Supprimer(int32_t Numero) {
    return SupprimerNumero(Numero);
}

const char* TexteErreurTable(TypeErreurTable Code) noexcept {
    // Covers every code. ET_Aucune, and any value outside the enumeration, yield an empty string.
    switch (Code) {
        case ET_ArticleInexistant:
            return "CustomTable : Article inexistant";
        case ET_Doublon:
            return "Table : Création d'un doublon";
        case ET_ErreurIndexation:
            return "Table : Erreur sur indexation";
        case ET_IndexInexistant:
            return "Table : Index non existant";
        case ET_EchecTriSelonIndex:
            return "Table : Echec dans le tri des articles selon index";
        case ET_SuppressionImpossible:
            return "CustomTable : Suppression article impossible";
        case ET_AssignationImpossible:
            return "CustomTable : Assignation impossible";
        case ET_TablePleine:
            return "CustomTable : Table pleine";
        case ET_PasDeChampOriginal:
            return "TableDeTransitoires : Pas de champ original";
        case ET_PasDArticleOriginal:
            return "TableDeTransitoires : Pas d'article original";
        case ET_Aucune:
            break;
    }
    return "";
}

// Each class of table answers the codes that its own operations set (TTable -2 to -5, the transient table
// also -9 and -10); any other code gives an empty text.
void TCustomTable::TexteErreur(std::string& Texte) {
    // Only the four codes this class sets are given text; any other Erreur clears Texte.
    switch (Erreur) {
        case ET_ArticleInexistant:
        case ET_SuppressionImpossible:
        case ET_AssignationImpossible:
        case ET_TablePleine:
            Texte = TexteErreurTable(Erreur);
            break;
        default:
            Texte.clear();
    }
}

// No per-row checks exist at this level.
TResultat* TCustomTable::Verifier(int32_t) {
    return nullptr;
}

TResultat* TCustomTable::VerifierReferencesNulles(int32_t Index) {
    // Errors are chained onto one result, one entry per reference column whose value at Index is
    // not valid. The result stays null when every reference is valid.
    TErreur* resultat = nullptr;
    for (int32_t i = 0; i < NombreChamps(); ++i) {
        TCustomChamp* champ = GetChamp(i);
        if (!champ->EstReference()) continue;
        auto* reference = static_cast<TChampReference*>(champ);
        if (reference->ReferenceValide(reference->Reference(Index))) continue;
        TErreur::AjouterA(TErreur::Creer("Référence nulle non autorisée pour le champ " +
                                         std::string(ClasseArticle->NomClasse) + "." + champ->Nom),
                          resultat, "Erreur de règle d'intégrité du champ référence");
    }
    return resultat;
}

int8_t TCustomTable::ComparerArticles(TCustomTable* Autre, int32_t IndexAutre, int32_t Index) {
    const int32_t n = std::min(NombreChamps(), Autre->NombreChamps());
    for (int32_t i = 0; i < n; ++i) {
        const int8_t r = GetChamp(i)->ComparerValeur(Autre->GetChamp(i), IndexAutre, Index, 0, 0);
        // The first column giving -1 or 1 decides the order. Any other result moves on to the next
        // column, and 0 means no column decided.
        if (r == -1 || r == 1) return r;
    }
    return 0;
}

bool TCustomTable::DetruireReferencants(int32_t Index) {
    const TypeReferenceArticle reference(Index, this);
    std::unique_ptr<TFiltreDestructionReferencant> filtre(new TFiltreDestructionReferencant());
    filtre->RendrePermanent();
    std::unique_ptr<TListeArticles> liste(
        TReferentiel::ListeReferencants(reference, filtre.get(), false, nullptr));
    // Without a list of referencing articles there is nothing to destroy, which counts as success.
    if (!liste) return true;
    liste->RendrePermanent();
    std::unique_ptr<TTraiterDestruction> visiteur(new TTraiterDestruction());
    visiteur->RendrePermanent();
    // The result is the negation of what the traversal returns.
    return !liste->Parcourir(visiteur.get(), 0);
}

std::string TCustomTable::TracerChamps() {
    return {};
}
std::string TCustomTable::TracerFils() {
    return {};
}

std::string TCustomTable::Tracer(bool, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte =
        Traceur->OuvrirBloc("classe", ClasseArticle != nullptr ? ClasseArticle->NomClasse : "");
    // The level is raised only around the fields and children and lowered again before closing.
    // The tracer's level is therefore the same after the call as before.
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += TracerChamps();
    texte += TracerFils();
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    return texte + Traceur->FermerBloc("classe");
}

std::string TCustomTable::Description() {
    return "Table de '" + std::string(ClasseArticle != nullptr ? ClasseArticle->NomClasse : "") + "' (" +
           std::to_string(Nombre) + " élément(s))";
}

void TCustomTable::TracerArticle(int32_t Index, std::string& Texte, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    Texte += Traceur->OuvrirBloc("classe", ClasseArticle != nullptr ? ClasseArticle->NomClasse : "");
    // Each column contributes one named value, read as text at the given row.
    for (int32_t i = 0; i < NombreChamps(); ++i)
        Texte += Traceur->TracerValeur(GetChamp(i)->Nom, GetChamp(i)->ValeurEnTexte(Index));
    Texte += Traceur->FermerBloc("classe");
}

std::string TCustomTable::DescriptionArticle(int32_t Index) {
    std::string texte;
    for (int32_t i = 0; i < NombreChamps(); ++i) {
        // Values are joined in column order with " | ", and there is no separator before the
        // first.
        if (i > 0) texte += " | ";
        texte += GetChamp(i)->ValeurEnTexte(Index);
    }
    return texte;
}

void TCustomTable::SaveToXMLNode(pugi::xml_node Noeud, uint8_t, pugi::xml_node& Element) {
    // Only the element and its class attribute are written here. The new element is handed back
    // through Element for the caller to fill.
    Element = Noeud.append_child("table");
    Element.append_attribute("classe").set_value(
        std::string(ClasseArticle != nullptr ? ClasseArticle->NomClasse : "").c_str());
}

std::string TCustomTable::TracerProprietes(TCustomTraceur*) {
    return TracerChamps();
}
std::string TCustomTable::TracerContenu(bool, TCustomTraceur*) {
    return TracerFils();
}
std::string TCustomTable::TexteTrace() {
    return Description();
}

bool TCustomTable::GetInterface(const TGUID& iid, void** out) {
    // Only tracing and XML saving are answered here; every other interface is left to
    // TObjetAbonnant.
    if (iid == ITracable::IID) {
        *out = static_cast<ITracable*>(this);
        return true;
    }
    if (iid == ISauvegardeXML::IID) {
        *out = static_cast<ISauvegardeXML*>(this);
        return true;
    }
    return TObjetAbonnant::GetInterface(iid, out);
}
