/*
 * Gives each named typed-parameter member its class record, defines the trace and read steps that
 * the traits only declare, and registers the family at start-up. Values flow from the formatter
 * into Valeur through the traits. Only the object member does more: it walks the object read, and
 * the elements that object does not own, into the garbage collector.
 */
#include "foundation/parameters/parametre.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/parameters/parametre_duree.h"
#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/text/chaine_unicode.h"
#include "foundation/text/texte_date_heure.h"
#include "foundation/text/texte_nombre.h"

TV_DEFINIR_CLASSE_VIERGE(TParametreBooleen, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreCardinal, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreDouble, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreInt64, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreInteger, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreObject, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreReal, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreSingle, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreString, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreTDateTime, TCustomParametre)
TV_DEFINIR_CLASSE_VIERGE(TParametreWideString, TCustomParametre)

std::string detail::TracerValeurFlottante(double v, TCustomTraceur& t) {
    // Double, Real and Single (widened first) all trace through this, so all three use the
    // locale's decimal separator.
    return TracerLigneValeur(t, TexteNombreGeneralLocal(v));
}

float detail::VersSingle(double Valeur) noexcept {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Rounding to nearest keeps the largest Single up to half a unit beyond it; past that, the infinity.
    const double limite = static_cast<double>(kMax) + std::ldexp(1.0, 103);
    // Only out-of-range values take this branch, so the cast below never sees a value a float
    // cannot hold; NaN fails the comparison and is cast as it is.
    if (std::fabs(Valeur) > static_cast<double>(kMax)) {
        // 2^103 is half the spacing 2^104 between the two largest floats, so a value above kMax
        // but under kMax plus that half clamps to kMax; a value exactly at the limit or beyond it
        // becomes the infinity of its sign.
        if (std::fabs(Valeur) < limite) return Valeur > 0 ? kMax : -kMax;
        return Valeur > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(Valeur);
}

std::string detail::TraitsParametreTDateTime::TracerValeur(const Type& v, TCustomTraceur& t) {
    return TracerLigneValeur(t, TexteDateHeure(v));
}

std::string detail::TraitsParametreWideString::TracerValeur(const Type& v, TCustomTraceur& t) {
    return TracerLigneValeur(t, TChaineUnicode::WideVersAnsi(v, 0));
}

void detail::TraitsParametreObject::Lire(IFormatter& f, Type& v, TClasseFormat c) {
    v = f.LireObjet(c);
    // A null object read is left as it is, and nothing goes to the collector.
    if (v != nullptr) ConfierAuRamasseMiettes(v);
}

void detail::TraitsParametreObject::ConfierAuRamasseMiettes(TObject* Objet) {
    // An object array read owns no element (array_of_tobject.h): its elements go to the collector with it,
    // handed over after it so that a pass frees them first.
    std::vector<TObject*> aConfier{Objet};
    // The list is indexed rather than iterated because push_back inside the loop can reallocate;
    // it grows breadth-first, each object before the elements it does not own.
    for (size_t i = 0; i < aConfier.size(); ++i) {
        TObject* objet = aConfier[i];
        IObjetTemporaire* temporaire = nullptr;
        // An object that can be temporary marks itself so; any other object is added to the
        // collector directly.
        if (Supports(objet, temporaire))
            temporaire->RendreTemporaire();
        else
            TSingletonRamasseMiettes::Ajouter(objet);
        for (TObject* element : ElementsNonPossedes(objet))
            aConfier.push_back(element);
    }
}

std::string detail::TraitsParametreObject::TracerValeur(const Type& v, TCustomTraceur& t) {
    return TCustomTracable::TracerObjet(v, true, &t);
}

namespace {

void Enregistrer(TClass Classe, std::initializer_list<std::string_view> NomsTypes) {
    EnregistrerClasse(Classe);
    for (std::string_view nom : NomsTypes)
        EnregistrerClasseParametre(Classe, nom);
}

}  // namespace

void InitialiserParametres() {
    Enregistrer(TParametreBooleen::Classe(), {"BOOLEAN"});
    Enregistrer(TParametreCardinal::Classe(), {"CARDINAL", "LONGCARD", "UINT32"});
    Enregistrer(TParametreDouble::Classe(), {"Double"});
    Enregistrer(TParametreDuree::Classe(), {"TypeDureeStockee"});
    Enregistrer(TParametreInt64::Classe(), {"Int64"});
    Enregistrer(TParametreInteger::Classe(), {"INTEGER", "LongInt"});
    Enregistrer(TParametreObject::Classe(), {"TObject"});
    Enregistrer(TParametreReal::Classe(), {"Real"});
    Enregistrer(TParametreSingle::Classe(), {"Single"});
    Enregistrer(TParametreString::Classe(), {"STRING"});
    Enregistrer(TParametreTDateTime::Classe(), {"TDateTime"});
    Enregistrer(TParametreWideString::Classe(), {"WideString"});
}
