#include "clientserver/codec/trace_simple.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "clientserver/codec/horloge.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/fichier_en_ajout.h"
#include "platform/files/magasin_reglages.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/non_detruit.h"
#include "platform/text/texte_cp1252.h"

namespace {

// The process-wide list. It outlives static destruction, and so do the traces left in it (the network
// trace among them): a communication destroyed at exit may still write its deactivation lines.
struct ListeTraces {
    std::mutex verrou;
    std::vector<TTraceSimple*> traces;
};

ListeTraces& Liste() {
    static plateforme::TNonDetruit<ListeTraces> liste;
    return *liste;
}

}  // namespace

TTraceSimple::TTraceSimple(std::string Nom, bool LignesEtat, bool Horodatage, std::string NomFichier)
    : nom_(std::move(Nom)),
      fichier_(std::move(NomFichier)),
      lignesEtat_(LignesEtat),
      horodatage_(Horodatage) {
    ListeTraces& l = Liste();
    std::lock_guard<std::mutex> v(l.verrou);
    l.traces.push_back(this);
}

TTraceSimple::~TTraceSimple() {
    niveau_.store(0);
    ListeTraces& l = Liste();
    std::lock_guard<std::mutex> v(l.verrou);
    l.traces.erase(std::remove(l.traces.begin(), l.traces.end(), this), l.traces.end());
}

std::vector<TTraceSimple*> TTraceSimple::Traces() {
    ListeTraces& l = Liste();
    std::lock_guard<std::mutex> v(l.verrou);
    return l.traces;
}

void TTraceSimple::SetNiveau(int Niveau) {
    if (Niveau == niveau_.load()) return;
    niveau_.store(Niveau);
    if (Niveau >= 1 && lignesEtat_)
        TracerFormat(
            "Trace activ\xE9"
            "e (%d).",
            {Niveau}, Niveau);
}

std::string TTraceSimple::NomFichier() {
    std::lock_guard<std::mutex> v(verrou_);
    return fichier_;
}

void TTraceSimple::DefinirNomFichier(std::string NomFichier) {
    std::lock_guard<std::mutex> v(verrou_);
    fichier_ = std::move(NomFichier);
}

void TTraceSimple::Indenter() noexcept {
    indentation_.fetch_add(2);
}

void TTraceSimple::Desindenter() noexcept {
    int i = indentation_.load();
    while (i >= 2 && !indentation_.compare_exchange_weak(i, i - 2)) {
    }
}

void TTraceSimple::Tracer(std::string_view Texte, int NiveauLigne) {
    if (!EstActif(NiveauLigne)) return;
    Ecrire(Texte);
}

void TTraceSimple::TracerFormat(std::string_view Format, std::initializer_list<TArgumentFormat> Arguments,
                                int NiveauLigne) {
    if (!EstActif(NiveauLigne)) return;
    Ecrire(FormaterTexte(Format, Arguments));
}

void TTraceSimple::TracerEtat(std::string_view Texte, bool Option, int NiveauLigne) {
    if (Option) Tracer(Texte, NiveauLigne);
}

void TTraceSimple::Ecrire(std::string_view texte) {
    std::string ligne;
    if (horodatage_) ligne = TexteDateHeureSecondes(MaintenantDateHeure()) + " : ";
    ligne.append(static_cast<std::size_t>(Indentation()), ' ');
    ligne.append(texte);
    ligne += "\r\n";

    std::lock_guard<std::mutex> v(verrou_);
    namespace fs = std::filesystem;
    const fs::path chemin(fichier_);
    std::string raison;
    // The file is reached through trusted links only (platform/files/chemin_fiable.h): another account's
    // link planted at its name or on its way is refused and said, never written through. A missing file and
    // its folders are made as every file and folder of the program: a superuser's window tracing in a
    // service's folder leaves them to the folder's account (proprietaire_herite.h). A last line cut short
    // (a full disk, a kill) is ended first, so that this one starts on its own (fichier_en_ajout.h).
    plateforme::TFichierEnAjout fichier;
    bool vide = false;
    int erreur = fichier.Ouvrir(fichier_, vide);
    if ((erreur == ENOENT || erreur == ENOTDIR) && chemin.has_parent_path()) {
        std::string refus;
        if (const int e = plateforme::CreerDossiersHerites(chemin.parent_path().string(), &refus))
            raison = "dossier impossible à créer (" +
                     (refus.empty() ? std::string(std::strerror(e)) : refus) + ")";
        else
            erreur = fichier.Ouvrir(fichier_, vide);
    }
    if (raison.empty() && erreur != 0)
        raison = "ouverture impossible (" +
                 (fichier.Refus().empty() ? std::string(std::strerror(erreur)) : fichier.Refus()) + ")";
    if (raison.empty() && fichier.Ecrire(ligne) != 0) raison = "écriture incomplète";
    // A lost line is reported once for a run of losses: a full disk would otherwise report every line. The
    // text is UTF-8, as the system's reason and the file name are.
    if (!raison.empty() && !enEchec_)
        SignalerErreur("Trace " + nom_, "ligne perdue dans " + fichier_ + " : " + raison);
    enEchec_ = !raison.empty();
}

std::string NomFichierTraceReseau(std::string_view CheminExecutable, std::string_view DossierProgramme) {
    const std::filesystem::path exe(CheminExecutable);
    std::string nom = exe.stem().string();
    if (nom.empty()) nom = "programme";
    std::string dossier(DossierProgramme);
    if (!dossier.empty() && dossier.back() != '/') dossier += '/';
    return dossier + nom + std::string(kExtensionTraceReseau);
}

TTraceSimple& TraceReseau() {
    // Created once and kept to the end of the process.
    static TTraceSimple* trace = [] {
        auto* t = new TTraceSimple(
            "Reseau", true, true,
            NomFichierTraceReseau(plateforme::CheminExecutable(), plateforme::DossierProgramme()));
        t->SetNiveau(LireNiveauTrace(kNomNiveauTraceReseau));
        return t;
    }();
    return *trace;
}

void RelireNiveauTraceReseau() {
    TraceReseau().SetNiveau(LireNiveauTrace(kNomNiveauTraceReseau));
}

int LireNiveauTrace(std::string_view Nom) {
    std::string refus;
    // Any value of the double word: from kNiveauTraceMax up, everything is written.
    const auto niveau = plateforme::LireEntierBorneReglage(plateforme::EPorteeReglages::Machine,
                                                           kCleNiveauTraces, Nom, 0, 0xFFFFFFFF, 0, refus);
    if (!refus.empty()) SignalerErreurUneFois("Reglages", plateforme::Cp1252VersUtf8(refus));
    return static_cast<int>(std::min<std::int64_t>(niveau, kNiveauTraceMax));
}
