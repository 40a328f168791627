/*
 * Finds a control's skin among its ancestors and passes a skin down the widget tree. SetKSSkinData
 * stores the pointer, hands it to the children through AppliquerAuxEnfants, whose skinnable
 * children continue through their own SetKSSkinData, then notifies. ChercherSkin pulls the nearest
 * skinned ancestor's skin, and AppliquerPoliceSkin copies one skin font and its colour onto a
 * widget.
 */
#include "ui/skin/skinnable.h"

#include <QWidget>

bool TOutilSkinnable::ChercherSkinData(QWidget* Control, TKSbsSkinData*& SkinData) {
    // Starts at the parent, not the control. The first skinnable ancestor counted as skinned wins,
    // so one in design mode answers true with nullptr data.
    for (QWidget* p = Control ? Control->parentWidget() : nullptr; p != nullptr; p = p->parentWidget()) {
        auto* s = dynamic_cast<IKSSkinnable*>(p);
        if (s != nullptr && s->EstSkinne()) {
            SkinData = s->GetKSSkinData();
            return true;
        }
    }
    return false;
}

bool TOutilSkinnable::ChercherSkinDataDepuis(QWidget* Control, TKSbsSkinData*& SkinData) {
    auto* s = dynamic_cast<IKSSkinnable*>(Control);
    if (s != nullptr && s->EstSkinne()) {
        SkinData = s->GetKSSkinData();
        return true;
    }
    return ChercherSkinData(Control, SkinData);
}

void TOutilSkinnable::AppliquerAuxEnfants(QWidget* Control, TKSbsSkinData* SkinData) {
    if (Control == nullptr) return;
    for (QObject* o : Control->children()) {
        auto* enfant = qobject_cast<QWidget*>(o);
        if (enfant == nullptr) continue;
        if (auto* s = dynamic_cast<IKSSkinnable*>(enfant)) {
            // A skinnable child takes the skin only when it has none or when clearing. Its own
            // SetKSSkinData carries the change further, so a child keeping another skin shields
            // its subtree.
            if (s->GetKSSkinData() == nullptr || SkinData == nullptr) s->SetKSSkinData(SkinData);
        } else {
            AppliquerAuxEnfants(enfant, SkinData);
        }
    }
}

void TKSCustomSkinnable::SetKSSkinData(TKSbsSkinData* SkinData) {
    // The same pointer again does nothing: no second descent and no second notification.
    if (SkinData == SkinData_.data()) return;
    SkinData_ = SkinData;
    TOutilSkinnable::AppliquerAuxEnfants(Control_, SkinData);
    // Clearing is never notified.
    if (SkinData != nullptr && SurChangementSkin_) SurChangementSkin_(SkinData);
}

void TKSCustomSkinnable::Detacher(bool Notifier) {
    // Without Notifier only this control forgets; descendants keep theirs.
    if (Notifier)
        SetKSSkinData(nullptr);
    else
        SkinData_ = nullptr;
}

bool TKSCustomSkinnable::ChercherSkin() {
    TKSbsSkinData* skin = nullptr;
    if (!TOutilSkinnable::ChercherSkinData(Control_, skin)) return false;
    SetKSSkinData(skin);
    return true;
}

void TKSCustomSkinnable::AssurerSkin() {
    if (!EstSkinne()) ChercherSkin();
}

void AppliquerPoliceSkin(QWidget* Control, TKSbsSkinData& SkinData, int Index) {
    const QFont Police = SkinData.Police(Index);
    QFont police = Control->font();
    bool change = false;
    if (police.family() != Police.family()) police.setFamily(Police.family()), change = true;
    // A size of 0 or below (pixel-sized font, -1) is not copied.
    if (police.pointSize() != Police.pointSize() && Police.pointSize() > 0)
        police.setPointSize(Police.pointSize()), change = true;
    if (police.bold() != Police.bold()) police.setBold(Police.bold()), change = true;
    if (police.italic() != Police.italic()) police.setItalic(Police.italic()), change = true;
    if (police.underline() != Police.underline()) police.setUnderline(Police.underline()), change = true;
    if (police.strikeOut() != Police.strikeOut()) police.setStrikeOut(Police.strikeOut()), change = true;
    if (change) Control->setFont(police);
    const QColor couleur = SkinData.CouleurPolice(Index);
    if (Control->palette().color(QPalette::WindowText) != couleur) {
        QPalette palette = Control->palette();
        palette.setColor(QPalette::WindowText, couleur);
        Control->setPalette(palette);
    }
}
