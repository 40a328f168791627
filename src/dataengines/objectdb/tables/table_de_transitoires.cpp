/*
 * Keeps, for one article class, a table of working copies whose extra reference column
 * ArticleOrigine links each row to the article it was taken from. Writes and deletions of a copy
 * go through that link to the origin's table. The constructor builds the class's columns, then the
 * link column, the copy factory and the registration with the collectables service. The destructor
 * undoes these so the factory frees its rows while the columns still exist. Row indexes are
 * 0-based, while the numbers passed to origin tables are index plus one. A process-wide map, built
 * on first request and emptied by Finaliser, gives one table per class and can take a table back
 * from the garbage collector.
 */
#include "dataengines/objectdb/tables/table_de_transitoires.h"

#include <map>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/fabrique_articles.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/service_collectables.h"
#include "foundation/text/comparaison_ascii.h"

TV_DEFINIR_CLASSE(TTableDeTransitoires, TCustomTable)
TV_DEFINIR_CLASSE(TGestionnaireTablesTransitoires, TClasseFinalisable)

TTableDeTransitoires::TTableDeTransitoires(TClass Classe, int32_t Parametre)
    : TCustomTable(Classe, Parametre, nullptr) {
    // Builds the columns from the class's published properties; the link column is created
    // afterwards, apart from this list, so loops over the columns such as EffacerTransitoire leave
    // the link alone.
    CreerChamps(Parametre);
    const std::vector<int32_t> parametres{Parametre};
    // CreerChamp answers a generic column; ownership moves into ArticleOrigine by release and a
    // static cast to TChampReference, the class passed in.
    std::unique_ptr<TCustomChamp> champ =
        TCustomChamp::CreerChamp(TChampReference::Classe(), "ArticleOrigine", this, parametres, false);
    ArticleOrigine.reset(static_cast<TChampReference*>(champ.release()));
    ArticleOrigine->CreateReference("ArticleOrigine", this, Classe, parametres, true, RSR_ValeurParDefaut,
                                    true);
    // A class with no published property leaves PremierChamp empty; the link column then takes
    // that role, and the destructor clears it again before the column is freed.
    if (PremierChamp == nullptr) PremierChamp = ArticleOrigine.get();
    Fabrique = std::make_unique<TFabriqueTransitoires>(this);
    // Registered last, once the factory exists, so a collection pass that reaches the table finds
    // its copies' factory in place.
    TSingletonCollectables::Ajouter(static_cast<IInterface*>(this));
}

TTableDeTransitoires::~TTableDeTransitoires() {
    // Leaves the collectables service and the per-class registry first, so neither a pass nor
    // TablePourClasse can reach a table being destroyed.
    TSingletonCollectables::Retirer(static_cast<IInterface*>(this));
    TGestionnaireTablesTransitoires::RetirerClasse(ClasseArticle);
    // The copies free their rows, which the columns must still hold.
    Fabrique.reset();
    // Cleared before the reset so PremierChamp never points to the freed link column.
    if (PremierChamp == ArticleOrigine.get()) PremierChamp = nullptr;
    ArticleOrigine.reset();
    Collectable_.reset();
}

TCustomCollectable& TTableDeTransitoires::Collectable() {
    // The companion is created on first request, from GetInterface or from the registry, and lives
    // until the destructor.
    if (!Collectable_) Collectable_ = std::make_unique<detail::TCollecteTransitoires>(*this);
    return *Collectable_;
}

bool TTableDeTransitoires::GetInterface(const TGUID& iid, void** out) {
    // ICollectable is answered by the companion, not by the table; every other interface falls to
    // the base.
    if (iid == ICollectable::IID) {
        *out = static_cast<ICollectable*>(&Collectable());
        return true;
    }
    return TCustomTable::GetInterface(iid, out);
}

namespace detail {

TCollecteTransitoires::TCollecteTransitoires(TTableDeTransitoires& Table)
    : TCustomCollectable(false, static_cast<IInterface*>(&Table)), Table_(Table) {}

void TCollecteTransitoires::Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) {
    // Does nothing while collection is off or when the requested options share none with the
    // companion's own; otherwise a table with no copy row is handed to the garbage collector
    // before the base collection runs.
    if (!GetCollecteActive() || (GetOptions() * Options).Vide()) return;
    // The collector switches this companion's collection off when it takes the table.
    if (Table_.GetNombre() == 0) TSingletonRamasseMiettes::Ajouter(&Table_);
    TCustomCollectable::Collecter(Options, Erreur);
}

}  // namespace detail

// Left empty: a table of copies never takes the rows of another table.
void TTableDeTransitoires::AssignerTable(TCustomTable*, TBase*, TBase*) {}

void TTableDeTransitoires::ReferenceArticle(int32_t Index, TypeReferenceArticle& Reference) {
    // Without the link column the answer is the null reference and ET_PasDeChampOriginal;
    // otherwise the origin stored in row Index.
    if (!ArticleOrigine) {
        Erreur = ET_PasDeChampOriginal;
        Reference = ReferenceArticleNulle();
        return;
    }
    Reference = ArticleOrigine->Reference(Index);
}

bool TTableDeTransitoires::NouvelArticle(int32_t& Index) {
    if (!TCustomTable::NouvelArticle(Index)) return false;
    // Sets the new row's link to its initial value, skipped when the link column stands as
    // PremierChamp.
    if (ArticleOrigine && PremierChamp != ArticleOrigine.get()) ArticleOrigine->Initialiser(Index);
    return true;
}

void TTableDeTransitoires::EcrireOrigine(int32_t Index, const TypeReferenceArticle& Origine) {
    // The link column is indexed, so the row leaves the index before the write and goes back after
    // it; writing in place would leave the index sorted on the old value.
    ArticleOrigine->DesindexerArticle(Index, false);
    ArticleOrigine->EcrireValeur(Index, Origine);
    ArticleOrigine->IndexerArticle(Index);
}

// Copies Source's values into row Index, then links the row to Source's origin; the checks run in
// order (missing row, refused copy, missing link column), so the values may already be copied when
// the last one fails.
bool TTableDeTransitoires::ModifierTransitoire(TArticle* Source, int32_t Index) {
    if (!ArticleExiste(Index)) {
        Erreur = ET_ArticleInexistant;
        return false;
    }
    if (!AssignerArticleDepuis(Source->Table, Source->IndiceArticle, Index)) {
        Erreur = ET_AssignationImpossible;
        return false;
    }
    if (!ArticleOrigine) {
        Erreur = ET_PasDeChampOriginal;
        return false;
    }
    TypeReferenceArticle origine;
    // A transient source passes on its own origin, so a copy of a copy links straight to the
    // stored article; any other source is its own origin, e.g. index 4 in table T gives the
    // reference (4, T).
    if (Source->Genre == GA_Transitoire)
        Source->Table->ReferenceArticle(Source->IndiceArticle, origine);
    else
        origine = TypeReferenceArticle(Source->IndiceArticle, Source->Table);
    EcrireOrigine(Index, origine);
    return true;
}

bool TTableDeTransitoires::AssignerNumero(int32_t Numero, TArticle* Source) {
    if (!ArticleOrigine) {
        Erreur = ET_PasDeChampOriginal;
        return false;
    }
    // Numero is 1-based: writing copy number 3 reads the link of row 2; if it points at index 4 of
    // table T, T->AssignerNumero(5, Source) is called.
    const TypeReferenceArticle origine = ArticleOrigine->Reference(Numero - 1);
    // A null link, or one whose row no longer exists in the origin table, fails with
    // ET_PasDArticleOriginal.
    if (EstReferenceNulle(origine) ||
        !origine.Table->ArticleExiste(static_cast<int32_t>(origine.IndiceArticle))) {
        Erreur = ET_PasDArticleOriginal;
        return false;
    }
    if (origine.Table->AssignerNumero(static_cast<int32_t>(origine.IndiceArticle) + 1, Source)) return true;
    // The origin's table refused the write: its code is passed on, so that the copy's error text tells why.
    Erreur = origine.Table->GetErreur();
    return false;
}

bool TTableDeTransitoires::SupprimerArticle(TArticle* Article) {
    if (!ArticleOrigine) {
        Erreur = ET_PasDeChampOriginal;
        return false;
    }
    // Deleting a copy deletes the article it was taken from, origin index i being number i+1
    // there; a copy without origin answers true and deletes nothing.
    const TypeReferenceArticle origine = ArticleOrigine->Reference(Article->IndiceArticle);
    if (EstReferenceNulle(origine)) return true;
    if (!origine.Table->Supprimer(static_cast<int32_t>(origine.IndiceArticle) + 1)) {
        Erreur = ET_SuppressionImpossible;
        return false;
    }
    // The link is cleared only once the origin's deletion succeeded, so a refused deletion keeps
    // the copy linked.
    EcrireOrigine(Article->IndiceArticle, ReferenceArticleNulle());
    return true;
}

void TTableDeTransitoires::TexteErreur(std::string& Texte) {
    // The six codes listed take their text from TexteErreurTable, which also covers the two codes
    // a plain table leaves without text; all others follow the base.
    switch (Erreur) {
        case ET_Doublon:
        case ET_ErreurIndexation:
        case ET_IndexInexistant:
        case ET_EchecTriSelonIndex:
        case ET_PasDeChampOriginal:
        case ET_PasDArticleOriginal:
            Texte = TexteErreurTable(Erreur);
            break;
        default:
            TCustomTable::TexteErreur(Texte);
    }
}

TArticle* TTableDeTransitoires::NouveauTransitoire(TCustomTable* Table, int32_t Numero) {
    return Fabrique->NouveauTransitoire(Table, Numero);
}

void TTableDeTransitoires::LibererTransitoire(TArticle* Article) {
    // The link is cleared before the row goes back to the factory, so OublierOrigine and the link
    // index no longer find the freed copy; an article without a row index skips this.
    if (ArticleOrigine && Article->IndiceArticle != kAucunArticle)
        EcrireOrigine(Article->IndiceArticle, ReferenceArticleNulle());
    Fabrique->Rendre(Article);
}

TCustomTable* TTableDeTransitoires::TableOrigine(int32_t Index) {
    // nullptr comes both from a copy without origin and, with ET_PasDeChampOriginal, from a
    // missing link column.
    if (!ArticleOrigine) {
        Erreur = ET_PasDeChampOriginal;
        return nullptr;
    }
    const TypeReferenceArticle origine = ArticleOrigine->Reference(Index);
    return EstReferenceNulle(origine) ? nullptr : origine.Table;
}

int32_t TTableDeTransitoires::NumeroOrigine(int32_t Index) {
    if (!ArticleOrigine) {
        Erreur = ET_PasDeChampOriginal;
        return kAucunArticle;
    }
    const TypeReferenceArticle origine = ArticleOrigine->Reference(Index);
    // Converts the 0-based origin index to an article number: index 0 gives 1.
    return EstReferenceNulle(origine) ? kAucunArticle : static_cast<int32_t>(origine.IndiceArticle) + 1;
}

bool TTableDeTransitoires::LierOrigine(int32_t IndexOrigine, TCustomTable* TableOrigine_, bool CopierValeurs,
                                       int32_t IndexCopie) {
    if (!ArticleOrigine) {
        Erreur = ET_PasDeChampOriginal;
        return false;
    }
    // Only the target row is checked; a null table or an IndexOrigine of kAucunArticle writes a
    // null link.
    if (IndexCopie < 0 || IndexCopie == kAucunArticle) {
        Erreur = ET_ArticleInexistant;
        return false;
    }
    const TypeReferenceArticle origine = TableOrigine_ == nullptr || IndexOrigine == kAucunArticle
                                             ? ReferenceArticleNulle()
                                             : TypeReferenceArticle(IndexOrigine, TableOrigine_);
    EcrireOrigine(IndexCopie, origine);
    // Values are copied after the link is written and only from an existing origin row; the copy's
    // own result is not part of the answer.
    if (CopierValeurs && TableOrigine_ != nullptr && TableOrigine_->ArticleExiste(IndexOrigine))
        AssignerArticleDepuis(TableOrigine_, IndexOrigine, IndexCopie);
    return true;
}

void TTableDeTransitoires::EffacerTransitoire(int32_t Index) {
    // Clears every listed column at Index; the link column is outside the list and keeps its
    // value.
    for (int32_t i = 0; i < NombreChamps(); ++i)
        GetChamp(i)->Effacer(Index);
}

void TTableDeTransitoires::OublierOrigine(int32_t Index, TCustomTable* Table) {
    if (!ArticleOrigine) return;
    // Counts existing rows so the scan can stop once Nombre of them have been seen, skipping free
    // slots; every copy whose link names (Table, Index) gets the null link.
    int32_t vus = 0;
    for (int32_t i = 0; vus < Nombre && i < kAucunArticle; ++i) {
        if (!ArticleExiste(i)) continue;
        ++vus;
        const TypeReferenceArticle origine = ArticleOrigine->Reference(i);
        if (origine.Table == Table && static_cast<int32_t>(origine.IndiceArticle) == Index)
            EcrireOrigine(i, ReferenceArticleNulle());
    }
}

namespace {
// Class names without case; names equal without case by exact name; equal names by record address.
struct OrdreClasses {
    bool operator()(TClass A, TClass B) const {
        const std::string a(A->NomClasse);
        const std::string b(B->NomClasse);
        // Example: "Abc" and "aBC" tie without case, then "Abc" comes first by exact compare since
        // 'A' precedes 'a'; two classes both named "Abc" fall to their addresses, so distinct
        // classes never compare equal.
        if (const int r = ComparerSansCasseAscii(a, b); r != 0) return r < 0;
        if (const int r = a.compare(b); r != 0) return r < 0;
        return std::less<TClass>()(A, B);
    }
};

using TRegistre = std::map<TClass, TTableDeTransitoires*, OrdreClasses>;

std::unique_ptr<TRegistre>& Registre() {
    // Held through a pointer so Finaliser can free the map and a later TablePourClasse can build
    // it, and register the finaliser, again.
    static std::unique_ptr<TRegistre> registre;
    return registre;
}
}  // namespace

TTableDeTransitoires* TGestionnaireTablesTransitoires::TablePourClasse(TClass Classe) {
    if (Classe == nullptr) return nullptr;
    std::unique_ptr<TRegistre>& registre = Registre();
    if (!registre) {
        registre = std::make_unique<TRegistre>();
        // The finaliser is registered with each new map, so every map built is emptied by a
        // Finaliser call.
        TClasseFinalisable::Enregistrer<TGestionnaireTablesTransitoires>();
    }
    auto it = registre->find(Classe);
    if (it != registre->end()) {
        TTableDeTransitoires* table = it->second;
        // A table waiting in the garbage collector after an empty-table collection is withdrawn
        // and its collection turned on again, so it is not destroyed under the copies about to be
        // made.
        if (TSingletonRamasseMiettes::Retirer(table)) table->Collectable().SetCollecteActive(true);
        return table;
    }
    // The map holds raw pointers: a table leaves it from its own destructor through RetirerClasse,
    // and Finaliser deletes what remains.
    auto* table = new TTableDeTransitoires(Classe, 1024);
    (*registre)[Classe] = table;
    return table;
}

TTableDeTransitoires* TGestionnaireTablesTransitoires::TableExistante(TClass Classe) {
    const std::unique_ptr<TRegistre>& registre = Registre();
    if (!registre || Classe == nullptr) return nullptr;
    auto it = registre->find(Classe);
    return it != registre->end() ? it->second : nullptr;
}

void TGestionnaireTablesTransitoires::RetirerClasse(TClass Classe) {
    std::unique_ptr<TRegistre>& registre = Registre();
    // A null class, an unknown class or a call before any map exists changes nothing.
    if (registre && Classe != nullptr) registre->erase(Classe);
}

void TGestionnaireTablesTransitoires::Finaliser() {
    std::unique_ptr<TRegistre>& registre = Registre();
    if (!registre) return;
    while (!registre->empty()) {
        TTableDeTransitoires* table = registre->begin()->second;
        // Erased before the delete, so the destructor's RetirerClasse finds nothing and the loop's
        // iterator stays valid; withdrawn from the garbage collector so the table is not freed
        // twice.
        registre->erase(registre->begin());
        TSingletonRamasseMiettes::Retirer(table);
        delete table;
    }
    registre.reset();
}
