/*
 * TCustomTraceur builds one line per call: optional counter and timestamp, then indentation by
 * level, then the text and CR LF. It writes the line to a file, or to a memory stream when there
 * is no file name or the file cannot be created. A write failure is reported through
 * SignalerErreur, once per run of losses. The line is then handed to OnTrace and returned, so
 * callers can concatenate the text of a dump.
 */
#include "foundation/trace/traceur.h"

#include <cstdio>
#include <ctime>

#include "foundation/results/puits_erreurs.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"
#include "platform/heure_locale.h"

TV_DEFINIR_CLASSE(TCustomTraceur, TObject)

TCustomTraceur::TCustomTraceur(const std::string& NomFichier) {
    if (!NomFichier.empty()) {
        try {
            // fmCreate empties an existing file, so that no tail of an earlier, longer trace is left behind.
            Flux_ = std::make_unique<plateforme::TFileStream>(
                NomFichier, plateforme::fmCreate | plateforme::fmShareDenyWrite);
        } catch (const plateforme::EStreamError& e) {
            ErreurFichier_ = e.what();
            // The file error's text is UTF-8, and so is what is added to it.
            SignalerErreur("Trace", ErreurFichier_ + " (les lignes restent en mémoire)");
        }
    }
    // Either no file name was given or creating the file failed; from then on, the lines are kept
    // in memory.
    if (!Flux_) {
        Flux_ = std::make_unique<plateforme::TMemoryStream>();
        EnMemoire_ = true;
    }
}

TCustomTraceur::~TCustomTraceur() = default;

THorodatage TCustomTraceur::Maintenant() const {
    // When set, Horloge_ replaces the system clock, for example to give fixed timestamps.
    if (Horloge_) return Horloge_();
    const std::tm local = plateforme::HeureLocale(std::time(nullptr));
    // std::tm counts months from 0 and years from 1900, hence the + 1 and the + 1900.
    return THorodatage{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                       local.tm_hour, local.tm_min,     local.tm_sec};
}

std::string TCustomTraceur::TracerLigne(std::string_view Texte) {
    // An inactive tracer or an empty text counts nothing, writes nothing and returns empty.
    if (!Actif || Texte.empty()) return {};
    // The increment is done in unsigned so that it wraps instead of overflowing: after INT32_MAX
    // comes INT32_MIN.
    Compteur_ = static_cast<int32_t>(static_cast<uint32_t>(Compteur_) + 1u);
    std::string ligne;
    char tampon[64];
    if (AvecCompteur) {
        std::snprintf(tampon, sizeof tampon, "[ %5d ] ", Compteur_);
        ligne += tampon;
    }
    if (AvecHorodatage) {
        const THorodatage h = Maintenant();
        // Each field is cut to two digits by % 100. The year formula keeps negative years in
        // 0..99: 2024 gives 24, and -1 gives 99.
        std::snprintf(tampon, sizeof tampon, "%02d/%02d/%02d %02d:%02d:%02d | ", h.Jour % 100, h.Mois % 100,
                      ((h.Annee % 100) + 100) % 100, h.Heure % 100, h.Minute % 100, h.Seconde % 100);
        ligne += tampon;
    }
    // The product is taken in 64 bits so a large level cannot overflow it; a level or width of 0
    // or less means no indentation.
    const int64_t espaces = static_cast<int64_t>(Niveau_) * EspacesParNiveau;
    if (espaces <= 0) {
        ligne += Texte;
    } else {
        const std::string retrait(static_cast<size_t>(espaces), ' ');
        ligne += retrait;
        size_t debut = 0;
        // Each embedded CR LF is followed by the indentation again: at 2 spaces, "a\r\nb" becomes
        // "  a\r\n  b".
        for (size_t crlf; (crlf = Texte.find("\r\n", debut)) != std::string_view::npos; debut = crlf + 2) {
            ligne += Texte.substr(debut, crlf + 2 - debut);
            ligne += retrait;
        }
        ligne += Texte.substr(debut);
    }
    ligne += "\r\n";

    const auto taille = static_cast<int64_t>(ligne.size());
    // With a memory limit, the stream is cleared before a line that would push it past the limit,
    // so that line starts a fresh buffer.
    if (EnMemoire_ && LimiteMemoire_ > 0 && Flux_->Position() + taille > LimiteMemoire_)
        static_cast<plateforme::TMemoryStream&>(*Flux_).Clear();
    // A line the file took only in part (a full disk) is ended before the next one, which stays apart.
    const std::string ecrite = LigneCoupee_ ? "\r\n" + ligne : std::string();
    const std::string_view octets = LigneCoupee_ ? std::string_view(ecrite) : std::string_view(ligne);
    const int64_t ecrits = Flux_->Write(octets.data(), static_cast<int64_t>(octets.size()));
    // The next line is prefixed with CR LF whenever this write stopped before its final '\n'; a
    // write of 0 bytes or fewer leaves the flag as it was.
    if (ecrits > 0) LigneCoupee_ = octets[static_cast<size_t>(ecrits) - 1] != '\n';
    // A lost line is reported once for a run of losses: a full disk would otherwise report every line.
    if (ecrits != static_cast<int64_t>(octets.size())) {
        if (!EcritureEnEchec_)
            SignalerErreur("Trace", "écriture de la trace incomplète (ligne " + std::to_string(Compteur_) +
                                        ", " + std::to_string(ecrits < 0 ? 0 : ecrits) + " octets sur " +
                                        std::to_string(taille) + ")");
        EcritureEnEchec_ = true;
    } else {
        EcritureEnEchec_ = false;
    }
    // OnTrace and the caller receive the line itself, without any CR LF prefix added for a cut
    // line.
    if (OnTrace) OnTrace(this, ligne);
    return ligne;
}

// The kind of block is ignored; the opening is a plain line at the current level.
std::string TCustomTraceur::OuvrirBloc(std::string_view, std::string_view Texte) {
    return TracerLigne(Texte);
}

std::string TCustomTraceur::TracerFormat(std::string_view Format,
                                         std::initializer_list<TArgumentFormat> Arguments) {
    return TracerLigne(FormaterTexte(Format, Arguments));
}

// The closing of a block writes nothing here.
std::string TCustomTraceur::FermerBloc(std::string_view) {
    return {};
}

std::string TCustomTraceur::TracerValeur(std::string_view Nom, std::string_view Valeur) {
    std::string texte;
    texte.reserve(Nom.size() + 3 + Valeur.size());
    texte.append(Nom).append(" = ").append(Valeur);
    return TracerLigne(texte);
}
