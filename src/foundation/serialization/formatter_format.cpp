/*
 * Gives the base format class operations that throw std::logic_error, and keeps the registered
 * format classes in a list; TrouverClasseFormat matches a class record against that list.
 */
#include "foundation/serialization/formatter_format.h"

#include <stdexcept>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_FORMAT(TCustomFormatSerialisation, TObjetInterfacable)

namespace {

// Built on its first call, so a registration made from another static initializer never finds it
// unconstructed.
std::vector<TClasseFormat>& ClassesFormat() {
    static std::vector<TClasseFormat> classes;
    return classes;
}

[[noreturn]] void Abstraite(const char* operation) {
    throw std::logic_error(std::string("TCustomFormatSerialisation.") + operation + " : opération abstraite");
}

}  // namespace

void TCustomFormatSerialisation::Ecrire(TObject*, IInterface*) {
    Abstraite("Ecrire");
}

void TCustomFormatSerialisation::Lire(TObject*, IInterface*) {
    Abstraite("Lire");
}

TObject* TCustomFormatSerialisation::CreerEtLire(TClass, IInterface*) {
    Abstraite("CreerEtLire");
}

// The class name is registered even for a record already present; a second registration of the
// same record adds nothing to the list.
void EnregistrerClasseFormat(TClasseFormat ClasseFormat) {
    if (ClasseFormat == nullptr) throw std::invalid_argument("EnregistrerClasseFormat : classe nulle");
    EnregistrerClasse(ClasseFormat->Classe);
    auto& classes = ClassesFormat();
    for (TClasseFormat c : classes)
        if (c == ClasseFormat) return;
    classes.push_back(ClasseFormat);
}

TClasseFormat TrouverClasseFormat(TClass Classe) {
    for (TClasseFormat c : ClassesFormat())
        if (c->Classe == Classe) return c;
    return nullptr;
}
