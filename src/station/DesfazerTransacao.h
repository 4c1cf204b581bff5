#pragma once

class Database;

// Rolls back the calling thread's open transaction on an error path. A rollback that fails
// too (the database already ended the transaction: a full disk, a lost connection) is
// dropped, so the error that caused it stays the one the operator is told.
void DesfazerTransacao(Database &db);
