#include "dataengines/objectdb/articles/article.h"

#include <typeinfo>

#include "dataengines/objectdb/articles/fabrique_articles.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champ_object.h"
#include "dataengines/objectdb/columns/champ_publie.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "dataengines/objectdb/tables/referentiel.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/results/erreur.h"
#include "foundation/results/verifiable.h"
#include "foundation/text/comparaison_ascii.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

namespace {
int32_t& CompteurHandles() {
    static int32_t compteur = 0;
    return compteur;
}

// The table's error text as a child of a new error.
TErreur* ErreurAvecTexteTable(const std::string& Message, TCustomTable* Table) {
    TErreur* erreur = TErreur::Creer(Message);
    if (Table != nullptr) {
        std::string texte;
        Table->TexteErreur(texte);
        erreur->Ajouter(TErreur::Creer(texte));
    }
    return erreur;
}
}  // namespace

TArticle::TArticle(TCustomTable* Table_, TFabriqueArticles*, int32_t Numero, TypeGenreArticle Genre_) {
    Construire(Table_, Numero, Genre_);
}

TArticle* TArticle::CreerHandle(TClass Classe, TCustomTable* Table_, TFabriqueArticles* Fabrique,
                                int32_t Numero, TypeGenreArticle Genre_) {
    if (Classe == nullptr || Classe->CreerVierge == nullptr || Classe == TArticle::Classe())
        return new TArticle(Table_, Fabrique, Numero, Genre_);
    TObject* vierge = Classe->CreerVierge();
    auto* article = dynamic_cast<TArticle*>(vierge);
    if (article == nullptr) {
        delete vierge;
        throw EInvalidCast();
    }
    article->Construire(Table_, Numero, Genre_);
    article->AfterConstruction();
    return article;
}

void TArticle::Construire(TCustomTable* Table_, int32_t Numero, TypeGenreArticle Genre_) {
    NumeroSerie = ++CompteurHandles();
    Genre = Genre_;
    Etat = EI_Valide;
    PositionIndex = 0;
    IndiceArticle = kAucunArticle;
    if (Genre_ == GA_Transitoire) {
        TTableDeTransitoires* transitoires = TableTransitoires();
        Table = transitoires;
        int32_t index = kAucunArticle;
        if (transitoires != nullptr && transitoires->NouvelArticle(index)) IndiceArticle = index;
    } else {
        Table = Table_;
        IndiceArticle = Numero == kAucunArticle ? kAucunArticle : Numero - 1;
    }
}

TArticle::TArticle(TConstructionVierge v) : TObjetInterfacable(v) {}

TArticle::~TArticle() {
    if (Genre == GA_Transitoire && Table != nullptr && IndiceArticle != kAucunArticle)
        Table->SupprimerNumero(IndiceArticle + 1);
    Detacher();
    Table = nullptr;
    LibererCompagnonTrace();
}

void TArticle::Detacher() {
    Etat = EI_Detruite;
    IndiceArticle = kAucunArticle;
}

bool TArticle::EstValide() {
    if (Etat != EI_Valide || Table == nullptr) return false;
    if (Genre == GA_Transitoire) return true;
    return IndiceArticle != kAucunArticle && Table->ArticleExiste(IndiceArticle);
}

void TArticle::Reference(TypeReferenceArticle& Ref) {
    Ref = ReferenceArticleNulle();
    if (!EstValide() || IndiceArticle == kAucunArticle) return;
    if (Genre == GA_Transitoire)
        Table->ReferenceArticle(IndiceArticle, Ref);
    else
        Ref = TypeReferenceArticle(IndiceArticle, Table);
}

TTableDeTransitoires* TArticle::TableTransitoires() {
    return TGestionnaireTablesTransitoires::TablePourClasse(ClassType());
}

TArticle* TArticle::NouveauTransitoire(TClass Classe, TCustomTable* Table_, int32_t Numero) {
    TTableDeTransitoires* transitoires = TGestionnaireTablesTransitoires::TablePourClasse(Classe);
    return transitoires != nullptr ? transitoires->NouveauTransitoire(Table_, Numero) : nullptr;
}

void TArticle::LibererTransitoire() {
    if (!EstValide()) return;
    if (TTableDeTransitoires* transitoires = TableTransitoires()) transitoires->LibererTransitoire(this);
}

int32_t TArticle::Comparer(TArticle* Autre) {
    if (Autre == this) return 0;
    if (Autre->ClassType() == ClassType())
        return Table->ComparerArticles(Autre->Table, Autre->IndiceArticle, IndiceArticle);
    return ComparerSansCasseAscii(Autre->ClassName(), ClassName());
}

namespace {
template <class C>
C& Colonne(TCustomTable* Table, int32_t NumeroChamp) {
    TCustomChamp* colonne = Table->GetChamp(NumeroChamp);
    // The column is usually of that very class: no walk through the class tree then.
    if (colonne != nullptr && typeid(*colonne) == typeid(C)) return static_cast<C&>(*colonne);
    auto* champ = dynamic_cast<C*>(colonne);
    if (champ == nullptr) throw EInvalidCast();
    return *champ;
}
}  // namespace

uint32_t TArticle::LireCardinal(int32_t N) {
    return Colonne<TChampCardinal>(Table, N).LireValeur(IndiceArticle);
}
void TArticle::EcrireCardinal(int32_t N, uint32_t V) {
    Colonne<TChampCardinal>(Table, N).EcrireValeur(IndiceArticle, V);
}
int32_t TArticle::LireEntier(int32_t N) {
    return Colonne<TChampInteger>(Table, N).LireValeur(IndiceArticle);
}
void TArticle::EcrireEntier(int32_t N, int32_t V) {
    Colonne<TChampInteger>(Table, N).EcrireValeur(IndiceArticle, V);
}
std::string TArticle::LireChaine(int32_t N) {
    return Colonne<TChampString>(Table, N).LireValeur(IndiceArticle);
}
void TArticle::EcrireChaine(int32_t N, const std::string& V) {
    Colonne<TChampString>(Table, N).EcrireValeur(IndiceArticle, V);
}
TObject* TArticle::LireObjet(int32_t N) {
    return Colonne<TChampObject>(Table, N).LireValeur(IndiceArticle);
}
void TArticle::EcrireObjet(int32_t N, TObject* V) {
    Colonne<TChampObject>(Table, N).EcrireValeur(IndiceArticle, V);
}

std::unique_ptr<TListeChampsPublies> TArticle::ListeChampsPublies() {
    return std::make_unique<TListeChampsPublies>(ClassType());
}
void TArticle::DefinirIndex(TTable*) {}
void TArticle::CreerArticlesParDefaut(TTable*) {}
TArticle* TArticle::ArticleParDefaut(TCustomTable*) {
    return nullptr;
}
TObject* TArticle::SecondCrochet() {
    return nullptr;
}

void TArticle::Effacer() {
    if (Genre == GA_Transitoire && Table != nullptr && IndiceArticle != kAucunArticle)
        static_cast<TTableDeTransitoires*>(Table)->EffacerTransitoire(IndiceArticle);
}

namespace {
bool AssignerSelon(TArticle* Cible, TArticle* Source, bool AvecOrigine) {
    if (!Cible->EstValide() || Source == nullptr || !Source->EstValide()) return false;
    if (Source == Cible) return true;
    if (Cible->Genre != GA_Transitoire && Source->Genre != GA_Transitoire && Cible->Table == Source->Table &&
        Cible->IndiceArticle == Source->IndiceArticle)
        return true;
    switch (Cible->Genre) {
        case GA_Alias:
            Cible->Table = Source->Table;
            Cible->IndiceArticle = Source->IndiceArticle;
            return true;
        case GA_Persistant:
            return Cible->Table->ModifierArticle(Source, Cible->IndiceArticle);
        case GA_Transitoire:
            return AvecOrigine ? Cible->Table->ModifierTransitoire(Source, Cible->IndiceArticle)
                               : Cible->Table->ModifierArticle(Source, Cible->IndiceArticle);
        default:
            return true;
    }
}
}  // namespace

bool TArticle::Assigner(TArticle* Source) {
    return AssignerSelon(this, Source, false);
}
bool TArticle::AssignerCopie(TArticle* Source) {
    return AssignerSelon(this, Source, true);
}

TResultat* TArticle::Creer(TTable* Table_) {
    if (Table_ == nullptr || Table_->AjouterArticle(this) == kAucunArticle)
        return ErreurAvecTexteTable(std::string(ClassName()) + ".Creer : Impossible de créer l'article",
                                    Table_);
    return nullptr;
}

TResultat* TArticle::Modifier(TArticle* Source) {
    if (Source != nullptr && !Assigner(Source))
        return TErreur::Creer("TArticle.Modifier : Impossible d'assigner l'article");
    if (Genre == GA_Transitoire && !Table->AssignerNumero(IndiceArticle + 1, this))
        return ErreurAvecTexteTable(std::string(ClassName()) + ".Creer : Impossible de modifier l'article",
                                    Table);
    return nullptr;
}

TResultat* TArticle::TesterSuppression() {
    TypeReferenceArticle reference;
    Reference(reference);
    std::unique_ptr<TFiltreSuppressionReferencant> filtre(new TFiltreSuppressionReferencant());
    filtre->RendrePermanent();
    std::unique_ptr<TListeArticles> liste(
        TReferentiel::ListeReferencants(reference, filtre.get(), true, nullptr));
    if (liste) liste->RendrePermanent();
    std::unique_ptr<TTesterSuppressionImpossible> testeur(new TTesterSuppressionImpossible());
    testeur->RendrePermanent();
    const bool bloque = filtre->SuppressionInterdite || (liste && liste->Parcourir(testeur.get(), 0));
    if (!bloque) return nullptr;
    TErreur* erreur = TErreur::Creer("Suppression article Impossible : " + std::string(ClassName()));
    if (testeur->Resultat != nullptr) erreur->Ajouter(testeur->Resultat);
    return erreur;
}

TListeArticles* TArticle::ListerSupprimables(TListeArticles* Liste) {
    std::unique_ptr<TListerArticleSupprimable> visiteur(new TListerArticleSupprimable());
    visiteur->RendrePermanent();
    Liste->Parcourir(visiteur.get(), 0);
    return new TListeArticles(visiteur->Supprimables, true);
}

TResultat* TArticle::Supprimer() {
    TCustomTable* table = Table;
    if (table == nullptr || !table->SupprimerArticle(this))
        return ErreurAvecTexteTable(
            std::string(ClassName()) + ".Supprimer : Impossible de supprimer l'article", table);
    if (Genre != GA_Transitoire) {
        Table = nullptr;
        IndiceArticle = kAucunArticle;
    }
    return nullptr;
}

TResultat* TArticle::Verifier(int32_t) {
    return nullptr;
}
std::string TArticle::TracerChamps() {
    return {};
}
std::string TArticle::TracerFils() {
    return {};
}

std::string TArticle::TracerProprietes(TCustomTraceur*) {
    return TracerChamps();
}
std::string TArticle::TracerContenu(bool, TCustomTraceur*) {
    return TracerFils();
}

std::string TArticle::Tracer(bool Detail, TCustomTraceur* Traceur) {
    if (!GetTraceActive()) return {};
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    if (Detail) {
        std::string texte;
        if (Table != nullptr && IndiceArticle != kAucunArticle)
            Table->TracerArticle(IndiceArticle, texte, Traceur);
        return texte;
    }
    std::string texte = Traceur->OuvrirBloc("classe", ClassName());
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += TracerChamps();
    texte += TracerFils();
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    return texte + Traceur->FermerBloc("classe");
}

std::string TArticle::TexteTrace() {
    if (!GetTraceActive() || Table == nullptr || IndiceArticle == kAucunArticle) return {};
    return Table->DescriptionArticle(IndiceArticle);
}

void TArticle::SaveToXMLNode(pugi::xml_node Noeud, uint8_t, pugi::xml_node& Element) {
    Element = Noeud.append_child("article");
    if (!EstValide()) {
        Element.append_attribute("numero").set_value(std::to_string(kAucunArticle).c_str());
        return;
    }
    TCustomTable* table = Table;
    int32_t indice = IndiceArticle;
    if (Genre == GA_Transitoire) {
        TypeReferenceArticle origine;
        Table->ReferenceArticle(IndiceArticle, origine);
        if (!EstReferenceNulle(origine)) {
            table = origine.Table;
            indice = origine.IndiceArticle;
        }
    }
    const int64_t numero = indice == kAucunArticle ? kAucunArticle : int64_t{indice} + 1;
    Element.append_attribute("numero").set_value(std::to_string(numero).c_str());
    for (int32_t n = 0; n < table->NombreChamps(); ++n) {
        pugi::xml_node champ;
        table->GetChamp(n)->SaveToXMLNode(Element, 2, champ);
        champ.text().set(table->GetChamp(n)->ValeurEnTexte(indice).c_str());
    }
}

bool TArticle::GetInterface(const TGUID& iid, void** out) {
    if (iid == ITracable::IID) {
        *out = static_cast<ITracable*>(this);
        return true;
    }
    if (iid == ISauvegardeXML::IID) {
        *out = static_cast<ISauvegardeXML*>(this);
        return true;
    }
    return TObjetInterfacable::GetInterface(iid, out);
}

TArticleEtReference::TArticleEtReference(bool Temporaire) : TObjetTemporaire(Temporaire) {}

TArticleEtReference::~TArticleEtReference() {
    if (Copie != nullptr) Copie->LibererTransitoire();
}

void TArticleEtReference::PositionnerSur(const TypeReferenceArticle& Ref) {
    if (Ref.Table != Reference.Table) TableTransitoires = nullptr;
    Reference = Ref;
}

TArticle* TArticleEtReference::Article() {
    if (Reference.Table == nullptr) return nullptr;
    if (TableTransitoires == nullptr)
        TableTransitoires =
            TGestionnaireTablesTransitoires::TablePourClasse(Reference.Table->GetClasseArticle());
    if (Copie != nullptr && Copie->EstValide() && Copie->Table == TableTransitoires) {
        TypeReferenceArticle origine;
        Copie->Reference(origine);
        if (origine.Table != Reference.Table || origine.IndiceArticle != Reference.IndiceArticle)
            TableTransitoires->LierOrigine(Reference.IndiceArticle, Reference.Table, true,
                                           Copie->IndiceArticle);
        return Copie;
    }
    Copie = TArticle::NouveauTransitoire(Reference.Table->GetClasseArticle(), Reference.Table, Numero());
    return Copie;
}
