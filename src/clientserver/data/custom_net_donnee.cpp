/*
 * TCustomNetDonnee is a named data object that attaches, at construction, to its owning base's
 * file for an extension and detaches at destruction. Ecrire, Lire and VerifierFichier all follow
 * one order: the before hook, the header, the content only when the header gave no error, then the
 * after hook, with the first error winning. Each hook sends the matching event from
 * EvenementsReseau. The partial-send helper and the verification helper are created on first use.
 * TCustomNetTable adds an article buffer and a free-places table that SauverTable and
 * RestaurerTable copy and put back. It also adds a filter that passes notifications to creation or
 * merge handling by genre.
 */
#include "clientserver/data/custom_net_donnee.h"

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_controle_base.h"
#include "clientserver/data/net_fichier.h"

TV_DEFINIR_CLASSE(TCustomNetDonnee, TObjetEvent)
TV_DEFINIR_CLASSE(TCustomNetTable, TCustomNetDonnee)

TCustomNetDonnee::TCustomNetDonnee(TNetBase* Owner_, const std::string& Nom_, const std::string& Extension,
                                   IControleBase* Control_)
    : Nom(Nom_), Owner(Owner_), Control(Control_) {
    // With no owner, File stays null and the destructor has nothing to detach.
    if (Owner != nullptr) File = Owner->FichierDe(Extension, this);
}

TCustomNetDonnee::~TCustomNetDonnee() {
    if (File != nullptr) File->DetacherDonnee(this);
}

void TCustomNetDonnee::AvantLecture() {
    Notifier(EvenementsReseau().AvantLecture, this);
}
TErreur* TCustomNetDonnee::ApresLecture() {
    Notifier(EvenementsReseau().ApresLecture, this);
    return nullptr;
}
void TCustomNetDonnee::AvantEcriture() {
    Notifier(EvenementsReseau().AvantEcriture, this);
}
TErreur* TCustomNetDonnee::ApresEcriture() {
    Notifier(EvenementsReseau().ApresEcriture, this);
    return nullptr;
}
void TCustomNetDonnee::AvantVerification() {
    Notifier(EvenementsReseau().AvantVerification, this);
}
TErreur* TCustomNetDonnee::ApresVerification() {
    Notifier(EvenementsReseau().ApresVerification, this);
    return nullptr;
}

void TCustomNetDonnee::DesactiverVerification() {
    Verifications().SetVerificationActive(false);
}

void TCustomNetDonnee::SignalerChangements() {
    // Nothing is signalled while the control asks for silence or while the owning base is loading.
    if (Control != nullptr && Control->GetSansSignalement()) return;
    if (Owner != nullptr && Owner->AEtat(EB_Chargement)) return;
    Signalement1();
    Signalement2();
}

TErreur* TCustomNetDonnee::Ecrire(IFormatter* Formatter) {
    AvantEcriture();
    TErreur* e = EcrireEntete(Formatter);
    // The after hook runs even when the header or the content failed; its own error is returned
    // only when neither of them failed.
    if (e == nullptr) e = EcrireContenu(Formatter);
    TErreur* apres = ApresEcriture();
    return e != nullptr ? e : apres;
}

TErreur* TCustomNetDonnee::Lire(IFormatter* Formatter) {
    AvantLecture();
    TErreur* e = LireEntete(Formatter);
    if (e == nullptr) e = LireContenu(Formatter);
    TErreur* apres = ApresLecture();
    return e != nullptr ? e : apres;
}

TErreur* TCustomNetDonnee::VerifierFichier(IFormatter* Formatter) {
    AvantVerification();
    const std::string titre =
        std::string(ClassName()) + ".VerifierFichier : Erreur sur vérification de la donnée '" + Nom + "'";
    TErreur* e = VerifierEntete(Formatter);
    if (e == nullptr) e = VerifierContenu(Formatter);
    // Any error is wrapped with a title naming the class and the data; the error from
    // ApresVerification is not used.
    if (e != nullptr) e = ErreurAvec(titre, e);
    ApresVerification();
    return e;
}

TNetEnvoiPartiel& TCustomNetDonnee::EnvoiPartiel() {
    // Created on first use; GetEnvoiPartiel creates nothing and answers false while it was never
    // made.
    if (!EnvoiPartiel_) EnvoiPartiel_ = std::make_unique<TNetEnvoiPartiel>();
    return *EnvoiPartiel_;
}

bool TCustomNetDonnee::GetEnvoiPartiel() {
    return EnvoiPartiel_ && EnvoiPartiel_->GetEnvoiPartiel();
}

TCustomVerifiable& TCustomNetDonnee::Verifications() {
    // Created on first use, so DesactiverVerification creates the helper just to switch it off.
    if (!Verifications_) Verifications_ = std::make_unique<TCustomVerifiable>(true, nullptr);
    return *Verifications_;
}

TCustomNetTable::TCustomNetTable(TNetBase* Owner_, int32_t TailleArticle_, const std::string& Nom_,
                                 const std::string& Extension, bool CorrespondanceNumeros_,
                                 IControleBase* Control_)
    : TCustomNetDonnee(Owner_, Nom_, Extension, Control_),
      TailleArticle(TailleArticle_),
      Buffer(static_cast<size_t>(TailleArticle_ > 0 ? TailleArticle_ : 0)),
      PlacesLibres(std::make_unique<TTableauIndices>(16)),
      CorrespondanceNumeros(CorrespondanceNumeros_) {}

TCustomNetTable::~TCustomNetTable() = default;

void TCustomNetTable::AvantModification(const uint8_t*, uint8_t*, TypeGenreModif) {
    Notifier(EvenementsReseau().AvantModification, this);
}

void TCustomNetTable::ApresModification(const uint8_t*, uint8_t*, TypeGenreModif) {
    Notifier(EvenementsReseau().ApresModification, this);
}

TErreur* TCustomNetTable::TraiterNotification(TObject* Parametre, TTraitementArticles* Traitement) {
    // Only genres 0 to 7 can pass, each through its bit in GenresNotifies; genre 3, for example,
    // passes only when bit 1<<3 is set. Genre 0 goes to creation and any other passing genre goes
    // to merge, so TraiterAutre1 and TraiterAutre2 are never reached from here.
    if (Traitement == nullptr || Traitement->Genre > 7 || (GenresNotifies & (1u << Traitement->Genre)) == 0)
        return nullptr;
    return Traitement->Genre == 0 ? TraiterCreation(Parametre, Traitement)
                                  : TraiterFusion(Parametre, Traitement);
}

TErreur* TCustomNetTable::TraiterAutre1(TObject*, TTraitementArticles* Traitement) {
    Notifier(EvenementsReseau().Traitement, Traitement);
    // The answer is whatever the event handlers left in Resultat.
    return Traitement->Resultat;
}
TErreur* TCustomNetTable::TraiterCreation(TObject*, TTraitementArticles* Traitement) {
    Notifier(EvenementsReseau().Traitement, Traitement);
    return Traitement->Resultat;
}
TErreur* TCustomNetTable::TraiterFusion(TObject*, TTraitementArticles* Traitement) {
    Notifier(EvenementsReseau().Traitement, Traitement);
    return Traitement->Resultat;
}
TErreur* TCustomNetTable::TraiterAutre2(TObject*, TTraitementArticles* Traitement) {
    Notifier(EvenementsReseau().Traitement, Traitement);
    return Traitement->Resultat;
}

TErreur* TCustomNetTable::FaireApresChargementFichier() {
    Notifier(EvenementsReseau().ApresChargementFichier, this);
    return nullptr;
}

void TCustomNetTable::ApresLectureArticle(const uint8_t*, uint8_t*) {
    Notifier(EvenementsReseau().ApresLectureArticle, this);
}

TErreur* TCustomNetTable::ApresLecture() {
    TCustomNetDonnee::ApresLecture();
    // A table also finishes its load after reading; the base class's after hook always gives null,
    // so ApresChargement's result is the answer.
    return ApresChargement();
}

TErreur* TCustomNetTable::SauverTable() {
    // Any earlier copy is dropped first, and its error when there was none is ignored.
    LibererTableSauvee();
    PlacesLibresSauvees = TTableauIndices::CreateCopie(PlacesLibres.get());
    return nullptr;
}

TErreur* TCustomNetTable::RestaurerTable(bool GarderCopie) {
    if (!PlacesLibresSauvees)
        return TErreur::Creer(Nom + ".RestaurerTable : Impossible de restaurer une table non sauvée");
    // GarderCopie keeps the saved copy for another restore; otherwise it is moved, and a second
    // restore fails.
    if (GarderCopie)
        PlacesLibres = TTableauIndices::CreateCopie(PlacesLibresSauvees.get());
    else
        PlacesLibres = std::move(PlacesLibresSauvees);
    return nullptr;
}

TErreur* TCustomNetTable::LibererTableSauvee() {
    // Fails when nothing was saved.
    if (!PlacesLibresSauvees)
        return TErreur::Creer(Nom + ".LibererTableSauvee : Impossible de libérer une table non sauvée");
    PlacesLibresSauvees.reset();
    return nullptr;
}
