/*
 * Builds and caches the per-state images of a button glyph, and places a button's glyph and
 * caption. Each TButtonGlyph registers with a process-wide cache when constructed and releases it
 * when destroyed. Its state images are made on demand by ImageEtat and stored in slots of the
 * TGlyphList matching the image size. Liberer drops them whenever the strip, count or transparent
 * colour changes. A list handed back with no used slot is erased, and the cache is destroyed when
 * the last glyph goes and no list is left. DisposerBoutonKrn works apart from the glyph objects,
 * from sizes, margins and alignments, measuring the caption through a callback.
 */
#include "ui/controls/glyphe_bouton.h"

#include <QPainter>

#include <algorithm>

#include "ui/controls/dessin.h"
#include "ui/controls/dessin_texte.h"

namespace {

// Holds the cache pointer and the number of live TButtonGlyph objects, and Relacher needs both to
// decide when to free the cache.
struct EtatCacheGlyphes {
    std::unique_ptr<TGlyphCache> Cache;
    int Glyphes = 0;
};

// A function-local static, built on first use, so every caller shares one state.
EtatCacheGlyphes& CacheGlyphes() {
    static EtatCacheGlyphes etat;
    return etat;
}

// A pixel counts as transparent when it is fully clear, or when MemeCouleur matches its
// PixelVersCouleur colour to the given one.
bool EstTransparente(QRgb Pixel, TCouleur Transparente) {
    return qAlpha(Pixel) == 0 || TUtilitairesCouleur::MemeCouleur(TUtilitairesCouleur::PixelVersCouleur(Pixel),
                                                                  Transparente);
}

}  // namespace

// Keeps Actuel when the strip's width is not a whole multiple of its height; otherwise the ratio
// is used if it is 1 to 4, and 1 is used if not. For example 64 x 16 gives 4, 96 x 16 gives 6 and
// so 1, 50 x 16 keeps Actuel, and a zero width gives 0 and so 1.
int NumGlyphsPourImage(QSize Image, int Actuel) {
    if (Image.height() <= 0 || Image.width() % Image.height() != 0) return Actuel;
    const int n = Image.width() / Image.height();
    return n >= 1 && n < 5 ? n : 1;
}

QImage ImageDesactiveeRelief(const QImage& Glyphe, TCouleur Transparente, const QColor& Clair,
                             const QColor& Ombre) {
    const QImage source = Glyphe.convertToFormat(QImage::Format_ARGB32);
    QImage image(source.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The highlight pass runs first, one pixel down and right. The shadow pass then draws in place
    // and overwrites it wherever the shapes overlap, so only a lower-right fringe keeps the
    // highlight. The bounds x + d and y + d keep the shifted writes inside the image.
    for (int passe = 0; passe < 2; ++passe) {
        const int d = passe == 0 ? 1 : 0;
        const QRgb couleur = (passe == 0 ? Clair : Ombre).rgba();
        for (int y = 0; y + d < source.height(); ++y)
            for (int x = 0; x + d < source.width(); ++x)
                if (!EstTransparente(source.pixel(x, y), Transparente)) image.setPixel(x + d, y + d, couleur);
    }
    return image;
}

QImage ImageDesactiveeTroisCouleurs(const QImage& Glyphe, TCouleur Transparente, const QColor& Clair,
                                    const QColor& Ombre) {
    QImage image = Glyphe.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const TCouleur c = TUtilitairesCouleur::PixelVersCouleur(p);
            // Transparency is tested first, so a transparent colour of white or #808080 wins over
            // the mapping. Pixels of any other colour are left as they are.
            if (EstTransparente(p, Transparente))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
            else if (c == 0xFFFFFF)
                image.setPixel(x, y, Clair.rgba());
            else if (c == 0x808080)
                image.setPixel(x, y, Ombre.rgba());
        }
    return image;
}

// Reuses the lowest free slot before growing, so indices already given out stay valid and the
// vectors never shrink. Nombre_ counts the used slots.
int TGlyphList::Allouer() {
    for (std::size_t i = 0; i < Utilises_.size(); ++i)
        if (!Utilises_[i]) {
            Utilises_[i] = true;
            ++Nombre_;
            return static_cast<int>(i);
        }
    Images_.emplace_back();
    Utilises_.push_back(true);
    ++Nombre_;
    return static_cast<int>(Utilises_.size() - 1);
}

int TGlyphList::Ajouter(const QImage& Image) {
    const int i = Allouer();
    Images_[static_cast<std::size_t>(i)] = Image;
    return i;
}

// Out-of-range, negative (such as -1) and already-free indices are ignored, so Nombre_ never drops
// twice for one slot. The image is cleared to drop its pixels, while the slot stays for reuse.
void TGlyphList::Liberer(int Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Utilises_.size() || !Utilises_[static_cast<std::size_t>(Index)])
        return;
    Utilises_[static_cast<std::size_t>(Index)] = false;
    Images_[static_cast<std::size_t>(Index)] = QImage();
    --Nombre_;
}

TGlyphCache* TGlyphCache::Instance() {
    return CacheGlyphes().Cache.get();
}

bool TGlyphCache::Existe() {
    return CacheGlyphes().Cache != nullptr;
}

// Each glyph adds one to the count, and the first call creates the cache.
void TGlyphCache::Acquerir() {
    EtatCacheGlyphes& e = CacheGlyphes();
    if (!e.Cache) e.Cache = std::make_unique<TGlyphCache>();
    ++e.Glyphes;
}

// The cache is destroyed only when the count falls to zero or below and no list remains, and the
// count is reset to 0 together with the freeing. While lists are still held, the cache survives.
void TGlyphCache::Relacher() {
    EtatCacheGlyphes& e = CacheGlyphes();
    if (--e.Glyphes <= 0 && e.Cache && e.Cache->Vide()) {
        e.Glyphes = 0;
        e.Cache.reset();
    }
}

// Searches from the newest list, and a size not yet present gets a new empty list. The lists are
// held through unique_ptr, so the returned pointer stays valid when the vector grows, until Rendre
// erases that list.
TGlyphList* TGlyphCache::Obtenir(QSize Taille) {
    for (auto i = Listes_.rbegin(); i != Listes_.rend(); ++i)
        if ((*i)->Taille() == Taille) return i->get();
    Listes_.push_back(std::make_unique<TGlyphList>(Taille));
    return Listes_.back().get();
}

// Only a list with no used slot is erased; a null pointer or a list still in use is left alone.
void TGlyphCache::Rendre(TGlyphList* Liste) {
    if (Liste == nullptr || Liste->Nombre() != 0) return;
    Listes_.erase(std::remove_if(Listes_.begin(), Listes_.end(), [Liste](const auto& l) { return l.get() == Liste; }),
                  Listes_.end());
}

// Registering here keeps the count above zero while this glyph lives, so Relacher cannot free the
// cache and ImageEtat finds it through Instance.
TButtonGlyph::TButtonGlyph() {
    TGlyphCache::Acquerir();
}

// Slots are released and the list handed back before Relacher, so the cache can be empty when the
// count reaches zero and is then freed.
TButtonGlyph::~TButtonGlyph() {
    Liberer();
    TGlyphCache::Relacher();
}

void TButtonGlyph::Liberer() {
    if (Liste_ != nullptr) {
        // Freeing entries of -1 does nothing, since TGlyphList::Liberer ignores them.
        for (int& i : Index_) {
            Liste_->Liberer(i);
            i = -1;
        }
        // Hands the list back, and the cache erases it only if no other glyph still holds a slot
        // in it.
        if (TGlyphCache* cache = TGlyphCache::Instance()) cache->Rendre(Liste_);
        Liste_ = nullptr;
    }
    // Also runs when there is no list, leaving every state marked as not yet made.
    Index_.fill(-1);
}

void TButtonGlyph::SetGlyph(const QImage& Valeur) {
    Liberer();
    Source_ = Valeur;
    // NumGlyphsPourImage returns the current count for strips it cannot split, and min caps the
    // result at 4.
    NumGlyphs_ = std::min(NumGlyphsPourImage(Source_.size(), NumGlyphs_), 4);
}

void TButtonGlyph::SetNumGlyphs(int Valeur) {
    // Zero, negative and unchanged counts return early and keep the cached images.
    if (Valeur <= 0 || Valeur == NumGlyphs_) return;
    Liberer();
    NumGlyphs_ = std::min(Valeur, 4);
}

void TButtonGlyph::SetTransparentColor(TCouleur Valeur) {
    Transparente_ = Valeur;
    // Calling SetGlyph with a copy of the current strip drops the images made with the old colour.
    // It also recomputes NumGlyphs from the strip's shape, so a strip whose width is a multiple of
    // its height takes the count given by that ratio.
    SetGlyph(QImage(Source_));
}

QSize TButtonGlyph::TailleGlyphe() const {
    if (Source_.isNull() || Source_.width() == 0 || Source_.height() == 0) return {};
    // Integer division: a 64 x 16 strip with 4 glyphs gives 16 x 16.
    return {Source_.width() / NumGlyphs_, Source_.height()};
}

QImage TButtonGlyph::ImageEtat(TEtatBoutonKrn Etat) {
    const QSize taille = TailleGlyphe();
    if (taille.isEmpty()) return {};
    int etat = static_cast<int>(Etat);
    // With fewer than three glyphs the pressed state uses the up state's slot, so both return the
    // same cached image.
    if (Etat == TEtatBoutonKrn::Enfonce && NumGlyphs_ < 3) etat = static_cast<int>(TEtatBoutonKrn::Haut);
    // A state already made is served from its slot in the list.
    if (Liste_ != nullptr && Index_[static_cast<std::size_t>(etat)] >= 0)
        return Liste_->Image(Index_[static_cast<std::size_t>(etat)]);
    // A state beyond the strip's count is cut from the first image. With 2 glyphs the latched
    // state (3) uses image 0, while the disabled state (1) uses image 1.
    const int index = etat < NumGlyphs_ ? etat : 0;
    const QImage coupe = Source_.copy(index * taille.width(), 0, taille.width(), taille.height());
    // The up, pressed and latched images get white mapped to white and #808080 to #808080, so for
    // them the transparent colour is the change that matters.
    QImage image;
    // Only a single-glyph strip embosses its disabled state from the up image. Otherwise the
    // strip's own disabled image is recoloured with the button highlight and shadow colours.
    if (etat == static_cast<int>(TEtatBoutonKrn::Desactive))
        image = NumGlyphs_ == 1 ? ImageDesactiveeRelief(coupe, Transparente_, CouleurSurbrillanceBouton(),
                                                        CouleurOmbreBouton())
                                : ImageDesactiveeTroisCouleurs(coupe, Transparente_, CouleurSurbrillanceBouton(),
                                                               CouleurOmbreBouton());
    else
        image = ImageDesactiveeTroisCouleurs(coupe, Transparente_, QColor(Qt::white), QColor(0x80, 0x80, 0x80));
    // The list is chosen by glyph size when the first image is made, and it is kept until Liberer,
    // which every change of strip, count or colour calls.
    if (Liste_ == nullptr) {
        Liste_ = TGlyphCache::Instance()->Obtenir(taille);
    }
    // The slot index is kept per state, so the next call for this state returns the list's copy.
    Index_[static_cast<std::size_t>(etat)] = Liste_->Ajouter(image);
    return image;
}

namespace {

// Against an aligned side: the block moves so that its element nearest that side stands at its margin.
struct ElementKrn {
    // Holds the element's rectangle, its horizontal and vertical margins, and whether it exists.
    // An absent element moves with the block but is skipped both when finding the nearest element
    // and when clamping.
    QRect R;
    int MargeH, MargeV;
    bool Present;
};

}  // namespace

// Sets up the caption's text area first. When both alignments match, glyph and caption are placed
// as one block; when they differ, each is aligned to its own side.
TDispositionKrn DisposerBoutonKrn(const TParametresDispositionKrn& P, const TMesureurLegendeKrn& Mesurer) {
    using L = TKrnButtonLayout;
    using A = TKrnButtonAlign;
    L layout = P.Layout;
    // Right-to-left mirrors only the left and right layouts; top, bottom and centre stay as they
    // are.
    if (P.DroiteAGauche && layout == L::blGlyphLeft)
        layout = L::blGlyphRight;
    else if (P.DroiteAGauche && layout == L::blGlyphRight)
        layout = L::blGlyphLeft;
    const int W = P.Client.width(), H = P.Client.height();
    const QSize g = P.Glyphe.isEmpty() ? QSize(0, 0) : P.Glyphe;
    const bool avecGlyphe = !P.Glyphe.isEmpty();
    QRect zoneTexte(QPoint(P.CaptionHorizMargin, P.CaptionVertMargin),
                    QPoint(W - P.CaptionHorizMargin - 1, H - P.CaptionVertMargin - 1));
    // The caption is measured against the whole text area first, and measured again below only if
    // the glyph's reservation leaves that area too narrow.
    QSize t = Mesurer(std::max(0, zoneTexte.width()));
    const bool memeAlignement = P.GlyphAlign == P.CaptionAlign;
    // With different alignments the glyph takes its side of the text area: its margin, its size
    // and a gap. The gap is Spacing or, when Spacing is -1, the caption margin on that axis.
    if (!memeAlignement && avecGlyphe) {
        const int ecartH = P.Spacing == -1 ? P.CaptionHorizMargin : P.Spacing;
        const int ecartV = P.Spacing == -1 ? P.CaptionVertMargin : P.Spacing;
        switch (P.GlyphAlign) {
            case A::baLeft: zoneTexte.setLeft(zoneTexte.left() + P.GlyphHorizMargin + g.width() + ecartH); break;
            case A::baRight: zoneTexte.setRight(zoneTexte.right() - P.GlyphHorizMargin - g.width() - ecartH); break;
            case A::baTop: zoneTexte.setTop(zoneTexte.top() + P.GlyphVertMargin + g.height() + ecartV); break;
            case A::baBottom: zoneTexte.setBottom(zoneTexte.bottom() - P.GlyphVertMargin - g.height() - ecartV); break;
            case A::baCenter: break;
        }
        if (zoneTexte.width() < t.width()) t = Mesurer(std::max(0, zoneTexte.width()));
    }
    // The caption size is capped by the text area, so a zero-width or zero-height area gives an
    // empty caption and avecTexte false.
    t = QSize(std::min(t.width(), std::max(0, zoneTexte.width())), std::min(t.height(), std::max(0, zoneTexte.height())));
    const bool avecTexte = !t.isEmpty();
    // Centres with the extra half pixel added to the start offset: extent 10 and size 3 give (10 -
    // 3 + 1) / 2 = 4.
    const auto centre = [](int Etendue, int Taille) { return (Etendue - Taille + 1) / 2; };
    QPoint pg(centre(W, g.width()), centre(H, g.height())), pt(centre(W, t.width()), centre(H, t.height()));

    if (memeAlignement) {
        // The gap applies only when both glyph and caption exist.
        int ecart = (avecGlyphe && avecTexte) ? P.Spacing : 0;
        const bool horizontal = layout == L::blGlyphLeft || layout == L::blGlyphRight;
        const bool vertical = layout == L::blGlyphTop || layout == L::blGlyphBottom;
        if (horizontal || vertical) {
            const int etendue = horizontal ? W : H;
            const int tg = horizontal ? g.width() : g.height(), tt = horizontal ? t.width() : t.height();
            int debut;
            // Spacing -1 spreads the free space in thirds: width 100, glyph 16 and caption 40
            // start the block at (100 - 56) / 3 = 14, with the horizontal caption margin as the
            // gap. Otherwise the block is centred: with Spacing 4 it starts at (100 - 60 + 1) / 2
            // = 20, the glyph at 20 and the caption at 40.
            if (P.Spacing == -1) {
                debut = (etendue - (tg + tt)) / 3;
                ecart = P.CaptionHorizMargin;
            } else {
                debut = centre(etendue, tg + ecart + tt);
            }
            const bool glypheDabord = layout == L::blGlyphLeft || layout == L::blGlyphTop;
            // a is the block's start, and b is where the second element starts, after the first
            // element and the gap.
            const int a = debut, b = debut + (glypheDabord ? tg : tt) + ecart;
            const int posG = glypheDabord ? a : b, posT = glypheDabord ? b : a;
            if (horizontal) {
                pg.setX(posG);
                pt.setX(posT);
            } else {
                pg.setY(posG);
                pt.setY(posT);
            }
        }
        // The glyph is element 0 and the caption element 1. Their relative layout above is kept,
        // and pousser moves the block only as a whole towards the aligned side.
        std::array<ElementKrn, 2> el{ElementKrn{QRect(pg, g), P.GlyphHorizMargin, P.GlyphVertMargin, avecGlyphe},
                                     ElementKrn{QRect(pt, t), P.CaptionHorizMargin, P.CaptionVertMargin, avecTexte}};
        const auto decaler = [&](int dx, int dy) {
            for (ElementKrn& e : el) e.R.translate(dx, dy);
        };
        // Clamps each present element into its margins on one axis, bottom or right first and then
        // top or left, so the top or left margin wins when the element does not fit. pousser
        // clamps the axis it did not move along.
        const auto garderDans = [&](bool Vertical) {
            for (ElementKrn& e : el) {
                if (!e.Present) continue;
                if (Vertical) {
                    if (e.R.bottom() + 1 > H - e.MargeV) e.R.moveTop(H - e.MargeV - e.R.height());
                    if (e.R.top() < e.MargeV) e.R.moveTop(e.MargeV);
                } else {
                    if (e.R.right() + 1 > W - e.MargeH) e.R.moveLeft(W - e.MargeH - e.R.width());
                    if (e.R.left() < e.MargeH) e.R.moveLeft(e.MargeH);
                }
            }
        };
        // The element nearest a side and the position it must take.
        const auto pousser = [&](A Cote) {
            int meilleur = -1, cible = 0;
            for (int i = 0; i < 2; ++i) {
                const ElementKrn& e = el[static_cast<std::size_t>(i)];
                if (!e.Present) continue;
                int bord = 0, voulu = 0;
                switch (Cote) {
                    // The left and top edges are negated, so a larger bord always means further
                    // towards that side.
                    case A::baLeft: bord = -e.R.left(); voulu = e.MargeH; break;
                    case A::baRight: bord = e.R.right() + 1; voulu = W - e.MargeH; break;
                    case A::baTop: bord = -e.R.top(); voulu = e.MargeV; break;
                    case A::baBottom: bord = e.R.bottom() + 1; voulu = H - e.MargeV; break;
                    // baCenter leaves the centred block where it is.
                    case A::baCenter: return;
                }
                if (meilleur < 0) {
                    meilleur = i;
                    cible = voulu;
                    continue;
                }
                const ElementKrn& m = el[static_cast<std::size_t>(meilleur)];
                const int bordM = Cote == A::baLeft ? -m.R.left() : Cote == A::baRight ? m.R.right() + 1
                                  : Cote == A::baTop ? -m.R.top() : m.R.bottom() + 1;
                if (bord > bordM) {
                    meilleur = i;
                    cible = voulu;
                } else if (bord == bordM) {
                    // Both at the same edge: the larger margin wins.
                    cible = (Cote == A::baLeft || Cote == A::baTop) ? std::max(cible, voulu) : std::min(cible, voulu);
                }
            }
            if (meilleur < 0) return;
            const ElementKrn& m = el[static_cast<std::size_t>(meilleur)];
            switch (Cote) {
                // Example: glyph at x 20 with margin 2 and caption at x 40, aligned left. The
                // shift is 2 - 20 = -18, putting the glyph at 2 and the caption at 22.
                case A::baLeft: decaler(cible - m.R.left(), 0); garderDans(true); break;
                case A::baRight: decaler(cible - (m.R.right() + 1), 0); garderDans(true); break;
                case A::baTop: decaler(0, cible - m.R.top()); garderDans(false); break;
                case A::baBottom: decaler(0, cible - (m.R.bottom() + 1)); garderDans(false); break;
                case A::baCenter: break;
            }
        };
        pousser(P.GlyphAlign);
        pg = el[0].R.topLeft();
        pt = el[1].R.topLeft();
        TDispositionKrn d{pg, QRect(pt, t)};
        // The pressed offset moves both elements by the same amount on both axes.
        d.Glyphe += QPoint(P.DecalageEnfonce, P.DecalageEnfonce);
        d.Texte.translate(P.DecalageEnfonce, P.DecalageEnfonce);
        return d;
    }

    // With different alignments each element is placed on its own: only the axis of its alignment
    // moves to its margin, and the other axis stays centred.
    switch (P.CaptionAlign) {
        case A::baLeft: pt.setX(P.CaptionHorizMargin); break;
        case A::baRight: pt.setX(W - P.CaptionHorizMargin - t.width()); break;
        case A::baTop: pt.setY(P.CaptionVertMargin); break;
        case A::baBottom: pt.setY(H - P.CaptionVertMargin - t.height()); break;
        case A::baCenter: break;
    }
    switch (P.GlyphAlign) {
        case A::baLeft: pg.setX(P.GlyphHorizMargin); break;
        case A::baRight: pg.setX(W - P.GlyphHorizMargin - g.width()); break;
        case A::baTop: pg.setY(P.GlyphVertMargin); break;
        case A::baBottom: pg.setY(H - P.GlyphVertMargin - g.height()); break;
        case A::baCenter: break;
    }
    // The returned caption rectangle spans the whole width of the text area, at the caption's
    // vertical position and height.
    TDispositionKrn d{pg, QRect(zoneTexte.left(), pt.y(), std::max(0, zoneTexte.width()), t.height())};
    d.Glyphe += QPoint(P.DecalageEnfonce, P.DecalageEnfonce);
    d.Texte.translate(P.DecalageEnfonce, P.DecalageEnfonce);
    return d;
}
