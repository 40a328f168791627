/*
 * Implements TSerializable, whose state is a published-parameter list. The constructor builds the
 * list for the class whose constructor is running. Liste rebuilds it when ClassType has changed
 * since, moving parameter values across by position. Ecrire and Lire handle the temporary flag and
 * then the list as one object. A list read from a stream is marked with a null ClasseDeLaListe_,
 * so it is never rebuilt. Temporary status is held by the thread's collector, and
 * RendreTemporaire, RendrePermanent and the destructor keep Temporaire_ in step with it. Tracing
 * uses a TCustomTracable created on first use.
 */
#include "foundation/serialization/serializable.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/services/ramasse_miettes.h"

TV_DEFINIR_CLASSE_VIERGE(TSerializable, TCustomSerializable)

TSerializable::TSerializable(bool Temporaire, IInterface* Controleur) : TCustomSerializable(Controleur) {
    if (Temporaire) RendreTemporaire();
    // Recording the class the list is built for lets Liste detect, later, that a descendant's
    // construction has moved ClassType on.
    ClasseDeLaListe_ = ClassType();
    // Called from a constructor, this virtual call dispatches to TSerializable's own
    // CreerListeParametres. A descendant's override is only reached when Liste rebuilds.
    Liste_ = CreerListeParametres(ClasseDeLaListe_);
}

// Also when the flag is clear: the object may have been handed to the collector directly.
TSerializable::~TSerializable() {
    TSingletonRamasseMiettes::Retirer(this);
    Temporaire_ = false;
    Liste_.reset();
    Tracable_.reset();
}

std::unique_ptr<TListeParametresPublies> TSerializable::CreerListeParametres(TClass Classe) {
    return std::make_unique<TListeParametresPublies>(Classe, TParametrePublie::Classe());
}

TListeParametresPublies* TSerializable::Liste() {
    // Only a constructor-built list (non-null ClasseDeLaListe_) of another class is rebuilt. For
    // example, TMessageCode("m", 42) first sets index 0 on TMessageEssai's one-entry list.
    // SetEntierParIndice(1) then comes here, builds a two-entry list and carries "m" over at
    // position 0.
    if (ClasseDeLaListe_ != nullptr && ClasseDeLaListe_ != ClassType()) {
        std::unique_ptr<TListeParametresPublies> nouvelle = CreerListeParametres(ClassType());
        // Only positions present in both lists are carried. This is 0 when either list is missing,
        // so nothing moves.
        const int32_t communes =
            nouvelle == nullptr || Liste_ == nullptr
                ? 0
                : std::min(nouvelle->GetNombreTotalElements(), Liste_->GetNombreTotalElements());
        for (int32_t p = 0; p < communes; ++p) {
            auto* avant = dynamic_cast<TParametrePublie*>(Liste_->Descripteur(p));
            auto* apres = dynamic_cast<TParametrePublie*>(nouvelle->Descripteur(p));
            // A position is carried only when both sides have a parameter of the same class.
            // Otherwise the new list keeps its fresh default parameter.
            if (avant == nullptr || apres == nullptr || avant->Parametre == nullptr ||
                apres->Parametre == nullptr || avant->Parametre->ClassType() != apres->Parametre->ClassType())
                continue;
            // The old parameter, with its value, goes into the new list. The fresh one goes into
            // the old list, which is destroyed when Liste_ is replaced just below.
            std::swap(avant->Parametre, apres->Parametre);
        }
        Liste_ = std::move(nouvelle);
        // Recording the current class stops the next call from rebuilding again.
        ClasseDeLaListe_ = ClassType();
    }
    return Liste_.get();
}

void TSerializable::DefinirListe(std::unique_ptr<TListeParametresPublies> Liste) {
    Liste_ = std::move(Liste);
    ClasseDeLaListe_ = ClassType();
}

TCustomParametre& TSerializable::ParametreParIndice(int32_t Indice) {
    TListeParametresPublies* liste = Liste();
    TCustomParametre* parametre = nullptr;
    // The bounds check covers negative indexes and a missing list (blank instance). A null
    // parameter at a valid position also ends in the out_of_range below.
    if (liste != nullptr && Indice >= 0 && Indice < liste->GetNombreTotalElements())
        parametre = liste->Parametre(Indice);
    if (parametre == nullptr)
        throw std::out_of_range(std::string(ClassName()) + " : aucune propriété publiée d'indice " +
                                std::to_string(Indice));
    return *parametre;
}

void TSerializable::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    // Lire reads these two items back in this order, so the order must stay the same.
    Formatter->EcrireBooleen(Temporaire_);
    Formatter->EcrireObjet(Liste(), ClasseFormat);
}

void TSerializable::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    bool temporaire = false;
    Formatter->LireBooleen(temporaire);
    // Only a true flag registers the object. A false one leaves any existing registration as it
    // is.
    if (temporaire) RendreTemporaire();
    // Any other class in place of the list is a read error, raised before anything is created.
    Liste_.reset(LireObjetDe<TListeParametresPublies>(*Formatter, ClasseFormat));
    // A null class marks the list as read from a stream, so Liste keeps it as read even though
    // ClassType differs.
    ClasseDeLaListe_ = nullptr;
}

void TSerializable::RendreTemporaire() {
    TSingletonRamasseMiettes::Ajouter(this);
    Temporaire_ = true;
}

void TSerializable::RendrePermanent() {
    TSingletonRamasseMiettes::Retirer(this);
    Temporaire_ = false;
}

bool TSerializable::EstTemporaire() {
    // The answer comes from the collector, not from Temporaire_, so an object handed to the
    // collector directly also counts as temporary.
    return TSingletonRamasseMiettes::IndiceDe(this) >= 0;
}

TCustomTracable& TSerializable::Tracable() {
    // Created on first use, with this object as the tracer's interface.
    if (!Tracable_) Tracable_ = std::make_unique<TCustomTracable>(static_cast<IInterface*>(this));
    return *Tracable_;
}

bool TSerializable::GetTraceActive() {
    return Tracable().GetTraceActive();
}

void TSerializable::SetTraceActive(bool Valeur) {
    Tracable().SetTraceActive(Valeur);
}

std::string TSerializable::TracerProprietes(TCustomTraceur*) {
    return {};
}

std::string TSerializable::TracerContenu(bool Detail, TCustomTraceur* Traceur) {
    // With the trace off the contents are empty and the list is not even fetched.
    if (!GetTraceActive()) return {};
    TListeParametresPublies* liste = Liste();
    if (liste == nullptr) return {};
    std::string texte;
    for (int32_t p = 0; p < liste->GetNombreTotalElements(); ++p)
        if (TCustomParametre* parametre = liste->Parametre(p)) texte += parametre->Tracer(Detail, Traceur);
    return texte;
}

std::string TSerializable::Tracer(bool Detail, TCustomTraceur* Traceur) {
    return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
}

std::string TSerializable::TexteTrace() {
    if (!GetTraceActive()) return {};
    return Tracer(false, nullptr);
}

bool TSerializable::GetInterface(const TGUID& iid, void** out) {
    // IObjetTemporaire and ITracable are checked before the inherited interfaces.
    return OffrirInterface<IObjetTemporaire>(this, iid, out) || OffrirInterface<ITracable>(this, iid, out) ||
           TCustomSerializable::GetInterface(iid, out);
}

// Registering these classes by name lets streams that name them be read back.
void InitialiserProprietesPubliees() {
    EnregistrerClasse(TProprietePubliee::Classe());
    EnregistrerClasse(TListeProprietesPubliees::Classe());
    EnregistrerClasse(TParametrePublie::Classe());
    EnregistrerClasse(TListeParametresPublies::Classe());
}
