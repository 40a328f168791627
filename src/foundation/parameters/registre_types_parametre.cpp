#include "foundation/parameters/registre_types_parametre.h"

#include <memory>
#include <stdexcept>

#include "foundation/containers/associations/association_string_class.h"
#include "foundation/text/majuscules_ascii.h"

TV_DEFINIR_CLASSE(TAssociationNomClasse, TClasseFinalisable)

namespace {

std::unique_ptr<TAssociationStringClass>& Table() {
    static std::unique_ptr<TAssociationStringClass> table;
    return table;
}

}  // namespace

void TAssociationNomClasse::Finaliser() {
    Table().reset();
}

void EnregistrerClasseParametre(TClass Classe, std::string_view NomType) {
    if (Classe == nullptr) throw std::invalid_argument("EnregistrerClasseParametre : classe nulle");
    auto& table = Table();
    if (!table) {
        table = std::make_unique<TAssociationStringClass>(false, false);
        TClasseFinalisable::Enregistrer<TAssociationNomClasse>();
    }
    table->Ecrire(MajusculesAscii(NomType), Classe);
}

TClass TrouverClasseParametre(std::string_view NomType) {
    const auto& table = Table();
    return table ? table->Lire(NomType) : nullptr;
}
