#pragma once

class Dialect;
class Query;

// The dialect of the database a query runs on; a query on a database name that no open
// database has raises a DbError naming it instead of going on without one.
const Dialect &dialectOf(Query &query);
