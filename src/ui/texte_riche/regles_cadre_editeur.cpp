/*
 * Widget-free rules of the rich-text frame: name-to-file resolution, the link filter, pixel and
 * twip conversion, and the layout of the editor and its bars. Disposer stores the frame and resets
 * both bars to hidden. MettreAJourBarres then derives visibility, editor size and ranges from that
 * frame and from the text height stored by NouvelleHauteurTexte. Callers run MettreAJourBarres
 * again after each height change.
 */
#include "ui/texte_riche/regles_cadre_editeur.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/files/dossier_programme.h"

std::string DossierDocumentsRtf() {
    return plateforme::DossierProgramme() + kDossierDocumentsRtf;
}

QString CheminDocumentRtf(const QString& Nom) {
    // ".." is refused anywhere in the name, so "x..y" fails too.
    if (Nom.isEmpty() || Nom.contains(u'/') || Nom.contains(u'\\') || Nom.contains(u"..") ||
        Nom.contains(QChar(0)))
        return {};
    return QString::fromStdString(DossierDocumentsRtf()) + Nom + kExtensionDocumentRtf;
}

QUrl AdresseLienOuvrable(const QString& Lien) {
    const QUrl adresse(Lien, QUrl::StrictMode);
    if (!adresse.isValid() || adresse.isRelative() || adresse.host().isEmpty()) return {};
    if (adresse.scheme() != u"http" && adresse.scheme() != u"https") return {};
    return adresse;
}

bool AjusteLaBoite(int TypeEditeur) noexcept {
    return TypeEditeur >= KSBoite && TypeEditeur <= KSAide;
}

// Both conversions round to the nearest, so that a size in pixels survives the trip through twips.
int PixelsVersTwips(int Pixels, int PointsParPouce) noexcept {
    if (PointsParPouce <= 0) return 0;
    // Example: 300 px at 120 dpi gives 300 × 1440 / 120 = 3600. A resolution of 0 or less gives 0
    // instead of dividing by it.
    return static_cast<int>(std::llround(static_cast<double>(Pixels) * 1440 / PointsParPouce));
}

int TwipsVersPixels(int Twips, int PointsParPouce) noexcept {
    return static_cast<int>(std::llround(static_cast<double>(Twips) * PointsParPouce / 1440));
}

void TDispositionCadreEditeur::Disposer(QSize Cadre, int PointsParPouce, QPoint Defilement) {
    Cadre_ = Cadre;
    const int l = Cadre.width(), h = Cadre.height();
    // Hiding both bars here makes the next step see a change whenever the text is taller, so the
    // editor and bar lengths are recomputed for the new frame.
    Verticale_.Visible = Horizontale_.Visible = false;
    Verticale_.Rect = QRect(l - kEpaisseurBarresCadre, 0, kEpaisseurBarresCadre, h);
    Horizontale_.Rect = QRect(0, h - kEpaisseurBarresCadre, l, kEpaisseurBarresCadre);
    PageTwips_ = QSize(PixelsVersTwips(l, PointsParPouce), PixelsVersTwips(h, PointsParPouce));
    Editeur_ = Cadre;
    MettreAJourBarres(Defilement);
}

void TDispositionCadreEditeur::MettreAJourBarres(QPoint Defilement) {
    const int l = Cadre_.width(), h = Cadre_.height();
    const bool visible = h < HauteurTexte_;
    const bool change = visible != Verticale_.Visible;
    Verticale_.Visible = Horizontale_.Visible = visible;
    const int barre = visible ? kEpaisseurBarresCadre : 0;
    if (change) {
        Editeur_ = QSize(l - barre, h - barre);
        if (visible) {
            Verticale_.Rect.setHeight(h - barre);
            Horizontale_.Rect.setWidth(l - barre);
        }
    }
    if (!visible) return;
    // HauteurTexte_ stays at least 1, so this never divides by zero, and the 64-bit product cannot
    // overflow. Example: 82 × 100 / 500 = 16.
    Verticale_.Page = static_cast<int>(std::int64_t{Verticale_.Rect.height()} * h / HauteurTexte_);
    Verticale_.Maximum = std::max(0, HauteurTexte_ - Editeur_.height());
    Verticale_.Position = std::clamp(Defilement.y(), 0, Verticale_.Maximum);
    // A frame narrower than a bar leaves the editor width at 0 or below, which gives page 0.
    Horizontale_.Page = Editeur_.width() > 0
                            ? static_cast<int>(std::int64_t{Horizontale_.Rect.width()} * l / Editeur_.width())
                            : 0;
    Horizontale_.Maximum = std::max(0, l - Horizontale_.Page);
    Horizontale_.Position = std::clamp(Defilement.x(), 0, Horizontale_.Maximum);
}

bool TDispositionCadreEditeur::NouvelleHauteurTexte(int Hauteur) noexcept {
    Hauteur = std::max(1, Hauteur);
    if (Hauteur == HauteurTexte_) return false;
    HauteurTexte_ = Hauteur;
    return true;
}
