// The rules of the rich-text frame (TKSSkinCadreEditeur), without widgets: its modes and kinds, the document
// folder and the names it accepts, the links it opens, the twips of its page and the layout of its editor and
// skinned bars.
//
// Documents: a name resolves to "<program folder>documents/<name>.rtf". An empty name, or one holding "/",
// "\", ".." or a NUL character, resolves to nothing and is treated as a missing document: no name leaves the
// document folder.
// Links: only an absolute http or https address with a host is opened (through the desktop's address
// opener, never a shell); e-mail addresses, program paths (even one ending in "?http:"), files and any other
// scheme are not.
// Fitting: KSAucun (and any value outside KSBoite..KSAide) sizes the frame itself to the page; the four box
// kinds size the nearest dialog box hosting the frame.
//
// TDispositionCadreEditeur, the layout (thickness of a bar: 18 pixels):
// Disposer(frame size): both bars hidden, the vertical one at the right edge (left = width - 18, top 0, full
//   height), the horizontal one at the bottom (top = height - 18, full width); the page in twips is the
//   frame's size; the editor is as large as the frame; then MettreAJourBarres.
// MettreAJourBarres(scroll offsets): the vertical bar shows when the frame is lower than the text, the
//   horizontal one exactly when the vertical one does. When that changes, the editor is the frame less 18 in
//   width and in height with the bars, the frame's size without them, and a bar that shows again takes the
//   frame's height (width) less 18 for the other bar. Vertical: page = bar height x frame height / text
//   height, the range 0 .. text height - editor height, a step of a page, the position the editor's vertical
//   offset. Horizontal: page = bar width x frame width / editor width, the range 0 .. frame width - page, the
//   position the editor's horizontal offset. Ranges follow the widget library's bars (the page is not part of
//   the range), so that the editor's own offsets fit them.
// NouvelleHauteurTexte(h): remembers a new text height (at least 1; 1 at start) and answers whether it
// changed.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

class QUrl;

enum TKSModeEditeur { KSMVisualisation, KSMConception };
enum TKSTypeEditeur { KSAucun, KSBoite, KSInformation, KSConfirmation, KSAide };

inline constexpr int kEpaisseurBarresCadre = 18;
inline constexpr const char* kDossierDocumentsRtf = "documents/";
inline constexpr const char* kExtensionDocumentRtf = ".rtf";

// The document folder, with its trailing "/".
std::string DossierDocumentsRtf();
// The file of a document name, or "" for a name that is refused.
QString CheminDocumentRtf(const QString& Nom);

// The address a link opens, or an invalid address when the link is not opened.
QUrl AdresseLienOuvrable(const QString& Lien);

// True when fitting sizes the hosting dialog box rather than the frame.
bool AjusteLaBoite(int TypeEditeur) noexcept;

// Pixels and twips (1/1440 inch) at a resolution, rounded to the nearest.
int PixelsVersTwips(int Pixels, int PointsParPouce) noexcept;
int TwipsVersPixels(int Twips, int PointsParPouce) noexcept;

struct TBarreCadreEditeur {
    bool Visible = false;
    QRect Rect;
    int Maximum = 0, Page = 0, Position = 0;
};

class TDispositionCadreEditeur {
  public:
    void Disposer(QSize Cadre, int PointsParPouce, QPoint Defilement = {});
    void MettreAJourBarres(QPoint Defilement);
    bool NouvelleHauteurTexte(int Hauteur) noexcept;

    const TBarreCadreEditeur& Verticale() const noexcept { return Verticale_; }
    const TBarreCadreEditeur& Horizontale() const noexcept { return Horizontale_; }
    QSize Editeur() const noexcept { return Editeur_; }
    QSize Cadre() const noexcept { return Cadre_; }
    QSize PageTwips() const noexcept { return PageTwips_; }
    int HauteurTexte() const noexcept { return HauteurTexte_; }

  private:
    QSize Cadre_, Editeur_, PageTwips_;
    int HauteurTexte_ = 1;
    TBarreCadreEditeur Verticale_, Horizontale_;
};
