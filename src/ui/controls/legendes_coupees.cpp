/*
 * Walks a widget tree depth-first from a root and reports two things: captions wider (or a label's
 * text taller) than the room their control gives them, and visible children whose rectangle leaves
 * their parent's. Mesurer chooses a rule by the control's type, tried in a fixed order so that
 * skinned buttons, skinned check boxes and tabs are matched before the generic QAbstractButton and
 * QGroupBox cases. MesurerHauteur only handles plain labels. Parcourir and ParcourirDebords append
 * their findings in walk order to a vector owned by the public function, each named by
 * CheminControle.
 */
#include "ui/controls/legendes_coupees.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>

#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/regles_cases.h"
#include "ui/controls/dessin.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/navigation/affichages/controle_collection_affichage.h"

namespace {

// Prepends each ancestor's name and stops once the root has been added; an unnamed widget
// contributes its class name. Publier in Bande in Fenetre gives "Fenetre/Bande/Publier".
QString CheminControle(const QWidget& Racine, const QWidget& Controle) {
    QString chemin;
    for (const QWidget* w = &Controle; w != nullptr; w = w->parentWidget()) {
        const QString nom =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        chemin = chemin.isEmpty() ? nom : nom + QLatin1Char('/') + chemin;
        if (w == &Racine) break;
    }
    return chemin;
}

// Uses the widest line, so "ab\nabcd" is measured as "abcd".
int LargeurLignes(const QFontMetrics& Mesures, const QString& Texte) {
    int largeur = 0;
    for (const QString& ligne : Texte.split(QLatin1Char('\n')))
        largeur = std::max(largeur, Mesures.horizontalAdvance(ligne));
    return largeur;
}

// "&&" is parked as \x01 so that removing single '&' spares it, then restored as a literal '&':
// "&Fermer" gives "Fermer", "A&&B" gives "A&B".
QString SansAccelerateur(const QString& Texte) {
    QString texte = Texte;
    return texte.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The width the caption needs and the width it has; {0, 0} for a control that is not measured.
struct TMesure {
    QString Texte;
    int Necessaire = 0, Disponible = 0;
};

// An unmeasured control returns {0, 0}, which Parcourir never reports because 0 > 0 is false.
TMesure Mesurer(const QWidget& w) {
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())) ||
            label->toolTip() == label->text())
            return {};
        // A negative indent, QLabel's default, counts as zero.
        const int retrait = std::max(0, label->indent());
        return {label->text(), LargeurLignes(label->fontMetrics(), label->text()),
                label->contentsRect().width() - 2 * label->margin() - retrait};
    }
    if (const auto* bouton = dynamic_cast<const TKSbsSkinButton*>(&w)) {
        const QString texte = SansAccelerateur(bouton->Caption());
        if (texte.isEmpty()) return {};
        QFont gras = bouton->font();
        gras.setBold(true);
        int glyphe = 0;
        // One frame of the glyph strip: the image width divided by NumGlyphs, which is at least 1.
        // Without a glyph a 30-pixel button leaves 30 - 4 = 26.
        if (!bouton->Glyph().isNull()) glyphe = bouton->Glyph().width() / std::max(1, bouton->NumGlyphs());
        return {texte, TKSRetaillageObjet::LargeurTexte(gras, texte, bouton->Mesureur),
                bouton->width() - 4 - glyphe};
    }
    if (const auto* cas = dynamic_cast<const TKSCustomCBRB*>(&w)) {
        const QString texte = SansAccelerateur(cas->Caption());
        if (texte.isEmpty() || cas->WordWrap()) return {};
        // The check box's own rule turns its plain text width into the width needed; the room is
        // the whole control width.
        return {texte, LargeurNecessaire(cas->Genre(), cas->fontMetrics().horizontalAdvance(texte), false),
                cas->width()};
    }
    if (const auto* onglet = dynamic_cast<const TGraphicTab*>(&w)) {
        if (onglet->Texte().isEmpty()) return {};
        // Painted plain, or bold when current or hovered: the widest counts.
        const TKSControleCollectionAffichage& bande = onglet->Bande();
        int largeur = 0;
        for (const QFont& police : {onglet->font(), bande.PoliceCourante, bande.PoliceSurvol})
            largeur =
                std::max(largeur, TKSRetaillageObjet::LargeurTexte(police, onglet->Texte(), bande.Mesureur));
        // The caption's left edge, computed from the font height; only the width to the right of
        // it is available.
        const int gauche = onglet->PositionTexte(onglet->fontMetrics().height()).x();
        return {onglet->Texte(), largeur, onglet->width() - gauche};
    }
    if (const auto* bouton = qobject_cast<const QAbstractButton*>(&w)) {
        if (bouton->text().isEmpty()) return {};
        // The size hint includes the button's padding, so the hint is compared, not the bare text
        // width.
        return {SansAccelerateur(bouton->text()), bouton->sizeHint().width(), bouton->width()};
    }
    if (const auto* groupe = qobject_cast<const QGroupBox*>(&w)) {
        if (groupe->title().isEmpty()) return {};
        return {groupe->title(), groupe->minimumSizeHint().width(), groupe->width()};
    }
    return {};
}

// The height a label's single-line text needs (each line of a multi-line one) and the height it has.
TMesure MesurerHauteur(const QWidget& w) {
    const auto* label = qobject_cast<const QLabel*>(&w);
    if (label == nullptr || label->wordWrap() || label->text().isEmpty() ||
        label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return {};
    // Lines are counted by '\n' plus one, so the need is lines times the font height. A one-line
    // label half its font height tall needs h and has h/2.
    const int lignes = static_cast<int>(label->text().count(QLatin1Char('\n'))) + 1;
    return {label->text(), lignes * label->fontMetrics().height(),
            label->contentsRect().height() - 2 * label->margin()};
}

void Parcourir(const QWidget& Racine, const QWidget& w, std::vector<TLegendeCoupee>& Coupees) {
    // The root is always measured; any other hidden widget is skipped together with its whole
    // subtree.
    if (!w.isVisibleTo(&Racine) && &w != &Racine) return;
    const TMesure m = Mesurer(w);
    // A label can be reported twice under the same path: first for width, then for height.
    if (m.Necessaire > m.Disponible)
        Coupees.push_back({CheminControle(Racine, w), m.Texte, m.Necessaire, m.Disponible});
    if (const TMesure h = MesurerHauteur(w); h.Necessaire > h.Disponible)
        Coupees.push_back({CheminControle(Racine, w), h.Texte, h.Necessaire, h.Disponible});
    // Child windows such as dialogs and popups are not descended into.
    for (const QObject* enfant : w.children())
        if (const auto* widget = qobject_cast<const QWidget*>(enfant);
            widget != nullptr && !widget->isWindow())
            Parcourir(Racine, *widget, Coupees);
}

void ParcourirDebords(const QWidget& Racine, const QWidget& w, std::vector<TControleDebordant>& Debords) {
    if (!w.isVisibleTo(&Racine) && &w != &Racine) return;
    // What a scroll area shows is larger than its viewport on purpose.
    if (qobject_cast<const QAbstractScrollArea*>(&w) != nullptr) return;
    for (const QObject* enfant : w.children()) {
        const auto* widget = qobject_cast<const QWidget*>(enfant);
        if (widget == nullptr || widget->isWindow() || !widget->isVisibleTo(&Racine)) continue;
        // Geometry is in parent coordinates, so it is compared with the parent's rectangle at the
        // origin. In a 400-wide parent, x 350 plus width 100 leaves it and is reported, while x
        // 300 plus width 100 ends at 399 and fits.
        if (!w.rect().contains(widget->geometry()))
            Debords.push_back({CheminControle(Racine, *widget), widget->geometry(), w.size()});
        ParcourirDebords(Racine, *widget, Debords);
    }
}

}  // namespace

// Results come in depth-first order, with each widget before its children.
std::vector<TLegendeCoupee> LegendesCoupees(const QWidget& Racine) {
    std::vector<TLegendeCoupee> coupees;
    Parcourir(Racine, Racine, coupees);
    return coupees;
}

std::vector<TControleDebordant> ControlesDebordants(const QWidget& Racine) {
    std::vector<TControleDebordant> debords;
    ParcourirDebords(Racine, Racine, debords);
    return debords;
}
