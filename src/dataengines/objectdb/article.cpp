#include "dataengines/objectdb/article.h"

TV_DEFINIR_CLASSE(TArticle, TObjetInterfacable)
