/*
 * Builds and runs the rich-text frame. The registered builder makes a frameless QTextBrowser and
 * two skinned scroll bars, and connects their signals to the frame's handlers. Loading, by file
 * name or by string, reads RTF into the editor's document, goes back to its start and updates the
 * bars. FrameResize and MettreAJourBarres hand sizes to Disposition_, which places the editor and
 * the bars. GardeVert_ and GardeHor_ keep the skinned bars and the editor's own hidden bars in
 * step without echoing each other. On a frame made without the builder, Editeur_ is null and the
 * public methods do nothing beyond storing their value.
 */
#include "ui/texte_riche/cadre_editeur.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QFile>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <cerrno>
#include <cmath>

#include "foundation/results/puits_erreurs.h"
#include "platform/files/lecture_fiable.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/texte_riche/ecrivain_rtf.h"
#include "ui/texte_riche/lecteur_rtf.h"

namespace {

// Gives the French reason put into error-sink messages after a failed RTF read; erAucune and any
// value outside the switch give an empty string.
const char* RaisonLectureRtf(TErreurRtf Erreur) {
    switch (Erreur) {
        case erAucune:
            return "";
        case erPasRtf:
            return "pas un document RTF";
        case erFinInattendue:
            return "fin inattendue";
        case erTropProfond:
            return "groupes trop profonds";
        case erNombreInvalide:
            return "nombre invalide";
        case erMotTropLong:
            return "mot de contrôle trop long";
        case erHexaInvalide:
            return "échappement hexadécimal invalide";
        case erBinaireCoupe:
            return "données binaires coupées";
    }
    return "";
}

}  // namespace

// The frame's content, as its window description would give it.
void ConstruireCadreEditeur(TKSSkinCadreEditeur& Cadre) {
    // The editor's own bars are switched off but still track its scrolling: DefilementEditeur
    // reads them, and the skinned bars mirror them.
    auto* editeur = new QTextBrowser(&Cadre);
    editeur->setObjectName("Editeur");
    editeur->setFrameShape(QFrame::NoFrame);
    editeur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editeur->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both set to false, a click only emits anchorClicked and the browser does not navigate;
    // EditeurHyperLinkEvent decides what gets opened.
    editeur->setOpenLinks(false);
    editeur->setOpenExternalLinks(false);
    // A transparent base and a viewport that does not fill its background let the frame's skin
    // show under the text.
    QPalette palette = editeur->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    editeur->setPalette(palette);
    editeur->viewport()->setAutoFillBackground(false);
    // With a zero margin, the page size converted to pixels is exactly the text area.
    editeur->document()->setDocumentMargin(0);
    editeur->move(0, 0);
    Cadre.Editeur_ = editeur;

    auto* verticale = new TKSbsSkinScrollBar(Qt::Vertical, &Cadre);
    verticale->setObjectName("FScrollBarVert");
    verticale->hide();
    Cadre.FScrollBarVert_ = verticale;
    auto* horizontale = new TKSbsSkinScrollBar(Qt::Horizontal, &Cadre);
    horizontale->setObjectName("FScrollBarHor");
    horizontale->hide();
    Cadre.FScrollBarHor_ = horizontale;

    // Each connection has the frame as its context object, and the destructor cuts them before the
    // children outlive the derived part.
    TKSSkinCadreEditeur* cadre = &Cadre;
    QObject::connect(editeur, &QTextBrowser::cursorPositionChanged, &Cadre,
                     [cadre] { cadre->EditeurChangeCursorPos(); });
    QObject::connect(editeur, &QTextBrowser::anchorClicked, &Cadre,
                     [cadre](const QUrl& Adresse) { cadre->EditeurHyperLinkEvent(Adresse.toString()); });
    // documentSizeChanged fires on any relayout, such as loading or a new width, so a height
    // change reaches the bars even when the cursor has not moved.
    QObject::connect(editeur->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                     &Cadre, [cadre] { cadre->EditeurChangeCursorPos(); });
    QObject::connect(editeur->verticalScrollBar(), &QScrollBar::valueChanged, &Cadre,
                     [cadre] { cadre->SuivreDefilement(); });
    QObject::connect(editeur->horizontalScrollBar(), &QScrollBar::valueChanged, &Cadre,
                     [cadre] { cadre->SuivreDefilement(); });
    QObject::connect(verticale, &QScrollBar::valueChanged, &Cadre,
                     [cadre](int Position) { cadre->FScrollBarVertChange(Position); });
    QObject::connect(horizontale, &QScrollBar::valueChanged, &Cadre,
                     [cadre](int Position) { cadre->FScrollBarHorChange(Position); });

    // The first page is the frame's current pixel size in twips, so the fit that follows a load
    // keeps that size (the tests' 200x100 frame stays 200x100).
    Cadre.PageTwips_ = QSize(PixelsVersTwips(Cadre.width(), Cadre.PointsParPouce()),
                             PixelsVersTwips(Cadre.height(), Cadre.PointsParPouce()));
    // Called now that Editeur_ exists, so the read-only flags are actually applied.
    Cadre.SetMode(KSMVisualisation);
    Cadre.TypeEditeur_ = KSAucun;
    Cadre.FichierRTF_.clear();
    Cadre.FrameResize();
}

namespace {

// Registers the builder during static initialisation; the comma operator turns the call into a
// constant true.
const bool kCadreEditeurEnregistre =
    (EnregistrerConstructeurCadre<TKSSkinCadreEditeur>(ConstruireCadreEditeur), true);

}  // namespace

TKSSkinCadreEditeur::TKSSkinCadreEditeur(QWidget* Parent) : TKSFrame(Parent) {
    (void)kCadreEditeurEnregistre;
    // Default link opener; callers, such as the tests, may replace it with their own function.
    OuvreurLiens = [](const QUrl& Adresse) { return QDesktopServices::openUrl(Adresse); };
}

TKSSkinCadreEditeur::~TKSSkinCadreEditeur() {
    // The content's signals reach this frame's handlers: cut them before the widget base deletes the
    // children, when this part of the frame is gone.
    if (Editeur_) {
        Editeur_->document()->documentLayout()->disconnect(this);
        Editeur_->verticalScrollBar()->disconnect(this);
        Editeur_->horizontalScrollBar()->disconnect(this);
        Editeur_->disconnect(this);
    }
    if (FScrollBarVert_) FScrollBarVert_->disconnect(this);
    if (FScrollBarHor_) FScrollBarHor_->disconnect(this);
}

int TKSSkinCadreEditeur::PointsParPouce() const {
    // The vertical logical DPI serves both axes in every twips conversion.
    return logicalDpiY();
}

void TKSSkinCadreEditeur::SetMode(TKSModeEditeur Valeur) {
    Mode_ = Valeur;
    if (!Editeur_) return;
    // Design mode keeps links clickable by mouse while allowing editing; viewing mode uses the
    // browser flags and stays read-only.
    if (Valeur == KSMConception) {
        Editeur_->setReadOnly(false);
        Editeur_->setTextInteractionFlags(Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
    } else {
        Editeur_->setReadOnly(true);
        Editeur_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    }
}

void TKSSkinCadreEditeur::SetFichierRTF(const QString& Nom) {
    FichierRTF_ = Nom;
    // An empty name, or a frame with no editor, only records the name: the document is not touched
    // and nothing is refitted.
    if (!Editeur_ || Nom.isEmpty()) return;
    const QString chemin = CheminDocumentRtf(Nom);
    // Read as every file read by name (platform/files/lecture_fiable.h): through trusted links only, a
    // regular file only, never waited on; a refusal is said.
    std::string octets, refus;
    // An empty path from CheminDocumentRtf, which is what the tests' refused names such as
    // "../Dehors" or "sous/Aide" produce, counts as ENOENT.
    const int erreur = chemin.isEmpty()
                           ? ENOENT
                           : plateforme::LireFichierParChemin(QFile::encodeName(chemin).toStdString(), octets,
                                                              refus, kTailleMaxDocumentRtf);
    // EFBIG is not treated as a failure: the reading branch parses whatever octets holds.
    if (erreur != 0 && erreur != EFBIG) {
        // A missing or refused name clears FichierRTF without a report; any other error goes to
        // the error sink with its reason.
        if (erreur != ENOENT)
            SignalerErreur("TKSSkinCadreEditeur", "document \"" + Nom.toStdString() + "\" non lu : " +
                                                      plateforme::RaisonLecture(erreur, refus));
        FichierRTF_.clear();
    } else {
        // The document is replaced. On malformed RTF the text read so far stays and the stop
        // offset is reported. For example, "{\rtf1 debut\par suite\'4" keeps "debut" and "suite"
        // and stops at byte 22, the backslash of the cut escape.
        const TLectureRtf lu = LireRtf(octets, *Editeur_->document());
        if (!lu.Ok())
            SignalerErreur("TKSSkinCadreEditeur",
                           "document \"" + Nom.toStdString() + "\" : lecture RTF arrêtée à l'octet " +
                               std::to_string(lu.Position) + " (" + RaisonLectureRtf(lu.Erreur) + ")");
        AuDebut();
    }
    // Runs even after a failed load, so the frame always ends up fitted to its page.
    AjusterALaPage();
    update();
}

std::string TKSSkinCadreEditeur::Rtf() const {
    return Editeur_ ? EcrireRtf(*Editeur_->document()) : std::string();
}

void TKSSkinCadreEditeur::SetRtf(std::string_view Rtf) {
    if (!Editeur_) return;
    // Unlike SetFichierRTF, this does not refit the page: only the text height and the bars are
    // refreshed.
    const TLectureRtf lu = LireRtf(Rtf, *Editeur_->document());
    if (!lu.Ok())
        SignalerErreur("TKSSkinCadreEditeur", std::string("lecture RTF arrêtée à l'octet ") +
                                                  std::to_string(lu.Position) + " (" +
                                                  RaisonLectureRtf(lu.Erreur) + ")");
    AuDebut();
    // Picks up the new text height, if any, before MettreAJourBarres; Editeur_ is known to be
    // non-null here, which AuDebut requires.
    EditeurChangeCursorPos();
    MettreAJourBarres();
}

// A document read in shows from its start: the editor's cursor, which the reading pushed to the end, goes
// back to the first character.
void TKSSkinCadreEditeur::AuDebut() {
    // Reading leaves the cursor at the end; moving it only scrolls far enough to show it, so both
    // offsets are also reset.
    Editeur_->moveCursor(QTextCursor::Start);
    Editeur_->verticalScrollBar()->setValue(0);
    Editeur_->horizontalScrollBar()->setValue(0);
}

void TKSSkinCadreEditeur::SetPageTwips(QSize Valeur) {
    PageTwips_ = Valeur;
    AjusterALaPage();
}

void TKSSkinCadreEditeur::AjusterALaPage() {
    if (!Editeur_) return;
    const int ppp = PointsParPouce();
    // For example, a page of 320x140 px in twips becomes 320x140 px again at the same DPI.
    const QSize page(TwipsVersPixels(PageTwips_.width(), ppp), TwipsVersPixels(PageTwips_.height(), ppp));
    Editeur_->resize(page);
    // KSAucun resizes the frame itself (250x120 in the tests); the box kinds resize the hosting
    // dialog's client area instead, and nothing changes when no dialog hosts the frame.
    if (!AjusteLaBoite(TypeEditeur_)) {
        resize(page);
    } else if (TKSCustomBoiteDeDialogue* boite = BoiteDeDialogueParente(this)) {
        boite->SetClientHeight(page.height());
        boite->SetClientWidth(page.width());
    }
    // Called explicitly because no resizeEvent follows when the frame's size is unchanged or when
    // only the dialog was resized.
    FrameResize();
}

void TKSSkinCadreEditeur::resizeEvent(QResizeEvent* Evenement) {
    TKSFrame::resizeEvent(Evenement);
    FrameResize();
}

void TKSSkinCadreEditeur::FrameResize() {
    if (!Editeur_) return;
    // The layout works from the frame size, DPI and current offsets. The page is then read back
    // from it, so a resize also redefines PageTwips_.
    Disposition_.Disposer(size(), PointsParPouce(), DefilementEditeur());
    PageTwips_ = Disposition_.PageTwips();
    FScrollBarVert_->hide();
    FScrollBarHor_->hide();
    // The editor first gets the room the layout gives it, and its width decides the wrapping
    // measured next.
    Editeur_->setGeometry(QRect(QPoint(0, 0), Disposition_.Editeur()));
    // The editor's width sets the text's height: take the one of this width before placing the bars.
    Disposition_.NouvelleHauteurTexte(HauteurTexteEditeur());
    MettreAJourBarres();
}

int TKSSkinCadreEditeur::HauteurTexteEditeur() const {
    // Rounds up so a fractional height of, say, 412.3 px counts as 413 and the last line can be
    // scrolled fully into view.
    return static_cast<int>(std::ceil(Editeur_->document()->documentLayout()->documentSize().height()));
}

QPoint TKSSkinCadreEditeur::DefilementEditeur() const {
    if (!Editeur_) return {};
    return {Editeur_->horizontalScrollBar()->value(), Editeur_->verticalScrollBar()->value()};
}

void TKSSkinCadreEditeur::MettreAJourBarres() {
    if (!Editeur_) return;
    // Showing or hiding the bars changes the editor's width, hence the text's height: two rounds settle it.
    for (int tour = 0; tour < 2; ++tour) {
        const bool avant = Disposition_.Verticale().Visible;
        Disposition_.MettreAJourBarres(DefilementEditeur());
        // Only the vertical bar takes width from the editor; the horizontal bar changes its
        // height, which does not affect wrapping.
        if (Disposition_.Verticale().Visible != avant)
            Editeur_->setGeometry(QRect(QPoint(0, 0), Disposition_.Editeur()));
        if (!Disposition_.NouvelleHauteurTexte(HauteurTexteEditeur())) break;
    }
    AppliquerBarres();
}

void TKSSkinCadreEditeur::AppliquerBarres() {
    // The guard stays set while range and value change, because setRange can clamp and setValue
    // can emit valueChanged; without it FScrollBarVertChange would push the value back into the
    // editor.
    const auto appliquer = [](TKSbsSkinScrollBar* Barre, const TBarreCadreEditeur& Regle, bool& Garde) {
        Garde = true;
        Barre->setGeometry(Regle.Rect);
        // A hidden bar keeps its previous range. Page and single step are at least 1, so one arrow
        // click moves a whole page.
        if (Regle.Visible) {
            Barre->setRange(0, Regle.Maximum);
            Barre->setPageStep(std::max(1, Regle.Page));
            Barre->setSingleStep(std::max(1, Regle.Page));
            Barre->setValue(Regle.Position);
        }
        Barre->setVisible(Regle.Visible);
        Garde = false;
    };
    appliquer(FScrollBarVert_, Disposition_.Verticale(), GardeVert_);
    appliquer(FScrollBarHor_, Disposition_.Horizontale(), GardeHor_);
}

void TKSSkinCadreEditeur::EditeurChangeCursorPos() {
    if (!Editeur_) return;
    // When the height changed, the bars are rebuilt. Otherwise only their values follow the
    // editor.
    if (Disposition_.NouvelleHauteurTexte(HauteurTexteEditeur()))
        MettreAJourBarres();
    else
        SuivreDefilement();
}

void TKSSkinCadreEditeur::SuivreDefilement() {
    const QPoint defilement = DefilementEditeur();
    // A bar that the layout marks visible is also updated while the frame itself is hidden and
    // isVisible returns false.
    if (FScrollBarVert_->isVisible() || Disposition_.Verticale().Visible) {
        GardeVert_ = true;
        FScrollBarVert_->setValue(defilement.y());
        GardeVert_ = false;
    }
    if (FScrollBarHor_->isVisible() || Disposition_.Horizontale().Visible) {
        GardeHor_ = true;
        FScrollBarHor_->setValue(defilement.x());
        GardeHor_ = false;
    }
}

void TKSSkinCadreEditeur::FScrollBarVertChange(int Position) {
    // When the editor then emits valueChanged, SuivreDefilement sets the same value back;
    // QScrollBar emits only on a change, so the exchange stops there.
    if (GardeVert_ || !Editeur_) return;
    Editeur_->verticalScrollBar()->setValue(Position);
}

void TKSSkinCadreEditeur::FScrollBarHorChange(int Position) {
    if (GardeHor_ || !Editeur_) return;
    Editeur_->horizontalScrollBar()->setValue(Position);
}

void TKSSkinCadreEditeur::EditeurHyperLinkEvent(const QString& Lien) {
    // The link is opened only when AdresseLienOuvrable gives a valid address (the tests show
    // mailto and plain paths refused) and an opener is set.
    const QUrl adresse = AdresseLienOuvrable(Lien);
    if (adresse.isValid() && OuvreurLiens) OuvreurLiens(adresse);
}
