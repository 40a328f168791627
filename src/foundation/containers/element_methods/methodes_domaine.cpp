/*
 * Implements the week-set element methods: the copy that may intersect with a set parameter, the
 * one-line interval dump, and the stream form as a member count followed by each member.
 */
#include "foundation/containers/element_methods/methodes_domaine.h"

#include "foundation/containers/arrays/array_of_domaine.h"
#include "foundation/containers/arrays/array_stream.h"
#include "foundation/parameters/custom_parametre.h"
#include "foundation/parameters/parametre_ensemble.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

namespace {

constexpr int32_t kDerniereSemaine = 52;

}  // namespace

std::unique_ptr<TArrayOfDomaine> TMethodesArrayOfDomaine::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                     bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfDomaine>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

void TMethodesArrayOfDomaine::Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte) {
    if (Contexte == nullptr) {
        Destination = Source;
        return;
    }
    auto* ensemble = dynamic_cast<TParametreEnsemble*>(Contexte);
    // Thrown before Destination is touched, so a parameter of the wrong class leaves it as it was.
    if (ensemble == nullptr) throw EInvalidCast();
    // The parameter's set filters the copy: {1, 2, 3} with the parameter {2, 3, 4} gives {2, 3}.
    Destination = Source * ensemble->GetValeur();
}

std::string TMethodesArrayOfDomaine::Tracer(const Type& Valeur, bool, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    return Traceur->TracerLigne(TMethodesDomaine::EnChaineIntervalles(Valeur.Elargir(), kDerniereSemaine));
}

void TMethodesArrayOfDomaine::Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat) {
    // Two passes over the bit positions, because the count must precede the members and so is
    // found first.
    int32_t nombre = 0;
    for (int32_t n = 0; n < Type::NombreBits; ++n)
        if (Valeur.Contient(n)) ++nombre;
    Formatter->EcrireEntier(nombre);
    for (int32_t n = 0; n < Type::NombreBits; ++n)
        if (Valeur.Contient(n)) Formatter->EcrireEntier(n);
}

TMethodesArrayOfDomaine::Type TMethodesArrayOfDomaine::Lire(IFormatter* Formatter, TClasseFormat) {
    const int32_t nombre = detail::LireEntierArray(*Formatter);
    // Each member takes four bytes, so a count whose members would need more bytes than remain
    // cannot be read; the product is taken in 64 bits, so 0x7FFFFFFF times 4 cannot overflow.
    if (nombre < 0 || int64_t{nombre} * 4 > detail::OctetsRestantsArray(*Formatter))
        detail::ErreurLectureArray("ensemble de semaines de " + std::to_string(nombre) + " membres");
    Type domaine;
    for (int32_t i = 0; i < nombre; ++i)
        domaine.Inclure(detail::LireEntierArray(*Formatter));
    return domaine;
}
