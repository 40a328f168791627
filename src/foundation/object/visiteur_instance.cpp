#include "foundation/object/visiteur_instance.h"

#include "foundation/trace/tracable.h"

TV_DEFINIR_CLASSE(TCustomTraiterInstance, TObjetTemporaire)
TV_DEFINIR_CLASSE(TTracerInstance, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TCompterInstances, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TSupprimerInstances, TCustomTraiterInstance)

bool TTracerInstance::Traiter(TObject* Instance) {
    ITracable* tracable = nullptr;
    if (!Supports(Instance, tracable)) return false;
    if (AvecTexteTrace) {
        if (!Texte.empty()) Texte += "\r\n";
        Texte += tracable->TexteTrace();
    } else {
        Texte += tracable->Tracer(Detail, Traceur);
    }
    return false;
}

bool TCompterInstances::Traiter(TObject*) {
    Nombre = static_cast<int32_t>(static_cast<uint32_t>(Nombre) + 1u);
    return false;
}

bool TSupprimerInstances::Traiter(TObject* Instance) {
    delete Instance;
    return false;
}
