/*
 * Network descriptors of published properties decide, for each serialization mode (request or
 * response), whether a property travels and with which format. DefinirSens fills the
 * FormatsParMode map, and Voyage and FormatDuMode read it. The list writes and reads its
 * descriptors in index order, and each descriptor skips itself in modes it has no entry for. The
 * object parameter writes its base data and then its object. After reading, it hands the object to
 * the collector unless the object is a registered live network object.
 * InitialiserModuleParametresPubliesReseau registers the three classes and binds the object
 * parameter to the type name "TObject".
 */
#include "clientserver/network/parametre_publie_reseau.h"

#include "clientserver/network/gestionnaire_identification_reseau.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/registre_types_parametre.h"

TV_DEFINIR_CLASSE_VIERGE(TParametrePublieReseau, TParametrePublie)
TV_DEFINIR_CLASSE_VIERGE(TListeParametresPubliesReseau, TListeParametresPublies)
TV_DEFINIR_CLASSE_VIERGE(TParametreObjetReseau, TParametreObject)

TParametrePublieReseau::TParametrePublieReseau(TClass ClasseProprietaire_, const std::string& Libelle_,
                                               std::string_view NomDuType_, uint8_t TypeKind_,
                                               TClass ClasseObjet_, bool Stocke_)
    : TParametrePublie(ClasseProprietaire_, Libelle_, NomDuType_, TypeKind_, ClasseObjet_, Stocke_) {}

TParametrePublieReseau::~TParametrePublieReseau() = default;

// Sens 1 means request only, 2 response only, 3 both ways. Sens 1 and 2 remove the other mode, so
// calling 1 after 3 leaves only the request entry.
void TParametrePublieReseau::DefinirSens(int32_t Sens, TClasseFormat ClasseFormat) {
    const TClass requete = TFSModeRequete::Classe();
    const TClass reponse = TFSModeReponse::Classe();
    // A null ClasseFormat still creates an entry, with a null format. Voyage is then true, and
    // FormatDuMode returns nullptr, so the parameter is written without a format.
    const TClass format = ClasseFormat != nullptr ? ClasseFormat->Classe : nullptr;
    switch (Sens) {
        case 1:
            FormatsParMode->Ecrire(requete, format);
            FormatsParMode->Supprimer(reponse);
            break;
        case 2:
            FormatsParMode->Supprimer(requete);
            FormatsParMode->Ecrire(reponse, format);
            break;
        case 3:
            FormatsParMode->Ecrire(requete, format);
            FormatsParMode->Ecrire(reponse, format);
            break;
        // Any other value, 0 included, leaves the map as it was.
        default:
            break;
    }
}

// A null mode never travels; otherwise only an entry for the mode's class counts.
bool TParametrePublieReseau::Voyage(TClasseFormat Mode) const {
    return Mode != nullptr && FormatsParMode->Existe(Mode->Classe);
}

// Mode must not be null, since it is dereferenced here. A stored null or TObject class both mean
// "no format".
TClasseFormat TParametrePublieReseau::FormatDuMode(TClasseFormat Mode) const {
    const TClass format = FormatsParMode->Lire(Mode->Classe);
    if (format == nullptr || format == TObject::Classe()) return nullptr;
    return TrouverClasseFormat(format);
}

// A property with no entry for the mode writes nothing. Writer and reader therefore skip the same
// properties only if both sides gave them the same directions.
void TParametrePublieReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    if (Voyage(ClasseFormat)) ClasseFormat->Ecrire(this, Formatter);
}

void TParametrePublieReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    if (Voyage(ClasseFormat)) ClasseFormat->Lire(this, Formatter);
}

void TParametrePublieReseau::LireValeur(IFormatter* Formatter) {
    if (Parametre == nullptr) return;
    // Read in place: the descriptor keeps its parameter whether the reading ends or raises, so the
    // parameter leaves the collector again in both cases.
    try {
        Parametre->Lire(Formatter, nullptr);
    } catch (...) {
        if (Parametre->Temporaire()) Parametre->RendrePermanent();
        throw;
    }
    if (Parametre->Temporaire()) Parametre->RendrePermanent();
}

// The write uses the request mode's format, while the read (LireRequete) goes through LireValeur
// with no format.
void TParametrePublieReseau::EcrireRequete(IFormatter* Formatter) {
    if (Parametre != nullptr) Parametre->Ecrire(Formatter, FormatDuMode(TFSModeRequete::ClasseFormat()));
}

void TParametrePublieReseau::LireRequete(IFormatter* Formatter) {
    LireValeur(Formatter);
}

void TParametrePublieReseau::EcrireReponse(IFormatter* Formatter) {
    if (Parametre != nullptr) Parametre->Ecrire(Formatter, FormatDuMode(TFSModeReponse::ClasseFormat()));
}

void TParametrePublieReseau::LireReponse(IFormatter* Formatter) {
    LireValeur(Formatter);
}

// References carry nothing for these descriptors, in either direction.
void TParametrePublieReseau::EcrireReference(IFormatter*) {}

void TParametrePublieReseau::LireReference(IFormatter*) {}

// Content is written and read without a format, whatever the mode.
void TParametrePublieReseau::EcrireContenu(IFormatter* Formatter) {
    if (Parametre != nullptr) Parametre->Ecrire(Formatter, nullptr);
}

void TParametrePublieReseau::LireContenu(IFormatter* Formatter) {
    LireValeur(Formatter);
}

// Offers the four network serialization interfaces before falling back to the base descriptor.
bool TParametrePublieReseau::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IContenuReseau>(this, iid, out) ||
           OffrirInterface<IReferenceReseau>(this, iid, out) ||
           OffrirInterface<ISerialisationRequete>(this, iid, out) ||
           OffrirInterface<ISerialisationReponse>(this, iid, out) || TParametrePublie::GetInterface(iid, out);
}

// When no descriptor class is given, the list builds TParametrePublieReseau descriptors.
TListeParametresPubliesReseau::TListeParametresPubliesReseau(TClass ClasseListee,
                                                             TClass ClasseDesDescripteurs)
    : TListeParametresPublies(ClasseListee, ClasseDesDescripteurs != nullptr
                                                ? ClasseDesDescripteurs
                                                : TParametrePublieReseau::Classe()) {}

// Returns nullptr for an index out of range or an element that is not a network descriptor.
TParametrePublieReseau* TListeParametresPubliesReseau::ParametreReseau(int32_t i) {
    if (i < 0 || i >= GetNombreElements()) return nullptr;
    return dynamic_cast<TParametrePublieReseau*>(Lire(i));
}

// Elements that are not TProprietePubliee are skipped. Deserialiser walks the same order, so each
// side must hold the same descriptors in the same places.
void TListeParametresPubliesReseau::Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    const int32_t nombre = GetNombreElements();
    for (int32_t i = 0; i < nombre; ++i)
        if (auto* descripteur = dynamic_cast<TProprietePubliee*>(Lire(i)))
            descripteur->Ecrire(Formatter, ClasseFormat);
}

void TListeParametresPubliesReseau::Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    const int32_t nombre = GetNombreElements();
    for (int32_t i = 0; i < nombre; ++i)
        if (auto* descripteur = dynamic_cast<TProprietePubliee*>(Lire(i)))
            descripteur->Lire(Formatter, ClasseFormat);
}

// The base parameter data come first, then the object in the same format; Lire reads them back in
// that order.
void TParametreObjetReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomParametre::Ecrire(Formatter, ClasseFormat);
    Formatter->EcrireObjet(Valeur, ClasseFormat);
}

// A null object is left unowned, with nothing handed on.
void TParametreObjetReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomParametre::Lire(Formatter, ClasseFormat);
    Valeur = Formatter->LireObjet(ClasseFormat);
    if (Valeur == nullptr) return;
    // A live network object answered by reference belongs to its owner.
    IObjetReseau* objet = nullptr;
    // The object is kept out of the collector only if it has a non-null identifier and the
    // identification manager returns this very object for that identifier. Any other case goes to
    // the collector.
    if (Supports(Valeur, objet)) {
        TypeIdentifiantReseau identifiant;
        objet->GetIdentifiant(identifiant);
        if (!EstIdentifiantNul(identifiant) &&
            TGestionnaireIdentificationReseau::Chercher(identifiant) == Valeur)
            return;
    }
    // As the foundation's object parameter: to the collector, with the elements of an object array read
    // that does not own them.
    detail::TraitsParametreObject::ConfierAuRamasseMiettes(Valeur);
}

// Returns an empty string when tracing is off. The object is traced one level deeper, then the
// level is put back.
std::string TParametreObjetReseau::TracerProprietes(TCustomTraceur* Traceur) {
    if (!GetTraceActive()) return {};
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Parametre", "IObjetReseau");
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += TCustomTracable::TracerObjet(Valeur, true, Traceur);
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    texte += Traceur->FermerBloc("Parametre");
    return texte;
}

// The last call makes TParametreObjetReseau the parameter class for values of type "TObject".
void InitialiserModuleParametresPubliesReseau() {
    EnregistrerClasse(TParametrePublieReseau::Classe());
    EnregistrerClasse(TListeParametresPubliesReseau::Classe());
    EnregistrerClasse(TParametreObjetReseau::Classe());
    EnregistrerClasseParametre(TParametreObjetReseau::Classe(), "TObject");
}
