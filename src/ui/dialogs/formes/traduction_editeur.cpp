/*
 * Runs the dialog-text editor: it holds one view at a time, either a dialog box hosting a
 * rich-text frame or a bare frame, rebuilt whenever the shown kind changes. Header_, Rtf_ and
 * Titre_ carry the content between views: SauverContenu reads them back from the old view and
 * CreerVue hands them to the new one. The busy flag Occupe_, set through TOccupe, stops the
 * header, RTF and resize setters from re-entering while one of them, or the RTF load in CreerVue,
 * is running. Aligne_ is turned off during resizes, so the view is pinned to the editor's area
 * only once sizes settle.
 */
#include "ui/dialogs/formes/traduction_editeur.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

#include "platform/files/modules.h"
#include "ui/dialogs/formes/editer_traduction.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/boites_message.h"
#include "ui/dialogs/messages/mr_fiche_editeur.h"
#include "ui/texte_riche/cadre_editeur.h"

namespace {

// Keeps the busy flag on for a scope.
class TOccupe {
  public:
    // Saves the previous value and puts it back on exit, so nested scopes leave the flag on until
    // the outermost one ends.
    explicit TOccupe(bool& Drapeau) : Drapeau_(Drapeau), Avant_(Drapeau) { Drapeau_ = true; }
    ~TOccupe() { Drapeau_ = Avant_; }

  private:
    bool& Drapeau_;
    bool Avant_;
};

}  // namespace

TKSTraductionEditeur::TKSTraductionEditeur(QWidget* Parent) : TKSSkinFrame(Parent) {
    Initialiser();
}

TKSTraductionEditeur::TKSTraductionEditeur(QWidget* Parent, bool Detache, TKSbsSkinData* SkinData)
    : TKSSkinFrame(Parent, SkinData), Detache_(Detache) {
    Initialiser();
}

TKSTraductionEditeur::~TKSTraductionEditeur() {
    LibererVue();
}

void TKSTraductionEditeur::Initialiser() {
    Types_[KSAucun] = {false, {}};
    Types_[KSBoite] = {false, {KSBFermer}};
    Types_[KSInformation] = {false, {KSBFermer}};
    Types_[KSConfirmation] = {false, {KSBCancel, KSBOK}};
    Types_[KSAide] = {true, {KSBFermer}};
    // Type_ starts at KSAucun with no view, so this call always builds the first view, the help
    // box.
    SetTypeCourant(KSAide);
}

QWidget* TKSTraductionEditeur::Vue() const {
    if (Boite_) return Boite_.data();
    return Cadre_.data();
}

const TEditeurPossible& TKSTraductionEditeur::Possible(TKSTypeEditeur Type) const {
    return Types_[static_cast<std::size_t>(Type)];
}

void TKSTraductionEditeur::Valider() {
    // Keeps KSAucun or a possible kind. It also does nothing while loading, so a description may
    // name a kind before making it possible.
    if (EnChargement() || Type_ == KSAucun || Types_[Type_].Possible) return;
    Type_ = KSAucun;
    for (int t = KSAucun; t <= KSAide; ++t)
        if (Types_[t].Possible) {
            Type_ = static_cast<TKSTypeEditeur>(t);
            break;
        }
}

void TKSTraductionEditeur::SetTypeCourant(TKSTypeEditeur Valeur) {
    if (Valeur < KSAucun || Valeur > KSAide) return;
    const TKSTypeEditeur ancien = Type_;
    Type_ = Valeur;
    Valider();
    // Worked example: asking for KSConfirmation while it is impossible, Valider turns the request
    // back into KSAide. That equals the old kind and a view exists, so nothing is rebuilt. The
    // first clause also stops here while loading, where Valider has not corrected the kind.
    if ((Type_ != KSAucun && !Types_[Type_].Possible) || (Type_ == ancien && Vue())) return;
    // While loading, the old view's content is not read back, so values just set from the
    // description are not overwritten by it.
    if (!EnChargement()) SauverContenu();
    LibererVue();
    CreerVue();
}

void TKSTraductionEditeur::SauverContenu() {
    if (!Cadre_) return;
    const QSize page = Cadre_->PageTwips();
    Header_ = QSize(TwipsVersPixels(page.width(), Cadre_->logicalDpiX()),
                    TwipsVersPixels(page.height(), Cadre_->logicalDpiY()));
    Rtf_ = Cadre_->Rtf();
    if (auto* aide = dynamic_cast<TKSMrFicheEditeur*>(Boite_.data()))
        Titre_ = aide->Caption();
    else if (Boite_ && Cadre_->TypeEditeur() == KSBoite)
        Titre_ = Boite_->Caption();
}

void TKSTraductionEditeur::LibererVue() {
    // The box goes first. Cadre_ is a QPointer, so a frame destroyed along with its box reads null
    // and is not deleted a second time.
    if (Boite_) delete Boite_.data();
    if (Cadre_) delete Cadre_.data();
}

void TKSTraductionEditeur::CreerVue() {
    TKSbsSkinData* skin = GetKSSkinData();
    const TClasseCadre* classe = &TKSSkinCadreEditeur::Classe_();
    const TEditeurPossible& kind = Types_[Type_];
    switch (Type_) {
        case KSAucun:
            Cadre_ = CreerCadre<TKSSkinCadreEditeur>(nullptr);
            break;
        case KSBoite:
            Boite_ = new TKSSkinBoiteDeDialogue(nullptr, kind.Boutons, skin, QImage(), classe, Titre_);
            break;
        case KSInformation:
            Boite_ = new TKSInformation(nullptr, skin, classe);
            break;
        case KSConfirmation:
            Boite_ = new TKSConfirmation(nullptr, skin, classe, kind.Boutons);
            break;
        case KSAide: {
            auto* aide = new TKSMrFicheEditeur(nullptr, Mode_, skin, QString());
            aide->SetCaption(Titre_);
            Boite_ = aide;
            break;
        }
    }
    QWidget* vue = Vue();
    if (Boite_) {
        Boite_->setObjectName(QStringLiteral("BoiteDialogue"));
        if (auto* aide = dynamic_cast<TKSMrFicheEditeur*>(Boite_.data()))
            Cadre_ = aide->CadreEditeur();
        else
            Cadre_ = static_cast<TKSSkinCadreEditeur*>(Boite_->Cadre());
    } else if (skin && Cadre_) {
        // Only the bare frame is skinned here; each box received the skin data as a constructor
        // argument.
        TOutilSkinnable::AppliquerAuxEnfants(Cadre_, skin);
    }
    if (Detache_) {
        vue->setParent(this, vue->windowFlags() | Qt::Window);
    } else {
        vue->setParent(this, Qt::Widget);
        vue->installEventFilter(this);
        Aligne_ = true;
        Aligner();
        vue->show();
    }
    if (Cadre_) {
        Cadre_->SetMode(Mode_);
        Cadre_->SetTypeEditeur(Type_);
        AppliquerHeader();
        // Busy while the RTF loads, so SetTexteRiche, AppliquerHeader and RedimensionnerVue return
        // at once if the frame's change reaches them.
        TOccupe occupe(Occupe_);
        if (!Rtf_.empty()) Cadre_->SetRtf(Rtf_);
    }
}

void TKSTraductionEditeur::Aligner() {
    // Aligne_ is off while a size change is being applied, so resize events during it leave the
    // view where it is.
    if (Detache_ || !Aligne_) return;
    if (QWidget* vue = Vue()) vue->setGeometry(rect());
}

void TKSTraductionEditeur::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFrame::resizeEvent(Evenement);
    Aligner();
}

bool TKSTraductionEditeur::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Evenement->type() == QEvent::Move && Objet == Vue() && !Detache_ && Aligne_ && Vue()->pos() != QPoint())
        Vue()->move(0, 0);
    return TKSSkinFrame::eventFilter(Objet, Evenement);
}

void TKSTraductionEditeur::AppliquerHeader() {
    // QSize::isEmpty is true when either side is 0 or less, so a header with a zero side is stored
    // but not applied.
    if (Occupe_ || !Cadre_ || Header_.isEmpty()) return;
    TOccupe occupe(Occupe_);
    if (!Detache_) Aligne_ = false;
    Cadre_->SetPageTwips(QSize(PixelsVersTwips(Header_.width(), Cadre_->logicalDpiX()),
                               PixelsVersTwips(Header_.height(), Cadre_->logicalDpiY())));
    if (!Detache_) {
        // The editor takes the size the view reached after the page was set, then lays the view
        // over its area again.
        resize(Vue()->size());
        Aligne_ = true;
        Aligner();
    }
}

void TKSTraductionEditeur::SetHeader(QSize Pixels) {
    Header_ = QSize(std::max(0, Pixels.width()), std::max(0, Pixels.height()));
    AppliquerHeader();
}

void TKSTraductionEditeur::SetTexteRiche(const std::string& Rtf) {
    Rtf_ = Rtf;
    // The text is always kept, but it is loaded into the frame only when a frame exists and no
    // setter is busy.
    if (Occupe_ || !Cadre_) return;
    TOccupe occupe(Occupe_);
    Cadre_->SetRtf(Rtf_);
}

void TKSTraductionEditeur::SetTitre(const QString& Valeur) {
    Titre_ = Valeur;
    if (auto* aide = dynamic_cast<TKSMrFicheEditeur*>(Boite_.data()))
        aide->SetCaption(Valeur);
    else if (Boite_ && Type_ == KSBoite)
        Boite_->SetCaption(Valeur);
}

void TKSTraductionEditeur::SetPossible(TKSTypeEditeur Type, const TEditeurPossible& Valeur) {
    if (Type < KSAucun || Type > KSAide) return;
    const TKSBDBoutons avant = Types_[Type].Boutons;
    Types_[Type] = Valeur;
    // A shown kind that became impossible gives way to the first possible one.
    if (Type == Type_ && !EnChargement() && Type_ != KSAucun && !Valeur.Possible) SetTypeCourant(Type_);
    // Only generic and confirmation boxes show the kind's buttons. The box is updated in place,
    // and only when the buttons differ from before.
    if (Type == Type_ && Boite_ && (Type_ == KSBoite || Type_ == KSConfirmation) && !(avant == Valeur.Boutons))
        Boite_->SetBoutons(Valeur.Boutons);
}

void TKSTraductionEditeur::SetMode(TKSModeEditeur Valeur) {
    Mode_ = Valeur;
    if (auto* aide = dynamic_cast<TKSMrFicheEditeur*>(Boite_.data()))
        aide->SetMode(Valeur);
    else if (Cadre_)
        Cadre_->SetMode(Valeur);
}

int TKSTraductionEditeur::LargeurEditeur() const {
    if (Boite_) return Boite_->ClientWidth();
    if (Cadre_) return Cadre_->width();
    return width();
}

int TKSTraductionEditeur::HauteurEditeur() const {
    if (Boite_) return Boite_->ClientHeight();
    if (Cadre_) return Cadre_->height();
    return height();
}

void TKSTraductionEditeur::RedimensionnerVue(QSize Client) {
    if (Occupe_) return;
    QWidget* vue = Vue();
    if (!vue) {
        resize(Client);
        return;
    }
    TOccupe occupe(Occupe_);
    Aligne_ = false;
    if (Boite_) {
        Boite_->SetClientWidth(Client.width());
        Boite_->SetClientHeight(Client.height());
    } else {
        vue->resize(Client);
    }
    if (!Detache_) resize(vue->size());
    Aligne_ = true;
    Aligner();
}

void TKSTraductionEditeur::SetLargeurEditeur(int Valeur) {
    RedimensionnerVue(QSize(Valeur, HauteurEditeur()));
}

void TKSTraductionEditeur::SetHauteurEditeur(int Valeur) {
    RedimensionnerVue(QSize(LargeurEditeur(), Valeur));
}

void TKSTraductionEditeur::ChargerDescription(std::string_view Texte) {
    const TDescriptionEditeur d = LireDescriptionEditeur(Texte);  // raises before any change
    for (int t = KSAucun; t <= KSAide; ++t) {
        const TDescriptionPossible& p = d.Types[t];
        // A kind the description leaves out keeps its current values. A kind giving only buttons
        // keeps its Possible flag, and the reverse.
        if (!p.Possible && !p.Boutons) continue;
        TEditeurPossible valeur = Types_[t];
        if (p.Possible) valeur.Possible = *p.Possible;
        if (p.Boutons) valeur.Boutons = *p.Boutons;
        SetPossible(static_cast<TKSTypeEditeur>(t), valeur);
    }
    if (d.Titre) SetTitre(*d.Titre);
    if (d.TexteRiche) SetTexteRiche(d.TexteRiche->toStdString());
    // A missing side keeps the current one: a width of 300 alone, with a header of 400 x 200,
    // gives 300 x 200.
    if (d.LargeurHeader || d.HauteurHeader)
        SetHeader(QSize(d.LargeurHeader.value_or(Header_.width()), d.HauteurHeader.value_or(Header_.height())));
    if (d.LargeurEditeur) SetLargeurEditeur(*d.LargeurEditeur);
    if (d.HauteurEditeur) SetHauteurEditeur(*d.HauteurEditeur);
    // This comes last, so the kind is checked against the possibilities just loaded and the view
    // is built once, with the new title, text and header.
    if (d.TypeCourant) SetTypeCourant(*d.TypeCourant);
    Loaded();
}

bool TKSTraductionEditeur::ChargerFiche(const QString& Nom) {
    std::optional<std::string> texte;
    try {
        texte = plateforme::TrouverRessource(plateforme::FindResourceHInstance(plateforme::HInstance()), "DFM",
                                             Nom.toStdString());
    } catch (const std::exception&) {
        return false;
    }
    if (!texte) return false;
    // Only a malformed description turns into false; other exceptions pass on to the caller.
    try {
        ChargerDescription(*texte);
    } catch (const EDescriptionInvalide&) {
        return false;
    }
    return true;
}

bool EditerTraductionDialogue(const QString& Nom, TKSbsSkinData* SkinData) {
    if (Nom.isEmpty()) return false;
    try {
        // Detached, so the box stays a window of its own; the editor and its box are freed when
        // this scope ends.
        TKSTraductionEditeur editeur(nullptr, true, SkinData);
        if (!editeur.ChargerFiche(Nom)) return false;
        TKSCustomBoiteDeDialogue* boite = editeur.BoiteAffichee();
        if (boite == nullptr) return false;
        boite->Executer();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
