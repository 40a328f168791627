#include "clientserver/codec/trace_simple.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "clientserver/codec/horloge.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/dossier_programme.h"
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
    std::error_code erreur;
    const fs::path chemin(fichier_);
    std::string raison;
    if (!fs::exists(chemin, erreur)) {
        // Made as every file and folder of the program: a superuser's window tracing in a service's folder
        // leaves them to the folder's account (proprietaire_herite.h).
        if (chemin.has_parent_path()) {
            if (const int e = plateforme::CreerDossiersHerites(chemin.parent_path().string()))
                raison = "dossier impossible à créer (" + std::string(std::strerror(e)) + ")";
        }
        if (raison.empty()) plateforme::CreerFichierHerite(fichier_);  // else the open below says why
    }
    if (raison.empty()) {
        // A last line cut short (a full disk, a kill) is ended first, so that this one starts on its own.
        {
            std::ifstream existant(chemin, std::ios::binary | std::ios::ate);
            char dernier = '\n';
            if (existant && existant.tellg() > 0 && existant.seekg(-1, std::ios::end).get(dernier) &&
                dernier != '\n')
                ligne.insert(0, "\r\n");
        }
        std::ofstream f(chemin, std::ios::binary | std::ios::app);
        if (!f) {
            raison = "ouverture impossible";
        } else {
            f.write(ligne.data(), static_cast<std::streamsize>(ligne.size()));
            f.close();
            if (!f) raison = "écriture incomplète";
        }
    }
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
