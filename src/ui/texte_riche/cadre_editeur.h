// TKSSkinCadreEditeur: the rich-text frame. A frame (TKSFrame) showing a rich-text document in an editor
// without bars of its own, with the two skinned scroll bars of its layout (regles_cadre_editeur.h); read-only
// in viewing mode (KSMVisualisation), editable in design mode (KSMConception).
//
// Content: made by the builder registered for the class (CreerCadre<TKSSkinCadreEditeur>): the editor
// Editeur (frameless, transparent, at (0, 0)) and the bars FScrollBarVert and FScrollBarHor, hidden; then
// viewing mode, KSAucun, no file, the page the frame's size in twips, and the layout. A frame made with new
// has no content: loading and fitting do nothing on it.
//
// FichierRTF := name loads "<program folder>documents/<name>.rtf" (CheminDocumentRtf) with the program's RTF
// reader, replacing the document; a name refused or naming no readable file clears FichierRTF and leaves the
// document as it was. The file is reached through trusted links only and read only when it is a regular
// file (platform/files/lecture_fiable.h); one that is there but cannot be read (another account's link, a
// fifo) is reported to the error sink. A document that stops on malformed RTF keeps what was read and is
// reported to the error sink. Files are read up to kTailleMaxDocumentRtf bytes.
// Then the frame is fitted to its page.
// Fitting (AjusterALaPage): the editor takes the page's size in pixels; for KSAucun (or any kind outside
// KSBoite..KSAide) the frame takes it too, for the four box kinds the nearest dialog box hosting the frame
// (BoiteDeDialogueParente) gets it as its client size; then the layout.
// The layout runs on every resize of the frame (FrameResize). The bars follow the editor's offsets, and
// moving a bar scrolls the editor, each under its guard so that neither echoes the other. A change of the
// text's height (typing, loading, a new width) updates the bars.
// Rtf() is the document written by the program's RTF writer; SetRtf reads one in and updates the bars.
// PageTwips / SetPageTwips: the page (its margins are 0); setting it fits the frame again.
// Links: a click on a link calls OuvreurLiens with the address only when AdresseLienOuvrable accepts it
// (absolute http or https); the default opener is the desktop's (QDesktopServices), never a shell.
#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "ui/dialogs/cadre.h"
#include "ui/texte_riche/regles_cadre_editeur.h"

class QTextBrowser;
class QUrl;
class TKSbsSkinScrollBar;

inline constexpr std::size_t kTailleMaxDocumentRtf = std::size_t{16} << 20;

class TKSSkinCadreEditeur : public TKSFrame {
  public:
    TV_CLASSE_CADRE(TKSSkinCadreEditeur, TKSFrame)

    explicit TKSSkinCadreEditeur(QWidget* Parent = nullptr);
    ~TKSSkinCadreEditeur() override;

    TKSModeEditeur Mode() const noexcept { return Mode_; }
    void SetMode(TKSModeEditeur Valeur);
    int TypeEditeur() const noexcept { return TypeEditeur_; }
    void SetTypeEditeur(int Valeur) { TypeEditeur_ = Valeur; }
    const QString& FichierRTF() const noexcept { return FichierRTF_; }
    void SetFichierRTF(const QString& Nom);

    std::string Rtf() const;
    void SetRtf(std::string_view Rtf);
    QSize PageTwips() const noexcept { return PageTwips_; }
    void SetPageTwips(QSize Valeur);

    void AjusterALaPage();

    QTextBrowser* Editeur() const noexcept { return Editeur_; }
    TKSbsSkinScrollBar* FScrollBarVert() const noexcept { return FScrollBarVert_; }
    TKSbsSkinScrollBar* FScrollBarHor() const noexcept { return FScrollBarHor_; }
    const TDispositionCadreEditeur& Disposition() const noexcept { return Disposition_; }

    std::function<bool(const QUrl&)> OuvreurLiens;

    // The handlers of the frame's content, public for its builder.
    void FrameResize();
    void EditeurChangeCursorPos();
    void EditeurHyperLinkEvent(const QString& Lien);
    void FScrollBarVertChange(int Position);
    void FScrollBarHorChange(int Position);

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    friend void ConstruireCadreEditeur(TKSSkinCadreEditeur& Cadre);
    int PointsParPouce() const;
    int HauteurTexteEditeur() const;
    QPoint DefilementEditeur() const;
    void MettreAJourBarres();
    void AppliquerBarres();
    void SuivreDefilement();
    void AuDebut();

    QTextBrowser* Editeur_ = nullptr;
    TKSbsSkinScrollBar* FScrollBarVert_ = nullptr;
    TKSbsSkinScrollBar* FScrollBarHor_ = nullptr;
    TKSModeEditeur Mode_ = KSMVisualisation;
    int TypeEditeur_ = KSAucun;
    QString FichierRTF_;
    QSize PageTwips_;
    TDispositionCadreEditeur Disposition_;
    bool GardeVert_ = false, GardeHor_ = false;
};
