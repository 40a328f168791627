/*
 * Keeps the base parameters in one process-wide TParametresBase. Each setter compares first and
 * returns false when nothing differs; otherwise it calls ExecuterReglage with one lambda that
 * builds the request payload and one that stores the value and sets Modifie. The backup, archive
 * and export records encode to fixed little-endian layouts with padding, and each Decoder reads
 * the same offsets back. ExecuterRequete and ExecuterRequeteJoursOuvres apply pushed payloads by
 * raising the local flag, calling the same setters, then lowering it.
 */
#include "timetable/parameters/parametres_base.h"

#include <cmath>

#include "clientserver/codec/horloge.h"
#include "clientserver/data/net_base.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/octets_bloc.h"
#include "timetable/reference/familles.h"
#include "timetable/reference/jours_feries.h"

namespace {

// The folder of network base 0's file, then the translated sub-folder and the file's name without
// extension.
std::string DossierParDefaut(std::string_view Cle, std::string_view Defaut) {
    // With no base 0 the path is empty and only the translated sub-folder is returned. For
    // dir\base.ext the result is dir\, then the sub-folder, then base.
    const TNetBase* base = NetBaseZero();
    std::string chemin = base != nullptr ? base->NomBase : std::string();
    const std::size_t barre = chemin.find_last_of("\\/");
    const std::string dossier = barre == std::string::npos ? std::string() : chemin.substr(0, barre + 1);
    std::string nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    // Only the last dot is cut, so a.b.ext keeps the name a.b.
    const std::size_t point = nom.find_last_of('.');
    if (point != std::string::npos) nom.erase(point);
    return dossier + TexteTraduit(Cle, Defaut) + nom;
}

// Only the first 255 characters count, matching ChaineCourte(255). Two folders that differ only
// past that point store identically.
bool EncodeTexteEgal(const std::string& a, const std::string& b) {
    return a.substr(0, 255) == b.substr(0, 255);
}

}  // namespace

bool DatesEgales(TDateHeure A, TDateHeure B) {
    // Two times are equal when less than one millisecond apart; a day holds 86,400,000 ms.
    return std::fabs(A - B) * 86400000.0 < 1.0;
}

TDateHeure MaintenantParametres() {
    return DateHeureALaSeconde(MaintenantDateHeure());
}

// Layout: flag byte, 3 zero bytes, Int32 interval, length byte plus 255 text bytes, then the
// 8-byte date, 272 bytes in all.
std::vector<std::uint8_t> TSauvegarde::Encoder() const {
    TEcrivainBloc e;
    e.Octet(Actif);
    e.Zeros(3);
    e.Entier(Intervalle);
    e.ChaineCourte(255, Dossier);
    e.DateHeure(Prochaine);
    return std::move(e.Octets);
}

// Reads Taille bytes from p, so the caller must supply at least that many. The padding bytes are
// skipped without being checked.
TSauvegarde TSauvegarde::Decoder(const std::uint8_t* p) {
    TLecteurBloc l(p, Taille);
    TSauvegarde s;
    l.Octet(s.Actif);
    l.Sauter(3);
    l.Entier(s.Intervalle);
    l.ChaineCourte(255, s.Dossier);
    l.DateHeure(s.Prochaine);
    return s;
}

bool TSauvegarde::Egale(const TSauvegarde& A) const {
    return Actif == A.Actif && Intervalle == A.Intervalle && EncodeTexteEgal(Dossier, A.Dossier) &&
           DatesEgales(Prochaine, A.Prochaine);
}

// Layout: flag byte, 7 padding bytes, 8-byte hour, Int32 interval, 256-byte folder field, 4
// padding bytes, then the 8-byte next date, 288 bytes in all.
std::vector<std::uint8_t> TArchivage::Encoder() const {
    TEcrivainBloc e;
    e.Octet(Actif);
    e.Zeros(7);
    e.DateHeure(Heure);
    e.Entier(Intervalle);
    e.ChaineCourte(255, Dossier);
    e.Zeros(4);
    e.DateHeure(Prochaine);
    return std::move(e.Octets);
}

TArchivage TArchivage::Decoder(const std::uint8_t* p) {
    TLecteurBloc l(p, Taille);
    TArchivage a;
    l.Octet(a.Actif);
    l.Sauter(7);
    l.DateHeure(a.Heure);
    l.Entier(a.Intervalle);
    l.ChaineCourte(255, a.Dossier);
    l.Sauter(4);
    l.DateHeure(a.Prochaine);
    return a;
}

bool TArchivage::Egale(const TArchivage& A) const {
    return Actif == A.Actif && DatesEgales(Heure, A.Heure) && Intervalle == A.Intervalle &&
           EncodeTexteEgal(Dossier, A.Dossier) && DatesEgales(Prochaine, A.Prochaine);
}

// Layout: 256-byte text field, two bytes, 6 padding bytes, 8-byte hour, Int32 count, one byte,
// then 3 trailing zeros, 280 bytes in all. Decoder stops before the trailing zeros, since nothing
// follows them.
std::vector<std::uint8_t> TExport::Encoder() const {
    TEcrivainBloc e;
    e.ChaineCourte(255, Texte);
    e.Octet(Drapeau);
    e.Octet(Octet);
    e.Zeros(6);
    e.DateHeure(Heure);
    e.Entier(Nombre);
    e.Octet(Dernier);
    e.Zeros(3);
    return std::move(e.Octets);
}

TExport TExport::Decoder(const std::uint8_t* p) {
    TLecteurBloc l(p, Taille);
    TExport x;
    l.ChaineCourte(255, x.Texte);
    l.Octet(x.Drapeau);
    l.Octet(x.Octet);
    l.Sauter(6);
    l.DateHeure(x.Heure);
    l.Entier(x.Nombre);
    l.Octet(x.Dernier);
    return x;
}

bool TExport::Egale(const TExport& A) const {
    return EncodeTexteEgal(Texte, A.Texte) && Drapeau == A.Drapeau && Octet == A.Octet &&
           DatesEgales(Heure, A.Heure) && Nombre == A.Nombre && Dernier == A.Dernier;
}

TParametresBase::TParametresBase()
    : JoursOuvres(std::make_unique<TJoursOuvres>(true)),
      JoursOuvresConversion(std::make_unique<TJoursOuvres>(false)) {
    // The defaults depend on the clock and on network base 0's file name at the moment
    // ParametresBase is first used.
    const TDateHeure maintenant = MaintenantParametres();
    PremiereDate = TJourZR::DateDuJour(1, maintenant);
    Sauvegarde = SauvegardeParDefaut();
    Archivage = ArchivageParDefaut();
}

TSauvegarde TParametresBase::SauvegardeParDefaut() {
    TSauvegarde s;
    s.Dossier = DossierParDefaut("EcrArchivageEtSauvegardeRepSauvegarde", "Sauvegardes\\");
    // The next backup is now plus Intervalle hours: an interval of 6 adds 0.25 of a day.
    s.Prochaine = MaintenantParametres() + s.Intervalle / 24.0;
    return s;
}

TArchivage TParametresBase::ArchivageParDefaut() {
    TArchivage a;
    a.Dossier = DossierParDefaut("EcrArchivageEtSauvegardeRepArchive", "Archives\\");
    const TDateHeure maintenant = MaintenantParametres();
    // The next archive is today at Heure. If that moment is not later than now, it moves to the
    // same hour tomorrow.
    a.Prochaine = static_cast<TDateHeure>(JoursDe(maintenant)) + a.Heure;
    if (!(a.Prochaine > maintenant)) a.Prochaine += 1;
    return a;
}

bool TParametresBase::DefinirPremiereDate(TDateHeure Date, bool Local_) {
    // Dates within a millisecond of the current one return false without calling ExecuterReglage.
    if (DatesEgales(Date, PremiereDate)) return false;
    return ExecuterReglage(
        kCodePremiereDate, Local_ || Local,
        [Date] {
            TEcrivainBloc e;
            e.DateHeure(Date);
            TRequeteTraitement r;
            r.Donnees = std::move(e.Octets);
            return r;
        },
        [this, Date] {
            PremiereDate = Date;
            // The past weeks are cleared, because MettreAJourSemainesPassees numbers them from
            // PremiereDate.
            SemainesPassees = TypeDomaineHebdomadaire{};
            Modifie = true;
            // The public holidays limited to the new year (operation 0x80090500).
            if (!ModificationsParRequetes()) LimiterJoursFeries(DerniereDate(), PremiereDate);
        });
}

bool TParametresBase::DefinirSemainesPassees(const TypeDomaineHebdomadaire& Semaines, bool Local_) {
    if (Semaines == SemainesPassees) return false;
    return ExecuterReglage(
        kCodeSemainesPassees, Local_ || Local,
        [Semaines] {
            TRequeteTraitement r;
            r.Donnees.assign(Semaines.Octets.begin(), Semaines.Octets.end());
            return r;
        },
        [this, Semaines] {
            SemainesPassees = Semaines;
            Modifie = true;
        });
}

// This is the shared path of the one-byte options. Attente becomes the request's AfficherAttente,
// and Apres runs after the byte is stored.
bool TParametresBase::DefinirOctet(TypeCodeTraitement Code, std::uint8_t& Champ, std::uint8_t Valeur,
                                   bool Local_, bool Attente, const std::function<void()>& Apres) {
    if (Champ == Valeur) return false;
    return ExecuterReglage(
        Code, Local_ || Local,
        [Valeur, Attente] {
            TRequeteTraitement r;
            r.Donnees = {Valeur};
            r.AfficherAttente = Attente;
            return r;
        },
        [this, &Champ, Valeur, &Apres] {
            Champ = Valeur;
            Modifie = true;
            if (Apres) Apres();
        });
}

bool TParametresBase::DefinirAjoutSemainesRessources(std::uint8_t Valeur, bool Local_) {
    return DefinirOctet(kCodeAjoutSemainesRessources, AjoutSemainesRessources, Valeur, Local_, false);
}

bool TParametresBase::DefinirOption0700(std::uint8_t Valeur, bool Local_) {
    return DefinirOctet(kCodeOption0700, Option0700, Valeur, Local_, true);
}

bool TParametresBase::DefinirOption0b00(std::uint8_t Valeur, bool Local_) {
    return DefinirOctet(kCodeOption0b00, Option0b00, Valeur, Local_, true);
}

bool TParametresBase::DefinirOption0d00(std::uint8_t Valeur, bool Local_) {
    return DefinirOctet(kCodeOption0d00, Option0d00, Valeur, Local_, false);
}

bool TParametresBase::DefinirOptionCFA(std::uint8_t Valeur, bool Local_) {
    return DefinirOctet(kCodeOptionCFA, OptionCFA, Valeur, Local_, false, [] {
        const TNetBase* base = NetBaseZero();
        // The families (0x800b0000) and sub-families (0x800c0000) reset for the new flag.
        if (base != nullptr && base->ControleFichier() != nullptr && !base->AEtat(EB_Chargement)) {
            ReinitialiserFamilles();
            ReinitialiserSousFamilles();
        }
    });
}

bool TParametresBase::DefinirExport(const TExport& Valeur, bool Local_) {
    if (Valeur.Egale(Export)) return false;
    return ExecuterReglage(
        kCodeExport, Local_ || Local,
        [Valeur] {
            TRequeteTraitement r;
            r.Donnees = Valeur.Encoder();
            return r;
        },
        [this, Valeur] {
            Export = Valeur;
            Modifie = true;
        });
}

bool TParametresBase::DefinirSauvegarde(const TSauvegarde& Valeur, bool Local_) {
    if (Valeur.Egale(Sauvegarde)) return false;
    return ExecuterReglage(
        kCodeSauvegarde, Local_ || Local,
        [Valeur] {
            TRequeteTraitement r;
            r.Donnees = Valeur.Encoder();
            return r;
        },
        [this, Valeur] {
            Sauvegarde = Valeur;
            Modifie = true;
        });
}

bool TParametresBase::DefinirArchivage(const TArchivage& Valeur, bool Local_) {
    if (Valeur.Egale(Archivage)) return false;
    return ExecuterReglage(
        kCodeArchivage, Local_ || Local,
        [Valeur] {
            TRequeteTraitement r;
            r.Donnees = Valeur.Encoder();
            return r;
        },
        [this, Valeur] {
            Archivage = Valeur;
            Modifie = true;
        });
}

bool TParametresBase::ExecuterRequete(TypeCodeTraitement Code, const std::uint8_t* Donnees,
                                      std::uint32_t Taille) {
    // The first switch only sizes the payload. Unknown codes return false, and a payload shorter
    // than its code needs is refused before any state changes.
    std::uint32_t attendu = 0;
    switch (Code) {
        case kCodePremiereDate:
            attendu = 8;
            break;
        case kCodeSemainesPassees:
            attendu = 7;
            break;
        case kCodeAjoutSemainesRessources:
        case kCodeOption0700:
        case kCodeOption0b00:
        case kCodeOption0d00:
        case kCodeOptionCFA:
            attendu = 1;
            break;
        case kCodeExport:
            attendu = TExport::Taille;
            break;
        case kCodeSauvegarde:
            attendu = TSauvegarde::Taille;
            break;
        case kCodeArchivage:
            attendu = TArchivage::Taille;
            break;
        default:
            return false;
    }
    if (Donnees == nullptr || Taille < attendu) return false;
    // Local is switched on around the setters and always set back to false afterwards, whatever it
    // was before.
    SetLocal(true);
    TLecteurBloc l(Donnees, Taille);
    switch (Code) {
        case kCodePremiereDate: {
            double d = 0;
            l.DateHeure(d);
            DefinirPremiereDate(d, true);
            break;
        }
        case kCodeSemainesPassees: {
            TypeDomaineHebdomadaire s;
            // Seven bytes form the week set, matching the size required above.
            l.Brut(s.Octets.data(), 7);
            DefinirSemainesPassees(s, true);
            break;
        }
        case kCodeAjoutSemainesRessources:
            DefinirAjoutSemainesRessources(Donnees[0], true);
            break;
        case kCodeOption0700:
            DefinirOption0700(Donnees[0], true);
            break;
        case kCodeOption0b00:
            DefinirOption0b00(Donnees[0], true);
            break;
        case kCodeOption0d00:
            DefinirOption0d00(Donnees[0], true);
            break;
        case kCodeOptionCFA:
            DefinirOptionCFA(Donnees[0], true);
            break;
        case kCodeExport:
            DefinirExport(TExport::Decoder(Donnees), true);
            break;
        case kCodeSauvegarde:
            DefinirSauvegarde(TSauvegarde::Decoder(Donnees), true);
            break;
        case kCodeArchivage:
            DefinirArchivage(TArchivage::Decoder(Donnees), true);
            break;
        default:
            break;
    }
    SetLocal(false);
    // True means the code was recognised and sized, even when the setter found the value unchanged
    // and did nothing.
    return true;
}

void TParametresBase::SetModifie(bool Valeur) {
    Modifie = Valeur;
    // Clearing Modifie also clears the working days' flag; setting it leaves that flag as it was.
    if (!Valeur) JoursOuvres->Modifie = false;
}

void TParametresBase::SetLocal(bool Valeur) {
    Local = Valeur;
    JoursOuvres->Local = Valeur;
}

void TParametresBase::MettreAJourSemainesPassees() {
    const std::int32_t n = TMethodesCalendrier::NumeroSemaine(false, PremiereDate, MaintenantParametres());
    // A week number of zero or less changes nothing. Otherwise weeks 0 to n-1 are added, capped at
    // 53: n = 3 adds weeks 0, 1 and 2.
    if (n <= 0) return;
    TypeDomaineHebdomadaire s = SemainesPassees;
    for (std::int32_t w = 0; w < (n < 53 ? n : 53); ++w)
        s.Inclure(w);
    DefinirSemainesPassees(s, false);
}

bool TParametresBase::DefinirJoursOuvres(std::uint8_t Ensemble) {
    const bool change = JoursOuvres->DefinirJours(Ensemble);
    TGrille& g = Grille();
    // The grid's day counts follow the set's count even when DefinirJours reports no change.
    // Places per week are not recomputed here.
    g.JoursOuvres = JoursOuvres->NombreJours();
    g.DernierJourOuvre = g.JoursOuvres - 1;
    return change;
}

TParametresBase& ParametresBase() {
    static TParametresBase parametres;
    return parametres;
}

bool ExecuterRequeteJoursOuvres(std::uint32_t Code, std::uint32_t, std::uint32_t Taille,
                                const std::uint8_t* Donnees) {
    // Only the working-days code with at least one byte is accepted, and the second argument is
    // ignored.
    if (Code != kCodeDefinirJoursOuvres || Donnees == nullptr || Taille < 1) return false;
    TParametresBase& pb = ParametresBase();
    // Only the working days' Local is raised, not the whole object's, and it is lowered again
    // afterwards.
    pb.JoursOuvres->Local = true;
    pb.DefinirJoursOuvres(Donnees[0]);
    pb.JoursOuvres->Local = false;
    return true;
}
