#include "dataengines/objectdb/index.h"

#include <algorithm>

#include "dataengines/objectdb/article.h"
#include "dataengines/objectdb/champ_reference.h"
#include "dataengines/objectdb/custom_table.h"
#include "dataengines/objectdb/liste_articles.h"
#include "foundation/traceur.h"
#include "foundation/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TIndex, TCustomTracable)
TV_DEFINIR_CLASSE_VIERGE(TIndexReferences, TIndex)
TV_DEFINIR_CLASSE_VIERGE(TParametreAssignationIndex, TCustomParametre)

namespace {
constexpr int32_t kTaillePage = 512;

bool Contient(const TTableauIndices& Tableau, uint32_t Valeur) {
    const uint32_t* debut = Tableau.Valeurs();
    return debut != nullptr && std::binary_search(debut, debut + Tableau.NombreElements(), Valeur);
}
}  // namespace

TIndex::TIndex(const std::string& Nom_, TypeRegleUnicite Regle_, const std::vector<TypeChampIndex>& Champs_,
               TCustomTable* Table_)
    : Nom(Nom_),
      Table(Table_),
      Tries(std::make_unique<TTableauIndices>(kTaillePage)),
      ATrier(std::make_unique<TTableauIndices>(kTaillePage)) {
    if (Table_ == nullptr) return;
    Regle = Regle_;
    for (const TypeChampIndex& c : Champs_)
        AjouterChamp(c.NumeroChamp, c.Descendant, c.Mode);
    // Every existing article, in article-index order (the order of index 0), waits to be placed.
    int32_t trouves = 0;
    for (int32_t i = 0; trouves < Table_->GetNombre() && i < kAucunArticle; ++i) {
        if (!Table_->ArticleExiste(i)) continue;
        ATrier->AjouterTrie(static_cast<uint32_t>(i));
        ++trouves;
    }
    if (Regle != ruiSansRegle) Trier();
}

namespace {
std::vector<TypeChampIndex> ChampsDepuisValeurs(const std::vector<int32_t>& Valeurs) {
    std::vector<TypeChampIndex> champs;
    for (size_t i = 0; i + 2 < Valeurs.size(); i += 3)
        champs.push_back({Valeurs[i], Valeurs[i + 1] != 0, Valeurs[i + 2]});
    return champs;
}
}  // namespace

TIndex::TIndex(const std::string& Nom_, TypeRegleUnicite Regle_, const std::vector<int32_t>& Champs_,
               TCustomTable* Table_)
    : TIndex(Nom_, Regle_, ChampsDepuisValeurs(Champs_), Table_) {}

TIndex::TIndex(TChampReference* Champ)
    : TIndex(std::string(), ruiSansRegle, std::vector<TypeChampIndex>{},
             static_cast<TCustomTable*>(nullptr)) {
    Table = Champ->Table;
    Champs.push_back({Champ, Champ->Numero, false, 0});
    if (Champ->Numero >= 0 && Champ->Numero < 256) ChampsConcernes.set(static_cast<size_t>(Champ->Numero));
}

TIndex::TIndex(TConstructionVierge v) : TCustomTracable(v) {}

TIndex::~TIndex() {
    Etat = EI_Detruite;
}

void TIndex::AjouterChamp(int32_t NumeroChamp, bool Descendant, int32_t Mode) {
    Champs.push_back({Table->GetChamp(NumeroChamp), NumeroChamp, Descendant, Mode});
    if (NumeroChamp >= 0 && NumeroChamp < 256) ChampsConcernes.set(static_cast<size_t>(NumeroChamp));
}

int8_t TIndex::ComparerArticles(int32_t A, int32_t B) {
    for (const TItemChamp& item : Champs) {
        const int8_t r = item.Champ->ComparerValeur(item.Champ, A, B, item.Mode, 0);
        if (r != 0) return item.Descendant ? static_cast<int8_t>(-r) : r;
    }
    return 0;
}

namespace {
// The comparison of a model (values read from its own table) with article B of the index's table.
int8_t ComparerModele(const std::vector<TIndex::TItemChamp>& Champs, TCustomTable* TableModele,
                      int32_t Modele, int32_t B) {
    for (const TIndex::TItemChamp& item : Champs) {
        const int8_t r =
            item.Champ->ComparerValeur(TableModele->GetChamp(item.NumeroChamp), Modele, B, item.Mode, 0);
        if (r != 0) return item.Descendant ? static_cast<int8_t>(-r) : r;
    }
    return 0;
}
}  // namespace

int32_t TIndex::PositionDe(int32_t Index, bool& Exact, bool& Egal) {
    Exact = false;
    Egal = false;
    const uint32_t* tries = Tries->Valeurs();
    int32_t lo = 0, hi = Tries->NombreElements() + 1;
    while (lo + 1 < hi) {
        const int32_t mid = (lo + hi) / 2;
        const auto autre = static_cast<int32_t>(tries[mid - 1]);
        if (autre == Index) {
            Exact = true;
            return mid;
        }
        const int8_t r = ComparerArticles(Index, autre);
        if (r < 0)
            hi = mid;
        else if (r > 0)
            lo = mid;
        else {
            Egal = true;
            if (static_cast<uint32_t>(Index) >= static_cast<uint32_t>(autre))
                lo = mid;
            else
                hi = mid;
        }
    }
    return hi;
}

bool TIndex::TousNuls(TCustomTable* TableArticle, int32_t Index) {
    for (const TItemChamp& item : Champs)
        if (!TableArticle->GetChamp(item.NumeroChamp)->EstValeurNulle(Index)) return false;
    return true;
}

bool TIndex::Trier() {
    if (Etat == EI_Detruite) return true;
    bool recalcul = false;
    for (const TItemChamp& item : Champs)
        recalcul = recalcul || item.Champ->InfosAccesModifiees();
    if (recalcul) {
        for (int32_t i = 0; i < Tries->NombreElements(); ++i)
            ATrier->AjouterTrie(Tries->Valeurs()[i]);
        Tries->Vider();
    }
    TypeEnsembleChamps tous;
    tous.set();
    while (ATrier->NombreElements() > 0) {
        if (!Inserer(static_cast<int32_t>(ATrier->Valeurs()[0]), tous, true, false)) return false;
    }
    return true;
}

bool TIndex::Inserer(int32_t Index, const TypeEnsembleChamps& Modifies, bool Force, bool Nouveau) {
    if (Etat == EI_Detruite) return true;
    const bool concerne = (ChampsConcernes & Modifies).any();
    if (Etat == EI_Valide || Force) {
        if (Force || (Regle != ruiSansRegle && (Nouveau || concerne))) {
            bool exact = false, egal = false;
            const int32_t position = PositionDe(Index, exact, egal);
            if (exact) {
                ATrier->RetirerTrie(static_cast<uint32_t>(Index));
                return true;
            }
            if (egal && Regle != ruiSansRegle && !(Regle == ruiCleUniqueSiNonNulle && TousNuls(Table, Index)))
                return false;
            Tries->InsererA(static_cast<uint32_t>(Index), position);
            ATrier->RetirerTrie(static_cast<uint32_t>(Index));
            return true;
        }
        if (!Nouveau && !concerne) return true;
    }
    ATrier->AjouterTrie(static_cast<uint32_t>(Index));
    return true;
}

void TIndex::Retirer(int32_t Index, const TypeEnsembleChamps& Modifies, bool Suppression) {
    if (!Suppression && !(ChampsConcernes & Modifies).any()) return;
    if (Contient(*ATrier, static_cast<uint32_t>(Index))) {
        if (Suppression) ATrier->RetirerTrie(static_cast<uint32_t>(Index));
        return;
    }
    Trier();
    bool exact = false, egal = false;
    int32_t rang = PositionDe(Index, exact, egal);
    if (!exact) {
        // The values moved since the article was placed: find it by its index.
        rang = 0;
        for (int32_t i = 0; i < Tries->NombreElements(); ++i)
            if (Tries->Valeurs()[i] == static_cast<uint32_t>(Index)) rang = i + 1;
        if (rang == 0) return;
    }
    Tries->SupprimerA(rang);
    if (!Suppression) ATrier->AjouterTrie(static_cast<uint32_t>(Index));
}

int32_t TIndex::Chercher(TArticle* Modele, int32_t& Position, bool& EgalTrouve) {
    Trier();
    EgalTrouve = false;
    TCustomTable* tableModele = Modele->Table;
    const int32_t indiceModele = Modele->IndiceArticle;
    const bool articleDeLaTable = tableModele == Table && Modele->Genre != 1;
    const int32_t n = Tries->NombreElements();
    const uint32_t* tries = Tries->Valeurs();
    auto egalA = [&](int32_t rang) {
        return rang >= 1 && rang <= n &&
               ComparerModele(Champs, tableModele, indiceModele, static_cast<int32_t>(tries[rang - 1])) == 0;
    };
    // An equal neighbour other than the model itself.
    auto autreEgal = [&](int32_t rang) { return egalA(rang - 1) || egalA(rang + 1); };

    const int32_t indice = Modele->PositionIndex;
    if (articleDeLaTable && indice >= 1 && indice <= n &&
        static_cast<int32_t>(tries[indice - 1]) == indiceModele) {
        Position = indice;
        EgalTrouve = autreEgal(indice);
        return 0;
    }
    if (articleDeLaTable) {
        bool exact = false, egal = false;
        const int32_t rang = PositionDe(indiceModele, exact, egal);
        if (exact) {
            Position = rang;
            EgalTrouve = autreEgal(rang);
            Modele->PositionIndex = rang;
            return 0;
        }
    }
    // The first rank whose article is not below the model.
    int32_t lo = 0, hi = n + 1;
    while (lo + 1 < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (ComparerModele(Champs, tableModele, indiceModele, static_cast<int32_t>(tries[mid - 1])) > 0)
            lo = mid;
        else
            hi = mid;
    }
    int32_t resultat;
    if (hi <= n && egalA(hi)) {
        resultat = 0;
        EgalTrouve =
            !(articleDeLaTable && static_cast<int32_t>(tries[hi - 1]) == indiceModele) || egalA(hi + 1);
        Position = hi;
    } else if (hi <= n) {
        resultat = 1;
        Position = hi;
    } else {
        resultat = 2;
        Position = kAucunArticle;
    }
    Modele->PositionIndex = Position;
    return resultat;
}

bool TIndex::TesterDoublon(TArticle* Source, const TypeEnsembleChamps& Modifies) {
    if (Regle == ruiSansRegle || !(ChampsConcernes & Modifies).any()) return false;
    int32_t position = 0;
    bool egal = false;
    Chercher(Source, position, egal);
    if (!egal) return false;
    if (Regle == ruiCleUniqueSiNonNulle && TousNuls(Source->Table, Source->IndiceArticle)) return false;
    return true;
}

TListeArticles* TIndex::ListeArticles() {
    Trier();
    auto* liste = new TListeArticles(true, std::max(1, Tries->NombreElements()), true);
    for (int32_t i = 0; i < Tries->NombreElements(); ++i)
        liste->AjouterNumero(static_cast<int32_t>(Tries->Valeurs()[i]), Table);
    return liste;
}

int32_t TIndex::ArticleAuRang(int32_t Rang) {
    Trier();
    if (Rang < 1 || Rang > Table->GetNombre() || Rang > Tries->NombreElements()) return kAucunArticle;
    return static_cast<int32_t>(Tries->Valeurs()[Rang - 1]);
}

int32_t TIndex::Position(int32_t Index) {
    Trier();
    bool exact = false, egal = false;
    const int32_t rang = PositionDe(Index, exact, egal);
    return exact ? rang : Tries->NombreElements() + 1;
}

int32_t TIndex::ChercherReference(const TypeReferenceArticle& Reference, int32_t& Position, bool& Trouve) {
    Trier();
    TCustomChamp* champ = Champs.empty() ? nullptr : Champs.front().Champ;
    const int32_t n = Tries->NombreElements();
    const uint32_t* tries = Tries->Valeurs();
    int32_t lo = 0, hi = n + 1;
    while (lo + 1 < hi) {
        const int32_t mid = (lo + hi) / 2;
        const TypeReferenceArticle stockee = champ->Reference(static_cast<int32_t>(tries[mid - 1]));
        if (TMethodesReferenceArticle::Comparer(stockee, Reference, 0, 0) < 0)
            lo = mid;
        else
            hi = mid;
    }
    Trouve = hi <= n && TMethodesReferenceArticle::Comparer(
                            champ->Reference(static_cast<int32_t>(tries[hi - 1])), Reference, 0, 0) == 0;
    Position = hi <= n ? hi : kAucunArticle;
    return Trouve ? 0 : 1;
}

TListeArticles* TIndex::ArticlesReferencant(const TypeReferenceArticle& Reference,
                                            TCustomFiltreArticle* Filtre) {
    auto* liste = new TListeArticles(true, 32, true);
    int32_t rang = 0;
    bool trouve = false;
    ChercherReference(Reference, rang, trouve);
    if (!trouve) return liste;
    auto* champ = static_cast<TChampReference*>(Champs.front().Champ);
    for (; rang <= Tries->NombreElements(); ++rang) {
        const auto indice = static_cast<int32_t>(Tries->Valeurs()[rang - 1]);
        if (TMethodesReferenceArticle::Comparer(champ->Reference(indice), Reference, 0, 0) != 0) break;
        if (Filtre != nullptr) {
            Filtre->PositionnerSur(TypeReferenceArticle(indice, Table));
            if (!Filtre->Accepter(champ)) continue;
        }
        liste->AjouterNumero(indice, Table);
    }
    return liste;
}

void TIndex::Assigner(TIndex* Source, TCustomTable* Table_) {
    Nom = Source->Nom;
    Etat = Source->Etat;
    Regle = Source->Regle;
    ChampsConcernes = Source->ChampsConcernes;
    Table = Table_;
    Champs.clear();
    for (const TItemChamp& item : Source->Champs)
        Champs.push_back({Table_->GetChamp(item.NumeroChamp), item.NumeroChamp, item.Descendant, item.Mode});
    Tries = std::make_unique<TTableauIndices>(kTaillePage);
    Tries->Assigner(*Source->Tries);
    ATrier = std::make_unique<TTableauIndices>(kTaillePage);
    ATrier->Assigner(*Source->ATrier);
}

std::string TIndex::TracerProprietes(TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = TCustomTracable::TracerProprietes(Traceur);
    texte += Traceur->TracerValeur("Nom", Nom);
    texte += Traceur->TracerValeur("Etat", TChaineType::NomEtatInstance(Etat));
    texte += Traceur->TracerValeur("Table de classe", Table && Table->GetClasseArticle()
                                                          ? std::string(Table->GetClasseArticle()->NomClasse)
                                                          : "");
    texte += Traceur->TracerValeur("RegleUnicite", TChaineType::NomRegleUnicite(Regle));
    texte += Traceur->TracerValeur("NombreChamps", std::to_string(Champs.size()));
    texte += Traceur->TracerValeur("ChampsConcernes", TChaineType::TexteEnsemble(ChampsConcernes));
    texte += Traceur->TracerValeur("Nombre articles triés", std::to_string(Tries->NombreElements()));
    texte += Traceur->TracerValeur("Nombre articles à trier", std::to_string(ATrier->NombreElements()));
    return texte;
}

std::string TIndex::TracerContenu(bool Detail, TCustomTraceur* Traceur) {
    return Tries->Tracer(Detail, Traceur) + ATrier->Tracer(Detail, Traceur);
}

void TIndex::SaveToXMLNode(pugi::xml_node Noeud, uint8_t Mode, pugi::xml_node& Element) {
    if (Mode != 1) return;
    static const char* const unicite[] = {"sans", "unique", "saufzero"};
    Element = Noeud.append_child("index");
    Element.append_attribute("nom").set_value(Nom.c_str());
    Element.append_attribute("unicite").set_value(Regle <= ruiCleUniqueSiNonNulle ? unicite[Regle] : "");
    for (const TItemChamp& item : Champs) {
        pugi::xml_node champ;
        item.Champ->SaveToXMLNode(Element, Mode, champ);
        champ.append_attribute("sens").set_value(item.Descendant ? "decroissant" : "croissant");
        champ.append_attribute("mode").set_value(std::to_string(item.Mode).c_str());
    }
}

bool TIndex::GetInterface(const TGUID& iid, void** out) {
    if (iid == ISauvegardeXML::IID) {
        *out = static_cast<ISauvegardeXML*>(this);
        return true;
    }
    return TCustomTracable::GetInterface(iid, out);
}

TParametreAssignationIndex::TParametreAssignationIndex(int32_t Mode_, TBase* BaseCible_,
                                                       TCustomTable* TableSource_, TCustomTable* TableCible_,
                                                       bool Temporaire)
    : TCustomParametre(Temporaire),
      Mode(Mode_),
      BaseCible(BaseCible_),
      TableSource(TableSource_),
      TableCible(TableCible_) {}
