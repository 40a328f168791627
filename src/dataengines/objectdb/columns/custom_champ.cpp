/*
 * Gives every column its shared base behaviour: construction, the default answers of a column that
 * is not a reference column, the cache of valid computed indexes, tracing, XML output and a
 * process-wide registry from type names to column classes. CreerChamp creates a blank instance
 * from the class record, then runs the virtual Create and then AfterConstruction, in that order.
 * EnregistrerClasse builds a throwaway instance to read its NomsTypes and inserts each upper-cased
 * name by binary search. ClassePourType searches the same array with the same comparison. The
 * registry lives until FinaliserModuleCustomChamp destroys it.
 */
#include "dataengines/objectdb/columns/custom_champ.h"

#include <algorithm>
#include <stdexcept>

#include "dataengines/objectdb/columns/infos_acces_pour_champ.h"
#include "dataengines/objectdb/tables/custom_table.h"
#include "dataengines/objectdb/tables/referentiel.h"
#include "foundation/containers/arrays/array_of_integer.h"
#include "foundation/text/comparaison_ascii.h"
#include "foundation/text/majuscules_ascii.h"
#include "foundation/trace/trace_module.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE(TCustomChamp, TObjetAbonnant)

namespace {

// Both the insertion order and every search go through this one comparison, so the array stays
// sorted by the rule the searches assume.
int ComparerTexte(const std::string& A, const std::string& B) {
    return ComparerSansCasseAscii(A, B);
}

// The registry: sorted by name (ASCII, case ignored), no duplicates. nullptr until the first registration.
std::unique_ptr<std::vector<TypeNomTypeEtClasseChamp>>& Registre() {
    // Function-local static, created on the first call; it holds nullptr until EnregistrerClasse
    // allocates the vector, so every reader tests it first.
    static std::unique_ptr<std::vector<TypeNomTypeEtClasseChamp>> registre;
    return registre;
}

}  // namespace

TCustomChamp::TCustomChamp(TConstructionVierge v) : TObjetAbonnant(v) {}

TCustomChamp::~TCustomChamp() {
    LibererCompagnonTrace();
}

std::string TCustomChamp::NomType() const {
    const std::vector<std::string> noms = NomsTypes();
    return noms.empty() ? std::string() : noms.front();
}

void TCustomChamp::Create(const std::string& Nom_, TCustomTable* Table_, const std::vector<int32_t>&, bool) {
    Nom = Nom_;
    Table = Table_;
    // Numero is the table's column count at this moment, so a table that already holds 3 columns
    // numbers this one 3.
    Numero = Table_ != nullptr ? Table_->NombreChamps() : 0;
    // A property given an access path makes a computed column.
    if (Table_ != nullptr) {
        // The path is looked up by article class and Numero, so Numero must already be set here.
        TInfosAcces* chemin = TReferentiel::InfosAccesChamp(Table_->GetClasseArticle(), Numero);
        if (chemin != nullptr) InfosAccesPourChamp = std::make_unique<TInfosAccesPourChamp>(chemin);
    }
    // A transient table's columns all share -2 instead of drawing a new id from the counter.
    EventId = (Table_ != nullptr && Table_->EstTransitoire()) ? -2 : TObjetAbonnant::NouvelEventId();
    IndicesValides = std::make_unique<TArrayOfInteger>(32, true, false, false);
    IndicesValides->SetToujoursTrie(true);
    IndicesValides->SetAvecDoublons(false);
}

// Source is dereferenced without a check, so it must not be null.
void TCustomChamp::Assigner(TCustomChamp* Source, TBase*, TBase*, TCustomTable*, TCustomTable* TableCible) {
    Nom = Source->Nom;
    Numero = Source->Numero;
    Table = TableCible;
}

bool TCustomChamp::IndexerArticle(int32_t) {
    return true;
}

void TCustomChamp::DesindexerArticle(int32_t, bool) {}

TypeReferenceArticle TCustomChamp::Reference(int32_t) {
    return ReferenceArticleNulle();
}

bool TCustomChamp::InfosAccesModifiees() const noexcept {
    return InfosAccesPourChamp != nullptr && InfosAccesPourChamp->ARecalculer;
}

bool TCustomChamp::ValeurARecalculer(int32_t Indice) {
    // A column never given Create has no valid set, so every index counts as to be recomputed.
    if (!IndicesValides) return true;
    int32_t position = 0;
    return !IndicesValides->Chercher(Indice, position, -1);
}

void TCustomChamp::ViderIndicesValidesSiModifies() {
    // Discards every cached index at once; the companion's flag itself is left set here.
    if (InfosAccesModifiees() && IndicesValides) IndicesValides->Vider();
}

std::string TCustomChamp::TracerProprietes(TCustomTraceur*) {
    return {};
}
std::string TCustomChamp::TracerContenu(bool, TCustomTraceur*) {
    return {};
}

std::string TCustomChamp::Tracer(bool Detail, TCustomTraceur* Traceur) {
    // With tracing off, both Tracer and TexteTrace answer an empty string without building the
    // dump.
    if (!GetTraceActive()) return {};
    return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
}

std::string TCustomChamp::TexteTrace() {
    return GetTraceActive() ? Tracer(false, nullptr) : std::string();
}

void TCustomChamp::SaveToXMLNode(pugi::xml_node Parent, uint8_t Mode, pugi::xml_node& Element) {
    Element = Parent.append_child("champ");
    Element.append_attribute("nom").set_value(Nom.c_str());
    if (Mode != 2) Element.append_attribute("type").set_value(NomType().c_str());
}

bool TCustomChamp::GetInterface(const TGUID& iid, void** out) {
    // The static_cast adjusts the pointer to the interface's base subobject, so *out need not
    // equal this.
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

std::unique_ptr<TCustomChamp> TCustomChamp::CreerChamp(TClass Classe, const std::string& Nom_,
                                                       TCustomTable* Table_,
                                                       const std::vector<int32_t>& Parametres,
                                                       bool LibererValeurs) {
    // A null class, a class outside the column family (which would make the static_cast below
    // invalid) or one without a blank creator each throws before anything is built.
    if (Classe == nullptr || !Classe->InheritsFrom(TCustomChamp::Classe()) || Classe->CreerVierge == nullptr)
        throw std::invalid_argument("TCustomChamp.CreerChamp : classe de colonne invalide");
    // Held by unique_ptr from here on, so if Create or AfterConstruction throws, the partial
    // column is freed.
    std::unique_ptr<TCustomChamp> champ(static_cast<TCustomChamp*>(Classe->CreerVierge()));
    champ->Create(Nom_, Table_, Parametres, LibererValeurs);
    champ->AfterConstruction();
    return champ;
}

void TCustomChamp::EnregistrerClasse(TClass Classe) {
    if (Classe == nullptr || Classe->CreerVierge == nullptr) return;
    auto& registre = Registre();
    if (!registre) registre = std::make_unique<std::vector<TypeNomTypeEtClasseChamp>>();
    // The instance is freed when the call returns; a class that is not a column is dropped at the
    // dynamic_cast without registering anything.
    std::unique_ptr<TObject> modele(Classe->CreerVierge());
    auto* champ = dynamic_cast<TCustomChamp*>(modele.get());
    if (champ == nullptr) return;
    for (const std::string& nom : champ->NomsTypes()) {
        TypeNomTypeEtClasseChamp entree{MajusculesAscii(nom), Classe};
        auto it =
            std::lower_bound(registre->begin(), registre->end(), entree,
                             [](const auto& a, const auto& b) { return ComparerTexte(a.Nom, b.Nom) < 0; });
        // An equal key is already there, so the first registration wins: with "Int32" registered,
        // a later "INT32" from another class is skipped.
        if (it != registre->end() && ComparerTexte(it->Nom, entree.Nom) == 0) continue;
        registre->insert(it, std::move(entree));
    }
}

TClass TCustomChamp::ClassePourType(const std::string& NomDuType) {
    const auto& registre = Registre();
    if (!registre) return nullptr;
    const std::string cle = MajusculesAscii(NomDuType);
    auto it =
        std::lower_bound(registre->begin(), registre->end(), cle,
                         [](const auto& a, const std::string& b) { return ComparerTexte(a.Nom, b) < 0; });
    // lower_bound lands on the first key not below the name, so an absent name lands on a larger
    // key or the end and fails this test; "int32" becomes "INT32" and matches a stored "INT32".
    if (it == registre->end() || ComparerTexte(it->Nom, cle) != 0) return nullptr;
    return it->Classe;
}

std::vector<TypeNomTypeEtClasseChamp> EntreesRegistreChamps() {
    const auto& registre = Registre();
    // Answers a copy, so callers cannot alter the registry.
    return registre ? *registre : std::vector<TypeNomTypeEtClasseChamp>{};
}

void InitialiserModuleCustomChamp() {
    TracerModule(TexteInitialisationModule("CustomChamp"));
}

void FinaliserModuleCustomChamp() {
    TracerModule(TexteFinalisationModule("CustomChamp"));
    // After this reset, ClassePourType answers nullptr until a new registration allocates the
    // array again.
    Registre().reset();
}
