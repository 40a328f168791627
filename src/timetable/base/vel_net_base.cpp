#include "timetable/base/vel_net_base.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/serialization/codage_fixe.h"

#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/parameters/controle_base_parametres.h"

TV_DEFINIR_CLASSE(TVelNetControleBase, TNetControleBase)
TV_DEFINIR_CLASSE(TVelNetBase, TNetBase)
TV_DEFINIR_CLASSE(TVelOldFormatter, TNetFormatter)

namespace {

template <int32_t I>
using Unite = TLigneBrute<I, kTablesReplique[I].TailleNet>;

// Table I through its installed routine R when set, else through its stand-in's routine Repli.
template <int32_t I>
void Appeler(void (*TRoutinesTable::*R)(), void (*Repli)()) {
    void (*routine)() = RoutinesTables()[I].*R;
    (routine != nullptr ? routine : Repli)();
}

template <int32_t... I>
void DeclarerToutes(std::integer_sequence<int32_t, I...>) {
    (Appeler<I>(&TRoutinesTable::Declarer, &TUniteTable<Unite<I>>::Declarer), ...);
}

template <int32_t... I>
std::array<TRoutinesTable, kNombreTablesReplique> RoutinesRepli(std::integer_sequence<int32_t, I...>) {
    return {TRoutinesTable{&TUniteTable<Unite<I>>::Declarer, &TUniteTable<Unite<I>>::Creer,
                           &TUniteTable<Unite<I>>::Liberer, &TUniteTable<Unite<I>>::SauverCurseur,
                           &TUniteTable<Unite<I>>::RestaurerCurseur}...};
}

std::unique_ptr<TNetControleBase> CreerControle(TNetBase* Owner, TClasseFormatter Classe) {
    return std::make_unique<TVelNetControleBase>(Owner, Classe);
}

}  // namespace

std::array<TRoutinesTable, kNombreTablesReplique>& RoutinesTables() {
    static std::array<TRoutinesTable, kNombreTablesReplique> routines;
    return routines;
}

namespace {

const std::array<TRoutinesTable, kNombreTablesReplique>& RoutinesRepliTables() {
    // Built once on first use. Nothing in this file writes to this array, unlike RoutinesTables.
    static const std::array<TRoutinesTable, kNombreTablesReplique> repli =
        RoutinesRepli(std::make_integer_sequence<int32_t, kNombreTablesReplique>{});
    return repli;
}

}  // namespace

TRoutinesTable RoutinesEffectives(int32_t Indice) {
    TRoutinesTable r;
    for (void (*TRoutinesTable::*slot)() :
         {&TRoutinesTable::Declarer, &TRoutinesTable::Creer, &TRoutinesTable::Liberer,
          &TRoutinesTable::SauverCurseur, &TRoutinesTable::RestaurerCurseur})
        r.*slot = RoutineEffective(Indice, slot);
    return r;
}

TRoutineTable RoutineEffective(int32_t Indice, TRoutineTable TRoutinesTable::*Routine) {
    const auto i = static_cast<size_t>(Indice);
    // at() throws std::out_of_range for an index outside the table count. That check runs before
    // the unchecked read of the fallback array.
    const TRoutineTable r = RoutinesTables().at(i).*Routine;
    return r != nullptr ? r : RoutinesRepliTables()[i].*Routine;
}

TVelNetBase::TVelNetBase(TClasseFormatter ClasseFormatter_, uint8_t Options_)
    : TNetBase(ClasseFormatter_, Options_, &CreerControle) {
    InitialiserModuleReplique();
    InstallerUnitesReplique();
}

TVelNetBase::~TVelNetBase() {
    // Only the base registered as network base zero frees the tables; destroying any other base
    // leaves them in place.
    if (NetBaseZero() == this) LibererTables();
}

void InitialiserModuleReplique() {
    InitialiserModuleDonneesReseau();
    EnregistrerClasseFormatter(TVelOldFormatter::Info());
}

TErreur* TVelNetControleBase::LireParametres(IFormatter* Formatter, int32_t Limite) {
    return LireSectionPreferences(*this, Formatter, Limite);
}

TErreur* TVelNetControleBase::EcrireParametres(IFormatter* Formatter, int32_t Limite) {
    return EcrireSectionPreferences(*this, Formatter, Limite);
}

TClasseNetFormatter TVelOldFormatter::Info() {
    static const TClasseNetFormatterInfo info{TVelOldFormatter::Classe(), &TVelOldFormatter::ReconnaitFormat,
                                              &TVelOldFormatter::PeutEcrire,
                                              [](TNetFichier* F) -> std::unique_ptr<TNetFormatter> {
                                                  return std::make_unique<TVelOldFormatter>(F);
                                              }};
    return &info;
}

bool TVelOldFormatter::ReconnaitFormat(uint16_t, const std::string& Extension) {
    std::string e = Extension;
    // The version argument is ignored, and the extension is compared without regard to case, so
    // ".smp" matches as well.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::toupper(c); });
    return e == ".SMP";
}

bool TVelOldFormatter::PeutEcrire(TNetFichier* Fichier) {
    // Only a file that also implements IControleBase can be written.
    return dynamic_cast<IControleBase*>(Fichier) != nullptr;
}

TErreur* TVelOldFormatter::LireEnteteFichier() {
    // The preferences are read with the largest int32_t as the limit. On an error, the function
    // returns before any table is created.
    if (auto* p = dynamic_cast<TNetFichierParametres*>(Fichier))
        if (TErreur* e = p->LireParametres(this, 2147483647)) return e;
    // Tables are created only while BaseChargee answers false.
    if (!BaseChargee()) CreerTables();
    return nullptr;
}

TErreur* TVelOldFormatter::EcrireEntete() {
    if (auto* p = dynamic_cast<TNetFichierParametres*>(Fichier)) return p->EcrireParametres(this, 2147483647);
    return nullptr;
}

void TVelNetBase::DeclarerDonnees(const TypeVersion& V) {
    TNetBase::DeclarerDonnees(V);
    DeclarerToutes(std::make_integer_sequence<int32_t, kNombreTablesReplique>{});
}

void TVelNetBase::VersionDuLogiciel(TypeVersion& V) {
    // The version is reset first, so any field not set below keeps its default.
    V = TypeVersion{};
    V.SetNom("TORVENDALIQUE");
    V.Majeur = 6;
    V.Mineur = 0;
    V.Release = 7;
    V.Build = 2;
}

bool ReinitialisationPermise() {
    const TNetBase* base = NetBaseZero();
    // Without a base, reset is allowed. With one, it is refused while the base is merging or
    // reading a stream.
    return base == nullptr || !(base->AEtat(EB_Fusion) || base->AEtat(EB_LectureFlux));
}

void RafraichirVersionBase() {
    TNetBase* base = NetBaseZero();
    if (base == nullptr) return;
    // Setting an empty version and then the saved copy makes SetVersion see a change on both
    // calls, even though the final value is the same.
    const TypeVersion copie = base->Version;
    base->SetVersion(TypeVersion{});
    base->SetVersion(copie);
}

namespace {
std::unique_ptr<std::vector<int32_t>>& ListeCoursRequete() {
    static std::unique_ptr<std::vector<int32_t>> liste;
    return liste;
}
}  // namespace

void DebutRequeteServeur() {
    // Each request start replaces any list left from an earlier request with a new, empty one.
    ListeCoursRequete() = std::make_unique<std::vector<int32_t>>();
}

void FinRequeteServeur() {
    ListeCoursRequete().reset();
}

// Answers null outside a request, that is before the first DebutRequeteServeur or after
// FinRequeteServeur.
const std::vector<int32_t>* CoursRequeteServeur() {
    return ListeCoursRequete().get();
}

void CreerTablesReplique() {
    CreerTables();
}

void LibererTablesReplique() {
    LibererTables();
}

std::unique_ptr<TVelNetBase> CreerBaseReplique() {
    auto base = std::make_unique<TVelNetBase>();
    // The base becomes network base zero before the caller receives it. The caller owns it, and
    // its destructor then frees the tables.
    DefinirNetBaseZero(base.get());
    return base;
}
