/*
 * Lays out a frame of message texts: four word-wrapped labels, a panel of named check boxes, radio
 * buttons and buttons, and a bottom check box, stacked top-down in a message panel that a vertical
 * bar scrolls when the content is taller than the maximum height. Construire builds the children
 * once. Each setter stores its value and then replays AppliquerLargeur (widths), AppliquerTextes
 * (texts and visibility) and Disposer (vertical positions, frame height, bar), so the layout is
 * always recomputed from the stored fields. Items are kept in order as name/control pairs; lookups
 * take the first match, and an unknown name reads as empty and changes nothing.
 */
#include "ui/dialogs/messages/cadre_n_check_box.h"

#include <QLabel>

#include <algorithm>

#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"

namespace {

// Width of the scroll bar; while it shows, the message panel and texts lose this plus 2 px.
constexpr int kLargeurBarreNCheckBox = 19;

// Arial 9 pt for every text of the message panel; only the two title labels are bold.
QFont PoliceNCheckBox(bool Gras) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    f.setBold(Gras);
    return f;
}

// Sets black window text on the control, whatever palette it inherited.
void NoirSur(QWidget* Controle) {
    QPalette p = Controle->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    Controle->setPalette(p);
}

}  // namespace

// The static local's initializer runs once per process, so calling this again never registers
// Construire twice.
void EnregistrerCadreNCheckBox() {
    static const bool enregistre = [] {
        EnregistrerConstructeurCadre<TFrameNCheckBox>([](TFrameNCheckBox& c) { c.Construire(); });
        return true;
    }();
    (void)enregistre;
}

TFrameNCheckBox::TFrameNCheckBox(QWidget* Parent) : TKSFrame(Parent) {}

TFrameNCheckBox::~TFrameNCheckBox() = default;

// Construit_ makes repeat calls no-ops. Children are created hidden, and the last four calls size
// and place them from the current fields.
void TFrameNCheckBox::Construire() {
    if (Construit_) return;
    Construit_ = true;
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(12);
    setFont(police);

    PanelMessages_ = new QWidget(this);
    PanelMessages_->setObjectName(QStringLiteral("FPanelMessages"));
    PanelMessages_->setFont(PoliceNCheckBox(false));
    NoirSur(PanelMessages_);
    static constexpr const char* noms[] = {"FLabelTitreMessage", "FLabelMessage", "FLabelTitreQuestion",
                                           "FLabelMessageQuestion"};
    // The index doubles as the TTexte value (compared with TitreMessage and TitreQuestion), so
    // noms must follow the enum's order.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(PanelMessages_);
        l->setObjectName(QString::fromLatin1(noms[i]));
        l->setFont(PoliceNCheckBox(i == TitreMessage || i == TitreQuestion));
        NoirSur(l);
        l->setTextFormat(Qt::PlainText);  // message texts are text, never markup
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->move(15, 0);
        l->hide();
        Labels_[i] = l;
    }
    PanelCheckBox_ = new QWidget(PanelMessages_);
    PanelCheckBox_->setObjectName(QStringLiteral("FPanelCheckBox"));
    PanelCheckBox_->move(30, 0);
    PanelCheckBox_->resize(0, 0);
    PanelCheckBox_->hide();
    CheckBoxBas_ = new TKSSkinCheckBox(PanelMessages_);
    CheckBoxBas_->setObjectName(QStringLiteral("FCheckBoxBas"));
    CheckBoxBas_->SetAutoSize(true);
    CheckBoxBas_->SetWordWrap(true);
    CheckBoxBas_->move(7, 0);
    CheckBoxBas_->hide();

    // The bar is a child of the frame, not of the moving panel, so it stays fixed while the panel
    // scrolls.
    ScrollBar_ = new TKSbsSkinScrollBar(Qt::Vertical, this);
    ScrollBar_->setObjectName(QStringLiteral("FScrollBar"));
    ScrollBar_->setFocusPolicy(Qt::NoFocus);
    ScrollBar_->resize(kLargeurBarreNCheckBox, HauteurMax_);
    ScrollBar_->hide();
    // Scrolling moves the panel up by the bar's value: value 30 puts the panel at y -30.
    connect(ScrollBar_, &QScrollBar::valueChanged, this,
            [this](int Position) { PanelMessages_->move(0, -Position); });

    AppliquerLargeur();
    AppliquerTextes();
    PlacerItems();
    Disposer();
}

// Text width is the frame width less the bar band and a 30 px margin: 418 gives 388 without the
// bar, 418 - 21 - 30 = 367 with it.
int TFrameNCheckBox::LargeurTextes() const {
    return Largeur_ - (BarreVisible_ ? kLargeurBarreNCheckBox + 2 : 0) - 30;
}

// Taking min and max keeps a valid height range even when HauteurMin_ exceeds HauteurMax_. Check
// boxes and radio buttons fill the panel from their indent; button items keep their own width.
void TFrameNCheckBox::AppliquerLargeur() {
    setMinimumHeight(std::min(HauteurMin_, HauteurMax_));
    setMaximumHeight(std::max(HauteurMin_, HauteurMax_));
    resize(Largeur_, height());
    PanelMessages_->resize(Largeur_ - (BarreVisible_ ? kLargeurBarreNCheckBox + 2 : 0),
                           PanelMessages_->height());
    const int w = std::max(0, LargeurTextes());
    for (QLabel* l : Labels_)
        l->setFixedWidth(w);
    CheckBoxBas_->setFixedWidth(w);
    // The item panel is 15 px narrower than the texts because it starts at x 30, while the labels
    // start at x 15.
    PanelCheckBox_->resize(std::max(0, w - 15), PanelCheckBox_->height());
    for (auto& [nom, controle] : Items_) {
        if (auto* cbrb = dynamic_cast<TKSCustomCBRB*>(controle))
            cbrb->setFixedWidth(std::max(0, PanelCheckBox_->width() - cbrb->x()));
    }
    PlacerItems();
}

// An empty text hides its label, or the bottom check box, so Disposer skips it.
void TFrameNCheckBox::AppliquerTextes() {
    for (int i = 0; i < 4; ++i) {
        Labels_[i]->setVisible(!Textes_[i].isEmpty());
        Labels_[i]->setText(Textes_[i]);
    }
    CheckBoxBas_->setVisible(!Textes_[TexteCheckBoxBas].isEmpty());
    CheckBoxBas_->SetCaption(Textes_[TexteCheckBoxBas]);
}

// An unchanged value returns before any relayout. The bottom check box is set to 9 pt each time
// its text changes.
void TFrameNCheckBox::SetTexte(TTexte Quel, const QString& Valeur) {
    if (Textes_[Quel] == Valeur) return;
    if (Quel == TexteCheckBoxBas) {
        QFont f = CheckBoxBas_->font();
        f.setPointSize(9);
        CheckBoxBas_->setFont(f);
    }
    Textes_[Quel] = Valeur;
    AppliquerTextes();
    Disposer();
}

// Stacks items with 4 px gaps, keeping each x (the level indent). Two items 20 px high sit at 0
// and 24, y ends at 48, and the panel gets height 46, its last bottom plus 2.
void TFrameNCheckBox::PlacerItems() {
    int y = 0;
    for (auto& [nom, controle] : Items_) {
        controle->move(controle->x(), y);
        y += controle->height() + 4;
    }
    PanelCheckBox_->resize(PanelCheckBox_->width(), Items_.empty() ? 0 : y - 2);
}

// Labels are stacked with 15 px gaps, the item panel is pulled 7 px up under the texts, and the
// bottom check box is pushed down to HauteurMin_. If the total passes HauteurMax_, the bar is
// toggled and the layout reruns at the new width; Reprises stops after two reruns, so a width
// change that flips the result back cannot recurse for ever.
void TFrameNCheckBox::Disposer(int Reprises) {
    PanelMessages_->move(0, 0);
    int y = 0;
    for (QLabel* l : Labels_) {
        if (l->isHidden()) continue;
        // Resized, not fixed: a label never measures below its minimum height.
        l->resize(l->width(), l->heightForWidth(l->width()));
        l->move(15, y);
        y += l->height() + 15;
    }
    if (!PanelCheckBox_->isHidden()) {
        // y is non-zero only when at least one label is shown.
        if (y != 0) y -= 7;
        PanelCheckBox_->move(30, y);
        if (PanelCheckBox_->height() != 0) y += PanelCheckBox_->height() + 5;
    }
    if (!CheckBoxBas_->isHidden()) {
        // With HauteurMin_ 118 and a 20 px box, the box goes to y 94 at least, so its bottom sits
        // at 114 even under short text.
        CheckBoxBas_->move(7, std::max(y, HauteurMin_ - CheckBoxBas_->height() - 4));
        y = CheckBoxBas_->y() + CheckBoxBas_->height();
    }
    const bool trop = y > HauteurMax_;
    if (trop != BarreVisible_ && Reprises < 2) {
        BarreVisible_ = trop;
        for (QLabel* l : Labels_)
            l->clear();
        AppliquerLargeur();
        AppliquerTextes();
        Disposer(Reprises + 1);
        return;
    }
    PanelMessages_->resize(PanelMessages_->width(), y);
    // The frame takes the content height, clamped between the two bounds; the panel keeps the full
    // height and is scrolled inside it.
    resize(Largeur_, std::clamp(y, std::min(HauteurMin_, HauteurMax_), std::max(HauteurMin_, HauteurMax_)));
    ScrollBar_->setVisible(BarreVisible_);
    if (BarreVisible_) {
        // The bar sits at Largeur_ - 18 (400 for 418), spans the visible height, and scrolls over
        // the overflow; resetting to 0 brings the panel back to the top.
        ScrollBar_->setGeometry(Largeur_ - 18, 0, kLargeurBarreNCheckBox, HauteurMax_);
        ScrollBar_->setRange(0, y - HauteurMax_);
        ScrollBar_->setPageStep(HauteurMax_);
        ScrollBar_->setValue(0);
    }
}

// Each size setter returns early on an unchanged value and otherwise replays the whole layout.
void TFrameNCheckBox::SetLargeur(int Valeur) {
    if (Valeur == Largeur_) return;
    Largeur_ = Valeur;
    AppliquerLargeur();
    AppliquerTextes();
    Disposer();
}

void TFrameNCheckBox::SetHauteurMin(int Valeur) {
    if (Valeur == HauteurMin_) return;
    HauteurMin_ = Valeur;
    AppliquerLargeur();
    AppliquerTextes();
    Disposer();
}

void TFrameNCheckBox::SetHauteurMax(int Valeur) {
    if (Valeur == HauteurMax_) return;
    HauteurMax_ = Valeur;
    AppliquerLargeur();
    AppliquerTextes();
    Disposer();
}

bool TFrameNCheckBox::CheckBoxBasCochee() const {
    return CheckBoxBas_->Checked();
}

void TFrameNCheckBox::SetCheckBoxBasCochee(bool Valeur) {
    CheckBoxBas_->SetChecked(Valeur);
}

// Indents by 8 px per level. A negative Position, or one past the count, appends; otherwise the
// item goes before the 0-based index. Names are not checked for duplicates; lookups find the
// first.
void TFrameNCheckBox::Ajouter(QWidget* Controle, const QString& Nom, int Niveau, int Position) {
    Controle->move(Niveau * 8, 0);
    const QString nom = Nom;
    if (Position < 0 || Position > NombreItems())
        Items_.emplace_back(nom, Controle);
    else
        Items_.insert(Items_.begin() + Position, {nom, Controle});
    Controle->show();
    PlacerItems();
    PanelCheckBox_->setVisible(!Items_.empty());
    Disposer();
}

namespace {

// A check box or radio button of the frame's list: word-wrapped in the panel's font, as wide as the panel
// from its level's indent, its initial state set without notification.
template <class TCase>
TCase* CreerCaseNCheckBox(QWidget* Panel, const QString& Caption, TFrameNCheckBox::TSurClic SurClic, bool Coche,
                          int Niveau) {
    // The state is set before OnClick is attached. The skin font is turned off so the case uses
    // the panel's font, and its width is the panel's width less the indent.
    auto* c = new TCase(Panel);
    c->SetWordWrap(true);
    c->SetUseSkinFont(false);
    c->setFont(Panel->font());
    c->AffecterCocheSansNotification(Coche);
    if (SurClic) c->OnClick = std::move(SurClic);
    c->move(Niveau * 8, 0);
    c->setFixedWidth(std::max(0, Panel->width() - c->x()));
    c->SetCaption(Caption);
    return c;
}

}  // namespace

void TFrameNCheckBox::AjouterCheckBox(const QString& Caption, const QString& Nom, TSurClic SurClic,
                                      bool Coche, int Niveau, int Position) {
    // With no Nom, the caption is the item's name (as "Un" in the tests).
    auto* c = CreerCaseNCheckBox<TKSSkinCheckBox>(PanelCheckBox_, Caption, std::move(SurClic), Coche, Niveau);
    Ajouter(c, Nom.isEmpty() ? Caption : Nom, Niveau, Position);
}

void TFrameNCheckBox::AjouterRadioButton(const QString& Caption, const QString& Nom, TSurClic SurClic,
                                         bool Coche, int Niveau, int Position) {
    auto* c = CreerCaseNCheckBox<TKSSkinRadioButton>(PanelCheckBox_, Caption, std::move(SurClic), Coche, Niveau);
    Ajouter(c, Nom.isEmpty() ? Caption : Nom, Niveau, Position);
}

void TFrameNCheckBox::AjouterBoutonMessage(const QString& Caption, const QString& Nom, TSurClic SurClic,
                                           int Position) {
    // A button item is always at level 0 and has no check state.
    auto* b = new TKSbsSkinButton(PanelCheckBox_);
    b->SetGroupeAlignementIndex(0);
    b->SetCaption(Caption);
    if (SurClic) b->OnClick = std::move(SurClic);
    Ajouter(b, Nom.isEmpty() ? Caption : Nom, 0, Position);
}

// An unknown name does nothing; otherwise the control is deleted and the remaining items close up.
void TFrameNCheckBox::SupprimerItem(const QString& Nom) {
    auto it = std::find_if(Items_.begin(), Items_.end(), [&Nom](const auto& e) { return e.first == Nom; });
    if (it == Items_.end()) return;
    delete it->second;
    Items_.erase(it);
    PlacerItems();
    PanelCheckBox_->setVisible(!Items_.empty());
    Disposer();
}

// 1-based; 0 or past the count gives an empty string.
QString TFrameNCheckBox::NomItem(int N) const {
    return N >= 1 && N <= NombreItems() ? Items_[static_cast<std::size_t>(N - 1)].first : QString();
}

QWidget* TFrameNCheckBox::Item(const QString& Nom) const {
    for (const auto& [nom, controle] : Items_)
        if (nom == Nom) return controle;
    return nullptr;
}

// Only check boxes and radio buttons (TKSCustomCBRB) have a state; buttons and unknown names read
// false, and SetCoche ignores them.
bool TFrameNCheckBox::GetCoche(const QString& Nom) const {
    auto* c = dynamic_cast<TKSCustomCBRB*>(Item(Nom));
    return c != nullptr && c->Checked();
}

void TFrameNCheckBox::SetCoche(const QString& Nom, bool Valeur) {
    if (auto* c = dynamic_cast<TKSCustomCBRB*>(Item(Nom))) c->SetChecked(Valeur);
}

bool TFrameNCheckBox::GetActif(const QString& Nom) const {
    QWidget* c = Item(Nom);
    return c != nullptr && c->isEnabled();
}

void TFrameNCheckBox::SetActif(const QString& Nom, bool Valeur) {
    if (QWidget* c = Item(Nom)) c->setEnabled(Valeur);
}

// Only radio buttons carry a group index; any other item, or an unknown name, reads 0 and is left
// unchanged.
int TFrameNCheckBox::GetGroupeIndex(const QString& Nom) const {
    auto* r = dynamic_cast<TKSCustomRadioButton*>(Item(Nom));
    return r != nullptr ? r->GroupeIndex : 0;
}

void TFrameNCheckBox::SetGroupeIndex(const QString& Nom, int Valeur) {
    if (auto* r = dynamic_cast<TKSCustomRadioButton*>(Item(Nom))) r->GroupeIndex = Valeur;
}

// An empty callback for an unknown name or a button item; SetSurClic likewise leaves a button's
// OnClick untouched.
TFrameNCheckBox::TSurClic TFrameNCheckBox::GetSurClic(const QString& Nom) const {
    auto* c = dynamic_cast<TKSCustomCBRB*>(Item(Nom));
    return c != nullptr ? c->OnClick : TSurClic();
}

void TFrameNCheckBox::SetSurClic(const QString& Nom, TSurClic Valeur) {
    if (auto* c = dynamic_cast<TKSCustomCBRB*>(Item(Nom))) c->OnClick = std::move(Valeur);
}
