#include "foundation/serialization/liste_proprietes_publiees.h"

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/services/ramasse_miettes.h"

TV_DEFINIR_CLASSE_VIERGE(TListeProprietesPubliees, TArrayOfTObject)

namespace {

// Takes an object that the list read, and will free through LibererObjetLu, out of the calling thread's
// collector, with every object freed along with it: an object written temporary registered itself as it was
// read, and a pass would free it while the list still holds it. Freed along with an object: the elements of
// an owning TArrayOfTObject (its destructor frees them, each with TObject::Free), and, for an object freed
// through LibererObjetLu, the elements ElementsNonPossedes lists. What nobody frees stays with the collector.
void OterDuRamasseMiettes(TObject* Objet) {
    std::vector<std::pair<TObject*, bool>> objets{{Objet, true}};  // an object, freed by LibererObjetLu
    std::unordered_set<TObject*> vus;
    while (!objets.empty()) {
        const auto [objet, parLibererObjetLu] = objets.back();
        objets.pop_back();
        if (objet == nullptr || !vus.insert(objet).second) continue;
        IObjetTemporaire* temporaire = nullptr;
        if (Supports(objet, temporaire)) temporaire->RendrePermanent();
        TSingletonRamasseMiettes::Retirer(objet);  // one handed to the collector directly
        auto* array = objet->ClassType() == TArrayOfTObject::Classe() ? dynamic_cast<TArrayOfTObject*>(objet)
                                                                      : nullptr;
        if (array != nullptr && array->GetLibererElements()) {
            for (int32_t p = 0; p < array->GetNombreTotalElements(); ++p)
                if (!array->EstPlaceLibre(p)) objets.emplace_back(array->LirePlace(p), false);
        } else if (parLibererObjetLu) {
            for (TObject* element : ElementsNonPossedes(objet))
                objets.emplace_back(element, true);
        }
    }
}

}  // namespace

TListeProprietesPubliees::TListeProprietesPubliees(TClass ClasseListee, TClass ClasseDesDescripteurs)
    : TArrayOfTObject(32, true, false, false),
      Classe_(ClasseListee),
      ClasseDescripteur_(ClasseDesDescripteurs != nullptr ? ClasseDesDescripteurs
                                                          : TProprietePubliee::Classe()) {
    if (Classe_ == nullptr) return;
    EnregistrerClasse(Classe_);
    // Descriptors already built would be lost with a half-built list.
    try {
        auto ajouter = [this](std::unique_ptr<TProprietePubliee> descripteur) {
            Ajouter(descripteur.get());
            descripteur.release();
        };
        int32_t position = 0;
        for (const TInfoPropriete& info : ProprietesPubliees(Classe_)) {
            for (; position < info.Indice; ++position)
                ajouter(TProprietePubliee::CreerDescripteur(ClasseDescripteur_, Classe_, {}, {}, tkUnknown,
                                                            TObject::Classe(), false));
            EnregistrerClasse(info.ClasseDeclarante);
            ajouter(TProprietePubliee::CreerDescripteurDepuisInfo(ClasseDescripteur_, info.ClasseDeclarante,
                                                                  info));
            ++position;
        }
    } catch (...) {
        LibererDescripteurs();
        throw;
    }
}

TListeProprietesPubliees::~TListeProprietesPubliees() {
    if (DescripteursLus_) LibererDescripteurs();
}

void TListeProprietesPubliees::Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TArrayOfTObject::Serialiser(Formatter, ClasseFormat);
    Formatter->EcrireChaine(std::string(detail::NomClasseOuNil(Classe_)));
    Formatter->EcrireChaine(std::string(detail::NomClasseOuNil(ClasseDescripteur_)));
}

void TListeProprietesPubliees::Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    // The array empties itself first without destroying anything (a list that had read its descriptors
    // destroys them first): what it holds afterwards was created by this read and has no other holder.
    if (DescripteursLus_) LibererDescripteurs();
    try {
        TArrayOfTObject::Deserialiser(Formatter, ClasseFormat);
        // The descriptors read belong to the list, whatever the stream's LibererElements says: the array
        // itself never destroys them, LibererDescripteurs does.
        LibererElements = false;
        DescripteursLus_ = true;
        // ... and to the list alone: none is left to the collector.
        for (int32_t p = 0; p < GetNombreTotalElements(); ++p)
            if (!EstPlaceLibre(p)) OterDuRamasseMiettes(LirePlace(p));
        std::string nom;
        Formatter->LireChaine(nom);
        Classe_ = detail::ClasseDuFlux(nom);
        Formatter->LireChaine(nom);
        ClasseDescripteur_ = detail::ClasseDuFlux(nom);
    } catch (...) {
        LibererDescripteurs();
        throw;
    }
}

TProprietePubliee* TListeProprietesPubliees::Descripteur(int32_t Position) {
    return dynamic_cast<TProprietePubliee*>(LirePlace(Position));
}

void TListeProprietesPubliees::LibererDescripteurs() {
    std::vector<TObject*> objets;
    for (int32_t p = 0; p < GetNombreTotalElements(); ++p)
        if (!EstPlaceLibre(p)) objets.push_back(LirePlace(p));
    // The objects are destroyed below, each once: the array must not release them as well (a stream read
    // cut short may have left the stream's LibererElements in place).
    LibererElements = false;
    Vider();
    DescripteursLus_ = false;
    std::unordered_set<TObject*> detruits;
    for (TObject* objet : objets)
        if (detruits.insert(objet).second) LibererObjetLu(objet);
}
