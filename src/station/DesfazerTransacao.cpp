#include "DesfazerTransacao.h"

#include "db/Database.h"

void DesfazerTransacao(Database &db)
{
    try {
        if (db.inTransaction())
            db.rollback();
    } catch (...) {
        // Nothing is left to undo: the transaction is over either way.
    }
}
