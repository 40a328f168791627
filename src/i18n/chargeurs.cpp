// Placeholder: the replacement loaders are being written.
#include "i18n/chargeurs.h"

plateforme::THandleModule LoadResourceModuleModifiee(const std::string&) { return 0; }
std::string LoadResStringModifiee(const plateforme::TResStringRec&) { return {}; }
std::string LoadStrModifiee(std::int32_t) { return {}; }
std::string FmtLoadStrModifiee(std::int32_t, std::span<const TArgumentFormat>) { return {}; }
bool InternalReadComponentResModifiee(std::string_view, const std::function<void(const std::string&)>&) {
    return false;
}
void DemarrerTraduction(const TSortieTrace&) {}
void InstallerChargeurs() {}
void RetirerChargeurs() {}
namespace {
thread_local bool garde = false;
}
bool GardeRessourceActive() { return garde; }
TGardeRessource::TGardeRessource() : precedente_(garde) { garde = true; }
TGardeRessource::~TGardeRessource() { garde = precedente_; }
