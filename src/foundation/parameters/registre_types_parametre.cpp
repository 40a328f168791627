#include "foundation/parameters/registre_types_parametre.h"

#include <memory>
#include <stdexcept>

#include "foundation/containers/association_string_class.h"

TV_DEFINIR_CLASSE(TAssociationNomClasse, TClasseFinalisable)

namespace {

std::unique_ptr<TAssociationStringClass>& Table() {
    static std::unique_ptr<TAssociationStringClass> table;
    return table;
}

}  // namespace

std::string detail::MajusculesAscii(std::string_view Texte) {
    std::string resultat(Texte);
    for (char& c : resultat)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return resultat;
}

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
    table->Ecrire(detail::MajusculesAscii(NomType), Classe);
}

TClass TrouverClasseParametre(std::string_view NomType) {
    const auto& table = Table();
    return table ? table->Lire(NomType) : nullptr;
}
