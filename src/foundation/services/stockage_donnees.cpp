/*
 * Defines the TStockageDonnees class through TV_DEFINIR_CLASSE, with TObject as its parent.
 */
#include "foundation/services/stockage_donnees.h"

TV_DEFINIR_CLASSE(TStockageDonnees, TObject)
