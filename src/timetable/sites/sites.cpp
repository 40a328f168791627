/*
 * TSites is one instance, created on first use, that owns the sites and travel tables, their
 * operations and the site parameters. When ModificationsParRequetes holds, each operation sends a
 * request to the database server and positions the table on the number answered, leaving the local
 * rows as they were. Otherwise it changes the local tables, raises the counters and notes the
 * change for the replica. List forms go through ExecuterListe, which packs the network numbers of
 * the selected rows. ExecuterRequete takes the opposite path: it decodes requests of the three
 * families pushed by the server and calls the same operations. The parameters keep the raw bytes
 * last read beside the decoded record, so writing them back preserves the padding.
 */
#include "timetable/sites/sites.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/trace/trace_module.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/parcours_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/sites/used_sites.h"

TV_DEFINIR_CLASSE(TSites, TObject)

namespace {

// Null until ObtenirSites creates the instance; the destructor sets it back to null when that
// instance is deleted.
TSites*& Instance() {
    static TSites* instance = nullptr;
    return instance;
}

TypeArticleSite* LSite() {
    return USite::Ligne();
}
TypeArticleTrajetSite* LTrajet() {
    return UTrajetSite::Ligne();
}

// SiteParDefaut looks the default site up by this translated name on key 3, so the default site is
// whichever row carries that name.
std::string NomSiteParDefaut() {
    std::string nom;
    TraduireTexte("VelEtatNomSiteDefaut", 1252, nom);
    return nom;
}

std::string TexteTraitementEnCours() {
    std::string texte;
    TraduireTexte("VelConstTraitement_en_cours_...7", 1252, texte);
    return texte;
}

// Read from the current grid each time, so the default parameters follow the places per day in
// force when they are reset.
std::int32_t PlacesParJour() {
    return Grille().PlacesParJour;
}

std::int32_t& Compteur(std::int32_t Indice) {
    return CompteursTables()[static_cast<std::size_t>(Indice)];
}

// The wait window of the list forms: shown while more than one row is listed, advanced once per row.
class TAttenteListe {
  public:
    // A list of 0 or 1 rows shows no window. Otherwise the window's maximum is the row count.
    explicit TAttenteListe(std::uint32_t Nombre) : maximum_(static_cast<int>(Nombre)) {
        if (Nombre <= 1) return;
        fenetre_ =
            std::make_unique<plateforme::TKSSkinPatience>(nullptr, nullptr, 0, TexteTraitementEnCours());
        fenetre_->SetValeurMax(maximum_);
        fenetre_->Afficher();
    }
    ~TAttenteListe() {
        if (fenetre_) fenetre_->Masquer();
    }
    // The value never passes the maximum, even if Avancer is called more times than there are
    // rows.
    void Avancer() {
        if (fenetre_ && fenetre_->Valeur() < maximum_) fenetre_->SetValeur(fenetre_->Valeur() + 1);
    }

  private:
    int maximum_;
    std::unique_ptr<plateforme::TKSSkinPatience> fenetre_;
};

// Builds the 31-byte short-text form of the name, as the requests and network records carry it.
std::vector<std::uint8_t> Texte31(const std::string& Nom) {
    std::vector<std::uint8_t> d(31, 0);
    TTexteCourt<30> t;
    t.Affecter(Nom);
    t.Ecrire(d.data());
    return d;
}

std::vector<std::uint8_t> Entier4(std::int32_t v) {
    std::vector<std::uint8_t> d(4, 0);
    EncoderFixe32(d.data(), static_cast<std::uint32_t>(v));
    return d;
}

// The packed selection of the rows of a table: the prefix, then the network numbers of the listed records
// that exist as a number-list buffer (Int32 count, then the numbers).
std::vector<std::uint8_t> TamponAvecSelection(TypeTableXi Table, const std::uint8_t* Prefixe,
                                              std::size_t TaillePrefixe, const TypeListeNumeros& Liste) {
    // A record's network number is read from the first 4 bytes of the table's current buffer once
    // XiLireNumero has positioned it. Listed rows that are not found are skipped. For the list {1,
    // nord, 55}, the count is 2, followed by 40 and 80.
    std::vector<std::uint32_t> numeros;
    if (Table != nullptr) {
        XiSauverPointeur(Table);
        for (std::uint32_t i = 0; i < Liste.Nombre; ++i)
            if (XiLireNumero(Table, Liste.Elements[i]))
                numeros.push_back(DecoderFixe32(static_cast<const std::uint8_t*>(Table)));
        XiRestaurerPointeur(Table);
    }
    // The buffer holds the prefix, a 4-byte count, then 4 bytes per number. With a 31-byte name
    // prefix and 2 rows, that is 31 + 4 + 8 = 43 bytes.
    std::vector<std::uint8_t> tampon(TaillePrefixe + 4 + 4 * numeros.size(), 0);
    if (TaillePrefixe > 0) std::memcpy(tampon.data(), Prefixe, TaillePrefixe);
    EncoderFixe32(tampon.data() + TaillePrefixe, static_cast<std::uint32_t>(numeros.size()));
    for (std::size_t i = 0; i < numeros.size(); ++i)
        EncoderFixe32(tampon.data() + TaillePrefixe + 4 + 4 * i, numeros[i]);
    return tampon;
}

// The list form of a one-row operation: request mode sends Code with the prefix and the packed selection
// (and, for a deletion, rebuilds the list from the answer); local mode applies Operation to each listed
// row of Table.
bool ExecuterListe(TypeCodeTraitement Code, TypeTableXi Table, TypeListeNumeros& Liste,
                   const std::vector<std::uint8_t>& Prefixe, bool Suppression,
                   const std::function<bool()>& Operation) {
    // The guard spans the whole operation, including every per-row call made in local mode.
    TGardeTraitement garde(Code);
    if (ModificationsParRequetes()) {
        // The network numbers sent, with their record numbers, to read the answer back into the list.
        std::map<std::uint32_t, std::uint32_t> enregistrements;
        XiSauverPointeur(Table);
        for (std::uint32_t i = 0; i < Liste.Nombre; ++i)
            if (XiLireNumero(Table, Liste.Elements[i]))
                enregistrements[DecoderFixe32(static_cast<const std::uint8_t*>(Table))] = Liste.Elements[i];
        XiRestaurerPointeur(Table);
        const std::vector<std::uint8_t> donnees =
            TamponAvecSelection(Table, Prefixe.data(), Prefixe.size(), Liste);
        // Renames and value or colour changes are sent with the wait flag set to 1, and the answer
        // is not read. Success is only the sending call's nonzero result.
        if (!Suppression)
            return EnvoyerRequeteAuServeur(Code, 0, static_cast<std::int32_t>(donnees.size()), donnees.data(),
                                           1) != 0;
        std::vector<std::uint8_t> reponse;
        if (EnvoyerRequeteAuServeurAvecReponse(Code, 0, static_cast<std::int32_t>(donnees.size()),
                                               donnees.data(), 1, reponse) == 0)
            return false;
        TypeListeNumeros numeros;
        // If the answer cannot be read as a number list, the caller's list is still emptied and
        // false is returned.
        const bool lu = ListeNumerosLire(reponse.data(), reponse.size(), numeros) != nullptr;
        ListeNumerosVider(Liste);
        // An answered number that was not among those sent is dropped. The list then holds only
        // rows that were both sent and reported deleted.
        for (std::uint32_t i = 0; lu && i < numeros.Nombre; ++i) {
            const auto it = enregistrements.find(numeros.Elements[i]);
            if (it != enregistrements.end()) ListeNumerosInserer(it->second, Liste);
        }
        ListeNumerosLiberer(numeros);
        return lu;
    }
    bool resultat = true;
    TypeListeNumeros copie;
    // The rows are walked from a copy because a deletion empties Liste and refills it with only
    // the rows actually deleted.
    ListeNumerosCopier(Liste, copie);
    if (Suppression) ListeNumerosVider(Liste);
    {
        TAttenteListe attente(copie.Nombre);
        for (std::uint32_t i = 0; i < copie.Nombre; ++i) {
            const std::uint32_t numero = copie.Elements[i];
            // A row that cannot be read, or whose operation fails, makes the result false, but the
            // loop goes on with the remaining rows.
            if (!XiLireNumero(Table, numero) || !Operation()) {
                resultat = false;
            } else if (Suppression) {
                ListeNumerosInserer(numero, Liste);
            }
            attente.Avancer();
        }
    }
    ListeNumerosLiberer(copie);
    return resultat;
}

// Only the sites entry creates, releases, saves and restores; the travels entry does nothing
// beyond declaring, since TSites handles both tables.
void InstallerSites() {
    RoutinesTables()[kIndiceTableSites] = TRoutinesTable{
        &USite::Declarer, [] { ObtenirSites().CreerTables(); }, [] { ObtenirSites().LibererTables(); },
        [] { ObtenirSites().SauverCurseurs(); }, [] { ObtenirSites().RestaurerCurseurs(); }};
    // The sites unit creates, releases and saves both of its tables; .TSI only declares itself here.
    RoutinesTables()[kIndiceTableTrajets] =
        TRoutinesTable{&UTrajetSite::Declarer, [] {}, [] {}, [] {}, [] {}};
    // The site-parameter requests pushed by the server are routed from here to
    // ExecuterRequeteParametresSites.
    InstallerExecuteurParametresSites();
}

}  // namespace

// The defaults are set first, so with null bytes, meaning no preferences, the defaults stand and
// the kept raw bytes are all zero.
void PrendreParametresSitesPreferences(const std::uint8_t* Octets) {
    TSites& sites = ObtenirSites();
    sites.InitialiserParametres();
    if (Octets != nullptr) sites.LireOctetsParametres(Octets);
}

void DonnerParametresSitesPreferences(std::uint8_t* Octets) {
    ObtenirSites().EcrireOctetsParametres(Octets);
}

// Forwards to the family dispatcher; Parametre carries the place or change-count value for those
// codes.
bool ExecuterRequeteParametresSites(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                    const std::uint8_t* Donnees) {
    return ObtenirSites().ExecuterRequete(kFamilleParametresSites, Code, Donnees, Taille,
                                          static_cast<std::int32_t>(Parametre));
}

TSites::TSites() {
    InitialiserParametres();
}

// Clears the shared pointer only when it points to this object, then releases both tables.
TSites::~TSites() {
    if (Instance() == this) Instance() = nullptr;
    LibererTables();
}

// Creates the instance on the first call; every later call returns that instance until
// FinaliserUnitesSites deletes it.
TSites& ObtenirSites() {
    if (Instance() == nullptr) Instance() = new TSites();
    return *Instance();
}

// The static lambda traces the three units' start-up once, however many times this is called;
// InstallerSites runs on every call.
void InstallerUnitesSites() {
    static const bool initialise = [] {
        for (const char* unite : {"VelSite", "VelTrajetSite", "VelSites"})
            TracerModule(TexteInitialisationModule(unite));
        return true;
    }();
    (void)initialise;
    InstallerSites();
}

// Traces in reverse order, then deletes the instance. Its destructor resets the pointer, so a
// later ObtenirSites builds a fresh one.
void FinaliserUnitesSites() {
    for (const char* unite : {"VelSites", "VelTrajetSite", "VelSite"})
        TracerModule(TexteFinalisationModule(unite));
    delete Instance();
}

// Table pattern.

void TSites::CreerTables() {
    USite::Creer();
    UTrajetSite::Creer();
}
// The travels are released before the sites, in the reverse of the creation order.
void TSites::LibererTables() {
    UTrajetSite::Liberer();
    USite::Liberer();
}
void TSites::DeclarerTables() {
    USite::Declarer();
    UTrajetSite::Declarer();
}
void TSites::SauverCurseurs() {
    if (USite::Table != nullptr) XiSauverPointeur(USite::Table);
    if (UTrajetSite::Table != nullptr) XiSauverPointeur(UTrajetSite::Table);
}
void TSites::RestaurerCurseurs() {
    if (USite::Table != nullptr) XiRestaurerPointeur(USite::Table);
    if (UTrajetSite::Table != nullptr) XiRestaurerPointeur(UTrajetSite::Table);
}

// Parameters.

void TSites::InitialiserParametres() {
    // OctetsLus_ is zeroed, so a write with no prior read lays the fields over zero padding.
    Parametres_ = ParametresSitesParDefaut(PlacesParJour());
    OctetsLus_.fill(0);
}

void TSites::LireOctetsParametres(const std::uint8_t* Octets) {
    // The raw bytes are kept first, so EcrireOctetsParametres can return the padding exactly as it
    // was read.
    std::memcpy(OctetsLus_.data(), Octets, OctetsLus_.size());
    LireOctetsParametresSites(Octets, Parametres_);
}

void TSites::EcrireOctetsParametres(std::uint8_t* Octets) const {
    // The kept bytes go down first and the fields are written over them, so the padding read in is
    // preserved.
    std::memcpy(Octets, OctetsLus_.data(), OctetsLus_.size());
    EcrireOctetsParametresSites(Parametres_, Octets);
}

// Reads exactly the 36-byte record from the stream, then handles it as preference bytes.
void TSites::LireParametres(plateforme::TStream& Flux) {
    std::uint8_t octets[TypeParametresSites::Taille];
    Flux.ReadBuffer(octets, sizeof octets);
    LireOctetsParametres(octets);
}

void TSites::EcrireParametres(plateforme::TStream& Flux) const {
    std::uint8_t octets[TypeParametresSites::Taille];
    EcrireOctetsParametres(octets);
    Flux.WriteBuffer(octets, sizeof octets);
}

// Lookups, read through the row readers: no cursor moves, so the web's composers may call them from several
// threads at once.

std::string TSites::NomSite(std::uint32_t Site) const {
    // Site 0, a missing table or a missing row gives an empty name.
    if (USite::Table == nullptr || Site == 0) return {};
    const TypeArticleSite* l = USite::Lecteur().Ligne(Site);
    return l != nullptr ? l->Nom.Texte() : std::string();
}

std::int32_t TSites::CouleurSite(std::uint32_t Site) const {
    // Site 0, a missing table or a missing row gives kCouleurSiteParDefaut.
    if (USite::Table == nullptr || Site == 0) return kCouleurSiteParDefaut;
    const TypeArticleSite* l = USite::Lecteur().Ligne(Site);
    return l != nullptr ? l->Couleur : kCouleurSiteParDefaut;
}

// Indefini equal to 1 asks for the undefined site directly. Otherwise the first row on key 3
// matching the default name is searched for, giving SiteIndefini when none matches.
std::uint32_t TSites::SiteParDefaut(std::uint8_t Indefini) const {
    if (Indefini == 1 || USite::Table == nullptr) return SiteIndefini;
    TypeArticleSite image{};
    image.Nom.Affecter(NomSiteParDefaut());
    const TLigneLue<TypeArticleSite> site = USite::Lecteur().Premiere(3, image);
    return site ? site.Numero : SiteIndefini;
}

std::int32_t TSites::IdentifiantSite(std::uint32_t Site) const {
    if (USite::Table == nullptr || Site == 0) return 0;
    const TypeArticleSite* l = USite::Lecteur().Ligne(Site);
    return l != nullptr ? l->Identifiant : 0;
}

// Returns true only when a site has that identifier. On failure, Site still receives the default
// site chosen through Genre, so Site is always set.
bool TSites::SiteParIdentifiant(std::int32_t Identifiant, std::uint32_t& Site, std::uint8_t Genre) const {
    const std::uint32_t s = SiteDeIdentifiant(Identifiant);
    if (s != 0) {
        Site = s;
        return true;
    }
    Site = SiteParDefaut(Genre);
    return false;
}

bool TSites::SiteDuCours(std::uint32_t& Site, TypeListeNumeros* Liste,
                         const TypeDomaineHebdomadaire& Semaines) {
    // Uses the course at the cursor of the courses table, or course 0 when that table is not
    // created.
    return SiteDuCours(VelCours::Table != nullptr ? XiNumeroCourant(VelCours::Table) : 0, Site, Liste,
                       Semaines);
}

// A course with its own site returns true at once. Course 0, or a course without a row, leaves
// Site undefined and falls through to its rooms.
bool TSites::SiteDuCours(std::uint32_t Cours, std::uint32_t& Site, TypeListeNumeros* Liste,
                         const TypeDomaineHebdomadaire& Semaines) {
    const TypeArticleCours* l = Cours != 0 ? VelCours::Lecteur().Ligne(Cours) : nullptr;
    Site = l != nullptr ? l->Site : SiteIndefini;
    if (Site != SiteIndefini) return true;
    // Collects the sites of the course's rooms with their weeks, from the rooms seen by
    // ParcourirRessourcesCoursParGenreLus.
    TUsedSites utilises(this, true, SiteIndefini, Semaines);
    // The rooms of the course through its relations meeting the weeks, each with its relation's weeks (a
    // multiple room once, its last relation).
    ParcourirRessourcesCoursParGenreLus(
        Cours, GR_Salle, Semaines, false, [&](const TVisiteCoursRessource& v) {
            utilises.AjouterSite(static_cast<std::uint32_t>(v.LigneRessource->Site), v.LigneRelation->Domaine,
                                 v.Ressource, 0);
            return std::uint8_t{0};
        });
    std::uint32_t unique = 0;
    TypeDomaineHebdomadaire semaines;
    bool estUnique = true;
    // Returns whether the rooms gathered give a single site; Site itself is not updated here. When
    // Liste is given, it receives the sites found.
    utilises.SiteUnique(unique, semaines, estUnique);
    if (Liste != nullptr) utilises.ListerNumeros(*Liste);
    return estUnique;
}

// Requests pushed by the server and the dispatcher of the three families.

bool TSites::ExecuterRequete(std::uint8_t Famille, std::uint32_t Code, const std::uint8_t* Donnees,
                             std::uint32_t Taille, std::int32_t Parametre) {
    // Refuses a family other than the three it serves, and a code whose own family differs from
    // the one given.
    if (Famille != kFamilleSites && Famille != kFamilleTempsTrajet && Famille != kFamilleParametresSites)
        return false;
    if (FamilleCode(Code) != Famille) return false;
    // The flag and integer readers fail on missing or short data instead of reading past it.
    const auto octet = [&](bool& v) {
        if (Taille < 1 || Donnees == nullptr) return false;
        v = Donnees[0] != 0;
        return true;
    };
    const auto entier = [&](std::int32_t& v) {
        if (Taille < 4 || Donnees == nullptr) return false;
        v = static_cast<std::int32_t>(DecoderFixe32(Donnees));
        return true;
    };
    if (Famille == kFamilleParametresSites) {
        bool b = false;
        switch (Code) {
            case kGestionSites:
                // The management byte is passed unchanged; the true flag marks the change as
                // applied locally.
                if (Taille < 1 || Donnees == nullptr) return false;
                return ModifierGestionSites(Donnees[0], true);
            case kMomentActif1:
            // Three consecutive codes map to moments 1 to 3; for example, kMomentActif1 + 2 gives
            // moment 3.
            case kMomentActif1 + 1:
            case kMomentActif1 + 2:
                return octet(b) &&
                       ModifierMomentActif(static_cast<std::int32_t>(Code - kMomentActif1) + 1, b, true);
            case kMomentPlace1:
            case kMomentPlace1 + 1:
            case kMomentPlace1 + 2:
                // The place comes from Parametre, not from the data, matching RequeteValeur on the
                // sending side.
                return ModifierMomentPlace(static_cast<std::int32_t>(Code - kMomentPlace1) + 1, Parametre,
                                           true);
            case kMaxChangementsEnseignants:
                return ModifierMaxChangementsEnseignants(Parametre, true);
            case kMaxChangementsEtudiants:
                return ModifierMaxChangementsEtudiants(Parametre, true);
            default:
                return false;
        }
    }
    // Table operations on the current row take its network number as parameter.
    const auto positionner = [&](bool Sites) {
        return Sites ? USite::TrouverParNumero(static_cast<std::uint32_t>(Parametre))
                     : UTrajetSite::TrouverParNumero(static_cast<std::uint32_t>(Parametre));
    };
    // The list is initialised even on failure, so the final ListeNumerosLiberer is always valid.
    // The numbers after the prefix are converted to record numbers through the replica's network
    // table, then sorted.
    const auto selection = [&](std::size_t Prefixe, TypeTableXi Table, TypeListeNumeros& Liste) {
        ListeNumerosInitialiser(Liste);
        if (Taille < Prefixe || Donnees == nullptr) return false;
        TypeListeNumeros numeros;
        const bool lu = ListeNumerosLire(Donnees + Prefixe, Taille - Prefixe, numeros) != nullptr;
        if (lu) {
            TNetXi* t = TableReseauReplique(Table == USite::Table ? kIndiceTableSites : kIndiceTableTrajets);
            if (t != nullptr) {
                t->ArticlesVersEnregistrements(numeros, Liste);
                ListeNumerosTrier(Liste);
            }
        }
        ListeNumerosLiberer(numeros);
        return lu;
    };
    std::int32_t v = 0;
    TypeListeNumeros liste;
    bool r = false;
    switch (Code) {
        case kReinitialiserSites:
            ReinitialiserSites();
            return true;
        case kCreerSite: {
            // The 36-byte record is the 31-byte name, one unused byte, then the colour at +32.
            if (Taille < 36 || Donnees == nullptr) return false;
            TTexteCourt<30> nom;
            nom.Lire(Donnees);
            return CreerSite(nom.Texte(), static_cast<std::int32_t>(DecoderFixe32(Donnees + 32)));
        }
        case kRenommerSite: {
            if (Taille < 31 || Donnees == nullptr || !positionner(true)) return false;
            TTexteCourt<30> nom;
            nom.Lire(Donnees);
            return RenommerSite(nom.Texte());
        }
        case kRenommerSites: {
            TTexteCourt<30> nom;
            // A short data block leaves the name empty, but the selection then fails on the same
            // size check.
            if (Taille >= 31 && Donnees != nullptr) nom.Lire(Donnees);
            r = selection(31, USite::Table, liste) && RenommerSites(liste, nom.Texte());
            break;
        }
        case kCouleurSite:
            return entier(v) && positionner(true) && ModifierCouleurSite(v);
        case kCouleurSites:
            r = entier(v) && selection(4, USite::Table, liste) && ModifierCouleurSites(liste, v);
            break;
        case kSupprimerSite:
            return positionner(true) && SupprimerSite();
        case kSupprimerSites:
            r = selection(0, USite::Table, liste) && SupprimerSites(liste);
            break;
        case kSupprimerTousSites:
            return SupprimerTousSites();
        case kReinitialiserTrajets:
            ReinitialiserTrajets();
            return true;
        case kCreerTrajet: {
            if (Taille < 12 || Donnees == nullptr) return false;
            // The identifiers become record numbers; an unknown identifier gives 0, which
            // CreerTrajet refuses.
            const std::uint32_t a = SiteDeIdentifiant(static_cast<std::int32_t>(DecoderFixe32(Donnees)));
            const std::uint32_t b = SiteDeIdentifiant(static_cast<std::int32_t>(DecoderFixe32(Donnees + 4)));
            return CreerTrajet(a, b, static_cast<std::int32_t>(DecoderFixe32(Donnees + 8)));
        }
        case kValeurTrajet:
            return entier(v) && positionner(false) && ModifierValeurTrajet(v);
        case kValeurTrajets:
            r = entier(v) && selection(4, UTrajetSite::Table, liste) && ModifierValeurTrajets(liste, v);
            break;
        case kSupprimerTrajet:
            return positionner(false) && SupprimerTrajet();
        case kSupprimerTrajets:
            r = selection(0, UTrajetSite::Table, liste) && SupprimerTrajets(liste);
            break;
        case kSupprimerTousTrajets:
            return SupprimerTousTrajets();
        default:
            return false;
    }
    // Only the list cases break out to here, so their list is released.
    ListeNumerosLiberer(liste);
    return r;
}

// .SIT operations.

void TSites::ReinitialiserSites() {
    // The reset's own step creates the default site under its translated name with the default
    // colour.
    ExecuterReinitialisation(kReinitialiserSites, [this] {
        CreerSite(NomSiteParDefaut(), kCouleurSiteParDefaut);
        if (USite::Table != nullptr) XiLireNumero(USite::Table, 0);
    });
}

bool TSites::CreerSite(const std::string& Nom, std::int32_t Couleur) {
    TGardeTraitement garde(kCreerSite);
    // Sends the 36-byte record with the wait flag set to 0 and a 4-byte answer holding the new
    // network number. Success means a row with that number is found in the table.
    if (ModificationsParRequetes()) {
        std::vector<std::uint8_t> d(36, 0);
        TTexteCourt<30> nom;
        nom.Affecter(Nom);
        nom.Ecrire(d.data());
        EncoderFixe32(d.data() + 32, static_cast<std::uint32_t>(Couleur));
        std::uint8_t reponse[4] = {0, 0, 0, 0};
        if (EnvoyerRequeteAuServeur(kCreerSite, 0, 36, d.data(), 0, reponse, sizeof reponse) == 0)
            return false;
        return USite::TrouverParNumero(DecoderFixe32(reponse));
    }
    if (USite::Table == nullptr) return false;
    TypeArticleSite* l = LSite();
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->Nom.Affecter(Nom);
    l->Couleur = Couleur;
    // The identifier is the counter + 1, but the counter is raised only after the add succeeds. A
    // refused add, such as a duplicate name on the unique key 3, leaves the counter unchanged.
    l->Identifiant = Compteur(kIndiceCompteurSites) + 1;
    if (!XiAjouter(USite::Table)) return false;
    ++Compteur(kIndiceCompteurSites);
    const std::uint32_t nouveau = XiNumeroCourant(USite::Table);
    NoterChangementReplique(GM_Creation, kIndiceTableSites);
    // Two travels of 0 between the new site and every other one.
    std::vector<std::uint32_t> autres;
    XiSauverPointeur(USite::Table);
    for (bool ok = XiPremier(USite::Table, 0); ok; ok = XiSuivant(USite::Table, 0))
        if (XiNumeroCourant(USite::Table) != nouveau) autres.push_back(XiNumeroCourant(USite::Table));
    XiRestaurerPointeur(USite::Table);
    for (std::uint32_t autre : autres) {
        CreerTrajet(nouveau, autre, 0);
        CreerTrajet(autre, nouveau, 0);
    }
    // Puts the new site back as the current row, since the walk and the travel creations moved the
    // cursor.
    XiLireNumero(USite::Table, nouveau);
    SignalerModification();
    return true;
}

bool TSites::RenommerSite(const std::string& Nom) {
    if (USite::Table == nullptr || XiNumeroCourant(USite::Table) == 0) return false;
    // The default site cannot be renamed, because its name is how SiteParDefaut finds it.
    if (XiNumeroCourant(USite::Table) == SiteParDefaut(0)) return false;
    TChangementLigne c;
    c.Code = kRenommerSite;
    c.Genre = TypeChangementLigne::Modification;
    c.Table = USite::Table;
    c.TailleArticle = sizeof(TypeArticleSite);
    c.NumeroTable = NumerosTables()[kIndiceTableSites];
    // The request carries the row's network number and the 31-byte name; Remplir is the local
    // change of the name.
    c.ConstruireRequete = [&] { return TRequeteTraitement{LSite()->Numero, Texte31(Nom), false}; };
    c.Remplir = [&] { LSite()->Nom.Affecter(Nom); };
    return ExecuterChangementLigne(c);
}

bool TSites::RenommerSites(TypeListeNumeros& Liste, const std::string& Nom) {
    return ExecuterListe(kRenommerSites, USite::Table, Liste, Texte31(Nom), false,
                         [&] { return RenommerSite(Nom); });
}

bool TSites::ModifierCouleurSite(std::int32_t Couleur) {
    if (USite::Table == nullptr || XiNumeroCourant(USite::Table) == 0) return false;
    TChangementLigne c;
    c.Code = kCouleurSite;
    c.Genre = TypeChangementLigne::Modification;
    c.Table = USite::Table;
    c.TailleArticle = sizeof(TypeArticleSite);
    c.NumeroTable = NumerosTables()[kIndiceTableSites];
    c.ConstruireRequete = [&] { return TRequeteTraitement{LSite()->Numero, Entier4(Couleur), false}; };
    c.Remplir = [&] { LSite()->Couleur = Couleur; };
    return ExecuterChangementLigne(c);
}

bool TSites::ModifierCouleurSites(TypeListeNumeros& Liste, std::int32_t Couleur) {
    return ExecuterListe(kCouleurSites, USite::Table, Liste, Entier4(Couleur), false,
                         [&] { return ModifierCouleurSite(Couleur); });
}

bool TSites::SupprimerSite() {
    if (USite::Table == nullptr || XiNumeroCourant(USite::Table) == 0) return false;
    const std::uint32_t site = XiNumeroCourant(USite::Table);
    // The default site cannot be deleted.
    if (site == SiteParDefaut(0)) return false;
    TGardeTraitement garde(kSupprimerSite);
    // Request mode sends only the network number, with no data, and deletes nothing locally.
    if (ModificationsParRequetes())
        return EnvoyerRequeteAuServeur(kSupprimerSite, LSite()->Numero, 0, nullptr, 0) != 0;
    // Its courses lose their site, its rooms take the default site, its travels go.
    ::RetirerSiteDesCours(site);
    const std::uint32_t defaut = SiteParDefaut(0);
    std::vector<std::uint32_t> salles;
    // The rooms are only collected during the walk and changed after it, each to the default site,
    // with the current resource saved and restored around the changes.
    ParcourirSallesDuSite(
        site,
        [](void* Donnee) -> std::uint8_t {
            static_cast<std::vector<std::uint32_t>*>(Donnee)->push_back(XiNumeroCourant(URessource::Table));
            return 0;
        },
        &salles);
    if (!salles.empty()) {
        SauverRessourceCourante();
        for (std::uint32_t salle : salles)
            if (XiLireNumero(URessource::Table, salle)) ModifierSiteSalle(defaut);
        RestaurerRessourceCourante();
    }
    if (UTrajetSite::Table != nullptr) {
        // A search image with only SiteA (key 3) or only SiteB (key 4) set to this site, and the
        // other fields zero, positions on the first matching travel. The walk stops once that
        // field names another site. The travels found are deleted after the cursor is restored.
        for (std::int32_t cle : {3, 4}) {
            std::vector<std::uint32_t> trajets;
            XiSauverPointeur(UTrajetSite::Table);
            TypeArticleTrajetSite* t = LTrajet();
            std::memset(static_cast<void*>(t), 0, sizeof *t);
            (cle == 3 ? t->SiteA : t->SiteB) = static_cast<std::int32_t>(site);
            XiChercherParCle(UTrajetSite::Table, cle);
            while (XiNumeroCourant(UTrajetSite::Table) != 0 &&
                   static_cast<std::uint32_t>(cle == 3 ? LTrajet()->SiteA : LTrajet()->SiteB) == site) {
                trajets.push_back(XiNumeroCourant(UTrajetSite::Table));
                XiSuivant(UTrajetSite::Table, cle);
            }
            XiRestaurerPointeur(UTrajetSite::Table);
            for (std::uint32_t trajet : trajets)
                if (XiLireNumero(UTrajetSite::Table, trajet)) SupprimerTrajet();
        }
    }
    // The site row is read again, since the steps above moved the cursor.
    if (!XiLireNumero(USite::Table, site)) return false;
    // The change is noted before the deletion, while the row is still current.
    NoterChangementReplique(GM_Suppression, kIndiceTableSites);
    if (!XiSupprimer(USite::Table)) return false;
    SignalerModification();
    return true;
}

bool TSites::SupprimerSites(TypeListeNumeros& Liste) {
    return ExecuterListe(kSupprimerSites, USite::Table, Liste, {}, true, [this] { return SupprimerSite(); });
}

bool TSites::SupprimerTousSites() {
    TGardeTraitement garde(kSupprimerTousSites);
    if (ModificationsParRequetes()) {
        // Request mode resets the local sites whatever the answer, and that reset sends its own
        // request.
        const bool r = EnvoyerRequeteAuServeur(kSupprimerTousSites, 0, 0, nullptr, 0) != 0;
        ReinitialiserSites();
        return r;
    }
    if (USite::Table == nullptr) return false;
    std::vector<std::uint32_t> sites;
    for (bool ok = XiPremier(USite::Table, 0); ok; ok = XiSuivant(USite::Table, 0))
        sites.push_back(XiNumeroCourant(USite::Table));
    const std::uint32_t defaut = SiteParDefaut(0);
    // The default site is skipped and recreated, if missing, by the reset that follows.
    for (std::uint32_t site : sites)
        if (site != defaut && XiLireNumero(USite::Table, site)) SupprimerSite();
    ReinitialiserSites();
    return true;
}

// .TSI operations.

void TSites::ReinitialiserTrajets() {
    ExecuterReinitialisation(kReinitialiserTrajets, {});
}

bool TSites::CreerTrajet(std::uint32_t SiteA, std::uint32_t SiteB, std::int32_t Valeur) {
    if (USite::Table == nullptr || UTrajetSite::Table == nullptr) return false;
    const std::int32_t a = IdentifiantSite(SiteA);
    const std::int32_t b = IdentifiantSite(SiteB);
    // Both record numbers must be nonzero and must map back to themselves through their
    // identifiers. A number with no row gives identifier 0, which fails this check.
    if (SiteA == 0 || SiteB == 0 || SiteDeIdentifiant(a) != SiteA || SiteDeIdentifiant(b) != SiteB)
        return false;
    TGardeTraitement garde(kCreerTrajet);
    // Sends the two site identifiers and the value, 12 bytes, with the wait flag set to 0. The
    // 4-byte answer is the new travel's network number, on which the table is positioned.
    if (ModificationsParRequetes()) {
        std::vector<std::uint8_t> d(12, 0);
        EncoderFixe32(d.data(), static_cast<std::uint32_t>(a));
        EncoderFixe32(d.data() + 4, static_cast<std::uint32_t>(b));
        EncoderFixe32(d.data() + 8, static_cast<std::uint32_t>(Valeur));
        std::uint8_t reponse[4] = {0, 0, 0, 0};
        if (EnvoyerRequeteAuServeur(kCreerTrajet, 0, 12, d.data(), 0, reponse, sizeof reponse) == 0)
            return false;
        return UTrajetSite::TrouverParNumero(DecoderFixe32(reponse));
    }
    TypeArticleTrajetSite* l = LTrajet();
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->SiteA = static_cast<std::int32_t>(SiteA);
    l->SiteB = static_cast<std::int32_t>(SiteB);
    l->Valeur = Valeur;
    // Identifier numbering follows the same rule as CreerSite: counter + 1, and the counter is
    // raised only after a successful add.
    l->Identifiant = Compteur(kIndiceCompteurTrajets) + 1;
    if (!XiAjouter(UTrajetSite::Table)) return false;
    ++Compteur(kIndiceCompteurTrajets);
    NoterChangementReplique(GM_Creation, kIndiceTableTrajets);
    SignalerModification();
    return true;
}

bool TSites::ModifierValeurTrajet(std::int32_t Valeur) {
    if (UTrajetSite::Table == nullptr || XiNumeroCourant(UTrajetSite::Table) == 0) return false;
    TChangementLigne c;
    c.Code = kValeurTrajet;
    c.Genre = TypeChangementLigne::Modification;
    c.Table = UTrajetSite::Table;
    c.TailleArticle = sizeof(TypeArticleTrajetSite);
    c.NumeroTable = NumerosTables()[kIndiceTableTrajets];
    c.ConstruireRequete = [&] { return TRequeteTraitement{LTrajet()->Numero, Entier4(Valeur), false}; };
    c.Remplir = [&] { LTrajet()->Valeur = Valeur; };
    return ExecuterChangementLigne(c);
}

bool TSites::ModifierValeurTrajets(TypeListeNumeros& Liste, std::int32_t Valeur) {
    return ExecuterListe(kValeurTrajets, UTrajetSite::Table, Liste, Entier4(Valeur), false,
                         [&] { return ModifierValeurTrajet(Valeur); });
}

bool TSites::SupprimerTrajet() {
    if (UTrajetSite::Table == nullptr || XiNumeroCourant(UTrajetSite::Table) == 0) return false;
    TChangementLigne c;
    c.Code = kSupprimerTrajet;
    c.Genre = TypeChangementLigne::Suppression;
    c.Table = UTrajetSite::Table;
    c.TailleArticle = sizeof(TypeArticleTrajetSite);
    c.NumeroTable = NumerosTables()[kIndiceTableTrajets];
    // A deletion sends only the network number, with no data.
    c.ConstruireRequete = [] { return TRequeteTraitement{LTrajet()->Numero, {}, false}; };
    return ExecuterChangementLigne(c);
}

bool TSites::SupprimerTrajets(TypeListeNumeros& Liste) {
    return ExecuterListe(kSupprimerTrajets, UTrajetSite::Table, Liste, {}, true,
                         [this] { return SupprimerTrajet(); });
}

bool TSites::SupprimerTousTrajets() {
    TGardeTraitement garde(kSupprimerTousTrajets);
    if (ModificationsParRequetes()) {
        // As for the sites: the request is sent, then the local travels are reset whatever the
        // answer.
        const bool r = EnvoyerRequeteAuServeur(kSupprimerTousTrajets, 0, 0, nullptr, 0) != 0;
        ReinitialiserTrajets();
        return r;
    }
    if (UTrajetSite::Table == nullptr) return false;
    std::vector<std::uint32_t> trajets;
    for (bool ok = XiPremier(UTrajetSite::Table, 0); ok; ok = XiSuivant(UTrajetSite::Table, 0))
        trajets.push_back(XiNumeroCourant(UTrajetSite::Table));
    // The travels are collected first and deleted one by one after the walk, so the deletions do
    // not disturb the walk.
    for (std::uint32_t trajet : trajets)
        if (XiLireNumero(UTrajetSite::Table, trajet)) SupprimerTrajet();
    ReinitialiserTrajets();
    return true;
}

// Site parameters.

namespace {

// A flag travels as one data byte with parameter 0, and a value travels as the parameter with no
// data. ExecuterRequete reads them back the same way.
TRequeteTraitement RequeteOctet(std::uint8_t v) {
    return TRequeteTraitement{0, {v}, false};
}
TRequeteTraitement RequeteValeur(std::int32_t v) {
    return TRequeteTraitement{v, {}, false};
}

}  // namespace

// Local is true for changes pushed by the server.
bool TSites::ModifierGestionSites(std::uint8_t Valeur, bool Local) {
    return ModifierParametre<std::uint8_t>(kGestionSites, Parametres_.GestionSites, Valeur, Local,
                                           [Valeur] { return RequeteOctet(Valeur); });
}

bool TSites::ModifierMomentActif(std::int32_t Indice, bool Valeur, bool Local) {
    // Moments 1 to 3 map to Moments[0] to Moments[2]; any other index is refused.
    if (Indice < 1 || Indice > 3) return false;
    return ModifierParametre<bool>(kMomentActif1 + static_cast<std::uint32_t>(Indice - 1),
                                   Parametres_.Moments[static_cast<std::size_t>(Indice - 1)].Actif, Valeur,
                                   Local, [Valeur] { return RequeteOctet(Valeur ? 1 : 0); });
}

bool TSites::ModifierMomentPlace(std::int32_t Indice, std::int32_t Valeur, bool Local) {
    // Same index rule; the place is sent as the request's parameter.
    if (Indice < 1 || Indice > 3) return false;
    return ModifierParametre<std::int32_t>(kMomentPlace1 + static_cast<std::uint32_t>(Indice - 1),
                                           Parametres_.Moments[static_cast<std::size_t>(Indice - 1)].Place,
                                           Valeur, Local, [Valeur] { return RequeteValeur(Valeur); });
}

bool TSites::ModifierMaxChangementsEnseignants(std::int32_t Valeur, bool Local) {
    return ModifierParametre<std::int32_t>(kMaxChangementsEnseignants, Parametres_.MaxChangementsEnseignants,
                                           Valeur, Local, [Valeur] { return RequeteValeur(Valeur); });
}

bool TSites::ModifierMaxChangementsEtudiants(std::int32_t Valeur, bool Local) {
    return ModifierParametre<std::int32_t>(kMaxChangementsEtudiants, Parametres_.MaxChangementsEtudiants,
                                           Valeur, Local, [Valeur] { return RequeteValeur(Valeur); });
}
