/*
 * Supplies the out-of-line Texte conversions that the value-column descriptors hand to
 * ValeurEnTexte, and the start-up step for the named value columns. InitialiserModuleChamps
 * initialises the interface and object column modules first, then calls Enregistrer for each
 * class: the module text goes to the trace, then the class enters the column-class registry, which
 * is searched by type name, and the class-name registry.
 */
#include "dataengines/objectdb/columns/champs.h"

#include "dataengines/objectdb/columns/champ_interface.h"
#include "dataengines/objectdb/columns/champ_object.h"

#include "foundation/containers/element_methods/methodes_nombre.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/text/chaine_unicode.h"
#include "foundation/text/texte_date_heure.h"
#include "foundation/text/texte_nombre.h"
#include "foundation/trace/trace_module.h"

namespace detail {

// Shared by the Single, Double and Real descriptors. A Single value arrives already widened to
// double, so its text carries the digits of the widened value.
std::string TexteFlottantChamp(double V) {
    return TexteNombreGeneralLocal(V);
}

std::string DescChampTDateTime::Texte(double V) {
    return TexteDateHeure(V);
}

std::string DescChampDuree::Texte(const TypeDureeStockee& V) {
    return FamilleDuree::Texte(V);
}

std::string DescChampWideString::Texte(const std::u16string& V) {
    // The program's ANSI code page.
    return TChaineUnicode::WideVersAnsi(V, 1252);
}

}  // namespace detail

namespace {
template <class C>
void Enregistrer(std::string_view Module) {
    TracerModule(TexteInitialisationModule(Module));
    // The registry keeps one entry per type name, so a repeated start-up adds nothing; the
    // registration test checks this.
    TCustomChamp::EnregistrerClasse(C::Classe());
    TGestionnaireNomsDeClasse::Enregistrer(C::Classe());
}
}  // namespace

void InitialiserModuleChamps() {
    InitialiserModuleChampInterface();
    InitialiserModuleChampObject();
    Enregistrer<TChampBooleen>("ChampBooleen");
    Enregistrer<TChampCardinal>("ChampCardinal");
    Enregistrer<TChampDouble>("ChampDouble");
    Enregistrer<TChampDuree>("ChampDuree");
    Enregistrer<TChampInt64>("ChampInt64");
    Enregistrer<TChampInteger>("ChampInteger");
    Enregistrer<TChampReal>("ChampReal");
    Enregistrer<TChampSingle>("ChampSingle");
    Enregistrer<TChampString>("ChampString");
    Enregistrer<TChampTDateTime>("ChampTDateTime");
    Enregistrer<TChampWideString>("ChampWideString");
}
