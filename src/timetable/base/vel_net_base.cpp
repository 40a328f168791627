#include "timetable/base/vel_net_base.h"

#include <utility>

#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"

TV_DEFINIR_CLASSE(TVelNetControleBase, TNetControleBase)
TV_DEFINIR_CLASSE(TVelNetBase, TNetBase)

namespace {

template <int32_t I>
using Unite = TLigneBrute<I, kTablesReplique[I].TailleNet>;

template <int32_t... I>
void DeclarerToutes(std::integer_sequence<int32_t, I...>) {
    (
        [] {
            if constexpr (I == 38) {
                if (CrochetDeclarationPSI() != nullptr) {
                    CrochetDeclarationPSI()();
                    return;
                }
            }
            TUniteTable<Unite<I>>::Declarer();
        }(),
        ...);
}

template <int32_t... I>
void CreerToutes(std::integer_sequence<int32_t, I...>) {
    (TUniteTable<Unite<I>>::Creer(), ...);
}

template <int32_t... I>
void LibererToutes(std::integer_sequence<int32_t, I...>) {
    (TUniteTable<Unite<I>>::Liberer(), ...);
}

std::unique_ptr<TNetControleBase> CreerControle(TNetBase* Owner, TClasseFormatter Classe) {
    return std::make_unique<TVelNetControleBase>(Owner, Classe);
}

}  // namespace

TCrochetDeclaration& CrochetDeclarationPSI() {
    static TCrochetDeclaration crochet = nullptr;
    return crochet;
}

TVelNetBase::TVelNetBase(TClasseFormatter ClasseFormatter_, uint8_t Options_)
    : TNetBase(ClasseFormatter_, Options_, &CreerControle) {}

void TVelNetBase::DeclarerDonnees(const TypeVersion& V) {
    TNetBase::DeclarerDonnees(V);
    DeclarerToutes(std::make_integer_sequence<int32_t, kNombreTablesReplique>{});
}

void TVelNetBase::VersionDuLogiciel(TypeVersion& V) {
    V = TypeVersion{};
    V.SetNom("TORVENDALIQUE");
    V.Majeur = 6;
    V.Mineur = 0;
    V.Release = 7;
    V.Build = 2;
}

void CreerTablesReplique() {
    CreerToutes(std::make_integer_sequence<int32_t, kNombreTablesReplique>{});
}

void LibererTablesReplique() {
    LibererToutes(std::make_integer_sequence<int32_t, kNombreTablesReplique>{});
}
