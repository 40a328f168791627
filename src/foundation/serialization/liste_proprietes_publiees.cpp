#include "foundation/serialization/liste_proprietes_publiees.h"

#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"

TV_DEFINIR_CLASSE_VIERGE(TListeProprietesPubliees, TArrayOfTObject)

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
