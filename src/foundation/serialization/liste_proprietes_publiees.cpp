#include "foundation/serialization/liste_proprietes_publiees.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/services/ramasse_miettes.h"

TV_DEFINIR_CLASSE_VIERGE(TListeProprietesPubliees, TArrayOfTObject)

namespace {

// The objects that go with Objet when the list destroys it: the elements of an object array of the family
// itself, those it owns as well as those it leaves to its reader (LibererObjetLu frees these).
std::vector<TObject*> ElementsDetruitsAvec(TObject* Objet) {
    if (Objet->ClassType() != TArrayOfTObject::Classe()) return ElementsNonPossedes(Objet);
    auto& array = dynamic_cast<TArrayOfTObject&>(*Objet);
    std::vector<TObject*> elements;
    for (int32_t p = 0; p < array.GetNombreTotalElements(); ++p)
        if (!array.EstPlaceLibre(p))
            if (TObject* element = array.LirePlace(p)) elements.push_back(element);
    return elements;
}

// Takes an object the list read, and what goes with it, out of the calling thread's collector: an object
// written temporary registered itself as it was read, and a pass would free it while the list still holds
// it.
void OterDuRamasseMiettes(TObject* Objet) {
    std::vector<TObject*> objets{Objet};
    std::unordered_set<TObject*> vus;
    for (size_t i = 0; i < objets.size(); ++i) {
        TObject* objet = objets[i];
        if (objet == nullptr || !vus.insert(objet).second) continue;
        IObjetTemporaire* temporaire = nullptr;
        if (Supports(objet, temporaire)) temporaire->RendrePermanent();
        TSingletonRamasseMiettes::Retirer(objet);  // one handed to the collector directly
        for (TObject* element : ElementsDetruitsAvec(objet))
            objets.push_back(element);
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
