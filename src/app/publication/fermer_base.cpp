#include "app/publication/fermer_base.h"

#include "app/custom_time.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "dataengines/xi/verrou_xi.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/global/fiche_globales.h"
#include "timetable/parameters/parametres_base.h"

void FermerBase(TFicheNetClient& Fiche, bool SignalerServeur) {
    TracerEntree("FermerBase", 0);
    // The tables go: no worker of the web server reads them meanwhile.
    const TEcritureXi ecriture;
    TFicheGlobales* globales = TFicheGlobales::Instance();
    const bool fichierCharge = globales != nullptr && globales->FichierKrn.Charge();
    if (Fiche.BaseChargee() || fichierCharge) {
        Fiche.SetBaseChargee(false);
        // The base file is no longer loaded (which also clears its modified flag), nor are the base
        // parameters modified.
        if (globales != nullptr) globales->FichierKrn.SetCharge(false);
        ParametresBase().SetModifie(false);
        TKsClientDonnees& client = Fiche.ClientDonnees();
        if (SignalerServeur && client.TcpActif() && client.ModificationsParRequetes())
            client.SignalerFermetureBase(0);
        if (Fiche.FermerBase) Fiche.FermerBase();
    }
    ReinitialiserJeuxCouleurs();
    TracerSortie("FermerBase", 0);
}
