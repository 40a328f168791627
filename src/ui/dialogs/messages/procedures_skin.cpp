/*
 * Turns a message request into a skinned box and runs it. AfficherMessageSkin maps the button bits
 * through BoutonsSkin, takes the skin set and picks the box class by kind. It then either hosts
 * the caller's control in an empty frame and shows it at once, or fills the title and text of a
 * TFrameNCheckBox box and runs it through ExecuterBoiteTextes, which hands queued message boxes to
 * the queue. AfficherMessageAvecDelaiSkin builds the self-closing variants through the same
 * CreerBoiteTextes switch and sets the delay before the texts. InstallerProceduresMessageSkin
 * points the procedure variables at both.
 */
#include "ui/dialogs/messages/procedures_skin.h"

#include <QVBoxLayout>

#include <memory>

#include "ui/application_boite_outils.h"
#include "ui/dialogs/messages/boites_n_check_box.h"
#include "ui/dialogs/messages/controle_prete.h"
#include "ui/dialogs/messages/message_en_cours.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/regles_message_krn.h"
#include "ui/texte_qt.h"

namespace {

TKSBDBoutons BoutonsSkin(std::uint8_t Boutons) {
    TKSBDBoutons b;
    // Bit 32 never makes a button here; it only moves the default button, in ReglerBoutonDefaut.
    if (Boutons & 1) b.Ajouter(KSBYes);
    if (Boutons & 2) b.Ajouter(KSBNo);
    if (Boutons & 4) b.Ajouter(KSBCancel);
    // Bit 8 reads OK only when the set without bit 32 is exactly 8|4 = 12: Boutons 44 (32+8+4)
    // gives OK, while Boutons 8 or 24 gives Fermer.
    if (Boutons & 8) b.Ajouter(JeuDeBoutons(Boutons) == 12 ? KSBOK : KSBFermer);
    if (Boutons & 16) b.Ajouter(KSBRetry);
    if (Boutons & 64) b.Ajouter(KSBYesToAll);
    if (Boutons & 128) b.Ajouter(KSBNoToAll);
    // A box asked with no button gets the closing one, so that the mouse can always close it.
    if (b.Vide()) b.Ajouter(KSBFermer);
    return b;
}

TKSbsSkinData* SkinMessages() {
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    // Set 1 of the application's skin data; without an application every box is built with a null
    // skin.
    return application != nullptr ? application->DonneesSkin(1) : nullptr;
}

QString TexteSkin(const std::string& Cp1252) {
    QString s = TexteQtCp1252(Cp1252);
    // Each CR LF pair becomes one line break; a lone CR is left as it is.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// A message box asked with bit 32 focuses, on show, the button that keeps things as they are.
void ReglerBoutonDefaut(TKSCustomBoiteDeDialogue& Boite, std::uint8_t Boutons) {
    if (auto* message = dynamic_cast<TKSCustomMessage*>(&Boite))
        message->SetNonParDefaut((Boutons & kBoutonNonParDefaut) != 0);
}

// A box shown at once, outside the queue, counted as a shown message.
int ExecuterAvecControle(TKSCustomBoiteDeDialogue& Boite) {
    TAffichageMessageEnCours affichage;
    // The qualified call skips virtual dispatch, so the base class's Executer runs with true
    // whatever the box overrides; affichage lives for the whole run.
    return Boite.TKSCustomBoiteDeDialogue::Executer(true);
}

template <class Information, class Confirmation, class MrFiche, class Generique>
std::unique_ptr<TKSCustomBoiteDeDialogue> CreerBoiteTextes(std::uint8_t Genre, TKSBDBoutons Boutons,
                                                           const QString& Titre, TKSbsSkinData* Skin) {
    // Kinds 0 and 3 share the information box, which takes no buttons. Kind 1 gets the buttons.
    // Kind 4 gets the title. Every other kind, 2 and 5 included, gets the generic box with both.
    switch (Genre) {
        case 0:
        case 3:
            return std::make_unique<Information>(nullptr, Skin);
        case 1:
            return std::make_unique<Confirmation>(nullptr, Skin, Boutons);
        case 4:
            return std::make_unique<MrFiche>(nullptr, Skin, Titre);
        default:
            return std::make_unique<Generique>(nullptr, Skin, Titre, Boutons);
    }
}

// Runs a box with texts and frees it once shown; a box only queued is handed to the queue.
int ExecuterBoiteTextes(std::unique_ptr<TKSCustomBoiteDeDialogue> Boite, bool Immediat) {
    auto* message = dynamic_cast<TKSCustomMessage*>(Boite.get());
    // The message boxes go through the queue; the generic box is shown at once.
    const int r = message != nullptr ? Boite->Executer(Immediat) : ExecuterAvecControle(*Boite);
    // The queue check comes after Executer. A box that is only queued passes to the queue and is
    // released, so the unique_ptr does not delete it, and the answer is 0.
    if (message != nullptr && EstEnFile(*message)) {
        ConfierALaFile(*message);
        Boite.release();
        return 0;
    }
    // Any other box is deleted when Boite goes out of scope here.
    return r;
}

void RemplirTextes(TKSCustomBoiteDeDialogue& Boite, std::uint8_t Genre, const std::string& Texte,
                   const std::string& Titre) {
    auto* avec = dynamic_cast<IAvecNCheckBox*>(&Boite);
    // A box without the NCheckBox interface keeps its texts empty.
    if (avec == nullptr) return;
    // Only kinds 0, 1 and 3 get the title here; kind 4 and the generic box already carry it as
    // their caption.
    if (Genre == 0 || Genre == 1 || Genre == 3) avec->MessageNCheckBox().SetTitreMessage(TexteSkin(Titre));
    avec->MessageNCheckBox().SetMessage(TexteSkin(Texte));
}

}  // namespace

int AfficherMessageSkin(bool Afficher, const std::string& Texte, const std::string& Titre, std::uint8_t Genre,
                        std::uint8_t Boutons, QWidget* Controle, std::int32_t, std::int32_t, void*,
                        bool Immediat) {
    // With the show flag off nothing is built: the answer is 1 for kinds 3 and 4 and 6 for every
    // other kind.
    if (!Afficher) return Genre == 3 || Genre == 4 ? 1 : 6;
    const TKSBDBoutons boutons = BoutonsSkin(Boutons);
    TKSbsSkinData* skin = SkinMessages();
    const QString titre = TexteSkin(Titre);
    if (Controle != nullptr) {
        std::unique_ptr<TKSCustomBoiteDeDialogue> boite;
        // A hosted control goes into a plain TKSFrame, not the check-box frame.
        const TClasseCadre* cadre = &TKSFrame::Classe_();
        switch (Genre) {
            case 0:
            case 3:
                boite = std::make_unique<TKSInformation>(nullptr, skin, cadre);
                break;
            case 1:
                boite = std::make_unique<TKSConfirmation>(nullptr, skin, cadre, boutons);
                break;
            case 4:
                boite = std::make_unique<TKSMrFiche>(nullptr, skin, cadre, titre);
                break;
            default:
                boite =
                    std::make_unique<TKSSkinBoiteDeDialogue>(nullptr, boutons, skin, QImage(), cadre, titre);
                break;
        }
        ReglerBoutonDefaut(*boite, Boutons);
        // The client area takes the control's size before the control is laid in.
        boite->SetClientHeight(Controle->height());
        boite->SetClientWidth(Controle->width());
        TControlePrete pret(Controle);
        auto* disposition = new QVBoxLayout(boite->Cadre());
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(Controle);
        Controle->show();
        const int r = ExecuterAvecControle(*boite);
        // The control is given back before boite is destroyed at return, since laying it in made
        // the frame its parent and Qt deletes a widget's children with it.
        pret.Rendre();
        return r;
    }
    auto boite = CreerBoiteTextes<TKSInformationNCheckBox, TKSConfirmationNCheckBox, TKSMrFicheNCheckBox,
                                  TKSSkinBoiteDeDialogueNCheckBox>(Genre, boutons, titre, skin);
    ReglerBoutonDefaut(*boite, Boutons);
    RemplirTextes(*boite, Genre, Texte, Titre);
    // Immediat matters only for message boxes; the generic box always runs at once.
    return ExecuterBoiteTextes(std::move(boite), Immediat);
}

void AfficherMessageAvecDelaiSkin(const std::string& Texte, const std::string& Titre, std::int32_t DelaiMs,
                                  std::uint8_t Genre, std::uint8_t Boutons, void*, bool Immediat) {
    auto boite = CreerBoiteTextes<TKSInformationNCheckBoxAvecDelai, TKSConfirmationNCheckBoxAvecDelai,
                                  TKSMrFicheNCheckBoxAvecDelai, TKSSkinBoiteDeDialogueNCheckBoxAvecDelai>(
        Genre, BoutonsSkin(Boutons), TexteSkin(Titre), SkinMessages());
    ReglerBoutonDefaut(*boite, Boutons);
    // A delay of 0 or below leaves the box's own delay unchanged.
    if (DelaiMs > 0) {
        if (auto* avec = dynamic_cast<IAvecDelaiFermeture*>(boite.get()))
            avec->DelaiFermeture().SetDelai(DelaiMs);
    }
    RemplirTextes(*boite, Genre, Texte, Titre);
    // The answer is dropped; this procedure returns nothing.
    ExecuterBoiteTextes(std::move(boite), Immediat);
}

void InstallerProceduresMessageSkin() {
    ProcedureAfficherMessage = &AfficherMessageSkin;
    ProcedureAfficherMessageAvecDelai = &AfficherMessageAvecDelaiSkin;
}
