/*
 * Checks a list of objects by calling Verifier on each item that offers IVerifiable, and gathers
 * their errors under one titled TErreur. It keeps one options set per scope, all options by
 * default. AjouterOptions and RetirerOptions change a scope here and pass the same change down to
 * each verifiable child. Verifier keeps only the options that the scope and the caller both allow,
 * and hands the children a fresh temporary options object. It stops on a child's error when that
 * option is set, or when a child raises the stop flag, and the flag is copied back to the caller
 * on every exit.
 */
#include "foundation/results/verifiable.h"

#include <stdexcept>

#include "foundation/results/erreur.h"
#include "foundation/results/options_verification_chaine.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE(TCustomVerifiable, TListeObjetsInterfacable)

namespace {

// A scope at or above kNombrePorteesVerification raises std::out_of_range, with its number in the
// message, before Options_ is indexed.
size_t IndicePortee(TypePorteeVerification Portee) {
    if (static_cast<int32_t>(Portee) >= kNombrePorteesVerification)
        throw std::out_of_range("Portée de vérification hors limites (" +
                                std::to_string(static_cast<int32_t>(Portee)) + ")");
    return Portee;
}

// Hands the children's stop flag back to the caller's options object, however the loop ends.
class TCopieArret {
  public:
    // Holds references only; it lives inside Verifier, so its destructor copies Arret back even
    // when a child's verification throws.
    TCopieArret(const TOptionsVerification& fils, TOptionsVerification& appelant)
        : fils_(fils), appelant_(appelant) {}
    ~TCopieArret() {
        if (fils_.Arret) appelant_.Arret = true;
    }
    TCopieArret(const TCopieArret&) = delete;
    TCopieArret& operator=(const TCopieArret&) = delete;

  private:
    const TOptionsVerification& fils_;
    TOptionsVerification& appelant_;
};

}  // namespace

TCustomVerifiable::TCustomVerifiable(bool PossedeObjets, IInterface* Controleur)
    : TListeObjetsInterfacable(PossedeObjets, Controleur) {
    // Every scope starts with all options.
    Options_.fill(TypeOptionsVerification::Toutes());
}

TCustomVerifiable::~TCustomVerifiable() {
    LibererCompagnonTrace();
}

int32_t TCustomVerifiable::AjouterVerifiable(TObject* Verifiable) {
    // An object that does not offer IVerifiable is refused with -1. An object already listed
    // answers its existing index, so no object is listed twice.
    if (!Supports(Verifiable, IVerifiable::IID)) return -1;
    const int32_t indice = IndexOf(Verifiable);
    return indice >= 0 ? indice : Add(Verifiable);
}

IVerifiable* TCustomVerifiable::Enfant(int32_t Index) const {
    IVerifiable* verifiable = nullptr;
    // Answers null for an item that does not offer IVerifiable; callers test it before use.
    Supports(Items(Index), verifiable);
    return verifiable;
}

// By default, a failure switches verification off, so later calls to Verifier return nullptr at
// once. Both arguments go unused.
void TCustomVerifiable::TraiterErreurs(TOptionsVerification*, TErreur*) {
    SetVerificationActive(false);
}

TypeOptionsVerification TCustomVerifiable::GetOptions(TypePorteeVerification Portee) {
    return Options_[IndicePortee(Portee)];
}

void TCustomVerifiable::SetOptions(TypePorteeVerification Portee, TypeOptionsVerification Options) {
    Options_[IndicePortee(Portee)] = Options;
}

void TCustomVerifiable::SetVerificationActive(bool Valeur) {
    // Leaving on an unchanged value means OnChange fires only on a real change.
    if (Valeur == VerificationActive_) return;
    VerificationActive_ = Valeur;
    if (OnChange) OnChange(this);
}

void TCustomVerifiable::AjouterOptions(TypePorteeVerification Portee, TypeOptionsVerification Ajout) {
    auto& options = Options_[IndicePortee(Portee)];
    // Every verifiable child gets the same addition for the same scope, so nested verifiables stay
    // in step with their parent.
    options = options + Ajout;
    for (int32_t i = 0; i < Count(); ++i)
        if (IVerifiable* enfant = Enfant(i)) enfant->AjouterOptions(Portee, Ajout);
}

void TCustomVerifiable::RetirerOptions(TypePorteeVerification Portee, TypeOptionsVerification Retrait) {
    auto& options = Options_[IndicePortee(Portee)];
    options = options - Retrait;
    for (int32_t i = 0; i < Count(); ++i)
        if (IVerifiable* enfant = Enfant(i)) enfant->RetirerOptions(Portee, Retrait);
}

TErreur* TCustomVerifiable::Verifier(TOptionsVerification* Options) {
    // Nothing is checked when verification is off, when no options object is given, or when an
    // earlier check already asked to stop.
    if (!VerificationActive_ || Options == nullptr || Options->Arret) return nullptr;
    // Keeps the options that both this object's scope set and the caller's set contain; when none
    // are left, nothing is checked.
    const TypeOptionsVerification permises = GetOptions(Options->Portee) * Options->Options;
    if (permises.Vide()) return nullptr;

    TErreur* resultat = nullptr;
    auto* optionsFils = new TOptionsVerification(Options->Portee, permises, true);  // the collector frees it
    // Declared after optionsFils, so the stop flag reaches the caller on break, on a normal end or
    // on an exception.
    TCopieArret copie(*optionsFils, *Options);
    int32_t i = 0;
    // The index advances by hand, because a child may leave the list while it is being verified.
    while (i < Count()) {
        TObject* objet = Items(i);
        if (IVerifiable* enfant = Enfant(i)) {
            TErreur* erreur = enfant->Verifier(optionsFils);
            if (erreur != nullptr) {
                // The first error creates the parent titled "TCustomVerifiable.Verifier"; later
                // errors are appended to it in order.
                TErreur::AjouterA(erreur, resultat, "TCustomVerifiable.Verifier");
                if (permises.Contient(OV_ArretSurErreur)) break;
            }
            if (optionsFils->Arret) break;
        }
        // A child that left the list during its verification has been replaced by the next one.
        if (i < Count() && Items(i) == objet) ++i;
    }
    // TraiterErreurs runs only when something failed, and by default it turns verification off.
    if (resultat != nullptr) TraiterErreurs(Options, resultat);
    return resultat;
}

std::string TCustomVerifiable::TracerProprietes(TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    // Traces the active flag as True or False, then one line per scope, named by NomPortee, with
    // that scope's set as text.
    std::string texte = Traceur->TracerValeur("VerificationActive", VerificationActive_ ? "True" : "False");
    for (int32_t p = 0; p < kNombrePorteesVerification; ++p) {
        const auto portee = static_cast<TypePorteeVerification>(p);
        texte += Traceur->TracerValeur("Options [" + TChaineVerification::NomPortee(portee) + "]",
                                       TChaineVerification::EnsembleEnChaine(Options_[p]));
    }
    return texte;
}

std::string TCustomVerifiable::TracerContenu(bool Detail, TCustomTraceur* Traceur) {
    std::string texte;
    // Every item is traced, whether or not it offers IVerifiable.
    for (int32_t i = 0; i < Count(); ++i)
        texte += TCustomTracable::TracerObjet(Items(i), Detail, Traceur);
    return texte;
}

std::string TCustomVerifiable::Tracer(bool Detail, TCustomTraceur* Traceur) {
    return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
}

std::string TCustomVerifiable::TexteTrace() {
    // When tracing is off, the text is empty.
    if (!GetTraceActive()) return {};
    return Tracer(false, nullptr);
}

bool TCustomVerifiable::GetInterface(const TGUID& iid, void** out) {
    // Offers IVerifiable first, then ITracable, then whatever the list itself offers.
    return OffrirInterface<IVerifiable>(this, iid, out) || OffrirInterface<ITracable>(this, iid, out) ||
           TListeObjetsInterfacable::GetInterface(iid, out);
}
