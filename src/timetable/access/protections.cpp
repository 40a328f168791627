#include "timetable/access/protections.h"

#include <array>
#include <cstring>

#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/results/puits_erreurs.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/unite_table.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/outils_curricula.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/services_ressources.h"

namespace {

constexpr std::int32_t kIndiceCours = 27;
constexpr std::size_t kLongueurNom = 32;

std::string_view Couper(std::string_view Nom) {
    return Nom.substr(0, std::min(Nom.size(), kLongueurNom));
}

// .RRU's find-by-number: stays where the search left it when the number is absent.
bool TrouverRRU(std::uint32_t Numero) {
    if (VelProtectionRessource::Table == nullptr) return false;
    VelProtectionRessource::Ligne()->Numero = static_cast<std::int32_t>(Numero);
    XiChercherParCle(VelProtectionRessource::Table, kCleProtectionNumero);
    return XiStatut == 1;
}

bool ApresChargementRRU() {
    return TUniteTable<VelProtectionRessource>::ApresChargement();
}

// An access check asked with no user base plugged in: reported, and answered as a user without rights.
void SignalerAccesNonBranche(std::string_view Service) {
    SignalerErreur("ServicesAcces",
                   std::string(Service) + " non branché : aucune base d'utilisateurs, l'accès est refusé");
}

bool EstAdministrateur(std::string_view Code) {
    const auto& f = ServicesAcces().AdministrateurDuServeur;
    if (!f) {
        SignalerAccesNonBranche("AdministrateurDuServeur");
        return false;
    }
    return f(Code);
}

bool ProfilAffecte(std::string_view Code, std::string& Profil) {
    const auto& f = ServicesAcces().ProfilAffecte;
    if (!f) {
        SignalerAccesNonBranche("ProfilAffecte");
        return false;
    }
    return f(Code, Profil);
}

// The rules shared by rooms and courses, once the object is known to be protected: Createur is its
// creator's code, Existe(mode, name) looks its protection rows up.
bool Autorise(std::uint8_t Mode, std::string_view Nom, std::string_view Createur,
              const std::function<bool(std::uint8_t, std::string_view)>& Existe) {
    Nom = Couper(Nom);
    if (Mode == kModeCodeUtilisateur && (EstAdministrateur(Nom) || Nom == Createur)) return true;
    if (Existe(Mode, Nom)) return true;
    if (Mode != kModeCodeUtilisateur) return false;
    std::string profil;
    return ProfilAffecte(Nom, profil) && Existe(kModeProfilUtilisateur, profil);
}

}  // namespace

bool LireProtectionCoursCourant(TProtectionCoursCourant& Cours) {
    if (VelCours::Table == nullptr || XiNumeroCourant(VelCours::Table) == 0) return false;
    const TypeArticleCours& l = *VelCours::Ligne();
    Cours.Cours = XiNumeroCourant(VelCours::Table);
    Cours.Protege = l.Protege;
    Cours.CodeProtection = l.CodeProtection.Texte();
    Cours.Parent = 0;
    if (l.Genre == GC_Enfant) Cours.Parent = ParentExistantDe(Cours.Cours);
    return true;
}

TServicesAcces& ServicesAcces() {
    static TServicesAcces services;
    return services;
}

void BrancherAccesUtilisateurs(TBaseUtilisateurs& Base) {
    // Both read the user, its assignment on the connected server profile and its user profile without a
    // position: no table of the user base moves.
    ServicesAcces().AdministrateurDuServeur = [&Base](std::string_view Code) {
        return UtilisateurEstAdministrateurProfilServeur(Base, Base.UtilisateurLuParCode(Code),
                                                         ProfilServeurConnecte());
    };
    ServicesAcces().ProfilAffecte = [&Base](std::string_view Code, std::string& Profil) {
        const std::uint8_t* utilisateur = Base.UtilisateurLuParCode(Code);
        if (utilisateur == nullptr) return false;
        const std::uint8_t* affectation = Base.AffectationLue(
            curricula::LireEntier(utilisateur + champs_utilisateur::Numero), ProfilServeurConnecte());
        if (affectation == nullptr) return false;
        const std::uint8_t* profil = Base.ProfilUtilisateurLu(
            curricula::LireEntier(affectation + champs_affectation::ProfilUtilisateur));
        if (profil == nullptr) return false;
        TTexteCourt<32> nom;
        nom.Lire(profil + champs_profil_utilisateur::Nom);
        Profil = nom.Texte();
        return true;
    };
}

void (*const VelProtectionRessource::Reinitialiser)() = &ReinitialiserProtectionsRessources;
void (*const VelProtectionCours::Reinitialiser)() = &ReinitialiserProtectionsCours;

void VelProtectionRessource::DefinirCles() {
    TypeArticleProtectionRessource* l = Ligne();
    XiDefinirCle(Table, kCleProtection, 4, true);
    XiDefinirChampCle(Table, kCleProtection, 1, &l->Genre, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleProtection, 2, &l->Ressource, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleProtection, 3, &l->Mode, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleProtection, 4, &l->Nom, 33, ComparerChaineCourte);
}

void VelProtectionRessource::Declarer() {
    TailleNet = EstVersionInferieureA(reference::VersionBase(), 3, 0, 4, 0, 3) ? 12 : 44;
    NumerosTables()[IndiceTable] =
        DeclarerNetXi(nullptr, &Table, TailleNet, Tag, &NetVersLigne, &LigneVersNet, &ApresChargementRRU,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &TrouverRRU, nullptr, nullptr);
}

bool VelProtectionRessource::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t Numero,
                                          TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    const std::uint32_t ressource =
        EnregistrementDeReference(kIndiceTableRessources, curricula::LireCardinal(n + 4));
    if (ressource == 0) return false;
    auto* l = static_cast<TypeArticleProtectionRessource*>(Ligne_);
    std::memset(l, 0, sizeof *l);
    l->Numero = static_cast<std::int32_t>(Numero);
    l->Genre = n[0];
    l->Ressource = ressource;
    if (TailleNet < 44) {
        l->Mode = kModeCodeUtilisateur;
        TTexteCourt<3> code;
        code.Lire(n + 8);
        l->Nom.Affecter(code.Texte());
    } else {
        l->Mode = n[8];
        l->Nom.Lire(n + 9);
    }
    return true;
}

bool VelProtectionRessource::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t,
                                          TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* l = static_cast<const TypeArticleProtectionRessource*>(Ligne_);
    std::uint8_t image[44] = {};
    if (const TypeArticleRessource* r = URessource::Lecteur().Ligne(l->Ressource)) {
        image[0] = r->Genre;
        curricula::EcrireCardinal(image + 4, static_cast<std::uint32_t>(r->Numero));
    }
    image[8] = l->Mode;
    l->Nom.Ecrire(image + 9);
    std::memcpy(Net, image, static_cast<std::size_t>(std::min(TailleNet, 44)));
    return true;
}

void VelProtectionCours::DefinirCles() {
    TypeArticleProtectionCours* l = Ligne();
    XiDefinirCle(Table, kCleProtection, 3, true);
    XiDefinirChampCle(Table, kCleProtection, 1, &l->Cours, 4, ComparerCardinal);
    XiDefinirChampCle(Table, kCleProtection, 2, &l->Mode, 1, ComparerOctet);
    XiDefinirChampCle(Table, kCleProtection, 3, &l->Nom, 33, ComparerChaineCourte);
}

bool VelProtectionCours::NetVersLigne(const void* Net, void* Ligne_, std::uint32_t Numero,
                                      TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    const std::uint32_t cours = EnregistrementDeReference(kIndiceCours, curricula::LireCardinal(n));
    if (cours == 0) return false;
    auto* l = static_cast<TypeArticleProtectionCours*>(Ligne_);
    std::memset(l, 0, sizeof *l);
    l->Numero = static_cast<std::int32_t>(Numero);
    l->Cours = cours;
    l->Mode = n[4];
    l->Nom.Lire(n + 5);
    return true;
}

bool VelProtectionCours::LigneVersNet(const void* Ligne_, void* Net, std::uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* l = static_cast<const TypeArticleProtectionCours*>(Ligne_);
    auto* n = static_cast<std::uint8_t*>(Net);
    std::memset(n, 0, TailleNet);
    curricula::EcrireCardinal(n, ReferenceDEnregistrement(kIndiceCours, l->Cours));
    n[4] = l->Mode;
    l->Nom.Ecrire(n + 5);
    return true;
}

bool TrouverProtectionRessourceParNumero(std::uint32_t Numero) {
    return TrouverRRU(Numero);
}
bool TrouverProtectionCoursParNumero(std::uint32_t Numero) {
    return TUniteTable<VelProtectionCours>::TrouverParNumero(Numero);
}

void ReinitialiserProtectionsRessources() {
    // Sent whatever the mode; nothing changes locally.
    TGardeTraitement garde(kReinitialiserProtectionsRessources);
    EnvoyerRequeteAuServeur(kReinitialiserProtectionsRessources, 0, 0, nullptr, 0);
}
void ReinitialiserProtectionsCours() {
    ExecuterReinitialisation(kReinitialiserProtectionsCours, {});
}

bool ProtectionRessourceExiste(std::uint8_t Mode, std::string_view Nom) {
    TypeTableXi t = VelProtectionRessource::Table;
    if (t == nullptr || URessource::Table == nullptr || XiNumeroCourant(URessource::Table) == 0) return false;
    TypeArticleProtectionRessource* l = VelProtectionRessource::Ligne();
    l->Genre = URessource::Ligne()->Genre;
    l->Ressource = XiNumeroCourant(URessource::Table);
    l->Mode = Mode;
    l->Nom.Affecter(Couper(Nom));
    XiChercherParCle(t, kCleProtection);
    return XiStatut == 1;
}

bool ProtectionCoursExiste(std::uint32_t Cours, std::uint8_t Mode, std::string_view Nom) {
    TypeTableXi t = VelProtectionCours::Table;
    if (t == nullptr || Cours == 0) return false;
    TypeArticleProtectionCours* l = VelProtectionCours::Ligne();
    l->Cours = Cours;
    l->Mode = Mode;
    l->Nom.Affecter(Couper(Nom));
    XiChercherParCle(t, kCleProtection);
    return XiStatut == 1;
}

namespace {

// A .RRU row of resource Ressource (record number, of kind Genre) with that mode and name, or a .PRC row of
// course Cours: read without moving either table's cursor.
bool ProtectionRessourceLue(TypeGenreRessource Genre, std::uint32_t Ressource, std::uint8_t Mode,
                            std::string_view Nom) {
    TypeArticleProtectionRessource image{};
    image.Genre = Genre;
    image.Ressource = Ressource;
    image.Mode = Mode;
    image.Nom.Affecter(Couper(Nom));
    return static_cast<bool>(VelProtectionRessource::Lecteur().Premiere(kCleProtection, image));
}

bool ProtectionCoursLue(std::uint32_t Cours, std::uint8_t Mode, std::string_view Nom) {
    TypeArticleProtectionCours image{};
    image.Cours = Cours;
    image.Mode = Mode;
    image.Nom.Affecter(Couper(Nom));
    return static_cast<bool>(VelProtectionCours::Lecteur().Premiere(kCleProtection, image));
}

// RessourceAutorisee for resource row r of record number Ressource.
bool RessourceLueAutorisee(const TypeArticleRessource& r, std::uint32_t Ressource, std::uint8_t Mode,
                           std::string_view Nom) {
    if (r.Genre != GR_Salle || r.SalleProtegee == 0) return true;
    const std::string createur = r.CodeUtilisateur.Texte();
    return Autorise(Mode, Nom, createur, [&r, Ressource](std::uint8_t m, std::string_view n) {
        return ProtectionRessourceLue(r.Genre, Ressource, m, n);
    });
}

}  // namespace

bool RessourceAutorisee(std::uint8_t Mode, std::string_view Nom) {
    if (URessource::Table == nullptr || XiNumeroCourant(URessource::Table) == 0) return true;
    return RessourceLueAutorisee(*URessource::Ligne(), XiNumeroCourant(URessource::Table), Mode, Nom);
}

bool RessourceCouranteInterdite() {
    return !RessourceAutorisee(kModeCodeUtilisateur, CodeUtilisateurConnecteRessources());
}

bool RessourceInterdite(std::uint32_t Enregistrement) {
    const TypeArticleRessource* r = URessource::Lecteur().Ligne(Enregistrement);
    return r != nullptr && !RessourceLueAutorisee(*r, Enregistrement, kModeCodeUtilisateur,
                                                  CodeUtilisateurConnecteRessources());
}

bool CoursAutorise(std::uint8_t Mode, std::string_view Nom) {
    TProtectionCoursCourant cours;
    return !LireProtectionCoursCourant(cours) || CoursAutorise(cours, Mode, Nom);
}

bool CoursAutorise(const TProtectionCoursCourant& Cours, std::uint8_t Mode, std::string_view Nom) {
    if (Cours.Cours == 0 || Cours.Protege == 0) return true;
    const std::uint32_t porteur = Cours.Parent != 0 ? Cours.Parent : Cours.Cours;
    const bool resultat =
        Autorise(Mode, Nom, Cours.CodeProtection,
                 [porteur](std::uint8_t m, std::string_view n) { return ProtectionCoursLue(porteur, m, n); });
    return resultat;
}

void InstallerUnitesProtections() {
    using R = TUniteTable<VelProtectionRessource>;
    RoutinesTables()[kIndiceProtectionsRessources] = TRoutinesTable{
        &VelProtectionRessource::Declarer, &R::Creer, &R::Liberer, &R::SauverCurseur, &R::RestaurerCurseur};
    using C = TUniteTable<VelProtectionCours>;
    RoutinesTables()[kIndiceProtectionsCours] =
        TRoutinesTable{&C::Declarer, &C::Creer, &C::Liberer, &C::SauverCurseur, &C::RestaurerCurseur};
}
