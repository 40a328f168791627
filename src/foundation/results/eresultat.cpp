#include "foundation/results/eresultat.h"

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/serialization/custom_serializable.h"

TV_DEFINIR_CLASSE_VIERGE(EResultat, TObject)

EResultat::EResultat(IResultat* Porte) : Resultat(Porte) {
    if (Resultat != nullptr) Message_ = Resultat->GetMessage();
}

EResultat::EResultat(TConstructionVierge v) : TObject(v) {}

EResultat::EResultat(const EResultat& Autre)
    : IInterface(),
      TObject(),
      std::exception(Autre),
      ISerializable(),
      Resultat(Autre.Resultat),
      Message_(Autre.Message_),
      ResultatLu_(Autre.ResultatLu_) {}

EResultat::~EResultat() = default;

int32_t EResultat::QueryInterface(const TGUID& iid, void** out) {
    if (iid == ISerializable::IID) {
        void* ignore = nullptr;
        if (Resultat != nullptr &&
            Supports(static_cast<IInterface*>(Resultat), IObjetSerialisable::IID, &ignore)) {
            *out = static_cast<ISerializable*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    if (GetInterface(iid, out)) return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

void EResultat::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    IObjetSerialisable* serialisable = nullptr;
    if (Resultat != nullptr && Supports(static_cast<IInterface*>(Resultat), serialisable))
        serialisable->EcrireDans(Formatter, ClasseFormat);
    else
        Formatter->EcrireObjet(nullptr, ClasseFormat);
}

void EResultat::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    std::unique_ptr<TObject> objet(Formatter->LireObjet(ClasseFormat));
    IResultat* resultat = nullptr;
    if (objet == nullptr) return;
    if (!Supports(objet.get(), resultat)) {  // another object is freed, with what it holds for its reader
        LibererObjetLu(objet.release());
        return;
    }
    Resultat = resultat;
    ResultatLu_.reset();
    IObjetTemporaire* temporaire = nullptr;
    if (Supports(objet.get(), temporaire) && temporaire->EstTemporaire())
        (void)objet.release();  // the collector's
    else
        ResultatLu_ = std::shared_ptr<TObject>(objet.release());
}

bool EResultat::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IInterface>(this, iid, out) || OffrirInterface<ISerializable>(this, iid, out) ||
           TObject::GetInterface(iid, out);
}
