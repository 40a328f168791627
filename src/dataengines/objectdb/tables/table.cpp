/*
 * Implements a table that keeps its article indexes and an article factory, and routes every write
 * through Assigner. Assigner finds the changed columns and checks the indexes after index 0 for
 * duplicates. It then takes the article out of the indexes, copies the column values and files it
 * again. If an index refuses, it undoes the write using a backup row in the class's transient
 * table. Deletion checks blockers, removes referencing articles, unindexes the article and unlinks
 * transient copies. Lookups convert between 1-based article numbers and 0-based article indices.
 */
#include "dataengines/objectdb/tables/table.h"

#include <new>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/fabrique_articles.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/tables/referentiel.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/results/options_verification.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE(TTable, TCustomTable)

TypeEventId EventAvantAssignation = 0;
TypeEventId EventApresAssignation = 0;
TypeEventId EventAvantSuppression = 0;
TypeEventId EventApresSuppression = 0;

void InitialiserModuleTable() {
    // Once the first id is nonzero, later calls return at once, so each of the four ids is drawn
    // only once.
    if (EventAvantAssignation != 0) return;
    EventAvantAssignation = TObjetAbonnant::NouvelEventId();
    EventApresAssignation = TObjetAbonnant::NouvelEventId();
    EventAvantSuppression = TObjetAbonnant::NouvelEventId();
    EventApresSuppression = TObjetAbonnant::NouvelEventId();
}

namespace {
// Column numbers above 255 are never recorded as changed.
TypeEnsembleChamps ChampsModifies(TCustomTable* Cible, int32_t Index, TCustomTable* Source,
                                  int32_t IndexSource) {
    TypeEnsembleChamps modifies;
    // Only the columns both tables have are compared, up to 256; for example, 300 and 10 columns
    // give n = 10.
    const int32_t n = std::min({Cible->NombreChamps(), Source->NombreChamps(), 256});
    for (int32_t i = 0; i < n; ++i) {
        // This compares row IndexSource of the source with row Index of this table; only the
        // results -1 and 1 mark column i as changed, and any other result leaves its bit clear.
        const int8_t r = Cible->GetChamp(i)->ComparerValeur(Source->GetChamp(i), IndexSource, Index, 0, 0);
        if (r == -1 || r == 1) modifies.set(static_cast<size_t>(i));
    }
    return modifies;
}
}  // namespace

TTable::TTable(TClass Classe, int32_t Parametre, bool AvecIndexParDefaut, TBase* Base_)
    : TCustomTable(Classe, Parametre, Base_) {
    // The columns exist before the factory and the default index are made, since the index
    // declaration works on this table's columns.
    CreerChamps(Parametre);
    Fabrique = std::make_unique<TFabriqueArticles>(this);
    if (AvecIndexParDefaut) CreerIndexParDefaut();
    // This counts the indexes that exist at construction; SaveToXMLNode in mode 1 writes only this
    // many.
    NombreIndexInitial = NombreIndex();
}

TTable::TTable(TConstructionVierge v) : TCustomTable(v) {}

TTable::~TTable() {
    Etat = EI_Detruite;
    // Working copies of this table's articles outlive it without origin rather than with a dangling one.
    if (TTableDeTransitoires* transitoires = TGestionnaireTablesTransitoires::TableExistante(ClasseArticle)) {
        // Slots in the transient table can be empty, so the loop counts only existing rows and
        // stops once it has seen GetNombre of them, with kAucunArticle as the upper bound.
        for (int32_t i = 0, vus = 0; vus < transitoires->GetNombre() && i < kAucunArticle; ++i) {
            if (!transitoires->ArticleExiste(i)) continue;
            ++vus;
            // Only working copies whose origin is this table are unlinked; copies from other
            // tables keep their origin.
            if (transitoires->TableOrigine(i) == this)
                transitoires->LierOrigine(kAucunArticle, nullptr, false, i);
        }
    }
    ArticlesModifies.reset();
    Fabrique.reset();
    Indexes.clear();
}

void TTable::CreerIndexParDefaut() {
    // Index 0 has no fields; Assigner's duplicate check skips it, and the walks by rank use it.
    AjouterIndex("Index0", {}, ruiSansRegle);
    // This hook runs after index 0 and before the article class declares its own indexes.
    ApresIndexParDefaut();
    if (ClasseArticle != nullptr && ClasseArticle->CreerVierge != nullptr) {
        // A blank article of the class is made only so it can declare its indexes on this table,
        // and it is destroyed at the end of the block; if the class builds something that is not a
        // TArticle, no index is declared.
        std::unique_ptr<TArticle> modele(dynamic_cast<TArticle*>(ClasseArticle->CreerVierge()));
        if (modele) modele->DefinirIndex(this);
    }
}

void TTable::ApresIndexParDefaut() {}

void TTable::CreerArticlesParDefaut() {
    if (ClasseArticle != nullptr && ClasseArticle->CreerVierge != nullptr) {
        std::unique_ptr<TArticle> modele(dynamic_cast<TArticle*>(ClasseArticle->CreerVierge()));
        if (modele) modele->CreerArticlesParDefaut(this);
    }
}

int32_t TTable::AjouterIndex(const std::string& Nom, const std::vector<int32_t>& Champs_,
                             TypeRegleUnicite Regle) {
    std::vector<TypeChampIndex> champs;
    // The fields come as flat triples (field number, nonzero flag, third value); for example,
    // {2,1,0,5,0,1} gives two fields, a trailing group of one or two values is dropped, and an
    // empty list gives an index without fields.
    for (size_t i = 0; i + 2 < Champs_.size(); i += 3)
        champs.push_back({Champs_[i], Champs_[i + 1] != 0, Champs_[i + 2]});
    return AjouterIndexSelonChamps(Nom, champs, Regle);
}

int32_t TTable::AjouterIndexSelonChamps(const std::string& Nom, const std::vector<TypeChampIndex>& Champs_,
                                        TypeRegleUnicite Regle) {
    // One field number outside the columns rejects the whole index and leaves Erreur unchanged.
    for (const TypeChampIndex& c : Champs_)
        if (c.NumeroChamp < 0 || c.NumeroChamp >= NombreChamps()) return kAucunArticle;
    // A construction that fails on the table's data (a value it cannot compare, a count past the limits)
    // answers "no index" with the indexing error; running out of memory is not an answer and goes on up.
    try {
        Indexes.push_back(std::make_unique<TIndex>(Nom, Regle, Champs_, this));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        Erreur = ET_ErreurIndexation;
        return kAucunArticle;
    }
    // The result is the position of the new index in Indexes, which is the number the lookup
    // methods take.
    return static_cast<int32_t>(Indexes.size()) - 1;
}

TIndex* TTable::GetIndex(int32_t Numero) {
    if (Numero < 0 || static_cast<size_t>(Numero) >= Indexes.size()) return nullptr;
    return Indexes[static_cast<size_t>(Numero)].get();
}

int32_t TTable::NombreIndex() {
    return static_cast<int32_t>(Indexes.size());
}

void TTable::RestaurerValeurs(TCustomTable* Sauvegarde, int32_t IndexSauvegarde, int32_t Index,
                              const TypeEnsembleChamps& Modifies) {
    // This mirrors step 5 of Assigner: each changed column is taken out of the article, given back
    // its saved value and filed again, and columns with access infos are left alone.
    for (int32_t i = 0; i < std::min(NombreChamps(), 256); ++i) {
        if (!Modifies.test(static_cast<size_t>(i)) || GetChamp(i)->AvecInfosAcces()) continue;
        GetChamp(i)->DesindexerArticle(Index, false);
        GetChamp(i)->CopierValeur(Sauvegarde->GetChamp(i), IndexSauvegarde, Index);
        GetChamp(i)->IndexerArticle(Index);
    }
}

bool TTable::Assigner(TArticle* Source, int32_t& Index) {
    TCustomTable* tableSource = Source->Table;
    const int32_t indexSource = Source->IndiceArticle;
    const bool nouveau = Index == kAucunArticle;

    // 1. The changed columns.
    TypeEnsembleChamps modifies;
    // A new article has every column counted as changed, so the duplicate check and the copy cover
    // all of them.
    if (nouveau)
        modifies.set();
    else
        modifies = ChampsModifies(this, Index, tableSource, indexSource);
    // When nothing differs, nothing is written, no event fires and the call succeeds.
    if (modifies.none()) return true;

    // 2. Unique check, before anything is written.
    if (Etat != EI_EnChargement) {
        for (size_t i = 1; i < Indexes.size(); ++i) {
            if (Indexes[i]->TesterDoublon(Source, modifies)) {
                // IndexViole keeps the number of the unique index that refused, for the caller to
                // read.
                IndexViole = static_cast<int32_t>(i);
                Erreur = ET_Doublon;
                return false;
            }
        }
    }

    // 3. A new index, or the article out of the indexes its changes concern. The previous values of an
    // existing article are kept in a row of the class's transient table, so that a refused re-indexing can
    // put them back.
    TTableDeTransitoires* sauvegarde = nullptr;
    int32_t indexSauvegarde = kAucunArticle;
    if (nouveau) {
        if (!NouvelArticle(Index)) return false;
    } else {
        // A backup is made only when an index after index 0 exists that could refuse; without a
        // transient table or a free row, sauvegarde stays null and a refused update of an existing
        // article cannot be undone.
        if (Indexes.size() > 1) {
            sauvegarde = TGestionnaireTablesTransitoires::TablePourClasse(ClasseArticle);
            if (sauvegarde != nullptr && sauvegarde->NouvelArticle(indexSauvegarde))
                sauvegarde->AssignerArticleDepuis(this, Index, indexSauvegarde);
            else
                sauvegarde = nullptr;
        }
        // The indexes are sorted on the old values, so the article must leave them before its
        // values change.
        for (auto& index : Indexes)
            index->Retirer(Index, modifies, false);
    }

    // 4..5. Notification, then the values. A new article is in no index yet: nothing to take out.
    Notifier(EventAvantAssignation, Source);
    for (int32_t i = 0; i < std::min(NombreChamps(), 256); ++i) {
        if (!modifies.test(static_cast<size_t>(i))) continue;
        TCustomChamp* champ = GetChamp(i);
        if (champ->AvecInfosAcces()) continue;
        if (!nouveau) champ->DesindexerArticle(Index, false);
        champ->CopierValeur(tableSource->GetChamp(i), indexSource, Index);
        champ->IndexerArticle(Index);
    }

    // 6. Re-indexing. A refusal takes the article out of the indexes that had filed it; a new article is
    // then deleted again and an existing one gets its previous values back and is filed again, so that no
    // article stays outside its indexes.
    bool resultat = true;
    for (size_t i = 0; i < Indexes.size(); ++i) {
        // When index i refuses, only indexes 0 to i-1 filed the article, so only those are undone.
        if (Indexes[i]->Inserer(Index, modifies, false, nouveau)) continue;
        for (size_t j = 0; j < i; ++j)
            Indexes[j]->Retirer(Index, modifies, true);
        Erreur = ET_ErreurIndexation;
        resultat = false;
        if (nouveau) {
            for (int32_t c = 0; c < NombreChamps(); ++c)
                GetChamp(c)->DesindexerArticle(Index, true);
            // SupprimerNumero takes a 1-based number; Index goes back to kAucunArticle so the
            // caller gets no row.
            SupprimerNumero(Index + 1);
            Index = kAucunArticle;
        } else if (sauvegarde != nullptr) {
            RestaurerValeurs(sauvegarde, indexSauvegarde, Index, modifies);
            // The article was taken out of every index, so it is filed again for all columns, with
            // the third argument true, unlike the normal pass.
            TypeEnsembleChamps tous;
            tous.set();
            for (auto& index : Indexes)
                index->Inserer(Index, tous, true, false);
        }
        break;
    }
    // The backup row is freed whether the write succeeded or not.
    if (sauvegarde != nullptr) sauvegarde->SupprimerNumero(indexSauvegarde + 1);

    // 7.
    Notifier(EventApresAssignation, Source);
    return resultat;
}

void TTable::AssignerTable(TCustomTable* Source, TBase* BaseSource, TBase* BaseCible) {
    TCustomTable::AssignerTable(Source, BaseSource, BaseCible);
    Base = BaseCible;
    // A new factory hands out articles of this table rather than of the source.
    Fabrique = std::make_unique<TFabriqueArticles>(this);
    Indexes.clear();
    auto* source = dynamic_cast<TTable*>(Source);
    if (source == nullptr) return;
    for (auto& index : source->Indexes) {
        // Each index is cloned from its own class and bound to this table; a source that is not a
        // TTable leaves this table with no indexes.
        std::unique_ptr<TIndex> copie(static_cast<TIndex*>(index->ClassType()->CreerVierge()));
        copie->Assigner(index.get(), this);
        Indexes.push_back(std::move(copie));
    }
    IndexParDefaut = source->IndexParDefaut;
    NombreIndexInitial = source->NombreIndexInitial;
}

bool TTable::AssignerNumero(int32_t Numero, TArticle* Source) {
    const bool ok = TCustomTable::AssignerNumero(Numero, Source);
    // ArticlesModifies holds 0-based indices, while Numero is 1-based.
    if (ok && ArticlesModifies) ArticlesModifies->AjouterNumero(Numero - 1, this);
    return ok;
}

bool TTable::SupprimerArticle(TArticle* Article) {
    const int32_t index = Article->IndiceArticle;
    if (Article->Table != this || !ArticleExiste(index)) {
        Erreur = ET_ArticleInexistant;
        return false;
    }
    // A non-null answer from TesterSuppression means something blocks the deletion.
    if (Article->TesterSuppression() != nullptr) {
        Erreur = ET_SuppressionImpossible;
        return false;
    }
    Notifier(EventAvantSuppression, Article);
    // If referencing articles cannot be destroyed, the article stays filed, but the after event
    // still fires.
    bool resultat = DetruireReferencants(index);
    if (resultat) {
        for (int32_t i = 0; i < NombreChamps(); ++i)
            GetChamp(i)->DesindexerArticle(index, true);
        TypeEnsembleChamps tous;
        tous.set();
        for (auto& idx : Indexes)
            idx->Retirer(index, tous, true);
        if (ArticlesModifies) ArticlesModifies->RetirerNumero(index, this);
        if (TTableDeTransitoires* transitoires =
                TGestionnaireTablesTransitoires::TableExistante(ClasseArticle))
            transitoires->OublierOrigine(index, this);
        resultat = TCustomTable::SupprimerArticle(Article);
        // The factory drops its handle only after the row itself is gone.
        if (resultat) Fabrique->Detacher(index);
    }
    // Any failure after the first checks is reported as ET_SuppressionImpossible, replacing
    // whatever error the inner call set.
    if (!resultat) Erreur = ET_SuppressionImpossible;
    Notifier(EventApresSuppression, nullptr);
    return resultat;
}

bool TTable::Supprimer(int32_t Numero) {
    // Numero is 1-based; Article subtracts one for the factory.
    TArticle* article = Article(Numero, false);
    if (article == nullptr) return false;
    return SupprimerArticle(article);
}

void TTable::TexteErreur(std::string& Texte) {
    // These four index errors get the table's own text; every other code goes to the base class.
    switch (Erreur) {
        case ET_Doublon:
        case ET_ErreurIndexation:
        case ET_IndexInexistant:
        case ET_EchecTriSelonIndex:
            Texte = TexteErreurTable(Erreur);
            break;
        default:
            TCustomTable::TexteErreur(Texte);
    }
}

TResultat* TTable::Verifier(int32_t Options) {
    std::unique_ptr<TListeArticles> liste;
    // With a list of changed articles, only those are checked; otherwise every article is checked
    // in index 0 order.
    if (ArticlesModifies)
        liste = std::make_unique<TListeArticles>(ArticlesModifies.get(), false);
    else
        liste.reset(ListeSelonIndex(0));
    TResultat* resultat = nullptr;
    if (liste) {
        liste->RendrePermanent();
        std::unique_ptr<TVerifierArticle> visiteur(new TVerifierArticle(Options, nullptr));
        visiteur->RendrePermanent();
        liste->Parcourir(visiteur.get(), 0);
        resultat = visiteur->Resultat;
    }
    // A global check stops tracking changes; any other option starts a new list, so the next check
    // covers only articles changed after this one.
    if (Options == OV_Globale) {
        ArticlesModifies.reset();
    } else {
        ArticlesModifies = std::make_unique<TListeArticles>(false, 32, true);
    }
    return resultat;
}

std::string TTable::TracerChamps() {
    return TraceurParDefaut()->TracerValeur("Nombre Articles", std::to_string(Nombre));
}

std::string TTable::TracerFils() {
    TCustomTraceur* traceur = TraceurParDefaut();
    std::string texte = traceur->OuvrirBloc(
        "table", "TTable (" + std::string(ClasseArticle ? ClasseArticle->NomClasse : "") + ")");
    // Ranks run from 1 in index 0; the numbers returned are 1-based, hence numero - 1, and the
    // walk stops at the first missing rank.
    for (int32_t rang = 1; rang <= Nombre; ++rang) {
        const int32_t numero = ArticleAuRang(rang, 0);
        if (numero == kAucunArticle) break;
        TracerArticle(numero - 1, texte, traceur);
    }
    return texte + traceur->FermerBloc("table");
}

std::string TTable::Tracer(bool Detail, TCustomTraceur* Traceur) {
    if (!Detail) {
        // A short trace is one line of Description, using the default tracer when none is given.
        if (Traceur == nullptr) Traceur = TraceurParDefaut();
        return Traceur->TracerLigne(Description());
    }
    return TCustomTable::Tracer(Detail, Traceur);
}

std::string TTable::Description() {
    std::string texte;
    for (int32_t rang = 1; rang <= Nombre; ++rang) {
        const int32_t numero = ArticleAuRang(rang, 0);
        if (numero == kAucunArticle) break;
        // Article descriptions are separated by newlines, with none after the last.
        if (!texte.empty()) texte += "\n";
        texte += DescriptionArticle(numero - 1);
    }
    return texte;
}

void TTable::SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) {
    TCustomTable::SaveToXMLNode(Noeud, Mode, Element);
    // Mode 1 writes only the indexes counted at construction, so indexes added later are not
    // saved; mode 2 writes the articles in index 0 order; any other mode writes only what the base
    // class writes.
    if (Mode == 1) {
        for (int32_t i = 0; i < NombreIndexInitial && static_cast<size_t>(i) < Indexes.size(); ++i) {
            pugi::xml_node index;
            Indexes[static_cast<size_t>(i)]->SaveToXMLNode(Element, Mode, index);
        }
    } else if (Mode == 2) {
        for (int32_t rang = 1; rang <= Nombre; ++rang) {
            const int32_t numero = ArticleAuRang(rang, 0);
            if (numero == kAucunArticle) break;
            TArticle* article = Article(numero, false);
            pugi::xml_node element;
            if (article != nullptr) article->SaveToXMLNode(Element, Mode, element);
        }
    }
}

TArticle* TTable::Article(int32_t Numero, bool Transitoire) {
    // A transient request builds a new working copy of number Numero; otherwise the factory handle
    // for index Numero - 1 is returned.
    if (Transitoire) return TArticle::NouveauTransitoire(ClasseArticle, this, Numero);
    return Fabrique->Article(Numero - 1);
}

TArticle* TTable::ArticleSelonIndex(int32_t NumeroIndex, int32_t Rang, bool Transitoire) {
    if (GetIndex(NumeroIndex) == nullptr) {
        Erreur = ET_IndexInexistant;
        return nullptr;
    }
    const int32_t numero = ArticleAuRang(Rang, NumeroIndex);
    if (numero == kAucunArticle) {
        Erreur = ET_ArticleInexistant;
        return nullptr;
    }
    TArticle* article = Article(numero, Transitoire);
    // PositionIndex records the rank the article was reached by.
    if (article != nullptr) article->PositionIndex = Rang;
    return article;
}

int32_t TTable::ChercherSelonIndex(TArticle* Modele, int32_t NumeroIndex, int32_t& Resultat) {
    TIndex* index = GetIndex(NumeroIndex);
    if (index == nullptr) {
        Erreur = ET_IndexInexistant;
        // Resultat is 2 when the index is missing; otherwise it is whatever Chercher returns.
        Resultat = 2;
        return kAucunArticle;
    }
    int32_t position = kAucunArticle;
    bool egal = false;
    Resultat = index->Chercher(Modele, position, egal);
    return position;
}

int32_t TTable::ArticleAuRang(int32_t Rang, int32_t NumeroIndex) {
    // Ranks are 1-based; zero, negatives, and kAucunArticle or above are rejected.
    if (Rang <= 0 || Rang >= kAucunArticle) {
        Erreur = ET_ArticleInexistant;
        return kAucunArticle;
    }
    TIndex* index = GetIndex(NumeroIndex);
    if (index == nullptr) {
        Erreur = ET_IndexInexistant;
        return kAucunArticle;
    }
    const int32_t indice = index->ArticleAuRang(Rang);
    // The index gives a 0-based article index; for example, 4 becomes number 5.
    return indice == kAucunArticle ? kAucunArticle : indice + 1;
}

TListeArticles* TTable::ListeSelonIndex(int32_t NumeroIndex) {
    TIndex* index = GetIndex(NumeroIndex);
    if (index == nullptr) {
        Erreur = ET_IndexInexistant;
        return nullptr;
    }
    return index->ListeArticles();
}

bool TTable::ParcourirSelonIndex(int32_t NumeroIndex, TCustomTraiterArticle* Visiteur) {
    TListeArticles* liste = ListeSelonIndex(NumeroIndex);
    if (liste == nullptr) return false;
    return liste->Parcourir(Visiteur, 0);
}

TListeArticles* TTable::ListeReferencants(const TypeReferenceArticle& Reference, int32_t NumeroChamp,
                                          TCustomFiltreArticle* Filtre) {
    // A column number out of range, or a column that is not a reference, gives null without
    // setting Erreur.
    TCustomChamp* champ = NumeroChamp >= 0 && NumeroChamp < NombreChamps() ? GetChamp(NumeroChamp) : nullptr;
    if (champ == nullptr || !champ->EstReference()) return nullptr;
    return static_cast<TChampReference*>(champ)->ListeReferencants(Reference, Filtre);
}

int32_t TTable::AjouterArticle(TArticle* Article) {
    TTableDeTransitoires* transitoires = nullptr;
    // A working copy is unlinked from its origin before the write; after a refusal it stays
    // unlinked.
    if (Article->Genre == GA_Transitoire) {
        transitoires = static_cast<TTableDeTransitoires*>(Article->Table);
        transitoires->LierOrigine(kAucunArticle, nullptr, false, Article->IndiceArticle);
    }
    int32_t index = kAucunArticle;
    if (!Assigner(Article, index)) return kAucunArticle;
    if (ArticlesModifies) ArticlesModifies->AjouterNumero(index, this);
    if (transitoires != nullptr) {
        // On success the working copy is linked to the new row instead of becoming a handle on it.
        transitoires->LierOrigine(index, this, false, Article->IndiceArticle);
    } else {
        Article->Table = this;
        Article->IndiceArticle = index;
    }
    // Success returns the 1-based number, while failure returns kAucunArticle as it is.
    return index + 1;
}
