/*
 * Implements network data files: their names on disk, opening and closing, partial sending, and
 * the read, write and verify passes. Each pass puts the stream it works on into FichierOuvert:
 * either the disk file or a memory image of one block of a source or destination formatter. Any
 * file that was already open is parked and put back at the end. A formatter class is chosen by the
 * stream's first 16-bit word and Extension (reading) or by the file itself (writing), and the new
 * formatter is held in Formatter only while the pass runs. The steps then run in order (header,
 * data, commands, after-step notification), and the first error ends the pass.
 */
#include "clientserver/data/net_fichier.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "clientserver/data/commande_modification.h"
#include "clientserver/data/custom_net_donnee.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_formatter.h"
#include "clientserver/network/comportement.h"
#include "clientserver/network/ordre_reseau.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/serialization/codage_fixe.h"
#include "platform/files/chemin_fiable.h"
#include "platform/files/copie_fichier.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_memoire.h"
#include "platform/streams/flux_vue.h"

TV_DEFINIR_CLASSE(TNetEnvoiPartiel, TObjetInterfacable)
TV_DEFINIR_CLASSE(TNetFichier, TObjetEvent)
TV_DEFINIR_CLASSE(TNetFichierParametres, TNetFichier)

namespace fs = std::filesystem;

// A null Enfant gives a bare error with only the title, so callers can pass an optional cause
// without testing it.
TErreur* ErreurAvec(const std::string& Titre, TResultat* Enfant) {
    TErreur* e = TErreur::Creer(Titre);
    if (Enfant != nullptr) e->Ajouter(Enfant);
    return e;
}

// Only a real change calls Activer or Desactiver; setting the value it already holds calls
// neither, so repeated DebutEnvoiPartiel calls do not activate twice.
void TNetEnvoiPartiel::SetEnvoiPartiel(bool Valeur) {
    if (Valeur == EnvoiPartiel) return;
    EnvoiPartiel = Valeur;
    if (Valeur)
        Activer();
    else
        Desactiver();
}

TNetFichier::TNetFichier(TNetBase* Owner_, TClasseFormatter ClasseFormatter_, const std::string& Extension_)
    : Extension(Extension_), ClasseFormatter(ClasseFormatter_), Owner(Owner_) {}

// Data objects that still point back at this file lose that pointer, so none keeps a pointer to a
// freed file; objects whose File names another file are left alone.
TNetFichier::~TNetFichier() {
    for (TCustomNetDonnee* d : Donnees)
        if (d->File == this) d->File = nullptr;
}

void TNetFichier::SetExtension(const std::string& Valeur) {
    Extension = Valeur;
    // An empty name stays empty instead of turning into a bare extension; otherwise "/d/Autre.KRN"
    // with ".PON" becomes "/d/Autre.PON".
    if (!NomFichier.empty()) NomFichier = fs::path(NomFichier).replace_extension(Extension).string();
}

void TNetFichier::SetNomFichier(const std::string& Nom, bool PrendreExtension) {
    if (Nom.empty()) return;
    fs::path p(Nom);
    // With Extension ".SMP": "/d/Base.KRN" without PrendreExtension gives "/d/Base.SMP"; with it,
    // Extension becomes ".KRN" and the name stays "/d/Base.KRN"; "/d/Autre" has no extension, so
    // Extension is kept.
    if (PrendreExtension && p.has_extension()) Extension = p.extension().string();
    NomFichier = p.replace_extension(Extension).string();
}

bool TNetFichier::Existe() const {
    std::error_code ec;
    // The error_code overload makes a missing or unreachable file answer false instead of
    // throwing.
    return !NomFichier.empty() && fs::is_regular_file(NomFichier, ec);
}

bool TNetFichier::Supprimer() {
    // The handle is released first so the open stream does not hold the file being deleted; a file
    // already absent counts as deleted.
    Fermer();
    if (!Existe()) return true;
    // In its folder reached through trusted links only (chemin_fiable.h).
    std::string refus;
    // Success only when SupprimerParChemin answers 0.
    return plateforme::SupprimerParChemin(NomFichier, refus) == 0;
}

TCustomNetDonnee* TNetFichier::GetDonnee(int32_t Indice) const {
    // Negative and past-the-end indices both answer nullptr rather than reading outside Donnees.
    if (Indice < 0 || Indice >= NombreDonnees()) return nullptr;
    return Donnees[static_cast<size_t>(Indice)];
}

TErreur* TNetFichier::CopierVersExtension(const std::string& AutreExtension) {
    // No file on disk means nothing to copy, which is not an error.
    if (!Existe()) return nullptr;
    // The target keeps the folder and base name and swaps only the extension, e.g. "/d/base.PON"
    // with ".BAK" gives "/d/base.BAK".
    const std::string cible = fs::path(NomFichier).replace_extension(AutreExtension).string();
    // A new file renamed over the copy, in its folder reached through trusted links only (copie_fichier.h).
    if (!plateforme::CopierFichier(NomFichier, cible, true))
        return TErreur::Creer("Impossible de copier le fichier " + NomFichier + " en " + cible);
    return nullptr;
}

TErreur* TNetFichier::ChargerDans(const std::function<void(plateforme::TStream&)>& Charger) {
    // Remembers whether the file was already open, so that only an opening made here is closed
    // again, also when Charger throws (the exception is passed on).
    const bool ouvert = FichierOuvert != nullptr;
    if (!ouvert)
        if (TErreur* e = Ouvrir(0, false)) return e;
    try {
        Charger(*FichierOuvert->GetFlux());
    } catch (...) {
        if (!ouvert) Fermer();
        throw;
    }
    if (!ouvert) Fermer();
    return nullptr;
}

void TNetFichier::Creer() {
    Fermer();
    // Any open stream is dropped first; the file is then re-created with the class's formatter,
    // and an existing file is cut to 0 bytes.
    FichierOuvert = TFichierReseau::CreateFichier(NomFichier, false, true, true, ClasseFormatter, 1);
}

TErreur* TNetFichier::Ouvrir(uint8_t Mode, bool Attendre) {
    // An open file answers success at once, whatever Mode is asked for.
    if (FichierOuvert) return nullptr;
    if (!Existe()) return TErreur::Creer("Le fichier " + NomFichier + " n'existe pas");
    // Attendre is passed on to TFichierReseau's bounded retries; any std::exception from the
    // opening becomes the "Impossible d'ouvrir" error.
    try {
        FichierOuvert =
            TFichierReseau::CreateFichier(NomFichier, Attendre, false, false, ClasseFormatter, Mode);
    } catch (const std::exception&) {
        return TErreur::Creer("Impossible d'ouvrir le fichier " + NomFichier);
    }
    return nullptr;
}

void TNetFichier::Fermer() {
    FichierOuvert.reset();
}

int64_t TNetFichier::Taille() {
    int64_t taille = 0;
    if (FichierOuvert) {
        // An open file is measured through its stream; a closed one through the file system, where
        // a failure counts as 0 bytes.
        taille = FichierOuvert->GetFlux()->Size();
    } else {
        std::error_code ec;
        const auto t = fs::file_size(NomFichier, ec);
        if (!ec) taille = static_cast<int64_t>(t);
    }
    // The class's header size is added to either measure; with no formatter class nothing is
    // added.
    return taille + (ClasseFormatter != nullptr ? ClasseFormatter->TailleEnTete : 0);
}

void TNetFichier::AttacherDonnee(TCustomNetDonnee* Donnee) {
    // A data object already attached is not added twice.
    if (std::find(Donnees.begin(), Donnees.end(), Donnee) == Donnees.end()) Donnees.push_back(Donnee);
}

void TNetFichier::DetacherDonnee(TCustomNetDonnee* Donnee) {
    // Removes every occurrence; an object not attached leaves the list unchanged.
    Donnees.erase(std::remove(Donnees.begin(), Donnees.end(), Donnee), Donnees.end());
}

TNetEnvoiPartiel& TNetFichier::EnvoiPartiel() {
    // Created on first use and kept for the file's life.
    if (!EnvoiPartiel_) EnvoiPartiel_ = std::make_unique<TNetEnvoiPartiel>();
    return *EnvoiPartiel_;
}

void TNetFichier::DebutEnvoiPartiel() {
    for (TCustomNetDonnee* d : Donnees)
        d->EnvoiPartiel().SetEnvoiPartiel(true);
}

void TNetFichier::FinEnvoiPartiel() {
    for (TCustomNetDonnee* d : Donnees)
        d->EnvoiPartiel().SetEnvoiPartiel(false);
}

TErreur* TNetFichier::LireEnteteFichier() {
    return Formatter->LireEnteteFichier();
}

// Reads data records until the formatter reports no more; a record that raises ends the loop, and
// its message becomes the child of "%s : Erreur de lecture".
TErreur* TNetFichier::LireDonnees() {
    try {
        while (Formatter->DonneeSuivante()) {
            TCustomNetDonnee* donnee = nullptr;
            Formatter->LireDonnee(donnee);
        }
    } catch (const std::exception& e) {
        return ErreurAvec(NomFichier + " : Erreur de lecture", TErreur::Creer(e.what()));
    }
    return nullptr;
}

// Each command is executed locally as soon as it is read, even when LireCommande also answers an
// error; that error then ends the loop under the file's read title.
TErreur* TNetFichier::LireCommandes() {
    try {
        while (Formatter->CommandeSuivante()) {
            TCommandeModification* commande = nullptr;
            TErreur* e = Formatter->LireCommande(commande);
            if (commande != nullptr) {
                // The guard frees the command after it runs, also when its execution throws.
                std::unique_ptr<TOrdreReseau> garde(commande);
                commande->ExecuterAvecComportement(TComportementLocal::ClasseComportement());
            }
            if (e != nullptr) return ErreurAvec(NomFichier + " : Erreur de lecture", e);
        }
    } catch (const std::exception& e) {
        return ErreurAvec(NomFichier + " : Erreur de lecture", TErreur::Creer(e.what()));
    }
    return nullptr;
}

void TNetFichier::AvantLecture() {
    Notifier(EvenementsReseau().AvantLecture, this);
}
TErreur* TNetFichier::ApresLecture() {
    Notifier(EvenementsReseau().ApresLecture, this);
    return nullptr;
}
TErreur* TNetFichier::EcrireEntete() {
    return Formatter->EcrireEntete();
}

TErreur* TNetFichier::EcrireDonnees() {
    try {
        // Stops at the first data object whose writing answers an error and returns that error
        // unwrapped.
        for (TCustomNetDonnee* d : Donnees)
            if (TErreur* e = Formatter->EcrireDonnee(d)) return e;
    } catch (const std::exception& e) {
        return ErreurAvec(NomFichier + " : Erreur d'écriture", TErreur::Creer(e.what()));
    }
    return nullptr;
}

void TNetFichier::AvantEcriture() {
    Notifier(EvenementsReseau().AvantEcriture, this);
}
TErreur* TNetFichier::ApresEcriture() {
    Notifier(EvenementsReseau().ApresEcriture, this);
    return nullptr;
}

TErreur* TNetFichier::VerifierDonnees() {
    try {
        // Each data object compares itself with the file through the current formatter; the first
        // mismatch is answered.
        for (TCustomNetDonnee* d : Donnees)
            if (TErreur* e = d->VerifierFichier(Formatter)) return e;
    } catch (const std::exception& e) {
        return ErreurAvec(NomFichier + " : Erreur de vérification", TErreur::Creer(e.what()));
    }
    return nullptr;
}

void TNetFichier::AvantVerification() {
    Notifier(EvenementsReseau().AvantVerification, this);
}
TErreur* TNetFichier::ApresVerification() {
    Notifier(EvenementsReseau().ApresVerification, this);
    return nullptr;
}

namespace {

// The first 16-bit word of the open stream (0 when it holds fewer than 2 bytes); the position is kept.
uint16_t PremierMot(TFichierReseau& F) {
    plateforme::TStream* flux = F.GetFlux();
    // A stream of 0 or 1 byte answers 0, which no formatter class recognises, so such a file reads
    // as an unknown format.
    if (flux->Size() <= 1) return 0;
    const int64_t position = flux->Position();
    uint8_t octets[2] = {0, 0};
    // Reads from the start wherever the stream stands, then restores the position so the formatter
    // begins where the caller left it.
    flux->SetPosition(0);
    const int64_t lus = flux->Read(octets, 2);
    flux->SetPosition(position);
    // A short read also answers 0 rather than a half-filled word.
    return lus == 2 ? DecoderFixe16(octets) : 0;
}

// The file's image, the next block of Source, or nullptr when its size is missing. Over a memory stream
// (the whole-base stream, inflated in memory) a with-size formatter's block is read in place: the same size
// read and the same checks as its LireFlux (a size that is negative or larger than what the stream holds
// raises EReadError before anything is allocated), then a view of the bytes, which copies them only if
// something writes to it. Any other source copies the block into a memory stream of its own.
std::unique_ptr<plateforme::TCustomMemoryStream> ImageBloc(IFormatter& Source) {
    auto* memoire = dynamic_cast<plateforme::TCustomMemoryStream*>(Source.GetFlux());
    // Requires the exact type, so a class derived from TBinaryFormatterWithSize, or a stream that
    // is not in memory, takes the copying path below.
    if (memoire != nullptr && typeid(Source) == typeid(TBinaryFormatterWithSize)) {
        auto& f = static_cast<TBinaryFormatterWithSize&>(Source);
        int32_t n = 0;
        // The base class's LireEntier reads the raw 4-byte size; fewer than 4 bytes answers
        // nullptr, which the caller reports as a missing block size.
        if (f.TBinaryFormatter::LireEntier(n) != 4) return nullptr;
        const int64_t position = memoire->Position();
        // Clamped at 0 so a position past the end cannot make the remaining count negative.
        const int64_t restants = std::max<int64_t>(0, memoire->Size() - position);
        // For example, a size of 1000000 with 8 bytes left raises here, before any memory is
        // taken.
        if (n < 0 || n > restants)
            throw plateforme::EReadError("Erreur de lecture du flux : taille de flux " + std::to_string(n) +
                                         " pour " + std::to_string(restants) + " octets restants");
        // A stream of 0 or 1 byte has no memory to point at.
        auto image = std::make_unique<plateforme::TMemoryViewStream>(
            n > 0 ? memoire->Memory() + position : nullptr, n);
        // Moves the source past the block so that its next read starts at the following block.
        memoire->Seek(n, plateforme::soCurrent);
        return image;
    }
    auto copie = std::make_unique<plateforme::TMemoryStream>();
    // A negative answer from LireFlux means the size itself was missing.
    if (Source.LireFlux(*copie) < 0) return nullptr;
    return copie;
}

}  // namespace

bool TNetFichier::PreparerLecture(IFormatter* Source, bool AvecErreur, const char* Titre, TErreur*& Erreur,
                                  std::unique_ptr<TFichierReseau>& Garde, bool& Ouvert) {
    Erreur = nullptr;
    Ouvert = false;
    if (Source != nullptr) {
        std::unique_ptr<plateforme::TCustomMemoryStream> image;
        try {
            image = ImageBloc(*Source);
        } catch (const std::exception& e) {
            Erreur = ErreurAvec(Titre, TErreur::Creer(e.what()));
            return false;
        }
        if (image == nullptr) {
            Erreur = ErreurAvec(Titre, TErreur::Creer("Flux tronqué : taille de bloc absente"));
            return false;
        }
        // An empty block is not an error: false with Erreur still nullptr makes Lire answer
        // nullptr, and the source has already moved past the 4-byte size.
        if (image->Size() == 0) return false;
        image->SetPosition(0);
        // The disk file, if open, is parked in Garde until TerminerLecture puts it back.
        Garde = std::move(FichierOuvert);
        // release hands the image to the new TFichierReseau; from here this function no longer
        // frees it.
        FichierOuvert = std::make_unique<TFichierReseau>(image.release(), ClasseFormatter, true);
        return true;
    }
    if (FichierOuvert) {
        // An open file is rewound so the header is read from byte 0; Ouvert stays false, so the
        // file is left open afterwards.
        FichierOuvert->SetPosition(0);
        return true;
    }
    // Without AvecErreur a file that cannot be opened answers false with no error, and the read is
    // quietly skipped.
    if (TErreur* e = Ouvrir(0, true)) {
        if (AvecErreur) Erreur = ErreurAvec(Titre, e);
        return false;
    }
    // Marks that this call opened the file, so TerminerLecture closes it again.
    Ouvert = true;
    return true;
}

void TNetFichier::TerminerLecture(IFormatter* Source, std::unique_ptr<TFichierReseau>& Garde, bool Ouvert) {
    if (Source != nullptr) {
        // Dropping the image's TFichierReseau and restoring the parked file in one move.
        FichierOuvert = std::move(Garde);
    } else if (Ouvert) {
        Fermer();
    }
}

TErreur* TNetFichier::Lire(IFormatter* Source, bool AvecErreur) {
    static constexpr const char* kTitre = "TNetFichier.Lire : Erreur de lecture";
    TErreur* erreur = nullptr;
    std::unique_ptr<TFichierReseau> garde;
    bool ouvert = false;
    if (!PreparerLecture(Source, AvecErreur, kTitre, erreur, garde, ouvert)) return erreur;
    // Fin's destructor runs on every return and exception after preparation succeeded, clearing
    // Formatter and then putting back or closing the stream; it is declared after garde, which it
    // refers to, so it runs while garde still exists.
    struct Fin {
        TNetFichier* f;
        IFormatter* s;
        std::unique_ptr<TFichierReseau>& g;
        bool o;
        ~Fin() {
            f->Formatter = nullptr;
            f->TerminerLecture(s, g, o);
        }
    } fin{this, Source, garde, ouvert};

    AvantLecture();
    // For example, the word 3339 picks the database formatter whatever Extension is, while 0 picks
    // none.
    TClasseNetFormatter classe = ClasseFormatterPourLire(PremierMot(*FichierOuvert), Extension);
    if (classe == nullptr) return TErreur::Creer("TNetFichier.Lire : Format de fichier inconnu");
    std::unique_ptr<TNetFormatter> formatter = classe->Creer(this);
    Formatter = formatter.get();
    // Each step runs only when the previous one answered nullptr; the first error is wrapped under
    // kTitre.
    TErreur* e = LireEnteteFichier();
    if (e == nullptr) e = LireDonnees();
    if (e == nullptr) e = LireCommandes();
    if (e == nullptr) e = ApresLecture();
    // Cleared here, before the local formatter is destroyed at the end of the scope, so Formatter
    // never points at a freed formatter.
    Formatter = nullptr;
    return e != nullptr ? ErreurAvec(kTitre, e) : nullptr;
}

TErreur* TNetFichier::Ecrire(IFormatter* Destination) {
    static constexpr const char* kTitre = "TNetFichier.Ecrire : Erreur sur écriture";
    std::unique_ptr<TFichierReseau> garde;
    bool etaitOuvert = false;
    plateforme::TMemoryStream* memoire = nullptr;
    if (Destination != nullptr) {
        // The open file is parked and the pass writes into a fresh memory stream, which is later
        // sent to Destination as one block.
        garde = std::move(FichierOuvert);
        auto m = std::make_unique<plateforme::TMemoryStream>();
        memoire = m.get();
        FichierOuvert = std::make_unique<TFichierReseau>(m.release(), ClasseFormatter, true);
    } else {
        // Creer closes and re-creates the file anyway; this flag decides whether the new file
        // stays open afterwards (it does only if one was open before).
        etaitOuvert = FichierOuvert != nullptr;
        Creer();
    }
    TErreur* e = nullptr;
    std::unique_ptr<TNetFormatter> formatter;
    try {
        AvantEcriture();
        // The class is chosen from the file itself: for example, the base file with extension
        // ".krn" takes the database formatter, while a control file ".SMP" finds none.
        TClasseNetFormatter classe = ClasseFormatterPourEcrire(this);
        if (classe == nullptr) {
            e = TErreur::Creer("TNetFichier.Ecrire : Aucune classe d'écriture trouvée");
        } else {
            formatter = classe->Creer(this);
            Formatter = formatter.get();
            e = EcrireEntete();
            if (e == nullptr) e = EcrireDonnees();
            if (e == nullptr) e = ApresEcriture();
            // The file's formatter does not raise on a short write (a full disk): the failure it kept is
            // raised here, so that a truncated file is never reported as written.
            if (e == nullptr && Destination == nullptr && FichierOuvert != nullptr &&
                FichierOuvert->Formatter() != nullptr)
                FichierOuvert->Formatter()->Terminer();
            if (e != nullptr) e = ErreurAvec(kTitre, e);
        }
    } catch (const std::exception& ex) {
        e = ErreurAvec(kTitre, TErreur::Creer(ex.what()));
    }
    // Formatter is cleared before the formatter it points at is freed.
    Formatter = nullptr;
    formatter.reset();
    if (Destination != nullptr) {
        try {
            // The block is sent even after a failed pass; an exception from EcrireFlux is reported
            // only when no earlier error exists.
            Destination->EcrireFlux(*memoire);
        } catch (const std::exception& ex) {
            if (e == nullptr) e = ErreurAvec(kTitre, TErreur::Creer(ex.what()));
        }
        // The parked file comes back and the memory stream's TFichierReseau is dropped.
        FichierOuvert = std::move(garde);
    } else if (!etaitOuvert) {
        Fermer();
    }
    return e;
}

TErreur* TNetFichier::Verifier(IFormatter* Source) {
    static constexpr const char* kTitre = "TNetFichier.Verifier : Erreur de lecture";
    TErreur* erreur = nullptr;
    std::unique_ptr<TFichierReseau> garde;
    bool ouvert = false;
    // AvecErreur is false here, so a file that cannot be opened answers nullptr rather than an
    // error.
    if (!PreparerLecture(Source, false, kTitre, erreur, garde, ouvert)) return erreur;
    AvantVerification();
    TErreur* e = nullptr;
    TClasseNetFormatter classe = ClasseFormatterPourLire(PremierMot(*FichierOuvert), Extension);
    if (classe == nullptr) {
        e = TErreur::Creer("TNetFichier.Verifier : Format de fichier inconnu");
    } else {
        std::unique_ptr<TNetFormatter> formatter = classe->Creer(this);
        Formatter = formatter.get();
        e = VerifierEntete();
        if (e == nullptr) e = VerifierDonnees();
        if (e == nullptr) e = ApresVerification();
        if (e != nullptr) e = ErreurAvec(kTitre, e);
        Formatter = nullptr;
    }
    // Puts back a parked file or closes one opened here.
    TerminerLecture(Source, garde, ouvert);
    // Without a source the file is then closed in every case, including when it was open before
    // the call.
    if (Source == nullptr) Fermer();
    return e;
}

// The base file has no parameters: reading and writing them succeed without touching the stream.
TErreur* TNetFichierParametres::LireParametres(IFormatter*, int32_t) {
    return nullptr;
}
TErreur* TNetFichierParametres::EcrireParametres(IFormatter*, int32_t) {
    return nullptr;
}

TErreur* TNetFichierParametres::LireParametresDuFichier() {
    // Does nothing for a file without parameters or a closed file.
    if (!AvecParametres || !FichierOuvert) return nullptr;
    // 2147483647 is the largest Int32, so the read itself imposes no limit.
    return LireParametres(FichierOuvert.get(), 2147483647);
}

TErreur* TNetFichierParametres::EcrireParametresDansFichier() {
    if (!AvecParametres || !FichierOuvert) return nullptr;
    // Writing rewinds to the section at byte 0; reading starts from the stream's current position.
    FichierOuvert->SetPosition(0);
    return EcrireParametres(FichierOuvert.get(), 2147483647);
}
