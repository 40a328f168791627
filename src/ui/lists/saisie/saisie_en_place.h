// In-place entry: a one-line field opened over a list cell or a rectangle of a control; the caller waits in
// a nested message loop (the rest of the application keeps running: timers, sockets, painting) until the
// user validates or cancels, and gets back whether the value was validated, the new text (replaced only
// then) and the kind of key that ended the entry. Only one entry is open at a time. Main thread only.
//
// SaisirTexteDansCellule, SaisirMotDePasseDansCellule: the field is parented to the list's widget, in the
// list's cell font with black text, over RectangleChampCellule of the cell (a cell that is not shown puts
// it at the top of the list, as wide as the list), frameless with text margins of 2; the caret at the
// start, nothing selected (everything with SelectionnerToutAuFocus). The password variant shows '*' for
// each character. A field already open is validated first (as by TerminerSaisie). A list without a widget
// answers False at once.
// SaisirTexteDansRectangle, SaisirNombreDansRectangle: an entry already open is validated instead and the
// answer is False at once (the text untouched, the kind tvAucune). The field takes the control's font and
// the rectangle; a border when asked (text); for the number, a spin button when asked (PlacerSpin), the text
// then selected when shown, and after validation the first ',' of the text becomes the locale's decimal
// separator, which is also the one typed for '.'.
//
// TypeDonnee: tdsTexte, tdsEntierNonSigne16 or tdsEntier (regles_nombre.h). LongueurMax: at most that many
// characters (0 or less: no bound). Validation: the routine that decides which keys end the entry
// (etat_fin_saisie.h; nullptr: Enter only). Requis: an empty text (after trimming) can never be validated;
// an entry ended from outside or by focus loss on it is cancelled. The text read is trimmed.
//
// An exception raised while a field is open (by any handler the nested loop runs) is passed to the
// application's exception handler in place when the entry started (or shown as a message without one),
// sets the entry's error mark and ends it, not validated. An application asked to end cancels the entry.
// After the entry the focus returns to the widget that had it, unless the entry ended by moving it.
//
// ChampsEntreeEnCours and ChampsTerminerSaisie are the answers of EntreeEnCours and TerminerSaisie
// (ui/lists/saisie_en_cours.h) that InstallerChampsSaisie installs: a field is open (shown, its loop
// running); ending it validated (from outside) or cancelled, True when one was open. An entry that already
// ended by a key or the focus, whose loop has yet to notice, keeps the way it ended.
#pragma once

#include "ui/lists/saisie/etat_fin_saisie.h"

class IListeSaisie;
class QLineEdit;
class QRect;
class QString;
class QWidget;

bool SaisirTexteDansCellule(IListeSaisie& Liste, int TypeDonnee, int Colonne, QString& Texte,
                            TypeToucheDeValidation& Genre, TRoutineValidation Validation, bool Requis,
                            bool SelectionnerToutAuFocus, int LongueurMax, int Ligne);
bool SaisirTexteDansRectangle(QWidget& Controle, int TypeDonnee, const QRect& Rectangle, QString& Texte,
                              TypeToucheDeValidation& Genre, TRoutineValidation Validation, bool AvecBordure,
                              bool Requis, bool SelectionnerToutAuFocus, int LongueurMax);
bool SaisirMotDePasseDansCellule(IListeSaisie& Liste, int TypeDonnee, int Colonne, QString& Texte,
                                 TypeToucheDeValidation& Genre, TRoutineValidation Validation, bool Requis,
                                 int LongueurMax, int Ligne);
bool SaisirNombreDansRectangle(QWidget& Controle, int TypeDonnee, const QRect& Rectangle,
                               bool NegatifAutorise, QString& Texte, TypeToucheDeValidation& Genre,
                               TRoutineValidation Validation, bool Requis, bool SelectionnerToutAuFocus,
                               bool AvecSpin, const QString& Masque);

bool ChampsEntreeEnCours();
bool ChampsTerminerSaisie(bool Annuler);
// Installs the two answers above behind EntreeEnCours and TerminerSaisie (done when the widget application
// of a windowed run is made).
void InstallerChampsSaisie();

// The field of the entry open now, or nullptr (for tests and pictures of the screens).
QLineEdit* ChampSaisieOuvert();
