#include "app/publication/fermer_base.h"

#include "app/custom_time.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "timetable/base/vel_ouver.h"

void FermerBase(TFicheNetClient& Fiche, bool SignalerServeur) {
    TracerEntree("FermerBase", 0);
    if (Fiche.BaseChargee()) {
        Fiche.SetBaseChargee(false);
        TKsClientDonnees& client = Fiche.ClientDonnees();
        if (SignalerServeur && client.TcpActif() && client.ModificationsParRequetes())
            client.SignalerFermetureBase(0);
        if (Fiche.FermerBase) Fiche.FermerBase();
    }
    ReinitialiserJeuxCouleurs();
    TracerSortie("FermerBase", 0);
}
