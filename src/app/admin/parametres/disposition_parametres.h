// The placing of the toolkit's self-sizing controls in the settings frames' layouts: a title band gets a
// fixed height of 24 pixels (the frame's layout gives it the width), a check box or radio button keeps its
// automatic size as its minimum (the layouts would otherwise give it none).
#pragma once

class TKSCustomCBRB;
class TKSCustomPanelTitre;

inline constexpr int kHauteurBandeTitreParametres = 24;

void PlacerBandeTitre(TKSCustomPanelTitre& Bande);
void PlacerCase(TKSCustomCBRB& Case);
