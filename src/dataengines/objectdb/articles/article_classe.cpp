// The class records of the article handles, apart from their operations: the column rule and the element
// methods ask for TArticle's record without needing the handles' operations, which rest on the tables.
#include "dataengines/objectdb/articles/article.h"

TV_DEFINIR_CLASSE(TArticle, TObjetInterfacable)
TV_DEFINIR_CLASSE(TArticleEtReference, TObjetTemporaire)
