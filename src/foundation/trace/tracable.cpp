/*
 * Implements the dump shared by every ITracable. TracerBlocObjet writes the class name as an
 * opening line, then the object's properties and contents one level deeper, then the closing.
 * TCustomTracable's own trace operations are empty, so its dump is only the opening line plus
 * whatever FermerBloc returns.
 */
#include "foundation/trace/tracable.h"

#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TCustomTracable, TObjetInterfacable)

std::string TracerBlocObjet(ITracable& Objet, std::string_view NomClasse, bool Detail,
                            TCustomTraceur* Traceur) {
    // A switched-off object writes nothing, and the tracer's counter and level stay untouched.
    if (!Objet.GetTraceActive()) return {};
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("classe", NomClasse);
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += Objet.TracerProprietes(Traceur);
    texte += Objet.TracerContenu(Detail, Traceur);
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    texte += Traceur->FermerBloc("classe");
    return texte;
}

std::string TCustomTracable::TracerProprietes(TCustomTraceur*) {
    return {};
}

std::string TCustomTracable::TracerContenu(bool, TCustomTraceur*) {
    return {};
}

std::string TCustomTracable::Tracer(bool Detail, TCustomTraceur* Traceur) {
    return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
}

std::string TCustomTracable::TexteTrace() {
    return {};
}

std::string TCustomTracable::TracerObjet(TObject* Instance, bool Detail, TCustomTraceur* Traceur) {
    ITracable* tracable = nullptr;
    // Supports fails for nullptr and for objects that do not answer ITracable, giving an empty
    // text.
    if (!Supports(Instance, tracable)) return {};
    return tracable->Tracer(Detail, Traceur);
}

bool TCustomTracable::GetInterface(const TGUID& iid, void** out) {
    // ITracable is offered first; any other interface is left to the base class.
    return OffrirInterface<ITracable>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}
