/*
 * Carries a published property's description together with the parameter that holds its value.
 * Create looks the parameter class up by type name. The stream form appends the parameter as an
 * object after the base part, and reading puts it back under the descriptor's ownership.
 */
#include "foundation/parameters/parametre_publie.h"

#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TParametrePublie, TProprietePubliee)

TParametrePublie::TParametrePublie(TClass ClasseProprietaire_, const std::string& Libelle_,
                                   std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_,
                                   bool Stocke_)
    : TProprietePubliee(TConstructionVierge{}) {
    TParametrePublie::Create(ClasseProprietaire_, Libelle_, NomDuType_, TypeKind_, ClasseObjet_, Stocke_);
}

TParametrePublie::~TParametrePublie() = default;

void TParametrePublie::Create(TClass ClasseProprietaire_, const std::string& Libelle_,
                              std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_,
                              bool Stocke_) {
    TProprietePubliee::Create(ClasseProprietaire_, Libelle_, NomDuType_, TypeKind_, ClasseObjet_, Stocke_);
    // The old parameter is dropped first, so a repeated Create with a type that no class is
    // registered under leaves no parameter from before.
    Parametre.reset();
    // The lookup uses the base's stored NomDuType and Libelle, not the arguments, so it searches
    // the type text as the base keeps it.
    if (TClass classe = TrouverClasseParametre(NomDuType))
        Parametre = TCustomParametre::CreerParametre(classe, Libelle, false);
}

void TParametrePublie::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TProprietePubliee::Ecrire(Formatter, ClasseFormat);
    Formatter->EcrireObjet(Parametre.get(), ClasseFormat);
}

void TParametrePublie::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TProprietePubliee::Lire(Formatter, ClasseFormat);
    // Any other class in place of the parameter is a read error, raised before anything is created.
    Parametre.reset(LireObjetDe<TCustomParametre>(*Formatter, ClasseFormat));
    if (Parametre != nullptr && Parametre->Temporaire()) Parametre->RendrePermanent();
}

std::string TParametrePublie::TracerProprietes(TCustomTraceur* Traceur) {
    if (!GetTraceActive()) return {};
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = TProprietePubliee::TracerProprietes(Traceur);
    // The parameter's own trace text follows the name, so its block nests under this line.
    texte += Traceur->TracerValeur("Parametre", Parametre != nullptr ? Parametre->TexteTrace() : "NIL");
    return texte;
}
