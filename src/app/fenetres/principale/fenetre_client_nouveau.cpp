#include "app/fenetres/principale/fenetre_client_nouveau.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "app/fenetres/dialogue_mot_de_passe.h"
#include "app/fenetres/principale/affichages_principaux.h"
#include "app/fenetres/principale/etat_ecran_principal.h"
#include "app/fenetres/principale/fin_sous_attente.h"
#include "app/fenetres/principale/groupe_travail_zr.h"
#include "app/fenetres/principale/menu_ecran_principal.h"
#include "app/fenetres/principale/navigation_principale.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/userbase/administrateurs_gardes.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "clientserver/userbase/raccourci.h"
#include "foundation/services/ramasse_miettes.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/menus/main_menu.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skin_panel_arrondi.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/formes/skin_frame.h"
#include "ui/dialogs/messages/message_en_cours.h"
#include "ui/dialogs/patience/patience.h"
#include "ui/images/images_module.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/navigation/affichages/controle_onglets_affichages.h"
#include "ui/navigation/choix_planning.h"
#include "ui/skin/skin_data.h"
#include "ui/texte_qt.h"

namespace {

// The text over the home picture while the window is locked.
constexpr const char* kTexteVerrouille =
    "Serveur verrouill\xC3\xA9 : cliquez sur le cadenas \xC3\xA0 droite des onglets et donnez un code "
    "d'utilisateur et son mot de passe pour le d\xC3\xA9verrouiller.";

// The legend of the pending web entries' count (unavailabilities and password changes typed on the web).
QString TexteSaisiesEnAttente(int Nombre) {
    if (Nombre == 0)
        return QString::fromUtf8(
            "Aucune saisie web en attente d'envoi au serveur de donn\xC3\xA9"
            "es");
    return QString::fromUtf8(
               "%1 saisie(s) web (indisponibilit\xC3\xA9s, mots de passe) en attente d'envoi au serveur de "
               "donn\xC3\xA9"
               "es")
        .arg(Nombre);
}

std::string Traduction(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

QString TexteCle(const char* Cle) {
    return TexteQtCp1252(Traduction(Cle));
}

constexpr int kLargeurClient = 834;
constexpr int kHauteurClient = 606;
constexpr int kHauteurPanelTitre = 30;
constexpr int kServices = 3;
constexpr const char* kCommandesServices[kServices] = {
    "CmdEnregistrerServiceNT", "CmdDesenregistrerServiceNT", "CmdDesenregistrerServicesNTZR"};

// The frame a display hosts until its administration frame exists: an empty skinned frame.
class TFrameAffichageVide : public TKSSkinFrame, public IFrameAffichage {
  public:
    using TKSSkinFrame::TKSSkinFrame;
    void Actualiser() override { update(); }
};

// A save of the connection settings that a settings file refused (a link of another account, a full disk):
// the store's reasons, one per file (UTF-8), in a box of the window whose frame made the save.
void AfficherEchecReglages(const std::string& Raisons) {
    std::string texte;
    for (const char c : Raisons)
        texte += c == '\n' ? std::string("\r\n") : std::string(1, c);
    plateforme::AfficherMessage(1, plateforme::Utf8VersCp1252(texte),
                                plateforme::Utf8VersCp1252("R\xc3\xa9glages non enregistr\xc3\xa9s"),
                                plateforme::GM_Alerte, plateforme::BM_Ok);
}

}  // namespace

// What the rules ask, answered by the window and the modules it was given.
class TFenetreClientNouveau::THote : public IHoteEcranPrincipal {
  public:
    explicit THote(TFenetreClientNouveau& F) : F_(F) {}

    TFicheNetClient* Fiche() { return F_.D_.Client != nullptr ? &F_.D_.Client->Fiche() : nullptr; }
    TBaseUtilisateurs* Base() { return Fiche() != nullptr ? &Fiche()->BaseUtilisateurs() : nullptr; }

    void Message(const std::string& CleTexte, const std::string& CleTitre) override {
        plateforme::AfficherMessage(1, Traduction(CleTexte.c_str()),
                                    CleTitre.empty() ? std::string() : Traduction(CleTitre.c_str()),
                                    plateforme::GM_Information, plateforme::BM_Ok);
    }
    bool Question(const std::string& CleTexte) override {
        return plateforme::AfficherMessage(1, Traduction(CleTexte.c_str()), std::string(),
                                           plateforme::GM_Confirmation,
                                           plateforme::BM_Oui | plateforme::BM_Non) == plateforme::MR_Oui;
    }
    bool FenetreVisible() override { return F_.isVisible(); }
    void MontrerVerrou(bool Verrouille) override { F_.MontrerVerrou(Verrouille); }
    void DefinirDelaiInactivite(int Secondes) override {
        if (F_.D_.DefinirDelaiInactivite) F_.D_.DefinirDelaiInactivite(Secondes);
    }
    void ActualiserLegende() override { F_.ActualiserLegende(); }
    void MemoriserDernierUtilisateur(const std::string& Code) override {
        if (F_.D_.Client != nullptr) F_.D_.Client->MemoriserCodeAccepte(Code);
    }
    void ActualiserFrame() override { F_.ActualiserFrameCourante(); }
    bool SaisieOuverte() override { return EntreeEnCours(); }
    void AnnulerSaisie() override { ::TerminerSaisie(true); }
    bool PositionnerUtilisateur(const std::string& Code) override {
        return Base() != nullptr && Base()->ChercherUtilisateurParCode(Code);
    }
    bool EstSuperviseur(const std::string& Code) override {
        return F_.D_.Utilisateurs != nullptr && F_.D_.Utilisateurs->EstSuperviseur(Code);
    }
    bool AutoriseAdministration(const std::string& Code) override {
        return F_.D_.Utilisateurs != nullptr && F_.D_.Utilisateurs->AutoriseAdministration(Code);
    }
    bool AdministrateurSurProfil(const std::string& Code, std::int32_t Profil) override {
        return F_.D_.Utilisateurs != nullptr && F_.D_.Utilisateurs->AdministrateurSurProfil(Code, Profil);
    }
    bool ControlerConnexionAdministrateur(std::string& Code) override {
        return F_.D_.Utilisateurs != nullptr && F_.D_.Utilisateurs->ControlerConnexion(2, 0, Code);
    }
    bool UtilisateursRecus() override {
        return Base() != nullptr && Base()->Nombre(TTableUtilisateurs::Utilisateurs) != 0;
    }
    bool ControlerAdministrateurGarde(std::string& Code) override {
        TBaseUtilisateurs* base = Base();
        if (base == nullptr) return false;
        std::string avis;
        const std::optional<TAdministrateursGardes> gardes = ChargerAdministrateursGardes(avis);
        // A kept file refused while another was read: said in the journal (the box says it otherwise).
        if (gardes && !avis.empty()) plateforme::JournaliserLigne(avis);
        TPasswordDlgSkinee dialogue(*base, &F_);
        if (F_.D_.Skin1 != nullptr) dialogue.SetKSSkinData(F_.D_.Skin1);
        return ::ControlerAdministrateurGarde(dialogue, gardes ? &*gardes : nullptr, avis, Code);
    }
    bool SaisirConnexion(bool DevenirCourant, std::string& Code) override {
        TBaseUtilisateurs* base = Base();
        if (base == nullptr) return false;
        TPasswordDlgSkinee dialogue(*base, &F_);
        if (F_.D_.Skin1 != nullptr) dialogue.SetKSSkinData(F_.D_.Skin1);
        if (dialogue.Saisir(std::string(), false, DevenirCourant, false) == 0) return false;
        Code = base->LireUtilisateur().Code;
        return !Code.empty();
    }
    bool ServiceWebActif() override {
        return F_.D_.Publication != nullptr && F_.D_.Publication->ServiceWebActif();
    }
    void SetControleLoginRequis(bool Valeur) override {
        if (F_.D_.Publication != nullptr) F_.D_.Publication->SetControleLoginRequis(Valeur);
    }
    bool VerifierLoginAdministrateur(std::int32_t Profil) override {
        return F_.D_.Publication == nullptr || F_.D_.Publication->VerifierLoginAdministrateur(Profil);
    }
    void DesActivationServiceWeb() override {
        if (F_.D_.Publication != nullptr) F_.D_.Publication->DesActivationServiceWeb();
    }
    bool FormCloseQuery() override {
        return F_.D_.Publication == nullptr || F_.D_.Publication->FormCloseQuery();
    }
    std::int32_t ProfilOuvert() override { return Fiche() != nullptr ? Fiche()->ProfilServeurConnecte() : 0; }
    bool AucunProfil() override {
        return Base() == nullptr || Base()->Nombre(TTableUtilisateurs::ProfilsServeur) == 0;
    }
    std::optional<std::int32_t> ChoisirPlanning() override {
        if (Base() == nullptr) return std::nullopt;
        const QRect ancre(F_.BtnOuvrirPlanning->mapToGlobal(QPoint(0, 0)), F_.BtnOuvrirPlanning->size());
        const std::int32_t ouvert = ProfilOuvert();
        return ::ChoisirPlanning(*Base(), ouvert != 0 ? std::optional<std::int32_t>(ouvert) : std::nullopt,
                                 ancre, false, false);
    }
    void ReinitialiserAnnulerLogin() override {
        if (F_.D_.ReinitialiserAnnulerLogin) F_.D_.ReinitialiserAnnulerLogin();
    }
    void OublierUtilisateurClient() override {
        if (Fiche() != nullptr) Fiche()->SetCodeUtilisateurConnecte("");
    }
    void DesactiverClient() override {
        if (Fiche() != nullptr) Fiche()->ClientDonnees().Desactiver(3, 3, false);
    }
    bool FermerPlanning() override {
        if (F_.D_.Publication != nullptr) F_.D_.Publication->OublierOuvertureAuto();
        return F_.Etat_.FermerPlanning();
    }
    void SelectionnerProfil(std::int32_t Numero) override { F_.Etat_.SelectionnerProfilServeur(Numero); }
    bool BandeauPret() override { return F_.ControleOnglets != nullptr; }
    bool EstCourant(std::string_view Onglet, std::string_view Affichage) override {
        return F_.Navigation_->EstCourant(Onglet, Affichage);
    }
    std::string OngletCourant() override { return F_.Navigation_->OngletCourant(); }
    std::string AffichageCourant() override { return F_.Navigation_->AffichageCourant(); }
    bool Activer(std::string_view Onglet, std::string_view Affichage) override {
        return F_.Navigation_->Activer(Onglet, Affichage);
    }
    bool EstActif(std::string_view Onglet, std::string_view Affichage) override {
        return F_.Navigation_->EstActif(Onglet, Affichage);
    }
    bool ActiverSuivant() override { return F_.Navigation_->ActiverSuivant(); }
    bool DefinirOngletsActifs(bool Actifs) override {
        const bool plannings = F_.Navigation_->SetOngletActif("PLANGS", Actifs);
        const bool utilisateurs = F_.Navigation_->SetOngletActif("UTLS", Actifs);
        return plannings || utilisateurs;
    }
    void RedessinerBandeau() override { F_.ActualiserOnglets(); }
    // A display activated while locked hosts no frame: the home picture then stays.
    void MasquerAccueil() override {
        if (F_.Frame_ != nullptr) F_.ImageAccueil->hide();
    }

  private:
    TFenetreClientNouveau& F_;
};

TFenetreClientNouveau::TFenetreClientNouveau(TEcranClientNouveau& Etat, TDependancesFenetreClient Dependances,
                                             QWidget* Parent)
    : TKSSkinFormArrondie(Parent), Etat_(Etat), D_(std::move(Dependances)) {
    setObjectName(QStringLiteral("EcranClientNouveau"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    // The band's minimise button, left of its close button; the window system menu and minimising are
    // offered to a window manager too (its own menu, keys and task bar).
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    if (TKSFlatBoutonImage* minimiser = Titre()->AjouterBouton(-1, QLatin1String(kBoutonMinimiser))) {
        minimiser->ChargerImage("TraitPourReductionFenetre");
        minimiser->OnClick = [this](QWidget*) { showMinimized(); };
        Titre()->Disposer();
    }
    DemanderRepeintBande();
    Hote_ = std::make_unique<THote>(*this);
    Navigation_ = std::make_unique<TNavigationPrincipale>();
    Regles_ = std::make_unique<TReglesEcranPrincipal>(Etat_, *Hote_);
    DefinirAttentesModales(!Regles_->Verrouille());
    Navigation_->Garde = [this](std::string_view Onglet, std::string_view Affichage) {
        return Regles_->AutoriserActivation(Onglet, Affichage);
    };
    // A save of the connection settings refused by a settings file (leaving the connection frame) is said
    // here as well as in the journal, once the frame that made it is gone; the window's own save at its end
    // is the end's to say (fin_reglages.h).
    if (D_.Client != nullptr)
        D_.Client->SurEchecEnregistrement = [this](const std::string& Raisons) {
            QTimer::singleShot(0, this, [Raisons] { AfficherEchecReglages(Raisons); });
        };
    Navigation_->SurActivation = [this](const TAffichageZR& Affichage) {
        // Locked, a display becomes current behind the home picture: its frame shows once a person unlocks.
        if (Regles_->FramePermise(Affichage.GetOnglet()->Nom()))
            HebergerFrame(Affichage.ClasseFrame);
        else
            MontrerAccueil();
    };

    // The menu, its bar at the top of the window.
    Menu_ = std::make_unique<TKSMainMenu>();
    TStyleMenu& style = Menu_->Style;
    style.MenuItemHeight = 17;
    style.SeparatorHeight = 10;
    style.BarWidth = 18;
    style.FlatMenu = true;
    style.BarColor = style.Color = style.BorderColor = style.CheckedColor = CouleurHex(0xECECEC);
    style.SeparatorColor = style.SelectedColor = style.SelectedBorderColor = CouleurHex(0x818181);
    style.SelectedFontColor = CouleurHex(0xFFFFFF);
    style.FontColor = 0;
    style.FontName = QStringLiteral("Arial");
    style.FontSize = 9;
    style.RayonCourbure = 8;
    style.EndGradientColor = CouleurHex(0xCBCBCB);
    QFont titre(QStringLiteral("Arial"));
    titre.setBold(true);
    style.FontMenuTitre = titre;
    CreerMenus();

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    BarreMenu = Menu_->CreerBarre(this);
    BarreMenu->setObjectName(QStringLiteral("MenuClient"));
    colonne->addWidget(BarreMenu);

    PanelClient = new TKSbsSkinPanel(this);
    PanelClient->setObjectName(QStringLiteral("PanelClient"));
    colonne->addWidget(PanelClient, 1);
    auto* client = new QVBoxLayout(PanelClient);
    client->setContentsMargins(6, 6, 6, 6);
    client->setSpacing(4);

    LabelTitre = new QLabel(PanelClient);
    LabelTitre->setObjectName(QStringLiteral("LabelTitre"));
    QFont policeTitre(QStringLiteral("Arial"));
    policeTitre.setPixelSize(19);
    policeTitre.setBold(true);
    LabelTitre->setFont(policeTitre);
    client->addWidget(LabelTitre);

    // The title panel: the planning, the base, the pending entries.
    PanelTitre = new TKSSkinPanelArrondi(PanelClient);
    PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
    PanelTitre->Arrondi().SetRayonCourbure(8);
    PanelTitre->Arrondi().SetCoinsArrondis(
        {TCoinsArrondisKind::akBasGauche, TCoinsArrondisKind::akHautDroit, TCoinsArrondisKind::akBasDroit});
    PanelTitre->Arrondi().CouleurBordure().SetCouleurActive(CouleurHex(0xB3B3B3));
    PanelTitre->setFixedHeight(kHauteurPanelTitre);
    auto* titreLigne = new QHBoxLayout(PanelTitre);
    titreLigne->setContentsMargins(8, 2, 8, 2);
    auto* labelPlanning = new QLabel(TexteCle("ZrServeurPrincipalNouveauPlanning"), PanelTitre);
    LabelNomPlanning = new QLabel(PanelTitre);
    LabelNomPlanning->setObjectName(QStringLiteral("LabelNomPlanning"));
    QFont gras = LabelNomPlanning->font();
    gras.setBold(true);
    LabelNomPlanning->setFont(gras);
    auto* labelBase = new QLabel(TexteCle("ZrServeurPrincipalNouveauBase"), PanelTitre);
    LabelNomBase = new TKSbsSkinEdit(PanelTitre);
    LabelNomBase->setObjectName(QStringLiteral("LabelNomBase"));
    LabelNomBase->setReadOnly(true);
    LabelNomBase->setFocusPolicy(Qt::NoFocus);
    auto* labelSaisie = new QLabel(QStringLiteral("Saisie en cours :"), PanelTitre);
    labelSaisie->setObjectName(QStringLiteral("LabelSaisie"));
    KSbsSkinGaugeSaisieEnAttente = new TKSbsSkinGauge(PanelTitre);
    KSbsSkinGaugeSaisieEnAttente->setObjectName(QStringLiteral("KSbsSkinGaugeSaisieEnAttente"));
    KSbsSkinGaugeSaisieEnAttente->setRange(0, 10);
    KSbsSkinGaugeSaisieEnAttente->setValue(0);
    KSbsSkinGaugeSaisieEnAttente->SetKSCouleur(kCouleurJaugeRouge);
    KSbsSkinGaugeSaisieEnAttente->setFixedWidth(80);
    // The count beside the gauge, and what it counts in the hints of both.
    LabelSaisieNombre = new QLabel(QStringLiteral("0"), PanelTitre);
    LabelSaisieNombre->setObjectName(QStringLiteral("LabelSaisieNombre"));
    LabelSaisieNombre->setMinimumWidth(
        LabelSaisieNombre->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    for (QWidget* w : {static_cast<QWidget*>(labelSaisie), static_cast<QWidget*>(LabelSaisieNombre),
                       static_cast<QWidget*>(KSbsSkinGaugeSaisieEnAttente)})
        w->setToolTip(TexteSaisiesEnAttente(0));
    BtnOuvrirPlanning = new TKSbsSkinButton(PanelTitre);
    BtnOuvrirPlanning->setObjectName(QStringLiteral("BtnOuvrirPlanning"));
    BtnOuvrirPlanning->setFixedHeight(22);
    BtnOuvrirPlanning->OnClick = [this](QWidget*) { CommandeMenu("CmdOuvrirPlanning"); };
    BtnMettreEnServiceBase = new TKSbsSkinButton(PanelTitre);
    BtnMettreEnServiceBase->setObjectName(QStringLiteral("BtnMettreEnServiceBase"));
    BtnMettreEnServiceBase->setFixedHeight(22);
    // Both name their command in their caption, which the program changes by itself (publication started
    // as the base is loaded, a planning opened or closed by the connection): a click does what the caption
    // the user saw says, and a click on a caption changed meanwhile does nothing (its command is done).
    BtnOuvrirPlanning->ClicSelonLegendeVue = true;
    BtnMettreEnServiceBase->ClicSelonLegendeVue = true;
    BtnMettreEnServiceBase->OnClick = [this](QWidget*) {
        if (D_.Publication != nullptr) D_.Publication->Commande("BtnMettreEnServiceBase");
    };
    titreLigne->addWidget(labelPlanning);
    titreLigne->addWidget(LabelNomPlanning, 1);
    titreLigne->addWidget(labelBase);
    titreLigne->addWidget(LabelNomBase, 1);
    titreLigne->addWidget(labelSaisie);
    titreLigne->addWidget(LabelSaisieNombre);
    titreLigne->addWidget(KSbsSkinGaugeSaisieEnAttente);
    titreLigne->addWidget(BtnOuvrirPlanning);
    titreLigne->addWidget(BtnMettreEnServiceBase);
    // In the row the buttons take their caption's width (graphic charter) and the row places them.
    BtnMettreEnServiceBase->SetCaption(TexteCle("VelConstPublier_la_base3"));
    BtnOuvrirPlanning->setFixedWidth(BtnOuvrirPlanning->LargeurCharte());
    client->addWidget(PanelTitre);

    // The tab strip and the lock button.
    auto* onglets = new QHBoxLayout();
    onglets->setSpacing(4);
    auto* bandeau = new TKSControleOngletsEtAffichages(PanelClient);
    bandeau->setObjectName(QStringLiteral("ControleOnglets"));
    bandeau->CouleurNonSelectionne = CouleurHex(0xC0C0C0);
    bandeau->SetChevauchement(0);
    bandeau->SetHauteurOnglet(22);
    bandeau->SetRayonCourbure(7);
    bandeau->SetMargeTexte(6);
    // The work group in skin set 0's colour set, then the strip bound to its tabs (it takes its shades).
    if (D_.Skin0 != nullptr) Navigation_->Groupe().SetJeuxCouleurs(D_.Skin0->SkinJeuxCouleurs());
    bandeau->SetOnglets(&Navigation_->Groupe().GetOnglets());
    bandeau->setFixedHeight(22 + 18);
    ControleOnglets = bandeau;
    onglets->addWidget(ControleOnglets, 1);
    BoutonVerrou = new TKSFlatBoutonImage(PanelClient);
    BoutonVerrou->setObjectName(QStringLiteral("BoutonVerrou"));
    BoutonVerrou->SetTransparent(true);
    BoutonVerrou->SetTransparentColor(CouleurHex(0xFF00FF));
    BoutonVerrou->ChargerImage("VerrouillerApplicationDeverrouiller");
    BoutonVerrou->setToolTip(TexteCle("EslPrincipalVerrouillageAppli"));
    BoutonVerrou->setFixedSize(20, 20);
    BoutonVerrou->OnClick = [this](QWidget*) { BoutonVerrouClick(); };
    onglets->addWidget(BoutonVerrou);
    client->addLayout(onglets);

    // The container of the frames and of the home picture.
    PanelContainer = new TKSSkinPanelArrondi(PanelClient);
    PanelContainer->setObjectName(QStringLiteral("PanelContainer"));
    PanelContainer->Arrondi().SetCoinsArrondis(
        {TCoinsArrondisKind::akBasGauche, TCoinsArrondisKind::akBasDroit});
    client->addWidget(PanelContainer, 1);
    SkinPanelArrondi = new TKSSkinPanelArrondi(PanelContainer);
    SkinPanelArrondi->setObjectName(QStringLiteral("SkinPanelArrondi"));
    SkinPanelArrondi->setAccessibleName(QStringLiteral("Serveur verrouill\u00E9"));
    PanelContainer->installEventFilter(this);
    SkinPanelArrondi->installEventFilter(this);
    ImageAccueil = new QLabel(SkinPanelArrondi);
    ImageAccueil->setObjectName(QStringLiteral("ImageAccueil"));
    ImageAccueil->setAlignment(Qt::AlignCenter);
    ImageAccueil->setPixmap(
        QPixmap::fromImage(ChargerImageRessource(TClasseGraphique::Jpeg, "AccueilZRNet")));
    ImageAccueil->setScaledContents(true);
    // The hosted frame's scroll area: no frame line and no background of its own (the rounded panel shows).
    DefilementFrame = new QScrollArea(SkinPanelArrondi);
    DefilementFrame->setObjectName(QStringLiteral("DefilementFrame"));
    DefilementFrame->setFrameShape(QFrame::NoFrame);
    DefilementFrame->setWidgetResizable(true);
    DefilementFrame->setAutoFillBackground(false);
    DefilementFrame->viewport()->setAutoFillBackground(false);
    DefilementFrame->hide();
    // Over the home picture while locked: what the window is and how to unlock it.
    LabelVerrouille = new QLabel(QString::fromUtf8(kTexteVerrouille), SkinPanelArrondi);
    LabelVerrouille->setObjectName(QStringLiteral("LabelVerrouille"));
    LabelVerrouille->setWordWrap(true);
    LabelVerrouille->setAlignment(Qt::AlignCenter);
    LabelVerrouille->setAutoFillBackground(true);
    LabelVerrouille->setMargin(6);
    QFont policeVerrou = LabelVerrouille->font();
    policeVerrou.setBold(true);
    LabelVerrouille->setFont(policeVerrou);
    LabelVerrouille->hide();

    // Ctrl+Q, whichever child has the focus.
    Quitter_ = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    Quitter_->setContext(Qt::WindowShortcut);
    QObject::connect(Quitter_, &QShortcut::activated, this, [this] { CommandeMenu("CmdQuitter"); });
    // And while a wait window has the keyboard or holds the window (Ctrl+Q, the window system's close of
    // that window, the band's close button).
    (new TFinSousAttente(Quitter_->key(), *this, [this] { CommandeMenu("CmdQuitter"); }))->Installer();

    if (D_.Skin0 != nullptr) {
        SetKSSkinData(D_.Skin0);
        TOutilSkinnable::AppliquerAuxEnfants(this, D_.Skin0);
    }
    resize(kLargeurClient + 2 * BorderWidth(), kHauteurClient + kHauteurPanelTitre + 60);
    SurChangementEtatPrecedent_ = Etat_.SurChangementEtat;
    Etat_.SurChangementEtat = [this](std::uint8_t Ancien, std::uint8_t Nouveau) {
        if (SurChangementEtatPrecedent_) SurChangementEtatPrecedent_(Ancien, Nouveau);
        ActualiserEtat();
    };
    ActualiserLegende();
    // The state display once, as the state object starts.
    ActualiserEtat();
}

TFenetreClientNouveau::~TFenetreClientNouveau() {
    if (D_.Client != nullptr) D_.Client->SurEchecEnregistrement = nullptr;
    Etat_.SurChangementEtat = SurChangementEtatPrecedent_;
    Navigation_->SurActivation = nullptr;
    Navigation_->Garde = nullptr;
    FenetreConnexion_.reset();
    if (D_.Client != nullptr) D_.Client->EnregistrerParametresConnexion();
    LibererFrame();
    Regles_.reset();
    DefinirAttentesModales(true);
}

TKSMenuItem* TFenetreClientNouveau::Entree(std::string_view Nom) const {
    const auto trouve = Entrees_.find(Nom);
    return trouve != Entrees_.end() ? trouve->second : nullptr;
}

void TFenetreClientNouveau::CreerMenus() {
    TKSMenuItem& racine = Menu_->Items();
    for (const TEntreeMenuPrincipal& e : EntreesMenuPrincipal()) {
        TKSMenuItem* parent = e.Parent != nullptr ? Entree(e.Parent) : &racine;
        if (parent == nullptr) continue;
        std::string texte = e.Cle != nullptr ? Traduction(e.Cle) : std::string(e.Texte);
        if (std::string_view(e.Nom) == "CmdDesenregistrerServicesNTZR") {
            const std::size_t marque = texte.find("%s");
            if (marque != std::string::npos) texte.replace(marque, 2, Traduction("VelConstTorvendalique2"));
        }
        const std::string nom = e.Nom;
        TKSMenuItem* item = parent->Ajouter(TexteQtCp1252(texte));
        // Submenus have no handler of their own: their items open them.
        const bool sousMenu = e.Parent == nullptr;
        if (!sousMenu) item->OnClick = [this, nom] { CommandeMenu(nom); };
        if (e.Raccourci != nullptr) item->ShortCut = QString::fromLatin1(e.Raccourci);
        item->Visible = !e.Cache;
        Entrees_.emplace(nom, item);
    }
    // As their buttons: chosen on the caption the menu shows, not on one the program set meanwhile.
    for (const char* nom : {"Activerleserveur1", "CmdOuvrirPlanning"})
        if (TKSMenuItem* item = Entree(nom)) item->ChoixSelonLegendeVue = true;
}

void TFenetreClientNouveau::ActualiserCommandes() {
    const std::int32_t profil = Hote_->ProfilOuvert();
    TContexteCommandes contexte;
    contexte.ProfilOuvert = profil != 0;
    contexte.Verrouille = Regles_->Verrouille();
    contexte.CommunicationActive = D_.Client != nullptr && D_.Client->Fiche().ClientDonnees().Actif();
    for (const TEntreeMenuPrincipal& e : EntreesMenuPrincipal()) {
        TKSMenuItem* item = Entree(e.Nom);
        if (item == nullptr || e.Parent == nullptr) continue;
        bool demande = true;
        for (int i = 0; i < kServices; ++i)
            if (std::string_view(e.Nom) == kCommandesServices[i]) demande = Services_[i];
        item->Enabled = CommandeMenuActive(e.Nom, contexte, demande);
    }
    BtnOuvrirPlanning->setEnabled(CommandeMenuActive("CmdOuvrirPlanning", contexte));
    BtnMettreEnServiceBase->setEnabled(CommandeMenuActive("Activerleserveur1", contexte));
    if (TKSMenuItem* auto_ = Entree("CmdActiverDesactiverVerrouillageAuto"))
        auto_->Caption = TexteCle(CleVerrouillageAuto(Regles_->VerrouillageAuto()));
    if (BarreMenu != nullptr) BarreMenu->update();
}

void TFenetreClientNouveau::ActualiserEtat() {
    const std::int32_t profil = Hote_->ProfilOuvert();
    const bool ouvert = profil != 0;
    BtnOuvrirPlanning->SetCaption(TexteCle(CleBoutonOuvrirPlanning(ouvert)));
    BtnOuvrirPlanning->setToolTip(TexteCle(CleMenuOuvrirPlanning(ouvert)));
    if (TKSMenuItem* item = Entree("CmdOuvrirPlanning"))
        item->Caption = TexteCle(CleMenuOuvrirPlanning(ouvert));
    if (ouvert && Hote_->Base() != nullptr) {
        const std::string nom = LireNomProfilServeur(*Hote_->Base(), profil);
        LabelNomPlanning->setText(TexteQtCp1252(nom));
        DefinirTitreApplication(nom);
        const std::string base = NomBaseReseauZero();
        LabelNomBase->setText(TexteQtCp1252(base));
        LabelNomBase->setVisible(!base.empty());
        KSbsSkinGaugeSaisieEnAttente->setVisible(!base.empty());
        LabelSaisieNombre->setVisible(!base.empty());
    } else {
        LabelNomPlanning->clear();
        DefinirTitreApplication(D_.TitreEdition);
        LabelNomBase->clear();
        LabelNomBase->hide();
        KSbsSkinGaugeSaisieEnAttente->hide();
        LabelSaisieNombre->hide();
    }
    if (D_.Publication != nullptr) D_.Publication->ActualiserMenusServiceNT();
    const std::uint8_t etat = Etat_.EtatClient();
    BoutonVerrou->setEnabled(AffichageEtatClient(etat).BoutonVerrouActif);
    Regles_->ActualiserEtat();
    if (!Regles_->CleTexteEtat().empty()) TexteEtat_ = Traduction(Regles_->CleTexteEtat().c_str());
    // A question waiting for an administrator holds the connection: the state line says why.
    const std::string attente =
        AttentesAdministrateur_ > 0 ? " - " + Traduction("EcrHttpPrincipalQuestionEnAttente") : std::string();
    LabelTitre->setText(
        TexteQtCp1252(Traduction("VelConstTorvendalique.net3") + " - " + TexteEtat_ + attente));
    ActualiserCommandes();
}

void TFenetreClientNouveau::ActualiserLegende() {
    if (LegendeEnCours_) return;
    LegendeEnCours_ = true;
    const std::string legende = LegendeEcranPrincipal(D_.LibelleVersion, Etat_.UtilisateurConnecte(),
                                                      Traduction("EslPrincipalConnecte"));
    SetCaption(TexteQtCp1252(legende));
    // The desktop's name of the window: the planning's (or the edition's) title and the caption, once.
    setWindowTitle(TexteQtCp1252(TitreBarreDesTaches(legende, TitreApplication_)));
    LegendeEnCours_ = false;
}

void TFenetreClientNouveau::DefinirTitreApplication(const std::string& Titre) {
    if (Titre == TitreApplication_) return;
    TitreApplication_ = Titre;
    ActualiserLegende();
}

void TFenetreClientNouveau::AfficherAttenteConnexion(bool Afficher) {
    if (!Afficher) {
        if (FenetreConnexion_ != nullptr) FenetreConnexion_->Masquer();
        FenetreConnexion_.reset();
        return;
    }
    if (FenetreConnexion_ != nullptr) return;
    FenetreConnexion_ = std::make_unique<plateforme::TKSSkinPatience>(
        nullptr, D_.Skin1, plateforme::PO_Infinie, Traduction("EcrParamConnexionAuControleurEnCours"));
    FenetreConnexion_->Afficher();
}

bool TFenetreClientNouveau::AttenteConnexionAffichee() const {
    return FenetreConnexion_ != nullptr;
}

void TFenetreClientNouveau::ActualiserFrameCourante() {
    if (auto* frame = dynamic_cast<IFrameAffichage*>(Frame_.data())) frame->Actualiser();
}

void TFenetreClientNouveau::BoutonVerrouClick() {
    Regles_->BoutonVerrouClick();
    ActualiserCommandes();
}

void TFenetreClientNouveau::AmenerAuPremierPlan() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TFenetreClientNouveau::PlacerPanelArrondi() {
    const QSize taille = PanelContainer->size();
    SkinPanelArrondi->setGeometry(8, 0, std::max(0, taille.width() - 16), std::max(0, taille.height() - 8));
}

void TFenetreClientNouveau::DefinirLegendePublication(const std::string& Texte) {
    BtnMettreEnServiceBase->SetCaption(TexteQtCp1252(Texte));
    if (TKSMenuItem* item = Entree("Activerleserveur1")) item->Caption = TexteQtCp1252(Texte);
}

void TFenetreClientNouveau::DefinirTitre(const std::string& Texte) {
    LabelTitre->setText(TexteQtCp1252(Texte));
}

void TFenetreClientNouveau::AfficherNomBase(const std::string& Nom) {
    LabelNomBase->setText(TexteQtCp1252(Nom));
    LabelNomBase->show();
}

std::string TFenetreClientNouveau::UtilisateurConnecte() {
    return Etat_.UtilisateurConnecte();
}

std::string TFenetreClientNouveau::UtilisateurConnecte() const {
    return Etat_.UtilisateurConnecte();
}

void TFenetreClientNouveau::DefinirUtilisateurConnecte(const std::string& Code) {
    Etat_.DefinirUtilisateurConnecte(Code);
    ActualiserCommandes();
}

bool TFenetreClientNouveau::TerminerSaisie() {
    return !EntreeEnCours() || ::TerminerSaisie(false);
}

void TFenetreClientNouveau::ActiverCommande(std::string_view Nom, bool Actif) {
    for (int i = 0; i < kServices; ++i)
        if (Nom == kCommandesServices[i]) Services_[i] = Actif;
    ActualiserCommandes();
}

void TFenetreClientNouveau::Actualiser(int Valeur, std::uint32_t Couleur) {
    KSbsSkinGaugeSaisieEnAttente->setValue(std::clamp(Valeur, 0, 10));
    KSbsSkinGaugeSaisieEnAttente->SetKSCouleur(Couleur);
    LabelSaisieNombre->setText(QString::number(std::max(Valeur, 0)));
    const QString legende = TexteSaisiesEnAttente(std::max(Valeur, 0));
    LabelSaisieNombre->setToolTip(legende);
    KSbsSkinGaugeSaisieEnAttente->setToolTip(legende);
}

std::uint8_t TFenetreClientNouveau::EtatClient() const {
    return Etat_.EtatClient();
}

bool TFenetreClientNouveau::AutoriserReglage(std::string_view Controle) {
    return Regles_->CommandePermise(Controle);
}

void TFenetreClientNouveau::ChangerPlanning(std::int32_t Numero) {
    Regles_->ChangerPlanning(Numero);
}

bool TFenetreClientNouveau::MessageEnCours() {
    // A box over a locked window waits for nobody who may answer it: it holds no step of the connection. A
    // question waiting for an administrator to unlock does.
    return (MessageEnCoursAffichage() && !Regles_->Verrouille()) || AttentesAdministrateur_ > 0;
}

bool TFenetreClientNouveau::AttendreAdministrateur(const std::function<bool()>& Depassee) {
    // A base being published is not served from a read nobody accepted: the setting's answer stands.
    if (Hote_->ServiceWebActif()) return false;
    plateforme::TApplicationPlateforme* application = plateforme::TApplicationPlateforme::Instance();
    const auto lien = [this] {
        return D_.Client != nullptr && D_.Client->Fiche().ClientDonnees().TcpActif();
    };
    // Who is connected is looked up again only when the user or the lock changed.
    std::string vu = "-";
    bool verrouVu = true, administrateur = false;
    const auto present = [&] {
        if (Etat_.UtilisateurConnecte() != vu || Regles_->Verrouille() != verrouVu) {
            vu = Etat_.UtilisateurConnecte();
            verrouVu = Regles_->Verrouille();
            administrateur = Regles_->AdministrateurConnecte();
        }
        return administrateur;
    };
    const auto fin = [&] {
        return application == nullptr || application->Termine() || Depassee() || !lien() || present();
    };
    struct TAttente {
        TFenetreClientNouveau& Fenetre;
        bool Dite = false;
        explicit TAttente(TFenetreClientNouveau& F) : Fenetre(F) { ++Fenetre.AttentesAdministrateur_; }
        ~TAttente() {
            --Fenetre.AttentesAdministrateur_;
            if (Dite) Fenetre.ActualiserEtat();
        }
    } attente(*this);
    if (!fin()) {
        // Said on the state line and in the journal for as long as it waits.
        attente.Dite = true;
        ActualiserEtat();
        JournaliserAttenteAdministrateur();
        // Every event may be the one that ends it (the password dialog of the lock button, the link's end, a
        // newer read, the program's end, which makes the loop's wait return).
        ExecuterAttenteImbriquee([&] {
            while (!fin())
                application->TraiterUnMessage();
        });
    }
    return !Depassee() && present();
}

bool TFenetreClientNouveau::AfficherAffichage(const char* Onglet, const char* Affichage, bool Forcer) {
    return Regles_->AfficherAffichage(Onglet, Affichage, Forcer, false);
}

bool TFenetreClientNouveau::OngletDisponible(const char* Onglet) {
    return Navigation_->OngletActif(Onglet);
}

void TFenetreClientNouveau::SetOngletDisponible(const char* Onglet, bool Disponible) {
    Navigation_->SetOngletActif(Onglet, Disponible);
}

bool TFenetreClientNouveau::VerifierAffichageCourant() {
    return Regles_->VerifierAffichageCourant();
}

bool TFenetreClientNouveau::AutoriserLogin(std::int32_t Profil) {
    return Regles_->AutoriserLogin(Profil);
}

void TFenetreClientNouveau::CommandeMenu(std::string_view Nom) {
    const std::string nom(Nom);
    if (TKSMenuItem* item = Entree(nom); item != nullptr && !item->Enabled) return;
    // Locked, the command may be disabled or wait for an administrator's login (the lock table).
    if (!Regles_->CommandePermise(nom)) {
        ActualiserCommandes();
        return;
    }
    if (nom == "CmdOuvrirPlanning") {
        Regles_->BtnOuvrirPlanningClick();
    } else if (nom == "CmdQuitter") {
        Fermeture_ = true;
        close();
        Fermeture_ = false;
    } else if (nom == "CmdActiverDesactiverVerrouillageAuto") {
        Regles_->BasculerVerrouillageAuto();
    } else if (nom == "CmdCreerRaccourci") {
        if (TBaseUtilisateurs* base = Hote_->Base()) {
            const int resultat = CreerRaccourciProfilServeur(*base, Hote_->ProfilOuvert());
            plateforme::AfficherMessage(1, MessageRaccourci(resultat), std::string(),
                                        plateforme::GM_Information, plateforme::BM_Ok);
        }
    } else if (nom == "Activerleserveur1" || nom == "CmdEnregistrerServiceNT" ||
               nom == "CmdDesenregistrerServiceNT" || nom == "CmdDesenregistrerServicesNTZR") {
        if (D_.Publication != nullptr) D_.Publication->Commande(nom);
    } else if (nom == "CmdFichierExemple") {
        OuvrirExemples();
    } else if (nom == "CmdAppelSvcW") {
        // Only a web address goes to the desktop's opener.
        const QUrl adresse(TexteQtCp1252(Traduction("EcrClientNouveauAppelSvcW2")));
        if (adresse.scheme() == QLatin1String("http") || adresse.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(adresse);
    } else if (nom == "CmdAPropos") {
        if (D_.AfficherAPropos) D_.AfficherAPropos();
    } else if (nom == "CmdAfficherSuiviConnections") {
        if (D_.AfficherSuiviConnexions) D_.AfficherSuiviConnexions();
    }
    ActualiserCommandes();
}

void TFenetreClientNouveau::OuvrirExemples() {
    // The examples folder of the program, opened by the desktop's own file manager: the translated part
    // is a path under it, never a command.
    const QString relatif = TexteQtCp1252(Traduction("EcrClientNouveauFichierXLSPath"));
    const QString dossier = QDir::cleanPath(TexteQtCp1252(plateforme::DossierProgramme()) +
                                            QStringLiteral("Exemples/") + relatif);
    const QString racine =
        QDir::cleanPath(TexteQtCp1252(plateforme::DossierProgramme()) + QStringLiteral("Exemples"));
    if (!dossier.startsWith(racine) || !QDesktopServices::openUrl(QUrl::fromLocalFile(dossier)))
        Hote_->Message("EcrClientNouveauErreurOuvertureFichierExemple",
                       "EcrClientNouveauErreurOuvertureFichierExempleTitre");
}

void TFenetreClientNouveau::HebergerFrame(const std::string& ClasseFrame) {
    LibererFrame();
    QWidget* frame = D_.CreerFrame ? D_.CreerFrame(ClasseFrame, SkinPanelArrondi, *this) : nullptr;
    if (frame == nullptr) frame = new TFrameAffichageVide(SkinPanelArrondi, D_.Skin0);
    frame->setObjectName(QString());
    frame->hide();
    // What the frame needs, taken before the scroll area sizes it: below that it scrolls.
    QSize besoin;
    if (frame->layout() != nullptr) {
        besoin = frame->layout()->minimumSize();
    } else {
        const QRect enfants = frame->childrenRect();
        besoin = enfants.isNull() ? QSize(0, 0) : QSize(enfants.right() + 1, enfants.bottom() + 1);
    }
    frame->setMinimumSize(frame->minimumSize().expandedTo(besoin));
    // The scroll area makes its widget fill its background; a frame keeps its own choice.
    const bool remplissage = frame->autoFillBackground();
    DefilementFrame->setGeometry(SkinPanelArrondi->rect());
    DefilementFrame->setWidget(frame);
    frame->setAutoFillBackground(remplissage);
    Frame_ = frame;
    if (auto* affichage = dynamic_cast<IFrameAffichage*>(frame)) affichage->Actualiser();
    // The hosted frame covers the home picture and its lock notice.
    ImageAccueil->hide();
    LabelVerrouille->hide();
    DefilementFrame->show();
    frame->show();
}

void TFenetreClientNouveau::LibererFrame() {
    delete Frame_.data();
    Frame_ = nullptr;
    DefilementFrame->hide();
}

void TFenetreClientNouveau::MontrerVerrou(bool Verrouille) {
    // A wait window shown while the window is locked leaves the lock button its click.
    DefinirAttentesModales(!Verrouille);
    if (Verrouille) {
        BoutonVerrou->ChargerImage("VerrouillerApplicationDeverrouiller");
        MontrerAccueil();
        // The connection settings, current, stay shown: a locked window keeps its way to connect again.
        TOnglet* onglet = Navigation_->Groupe().GetOnglets().GetCourant();
        auto* affichage =
            onglet != nullptr ? dynamic_cast<TAffichageZR*>(onglet->GetAffichages().GetCourant()) : nullptr;
        if (affichage != nullptr && Regles_->FramePermise(onglet->Nom()))
            HebergerFrame(affichage->ClasseFrame);
    } else {
        BoutonVerrou->ChargerImage("VerrouillerApplication");
        ImageAccueil->hide();
        LabelVerrouille->hide();
        // The display made current while locked shows its frame now, through its guard, unless what
        // unlocked goes on to host one itself (the lock button, a display's guard): looked at once that
        // is done.
        if (Frame_ == nullptr)
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !Regles_->Verrouille() && Frame_ == nullptr)
                    Regles_->RafraichirAffichageCourant();
            });
    }
    ActualiserOnglets();
    ActualiserCommandes();
}

void TFenetreClientNouveau::MontrerAccueil() {
    LibererFrame();
    ImageAccueil->show();
    ImageAccueil->raise();
    PlacerTexteVerrou();
    LabelVerrouille->show();
    LabelVerrouille->raise();
}

void TFenetreClientNouveau::PlacerTexteVerrou() {
    // A band at the bottom of the home picture, as high as its wrapped text.
    const QRect zone = SkinPanelArrondi->rect().adjusted(24, 0, -24, -16);
    const int hauteur = LabelVerrouille->heightForWidth(zone.width());
    LabelVerrouille->setGeometry(zone.left(), zone.bottom() - hauteur, zone.width(), hauteur);
}

void TFenetreClientNouveau::ActualiserOnglets() {
    if (auto* bandeau = dynamic_cast<TKSControleOngletsEtAffichages*>(ControleOnglets))
        bandeau->Rafraichir(false);
}

void TFenetreClientNouveau::closeEvent(QCloseEvent* Evenement) {
    // A close from the band while an entry is open only ends the entry.
    if (!Fermeture_ && EntreeEnCours()) {
        ::TerminerSaisie(false);
        Evenement->ignore();
        return;
    }
    if (!Regles_->FormCloseQuery()) {
        Evenement->ignore();
        return;
    }
    if (EntreeEnCours()) ::TerminerSaisie(true);
    TKSSkinFormArrondie::closeEvent(Evenement);
    if (Evenement->isAccepted() && D_.Terminer) D_.Terminer();
}

void TFenetreClientNouveau::keyPressEvent(QKeyEvent* Evenement) {
    // Escape closes dialogs, never the main window.
    if (Evenement->key() == Qt::Key_Escape) {
        Evenement->accept();
        return;
    }
    TKSSkinFormArrondie::keyPressEvent(Evenement);
}

void TFenetreClientNouveau::showEvent(QShowEvent* Evenement) {
    TKSSkinFormArrondie::showEvent(Evenement);
    // Centred on the screen, placed by the program: a window manager left to choose would place it some
    // time after it maps, and a dialog centred over it meanwhile would open where it no longer is.
    if (!Evenement->spontaneous()) CentrerSurFenetrePrincipale(*this);
    // The group takes skin set 0's colour set again (the skin may have been recoloured since).
    if (D_.Skin0 != nullptr) {
        Navigation_->Groupe().SetJeuxCouleurs(D_.Skin0->SkinJeuxCouleurs());
        ActualiserOnglets();
    }
    if (Regles_->VerrouillageAuto() && D_.DefinirDelaiInactivite)
        D_.DefinirDelaiInactivite(TReglesEcranPrincipal::kDelaiInactivite);
    // The connection settings the reading refused, said once the window is up.
    if (!RefusMontres_ && D_.Client != nullptr && !D_.Client->ReglagesRefuses().empty()) {
        RefusMontres_ = true;
        QTimer::singleShot(0, this, [this] { AfficherReglagesRefuses(); });
    }
}

void TFenetreClientNouveau::AfficherReglagesRefuses() {
    std::string texte;
    for (const TFicheNetClientHttp::TReglageRefuse& r : D_.Client->ReglagesRefuses())
        texte += (texte.empty() ? "" : "\r\n") + r.Avis;
    if (texte.empty()) return;
    plateforme::AfficherMessage(1, texte, Traduction("EcrNetClientParametresConnexionIncorrects"),
                                plateforme::GM_Information, plateforme::BM_Ok);
}

bool TFenetreClientNouveau::event(QEvent* Evenement) {
    // Minimising while an entry is open only ends the entry.
    if (Evenement->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        EntreeEnCours()) {
        ::TerminerSaisie(false);
        setWindowState(windowState() & ~Qt::WindowMinimized);
        return true;
    }
    return TKSSkinFormArrondie::event(Evenement);
}

bool TFenetreClientNouveau::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Evenement->type() == QEvent::Resize) {
        if (Objet == PanelContainer) {
            PlacerPanelArrondi();
        } else if (Objet == SkinPanelArrondi) {
            ImageAccueil->setGeometry(SkinPanelArrondi->rect());
            PlacerTexteVerrou();
            DefilementFrame->setGeometry(SkinPanelArrondi->rect());
        }
    }
    return TKSSkinFormArrondie::eventFilter(Objet, Evenement);
}
