// The placing of the toolkit's self-sizing controls in the settings frames' layouts: a title band gets a
// fixed height of 24 pixels (the frame's layout gives it the width), a check box or radio button keeps its
// automatic size as its minimum (the layouts would otherwise give it none).
//
// DebuterFicheParametres starts a settings frame: its object name, its font (Arial, 11 pixels), its column
// layout (no margin, the spacing given) and, at the top of the column, its title band (a skinned title panel
// named NomBande, with its caption and help identifier); answers the column, owned by the frame.
#pragma once

class QString;
class QVBoxLayout;
class QWidget;
class TKSCustomCBRB;
class TKSCustomPanelTitre;
class TKSSkinPanelTitre;

inline constexpr int kHauteurBandeTitreParametres = 24;

void PlacerBandeTitre(TKSCustomPanelTitre& Bande);
void PlacerCase(TKSCustomCBRB& Case);

QVBoxLayout* DebuterFicheParametres(QWidget& Fiche, const QString& Nom, int Espacement,
                                    TKSSkinPanelTitre*& Bande, const QString& NomBande, const QString& Titre,
                                    const QString& Aide);
