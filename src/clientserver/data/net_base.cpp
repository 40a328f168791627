/*
 * Runs a network base: it owns its files, with the control file kept first in Fichiers, and the
 * data objects declared into them, and it keeps raw views of those objects in Tables and
 * DonneesNommees. Lire and Ecrire walk the files in order under before/after notifications and
 * stop at the first error. SetVersion re-declares the data and carries table infos across by name,
 * and SauverTables, RestaurerTables and LibererTablesSauvees share the Sauvee flag. Stream helpers
 * move a base, or its user information, through size-prefixed blocks.
 */
#include "clientserver/data/net_base.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "clientserver/data/commande_modification.h"
#include "clientserver/data/net_database_formatter.h"
#include "clientserver/data/net_formatter.h"
#include "clientserver/data/verification_article.h"
#include "clientserver/network/module_reseau.h"
#include "foundation/serialization/binary_formatter_with_size.h"
#include "foundation/services/service_verification.h"
#include "foundation/text/majuscules_ascii.h"
#include "platform/files/chemin_fiable.h"
#include "platform/streams/flux_memoire.h"

TV_DEFINIR_CLASSE(TNetSessionDeTravail, TObjetEvent)
TV_DEFINIR_CLASSE(TNetBase, TObjetEvent)
TV_DEFINIR_CLASSE(TVerifierNetBase, TCustomVerifiable)

TErreur* TVerifierNetBase::Verifier(TOptionsVerification* Options) {
    return Base->Verifier(Options);
}

namespace fs = std::filesystem;

// Holds the version last set through SetVersion; it starts value-initialised.
TypeVersion& VersionCourante() {
    static TypeVersion v{};
    return v;
}

// Cleared when a base read starts and set when that read ends in error.
bool& ArretLecture() {
    static bool arret = false;
    return arret;
}

std::string& CauseAbandonLecture() {
    static std::string cause;
    return cause;
}

std::vector<TQuestionArticlesRefuses>& QuestionsArticlesRefuses() {
    static std::vector<TQuestionArticlesRefuses> questions;
    return questions;
}

namespace {
// Kept in a function-local static; a base clears it when it is destroyed while it is still the one
// registered.
TNetBase*& BaseZero() {
    static TNetBase* base = nullptr;
    return base;
}
}  // namespace

TNetBase* NetBaseZero() {
    return BaseZero();
}
void DefinirNetBaseZero(TNetBase* Base) {
    BaseZero() = Base;
}

void TNetSessionDeTravail::TerminerSession() {
    // Notifies Session only on the change from modified to unmodified, so repeated calls notify
    // once.
    if (!Modifiee) return;
    Modifiee = false;
    Notifier(EvenementsReseau().Session, this);
}

void TNetSessionDeTravail::NoterModificationSession() {
    // Only the first accepted change of a session notifies; a refused change leaves the flag
    // clear.
    if (Modifiee || !AccepterModifications()) return;
    Modifiee = true;
    Notifier(EvenementsReseau().Session, this);
}

TNetBase::TNetBase(TClasseFormatter ClasseFormatter_, uint8_t Options_, TClasseControle ClasseControle_,
                   TClasseSession ClasseSession_)
    : ClasseFormatter(ClasseFormatter_ != nullptr ? ClasseFormatter_ : ClasseFormatterDe<TBinaryFormatter>()),
      Options(Options_),
      ClasseSession_(ClasseSession_) {
    // The control file is built first and placed at index 0, where SetVersion and SetNomBase
    // expect it; a ClasseControle_ factory may supply a subclass.
    std::unique_ptr<TNetControleBase> controle =
        ClasseControle_ != nullptr ? ClasseControle_(this, ClasseFormatter)
                                   : std::make_unique<TNetControleBase>(this, ClasseFormatter);
    Controle_ = controle.get();
    Controle_->SetNomFichier(NomBase, false);
    Fichiers.push_back(std::move(controle));
    Verifications_ = std::make_unique<TVerifierNetBase>(this);
    // Registered in the process-wide verification list; the destructor removes it before anything
    // it reaches is destroyed.
    TSingletonVerifiables::Ajouter(static_cast<IVerifiable*>(Verifications_.get()));
}

TNetBase::~TNetBase() {
    TSingletonVerifiables::Retirer(static_cast<IVerifiable*>(Verifications_.get()));
    if (BaseZero() == this) BaseZero() = nullptr;
    // Data objects go before the files, so every file still exists when a data object detaches
    // from it.
    DetruireDonnees();
    Fichiers.clear();
}

void TNetBase::Adopter(std::unique_ptr<TCustomNetDonnee> Donnee) {
    // A table is numbered here, once built: during its construction it is not yet a table to a cast.
    if (auto* table = dynamic_cast<TCustomNetTable*>(Donnee.get())) {
        // Tables are numbered in adoption order, from the count of tables already listed; Verifier
        // uses this number as the index into TablesEnErreur.
        table->NumeroDonnee = NombreTables();
        Tables.push_back(table);
    }
    Donnees_.push_back(std::move(Donnee));
}

void TNetBase::DetruireDonnees() {
    // Both views hold raw pointers into Donnees_, so they are emptied before the owners are
    // destroyed.
    Tables.clear();
    DonneesNommees.clear();
    // Newest first: a data object detaches itself from its file.
    while (!Donnees_.empty())
        Donnees_.pop_back();
}

void TNetBase::AvantLecture() {
    Notifier(EvenementsReseau().AvantLecture, this);
}
void TNetBase::ApresLecture() {
    Notifier(EvenementsReseau().ApresLecture, this);
}
void TNetBase::AvantSauvegarde() {
    Notifier(EvenementsReseau().AvantSauvegarde, this);
}
void TNetBase::ApresSauvegarde() {
    Notifier(EvenementsReseau().ApresSauvegarde, this);
}
void TNetBase::AvantRestauration() {
    Notifier(EvenementsReseau().AvantRestauration, this);
}
void TNetBase::ApresRestauration() {
    Notifier(EvenementsReseau().ApresRestauration, this);
}
void TNetBase::AvantLiberation() {
    Notifier(EvenementsReseau().AvantLiberation, this);
}
void TNetBase::ApresLiberation() {
    Notifier(EvenementsReseau().ApresLiberation, this);
}

void TNetBase::DesactiverVerification() {
    Verifications().SetVerificationActive(false);
}

TCustomVerifiable& TNetBase::Verifications() {
    return *Verifications_;
}

TNetSessionDeTravail& TNetBase::Session() {
    if (!Session_) {
        // Built on the first request, by the ClasseSession_ factory when one is given, then linked
        // back to this base.
        Session_ = ClasseSession_ != nullptr ? ClasseSession_() : std::make_unique<TNetSessionDeTravail>();
        Session_->SetBase(this);
    }
    return *Session_;
}

void TNetBase::SetVersion(const TypeVersion& V) {
    // A version that SontVersionsEgales finds equal to the current one changes nothing: no data is
    // dropped or declared again.
    if (SontVersionsEgales(V, Version, 3)) return;
    Version = V;
    VersionCourante() = V;
    const TypeVersion vide{};
    // An empty version leaves only the control file and declares no data.
    if (SontVersionsEgales(V, vide, 3)) {
        DetruireDonnees();
        Fichiers.erase(Fichiers.begin() + 1, Fichiers.end());
        return;
    }
    // Only tables whose CreerInfos answers an object keep their infos, keyed by table name. After
    // DeclarerDonnees, each new table with a matching name gets them back; infos whose name no new
    // table carries are dropped with the vector.
    std::vector<std::pair<std::string, std::unique_ptr<TInfoCustomNetTable>>> infos;
    for (TCustomNetTable* t : Tables)
        if (std::unique_ptr<TInfoCustomNetTable> info = t->CreerInfos()) {
            t->SauverInfos(info.get());
            infos.emplace_back(t->Nom, std::move(info));
        }
    DetruireDonnees();
    Fichiers.erase(Fichiers.begin() + 1, Fichiers.end());
    DeclarerDonnees(V);
    for (TCustomNetTable* t : Tables)
        for (auto& [nom, info] : infos)
            if (nom == t->Nom) t->RestaurerInfos(info.get());
}

TCustomNetDonnee* TNetBase::ChercherDonnee(const std::string& Nom) const {
    // Names are registered by FichierDe; a later data object with the same name replaces the
    // earlier entry.
    auto it = DonneesNommees.find(Nom);
    return it != DonneesNommees.end() ? it->second : nullptr;
}

int32_t TNetBase::NombreFichiersAbsents() const {
    return static_cast<int32_t>(
        std::count_if(Fichiers.begin(), Fichiers.end(), [](const auto& f) { return !f->Existe(); }));
}

TNetFichier* TNetBase::GetFichier(int32_t Indice) const {
    if (Indice < 0 || Indice >= NombreFichiers()) return nullptr;
    return Fichiers[static_cast<size_t>(Indice)].get();
}

TNetFichier* TNetBase::FichierParExtension(const std::string& Extension) const {
    // Extensions match case-insensitively in ASCII and the first file listed wins, so 'dat' finds
    // a file declared as 'DAT'.
    const std::string e = MajusculesAscii(Extension);
    for (const auto& f : Fichiers)
        if (MajusculesAscii(f->GetExtension()) == e) return f.get();
    return nullptr;
}

int32_t TNetBase::IndiceFichier(const TNetFichier* Fichier) const {
    for (size_t i = 0; i < Fichiers.size(); ++i)
        if (Fichiers[i].get() == Fichier) return static_cast<int32_t>(i);
    return -1;
}

TNetFichier* TNetBase::FichierDe(const std::string& Extension, TCustomNetDonnee* Donnee) {
    TNetFichier* fichier = FichierParExtension(Extension);
    // A missing file is created for the extension and named after NomBase as it stands now; a
    // later SetNomBase renames it along with the others.
    if (fichier == nullptr) {
        auto nouveau = std::make_unique<TNetFichier>(this, ClasseFormatter, Extension);
        nouveau->SetNomFichier(NomBase, false);
        fichier = nouveau.get();
        Fichiers.push_back(std::move(nouveau));
    }
    if (Donnee != nullptr) {
        DonneesNommees[Donnee->Nom] = Donnee;
        fichier->AttacherDonnee(Donnee);
    }
    return fichier;
}

void TNetBase::AjouterEtat(uint8_t Etat) {
    // Etats holds eight bits, so states above 7 are ignored; the start of a partial send reaches
    // the files only when the state was not already set.
    if (Etat > 7) return;
    const bool avant = AEtat(Etat);
    Etats = static_cast<uint8_t>(Etats | (1u << Etat));
    if (Etat == EB_EnvoiPartiel && !avant)
        for (auto& f : Fichiers)
            f->DebutEnvoiPartiel();
}

void TNetBase::RetirerEtat(uint8_t Etat) {
    if (Etat > 7) return;
    const bool avant = AEtat(Etat);
    Etats = static_cast<uint8_t>(Etats & ~(1u << Etat));
    if (Etat == EB_EnvoiPartiel && avant)
        for (auto& f : Fichiers)
            f->FinEnvoiPartiel();
}

TErreur* TNetBase::Lire(IFormatter* Source) {
    // A read starts afresh: the stop flag of an earlier failed read must not make this one take no row.
    ArretLecture() = false;
    CauseAbandonLecture().clear();
    QuestionsArticlesRefuses().clear();
    AvantLecture();
    // When the base reads from its own files (Source null), it is marked unavailable during the
    // read and its earlier availability is restored afterwards.
    const bool disponible = Controle_->GetBaseDisponible();
    if (Source == nullptr) Controle_->SetBaseDisponible(false);
    AjouterEtat(EB_Chargement);
    TErreur* erreur = nullptr;
    try {
        // By index: reading the control file may re-declare the tables and replace the files after it.
        for (size_t i = 0; i < Fichiers.size(); ++i) {
            TNetFichier* f = Fichiers[i].get();
            Notifier(EvenementsReseau().LectureFichier, f);
            // Each file reports its errors unless EB_SansErreurFichiers is set; the first file
            // error ends the loop, and the later files are not read.
            erreur = f->Lire(Source, !AEtat(EB_SansErreurFichiers));
            if (erreur != nullptr) break;
        }
    } catch (const std::exception& e) {
        erreur = ErreurAvec("TNetBase.Lire : Erreur de lecture", TErreur::Creer(e.what()));
    }
    ArretLecture() = erreur != nullptr;
    RetirerEtat(EB_Chargement);
    // Runs on success and on failure alike, so the tables finish loading with whatever was read
    // before an error.
    ApresChargementTables();
    if (Source == nullptr) Controle_->SetBaseDisponible(disponible);
    ApresLecture();
    return erreur;
}

TErreur* TNetBase::Ecrire(IFormatter* Destination) {
    // When the control file is not already locked, the write is bracketed by NoterNiveau(1) and
    // Verifier; a locked one is left as it is.
    const bool verrouille = Controle_->EstVerrouille();
    if (!verrouille) Controle_->NoterNiveau(1);
    TErreur* erreur = nullptr;
    for (size_t i = 0; i < Fichiers.size(); ++i) {
        TNetFichier* f = Fichiers[i].get();
        Notifier(EvenementsReseau().EcritureFichier, f);
        try {
            erreur = f->Ecrire(Destination);
        } catch (const std::exception& e) {
            erreur = ErreurAvec("TNetBase.Ecrire : " + f->GetNomFichier(), TErreur::Creer(e.what()));
        }
        if (erreur != nullptr) break;
        // The session ends after each file written without error; a failure on the first file
        // leaves it marked as modified.
        Session().TerminerSession();
    }
    if (!verrouille) Controle_->Verifier();
    return erreur;
}

bool TNetBase::SetNomBase(const std::string& Nom, bool EcrireFichiers) {
    const std::string ancien = NomBase;
    std::error_code ec;
    // The control file takes the absolute, normalised path, or Nom unchanged when it cannot be
    // made absolute; every other file then follows the control file's name.
    fs::path complet = fs::absolute(fs::path(Nom), ec);
    Controle_->SetNomFichier(ec ? Nom : complet.lexically_normal().string(), true);
    for (size_t i = 1; i < Fichiers.size(); ++i)
        Fichiers[i]->SetNomFichier(Controle_->GetNomFichier(), false);
    NomBase = Controle_->GetNomFichier();
    // Renommage is notified only when the resulting name differs; with EcrireFichiers, the answer
    // is whether every file was written.
    if (NomBase != ancien) Notifier(EvenementsReseau().Renommage, this);
    if (EcrireFichiers) return Ecrire(nullptr) == nullptr;
    return true;
}

bool TNetBase::SupprimerBase() {
    // Stops at the first file that cannot be deleted, before any companion file is touched.
    for (auto& f : Fichiers)
        if (!f->Supprimer()) return false;
    if (NomBase.empty()) return true;
    const fs::path base(NomBase);
    const fs::path dossier = base.parent_path();
    const std::string radical = base.stem().string();
    bool tout = true;
    std::error_code ec;
    for (const auto& entree : fs::directory_iterator(dossier, ec)) {
        if (!entree.is_regular_file(ec)) continue;
        const fs::path p = entree.path();
        const std::string ext = p.extension().string();
        // For NomBase /d/Compta.nb, /d/Compta.x1 and /d/Compta.bak are deleted, while
        // /d/Compta.dat and /d/Autre.x1 are kept. A failed deletion makes the answer false but the
        // scan goes on; a folder that cannot be listed deletes nothing and answers true.
        const bool courte = !ext.empty() && ext.size() <= 3;  // the dot and at most two characters
        const bool compagnon = MajusculesAscii(ext) == ".BAK";
        if (p.stem().string() == radical && (courte || compagnon)) {
            // In its folder reached through trusted links only (chemin_fiable.h).
            std::string refus;
            if (plateforme::SupprimerParChemin(p.string(), refus) != 0) tout = false;
        }
    }
    return tout;
}

TErreur* TNetBase::SauverTables() {
    // Any earlier saved copy is freed before a new one is taken.
    if (Sauvee)
        if (TErreur* e = LibererTablesSauvees()) return e;
    AvantSauvegarde();
    for (TCustomNetTable* t : Tables)
        if (TErreur* e = t->SauverTable()) return e;
    Sauvee = true;
    ApresSauvegarde();
    return nullptr;
}

TErreur* TNetBase::RestaurerTables(bool GarderCopie) {
    // Nothing is restored without a saved copy; GarderCopie keeps Sauvee set, so the same copy can
    // be restored again.
    if (!Sauvee) return nullptr;
    AvantRestauration();
    for (TCustomNetTable* t : Tables)
        if (TErreur* e = t->RestaurerTable(GarderCopie)) return e;
    Sauvee = GarderCopie;
    ApresRestauration();
    return nullptr;
}

TErreur* TNetBase::LibererTablesSauvees() {
    if (!Sauvee) return nullptr;
    AvantLiberation();
    for (TCustomNetTable* t : Tables)
        if (TErreur* e = t->LibererTableSauvee()) return e;
    // After a table error Sauvee stays set, so a later call starts again from the first table.
    Sauvee = false;
    ApresLiberation();
    return nullptr;
}

void TNetBase::ViderTables() {
    for (TCustomNetTable* t : Tables)
        t->Vider();
}
void TNetBase::DetruireTables() {
    for (TCustomNetTable* t : Tables)
        t->DetruireTable();
}
void TNetBase::ApresChargementTables() {
    for (TCustomNetTable* t : Tables)
        t->ApresChargement();
}
void TNetBase::SauverPositions() {
    for (TCustomNetTable* t : Tables)
        t->SauverPosition();
}
void TNetBase::RestaurerPositions() {
    for (TCustomNetTable* t : Tables)
        t->RestaurerPosition();
}

TErreur* TNetBase::Verifier(TOptionsVerification* Options) {
    if (Options == nullptr || !Verifications().GetVerificationActive()) return nullptr;
    // The base's options for the requested scope are combined with the requested ones through
    // operator*; an empty result checks nothing.
    const TypeOptionsVerification permises = Verifications().GetOptions(Options->Portee) * Options->Options;
    if (permises.Vide()) return nullptr;
    TOptionsVerificationBase options(Options->Portee, permises, this, NombreTables());
    // Table positions are saved around the check, so the checks may move the current rows.
    SauverPositions();
    TErreur* resultat = nullptr;
    if (TErreur* e = TraiterAvantVerifier(&options))
        TErreur::AjouterA(e, resultat, "TNetBase.Verifier : TraiterAvantVerifier");
    for (TCustomNetTable* t : Tables)
        if (TErreur* e = t->VerifierArticles(&options)) {
            options.TablesEnErreur[static_cast<size_t>(t->NumeroDonnee)] = true;
            TErreur::AjouterA(e, resultat, "TNetBase.Verifier : Erreur de vérification");
        }
    if (TErreur* e = TraiterApresVerifier(&options))
        TErreur::AjouterA(e, resultat, "TNetBase.Verifier : TraiterApresVerifier");
    // Any error switches the base's verification off, so later calls answer nullptr at once.
    if (resultat != nullptr) DesactiverVerification();
    RestaurerPositions();
    return resultat;
}

TErreur* TNetBase::LireInfosUtilisateurDansStream(plateforme::TStream& Flux) {
    static constexpr const char* kTitre = "TNetBase.LireInfosUtilisateurDansStream";
    TErreur* resultat = nullptr;
    bool vide = true;
    try {
        // The with-size formatter checks the block's size against what the stream holds before allocating.
        TBinaryFormatterWithSize source(&Flux, nullptr, false);
        source.DeclencherExceptions = true;
        plateforme::TMemoryStream bloc;
        // A stream too short to hold the size prefix counts as a truncated stream.
        if (source.LireFlux(bloc) < 0) throw plateforme::EReadError("Flux tronqué : taille de bloc absente");
        vide = bloc.Size() == 0;
        if (!vide) {
            bloc.SetPosition(0);
            TFichierReseau fichier(&bloc, ClasseFormatterDe<TBinaryFormatter>(), false);
            if (TErreur* e = LireInfosUtilisateurs(&fichier)) TErreur::AjouterA(e, resultat, kTitre);
        }
    } catch (const std::exception& e) {
        TErreur::AjouterA(TErreur::Creer(e.what()), resultat, kTitre);
    }
    // FinInfosUtilisateurs is called here only when the read failed or the block was empty.
    if (resultat != nullptr || vide)
        if (TErreur* e = FinInfosUtilisateurs()) TErreur::AjouterA(e, resultat, kTitre);
    return resultat;
}

TErreur* TNetBase::EcrireInfosUtilisateurDansStream(plateforme::TStream& Flux) {
    static constexpr const char* kTitre = "TNetBase.EcrireInfosUtilisateurDansStream";
    TErreur* resultat = nullptr;
    plateforme::TMemoryStream bloc;
    {
        TFichierReseau fichier(&bloc, ClasseFormatterDe<TBinaryFormatter>(), false);
        try {
            if (TErreur* e = EcrireInfosUtilisateurs(&fichier)) TErreur::AjouterA(e, resultat, kTitre);
        } catch (const std::exception& e) {
            TErreur::AjouterA(TErreur::Creer(e.what()), resultat, kTitre);
        }
    }
    TBinaryFormatterWithSize destination(&Flux, nullptr, false);
    destination.EcrireFlux(bloc);
    return resultat;
}

std::string NomBaseDepuisServeur(const std::string& Nom, const std::string& Dossier) {
    // Keeps only the last path component and refuses names that would leave Dossier.
    // 'C:\srv\Base.nb' and 'C:Base.nb' both become Dossier/Base.nb, while '..', '.', a name ending
    // in a separator, or one holding a NUL answer empty.
    if (Nom.find('\0') != std::string::npos) return {};
    const size_t coupure = Nom.find_last_of("/\\");
    std::string simple = coupure == std::string::npos ? Nom : Nom.substr(coupure + 1);
    if (simple.size() >= 2 && simple[1] == ':') simple = simple.substr(2);  // a drive letter
    if (simple.empty() || simple == "." || simple == "..") return {};
    return (fs::path(Dossier) / simple).string();
}

TErreur* LireBaseDepuisFlux(TNetBase& Base, plateforme::TStream& Flux, const std::string& Dossier) {
    uint8_t nom[256] = {};
    // The header is a fixed 256 bytes: a length byte, then up to 255 name bytes; any shorter read
    // is refused before the base is touched.
    if (Flux.Read(nom, 256) != 256)
        return TErreur::Creer("LireBaseDepuisFlux : flux tronqué (nom de la base)");
    const std::string brut(reinterpret_cast<const char*>(nom + 1), nom[0]);
    // An empty name leaves the base's name as it is; any other name must be a file name, taken into the local
    // folder.
    const std::string complet = brut.empty() ? std::string() : NomBaseDepuisServeur(brut, Dossier);
    if (!brut.empty() && complet.empty())
        return TErreur::Creer("LireBaseDepuisFlux : nom de base refusé : " + brut);
    // The name is set without writing any file.
    if (!complet.empty()) Base.SetNomBase(complet, false);
    TBinaryFormatterWithSize source(&Flux, nullptr, false);
    // Exceptions are enabled so that a truncated stream raises inside Base.Lire, which turns it
    // into an error.
    source.DeclencherExceptions = true;
    // State 7 lasts for the read only, also when the read raises.
    struct TGardeLecture {
        TNetBase& B;
        explicit TGardeLecture(TNetBase& Base_) : B(Base_) { B.AjouterEtat(EB_LectureFlux); }
        ~TGardeLecture() { B.RetirerEtat(EB_LectureFlux); }
        TGardeLecture(const TGardeLecture&) = delete;
        TGardeLecture& operator=(const TGardeLecture&) = delete;
    } garde(Base);
    return Base.Lire(&source);
}

TErreur* EcrireBaseDansFlux(TNetBase& Base, plateforme::TStream& Flux) {
    TBinaryFormatterWithSize destination(&Flux, nullptr, false);
    // Exceptions are enabled; Ecrire turns a file that raises into an error titled with its file
    // name.
    destination.DeclencherExceptions = true;
    return Base.Ecrire(&destination);
}

void InitialiserModuleDonneesReseau() {
    // Sets up the network module before it registers the two formatter classes and the
    // modification commands.
    InitialiserModuleReseau();
    EnregistrerClasseFormatter(TNetOldXiFormatter::Info());
    EnregistrerClasseFormatter(TNetDatabaseFormatter::Info());
    InitialiserModuleCommandeModification();
}
