/*
 * Builds the about box from a TContenuAPropos: the logo, fifteen labels placed by DisposerAPropos
 * with widths measured in the dialog's font, and an OK button. Labels that DisposerAPropos leaves
 * without a place are still created, then hidden, so Label finds every name of the list. The web
 * and mail labels get this box as their event filter. A left-button release turns their text into
 * an address with AdresseWeb or AdresseMessagerie and hands it to OuvrirAdresse. Every box shares
 * one opener function object, and when it is empty the desktop's opener is used.
 */
#include "app/fenetres/a_propos.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>

#include "i18n/dictionnaire.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/images/images_module.h"
#include "ui/texte_qt.h"

namespace {

TAboutBox::TOuvreurAdresse& OuvreurAdresse() {
    // Made on first use and never destroyed, so it still exists during static destruction;
    // DefinirOuvreurAdresse assigns into this same object.
    static TAboutBox::TOuvreurAdresse* ouvreur = new TAboutBox::TOuvreurAdresse;
    return *ouvreur;
}

TContenuAPropos ContenuDuModule() {
    return ContenuAPropos([](const std::string& Cle) {
        std::string texte;
        Traduire(Cle, texte);
        return texte;
    });
}

}  // namespace

TAboutBox::TAboutBox(QWidget* Proprietaire) : TAboutBox(ContenuDuModule(), Proprietaire) {}

TAboutBox::TAboutBox(const TContenuAPropos& contenu, QWidget* Proprietaire)
    : TKSCustomSkinBoiteDeDialogue(Proprietaire, {KSBOK}, nullptr, QImage(), nullptr, QString()) {
    setObjectName(QStringLiteral("AboutBox"));
    SetCaption(TexteQtCp1252(contenu.Fenetre));
    // 345 is the layout's width: 313 pixels of lines plus two 16-pixel margins.
    SetClientWidth(345);
    SetClientHeight(410);
    QWidget* client = PanelClient();
    auto* logo = new QLabel(client);
    logo->setObjectName(QStringLiteral("ImageLogo"));
    logo->setPixmap(QPixmap::fromImage(ChargerImageRessource(TClasseGraphique::Png, "APropos_ZRNet")));
    logo->setGeometry(PlaceLogoAPropos());
    const QFontMetrics mesure(font());
    const auto places = DisposerAPropos(contenu, [&](const std::string& Texte) {
        // Two pixels on top of the measured width: a text 100 pixels wide gets a 102-pixel label.
        return mesure.horizontalAdvance(TexteQtCp1252(Texte)) + 2;
    });
    for (const char* nom :
         {"ProductName", "Version", "Special", "Copyright", "Commentaires", "Societe", "BoitePostale",
          "Ville", "Telephone", "Fax", "Fax2", "Label1", "LabelWeb", "Label2", "LabelEMail"}) {
        // Parented to the client panel, which owns it; Labels_ only keeps the pointer.
        auto* label = new QLabel(TexteQtCp1252(TexteAPropos(contenu, nom)), client);
        label->setObjectName(QString::fromLatin1(nom));
        label->setTextFormat(Qt::PlainText);
        Labels_[nom] = label;
        const auto it = places.find(nom);
        // Absent from the layout, as BoitePostale is when its text is empty.
        if (it == places.end()) {
            label->hide();
            continue;
        }
        label->setGeometry(it->second);
    }
    for (const char* lien : {"LabelWeb", "LabelEMail"}) {
        Labels_[lien]->setCursor(Qt::PointingHandCursor);
        Labels_[lien]->installEventFilter(this);
    }
    if (TKSbsSkinButton* ok = Bouton(KSBOK)) ok->SetCaption(TexteQtCp1252(contenu.OkButton));
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::showEvent(QShowEvent* Evenement) {
    SetClientWidth(345);
    SetClientHeight(410);
    TKSCustomSkinBoiteDeDialogue::showEvent(Evenement);
}

QLabel* TAboutBox::Label(const std::string& Nom) const {
    const auto it = Labels_.find(Nom);
    return it != Labels_.end() ? it->second : nullptr;
}

void TAboutBox::DefinirOuvreurAdresse(TOuvreurAdresse Ouvreur) {
    OuvreurAdresse() = std::move(Ouvreur);
}

bool TAboutBox::OuvrirAdresse(const QUrl& Adresse) {
    if (!Adresse.isValid() || Adresse.isEmpty()) return false;
    // A non-empty replacement is used instead of the desktop, and its result is returned.
    if (const TOuvreurAdresse& ouvreur = OuvreurAdresse()) return ouvreur(Adresse);
    return QDesktopServices::openUrl(Adresse);
}

bool TAboutBox::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Evenement->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Evenement)->button() == Qt::LeftButton) {
        // The result of OuvrirAdresse is not used: the click is consumed even when the address is
        // refused.
        if (Objet == Labels_["LabelWeb"]) {
            OuvrirAdresse(AdresseWeb(Labels_["LabelWeb"]->text()));
            return true;
        }
        if (Objet == Labels_["LabelEMail"]) {
            OuvrirAdresse(AdresseMessagerie(Labels_["LabelEMail"]->text()));
            return true;
        }
    }
    return TKSCustomSkinBoiteDeDialogue::eventFilter(Objet, Evenement);
}
