/*
 * Implements the common part of the formatters: owning or borrowing the stream, 32-bit position
 * and size, and the object layout. EcrireObjet writes the class name, then either "NIL" and the
 * object's own state, or a format class name and what that class writes. LireObjet reads those
 * names back, looks them up in the class-name registry and checks the expected class before
 * creating anything. It then builds the object through the format class or as a blank instance
 * that reads its state. A depth count shared by nested LireObjet calls bounds nesting.
 */
#include "foundation/serialization/formatter_custom.h"

#include <algorithm>
#include <limits>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/formatter_format.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"

TV_DEFINIR_CLASSE(TCustomFormatter, TObjetInterfacable)

namespace {

const std::string kNil = "NIL";

// A name from the stream in a message: bounded, since the stream is not trusted.
std::string NomPourMessage(const std::string& nom) {
    // A name over 64 characters keeps its first 64 followed by "...".
    constexpr size_t kLongueur = 64;
    return nom.size() <= kLongueur ? nom : nom.substr(0, kLongueur) + "...";
}

[[noreturn]] void ErreurLecture(const std::string& detail) {
    throw plateforme::EReadError("Erreur de lecture du flux : " + detail);
}

// Answers valeur when it fits in an int32_t; a 3 GiB stream size, for one, throws EStreamError
// naming quoi and the value.
int32_t En32Bits(int64_t valeur, const char* quoi) {
    if (valeur < std::numeric_limits<int32_t>::min() || valeur > std::numeric_limits<int32_t>::max())
        throw plateforme::EStreamError(std::string(quoi) +
                                       " du flux hors de 32 bits : " + std::to_string(valeur));
    return static_cast<int32_t>(valeur);
}

// Counts the LireObjet calls under way on one formatter, for the nesting bound.
class TProfondeur {
  public:
    // Throws before incrementing once the count has reached kProfondeurMaximaleObjets, so that
    // many calls may nest and one more fails; the destructor undoes the increment on return and on
    // exception alike.
    explicit TProfondeur(int32_t& profondeur) : profondeur_(profondeur) {
        if (profondeur_ >= TCustomFormatter::kProfondeurMaximaleObjets)
            ErreurLecture("objets imbriqués sur plus de " +
                          std::to_string(TCustomFormatter::kProfondeurMaximaleObjets) + " niveaux");
        ++profondeur_;
    }
    ~TProfondeur() { --profondeur_; }
    TProfondeur(const TProfondeur&) = delete;
    TProfondeur& operator=(const TProfondeur&) = delete;

  private:
    int32_t& profondeur_;
};

}  // namespace

TCustomFormatter::TCustomFormatter(plateforme::TStream* Flux, IInterface* Controleur, bool LibererFlux)
    : TObjetInterfacable(Controleur), Flux_(Flux), LibererFlux_(LibererFlux) {
    // With no stream, a memory stream is made and owned; a given stream is owned only when
    // LibererFlux is true, and otherwise must outlive the formatter.
    if (Flux_ == nullptr) {
        FluxPossede_ = std::make_unique<plateforme::TMemoryStream>();
        Flux_ = FluxPossede_.get();
        LibererFlux_ = true;
    } else if (LibererFlux_) {
        FluxPossede_.reset(Flux_);
    }
}

TCustomFormatter::~TCustomFormatter() = default;

std::unique_ptr<plateforme::TStream> TCustomFormatter::OuvrirFichier(const std::string& NomFichier,
                                                                     uint16_t Mode) {
    // Created empty only when missing, in one step: an existing file keeps its content, whatever Mode asks,
    // even one that another process creates meanwhile.
    plateforme::CreerFichierSiAbsent(NomFichier);
    return std::make_unique<plateforme::TFileStream>(NomFichier, Mode);
}

void TCustomFormatter::Terminer() const {
    // Nothing to report unless EcritureEchouee is set; the error names the file when the stream is
    // a file stream.
    if (!EcritureEchouee) return;
    const auto* fichier = dynamic_cast<const plateforme::TFileStream*>(Flux_);
    throw plateforme::EWriteError(fichier != nullptr ? "Erreur d'écriture dans le flux : fichier \"" +
                                                           fichier->FileName() + "\" incomplet"
                                                     : "Erreur d'écriture dans le flux");
}

bool TCustomFormatter::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IFormatter>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

int32_t TCustomFormatter::GetPosition() {
    return En32Bits(Flux_->Position(), "Position");
}

void TCustomFormatter::SetPosition(int32_t Position) {
    Flux_->SetPosition(Position);
}

int32_t TCustomFormatter::GetTaille() {
    return En32Bits(Flux_->Size(), "Taille");
}

const uint8_t* TCustomFormatter::GetMemoire() const {
    // Only memory streams expose their bytes; any other stream answers nullptr.
    const auto* memoire = dynamic_cast<const plateforme::TCustomMemoryStream*>(Flux_);
    return memoire != nullptr ? memoire->Memory() : nullptr;
}

int64_t TCustomFormatter::OctetsRestants() {
    // Clamped at zero, since a position set past the end would make the difference negative.
    return std::max<int64_t>(0, Flux_->Size() - Flux_->Position());
}

void TCustomFormatter::EcrireObjet(TObject* Objet, TClasseFormat ClasseFormat) {
    if (Objet == nullptr) {
        EcrireChaine(kNil);
        return;
    }
    ISerializable* serialisable = nullptr;
    // An object without ISerializable leaves no bytes at all, not even "NIL".
    if (!Supports(Objet, serialisable)) return;
    EcrireChaine(std::string(Objet->ClassName()));
    if (ClasseFormat == nullptr) {
        EcrireChaine(kNil);
        serialisable->Ecrire(this, nullptr);
    } else {
        EcrireChaine(std::string(ClasseFormat->Classe->NomClasse));
        ClasseFormat->Ecrire(Objet, static_cast<IFormatter*>(this));
    }
}

std::string TCustomFormatter::LireNom() {
    std::string nom;
    LireChaine(nom);
    // A short read raises here, so a truncated name is never looked up as if whole.
    if (LectureIncomplete) ErreurLecture("nom de classe incomplet");
    return nom;
}

TObject* TCustomFormatter::LireObjet(TClasseFormat, TClass ClasseAttendue) {
    // Held for the whole call, so LireObjet calls made from Lire or from a format class count as
    // nested.
    TProfondeur profondeur(Profondeur_);

    const std::string nomClasse = LireNom();
    if (nomClasse == kNil) return nullptr;
    TClass classe = TGestionnaireNomsDeClasse::Trouver(nomClasse);
    if (classe == nullptr) ErreurLecture("classe inconnue \"" + NomPourMessage(nomClasse) + "\"");
    // The expected class is checked on the name alone, before anything is created from the stream.
    if (ClasseAttendue != nullptr && !classe->InheritsFrom(ClasseAttendue))
        ErreurLecture("classe \"" + NomPourMessage(nomClasse) + "\" au lieu de \"" +
                      std::string(ClasseAttendue->NomClasse) + "\"");

    const std::string nomFormat = LireNom();
    if (nomFormat != kNil) {
        TClass classeFormat = TGestionnaireNomsDeClasse::Trouver(nomFormat);
        TClasseFormat format = classeFormat != nullptr ? TrouverClasseFormat(classeFormat) : nullptr;
        if (format == nullptr)
            ErreurLecture("classe de format inconnue \"" + NomPourMessage(nomFormat) + "\"");
        std::unique_ptr<TObject> objet(format->CreerEtLire(classe, static_cast<IFormatter*>(this)));
        // The format class may build a class other than the one named, so the result is checked
        // again; the unique_ptr frees it if that check throws.
        if (objet != nullptr && ClasseAttendue != nullptr && !objet->InheritsFrom(ClasseAttendue))
            ErreurLecture("objet de classe \"" + std::string(objet->ClassName()) + "\" au lieu de \"" +
                          std::string(ClasseAttendue->NomClasse) + "\"");
        return objet.release();
    }

    // A class without CreerVierge can be read only through a format class.
    if (classe->CreerVierge == nullptr)
        ErreurLecture("classe \"" + NomPourMessage(nomClasse) + "\" non créable depuis un flux");
    // A blank instance reads its state, then runs its after-construction step.
    std::unique_ptr<TObject> objet(classe->CreerVierge());
    ISerializable* serialisable = nullptr;
    if (!Supports(objet.get(), serialisable))
        ErreurLecture("classe \"" + NomPourMessage(nomClasse) + "\" non sérialisable");
    serialisable->Lire(this, nullptr);
    // Runs after Lire, as Create runs it after the constructor, so a TCustomSerializable registers
    // its class here; if Lire throws, the unique_ptr frees the half-read object.
    objet->AfterConstruction();
    return objet.release();
}
